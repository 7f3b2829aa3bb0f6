#!/usr/bin/env python3
"""bench_summary.py against a small fixture: Google Benchmark JSON as the library writes it (with
and without repetitions, a failed run, names carrying how they were run), a pair program's output
and a targets table; each line met or MISSED as the figures say, and the exit status."""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MARKDOWN_HEAD_LINE = "| program | benchmark | measure | target | figure | taken | verdict |"
SCRIPT = os.path.join(HERE, "bench_summary.py")


def run(name, real, cpu, unit="ms", **extra):
    return dict({"name": name, "run_name": name, "run_type": "iteration", "iterations": 10,
                 "real_time": real, "cpu_time": cpu, "time_unit": unit}, **extra)


def median(name, real, cpu, unit="ms", **extra):
    return dict(run(name, real, cpu, unit, **extra), name=name + "_median", run_type="aggregate",
                aggregate_name="median")


FIXTURE = {
    "bench_alpha": [
        # One run each: a time, a counter, a name that says how it was run.
        run("BM_Fast", 900, 400),                      # 0.4 s CPU
        run("BM_Slow", 3000, 1500),                    # 1.5 s CPU
        run("BM_Paged/5", 10, 9, peak_MB=148.0),
        run("BM_Once/iterations:1", 4000, 4200),       # named BM_Once in the table
        run("BM_Keys", 1, 1, items_per_second=38500.0),
        run("BM_Broken", 0, 0, error_occurred=True, error_message="could not write"),
        run("BM_Cost", 2, 1.5), run("BM_Whole", 25, 19.0),
    ],
    "bench_beta": [
        # Repetitions: the medians count, not the last run.
        # BM_Read, the floor beneath BM_Road, gives the pieces of its work in ms (read_ms, parse_ms)
        # beside the counters both have (flush_ms).
        run("BM_Road", 60, 30, cpu_less_flushes=30.0, flush_ms=1.0),
        run("BM_Road", 50, 22, cpu_less_flushes=20.0, flush_ms=1.0),
        median("BM_Road", 55, 25, cpu_less_flushes=21.0, flush_ms=1.0),
        run("BM_Read", 8, 7, cpu_less_flushes=7.0, read_ms=4.5, parse_ms=2.5, flush_ms=0.5),
        run("BM_Read", 7, 7, cpu_less_flushes=6.0, read_ms=3.5, parse_ms=2.5, flush_ms=0.5),
        median("BM_Read", 7.5, 7, cpu_less_flushes=6.5, read_ms=4.0, parse_ms=2.5, flush_ms=0.5),
        run("BM_Tiny", 300, 240, unit="us"),
    ],
}

TABLE = """# a comment, then a blank line

bench_alpha\tBM_Fast\tcpu\t< 1 s
bench_alpha\tBM_Slow\tcpu\t< 1 s
bench_alpha\tBM_Slow\treal\t<= 3000 ms
bench_alpha\tBM_Paged/5\tpeak_MB\t< 200
bench_alpha\tBM_Once\tcpu\t< 5 s
bench_alpha\tBM_Keys\titems_per_second\t>= 20000
bench_alpha\tBM_Broken\tcpu\t< 1 s
bench_alpha\tBM_Gone\tcpu\t< 1 s
bench_alpha\tBM_Whole\tcpu\t< 20 ms over BM_Cost
bench_beta\tBM_Road\tcpu_less_flushes\t< 3x BM_Read
bench_beta\tBM_Road\tcpu\t< 4x BM_Read
bench_beta\tBM_Tiny\tcpu\t< 250 us
bench_gamma\tBM_NeverBuilt\tcpu\t< 1 s
bench_start_pairs\t-\twall_ratio\t<= 1.15
bench_start_pairs\t-\tprocessor_ratio\t<= 1.15
"""

PAIRS_OUTPUT = """60 pairs
kavo -m (XX only)    wall median    51.1 ms (min 40.0, max 70.0), processor median    40.0 ms
minimal Qt program   wall median    49.9 ms (min 39.0, max 69.0), processor median    30.0 ms
ratio wall 1.08 (pair ratios: median 1.08, range 0.82-1.49), processor 1.33
"""


# The load averages (1, 5 and 15 minutes) each program's context gives; bench_alpha's has none.
LOADS = {"bench_beta": [3.25, 2.0, 1.0]}


class Summary(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.results = os.path.join(self.dir.name, "results")
        os.mkdir(self.results)
        for program, runs in FIXTURE.items():
            context = {"date": "now", "load_avg": LOADS[program]} if program in LOADS else {"date": "now"}
            with open(os.path.join(self.results, program + ".json"), "w") as f:
                json.dump({"context": context, "benchmarks": runs}, f)
        with open(os.path.join(self.results, "bench_start_pairs.txt"), "w") as f:
            f.write("load 4.5\n" + PAIRS_OUTPUT)
        self.table = os.path.join(self.dir.name, "targets.tsv")
        with open(self.table, "w") as f:
            f.write(TABLE)

    def tearDown(self):
        self.dir.cleanup()

    def summary(self, table=None):
        done = subprocess.run([sys.executable, SCRIPT, table or self.table, self.results],
                              capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr

    def verdicts(self, out):
        """{(program, benchmark, measure, target): first word of its line}"""
        found = {}
        for line in out.splitlines():
            if line.startswith("=="):
                continue
            m = re.match(r"(met|MISSED|not run)\s+(.*?): ", line)
            self.assertTrue(m, line)
            found[m.group(2)] = m.group(1)
        return found

    def test_each_target_met_or_missed_as_its_figures_say(self):
        status, out, _ = self.summary()
        v = self.verdicts(out)
        expected = {
            "bench_alpha BM_Fast (cpu < 1 s)": "met",
            "bench_alpha BM_Slow (cpu < 1 s)": "MISSED",
            "bench_alpha BM_Slow (real <= 3000 ms)": "met",  # equal to the bound
            "bench_alpha BM_Paged/5 (peak_MB < 200)": "met",
            "bench_alpha BM_Once (cpu < 5 s)": "met",
            "bench_alpha BM_Keys (items_per_second >= 20000)": "met",
            "bench_alpha BM_Broken (cpu < 1 s)": "MISSED",  # the run failed
            "bench_alpha BM_Gone (cpu < 1 s)": "MISSED",  # the program has no such benchmark
            "bench_alpha BM_Whole (cpu < 20 ms over BM_Cost)": "met",  # 17.5 ms beyond the cost
            "bench_beta BM_Road (cpu_less_flushes < 3x BM_Read)": "MISSED",  # medians: 21 / 6.5
            "bench_beta BM_Road (cpu < 4x BM_Read)": "met",  # medians: 25 / 7
            "bench_beta BM_Tiny (cpu < 250 us)": "met",
            "bench_gamma BM_NeverBuilt (cpu < 1 s)": "not run",
            "bench_start_pairs - (wall_ratio <= 1.15)": "met",
            "bench_start_pairs - (processor_ratio <= 1.15)": "MISSED",
        }
        self.assertEqual(expected, v)
        self.assertIn("BM_Road (cpu_less_flushes < 3x BM_Read): 3.23x", out)
        self.assertIn("BM_Broken (cpu < 1 s): the run failed (could not write)", out)
        self.assertIn("== 9 met, 5 missed, 1 not run", out)
        self.assertEqual(1, status)

    def test_each_figure_says_its_load_and_repetitions(self):
        _, out, _ = self.summary()
        lines = {re.match(r"(?:met|MISSED|not run)\s+(.*?): ", line).group(1): line
                 for line in out.splitlines() if not line.startswith("==")}
        # A ratio of medians: how many repetitions, and the load of its program's run.
        self.assertTrue(lines["bench_beta BM_Road (cpu_less_flushes < 3x BM_Read)"].endswith(
            "3.23x (median of 2 repetitions, load 3.25)"))
        self.assertTrue(lines["bench_beta BM_Tiny (cpu < 250 us)"].endswith("240 us (load 3.25)"))
        # A pair program's load is the line `make bench` wrote before its output.
        self.assertTrue(lines["bench_start_pairs - (wall_ratio <= 1.15)"].endswith("1.08 (load 4.50)"))
        # No load where the context has none, nothing but the reason where there is no figure.
        self.assertTrue(lines["bench_alpha BM_Fast (cpu < 1 s)"].endswith("400 ms"))
        self.assertTrue(lines["bench_gamma BM_NeverBuilt (cpu < 1 s)"].endswith("the program left no results"))

    def test_the_programs_of_ratio_targets_are_the_repeated_ones(self):
        done = subprocess.run([sys.executable, SCRIPT, "--repeated", self.table], capture_output=True, text=True)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual(["bench_beta"], done.stdout.split())
        # Every program of the repository's table with a ratio target, as its rows say.
        table = os.path.join(HERE, "..", "bench", "targets.tsv")
        done = subprocess.run([sys.executable, SCRIPT, "--repeated", table], capture_output=True, text=True)
        with open(table, encoding="utf-8") as f:
            rows = [l.split("\t") for l in f if l.strip() and not l.startswith("#")]
        self.assertEqual(sorted({r[0] for r in rows if re.match(r"[<>]=?\s*[0-9.]+\s*x\s", r[3])}),
                         done.stdout.split())

    def test_the_markdown_table_has_a_row_per_target_with_its_figure(self):
        done = subprocess.run([sys.executable, SCRIPT, "--markdown", self.table, self.results],
                              capture_output=True, text=True)
        self.assertEqual(0, done.returncode, done.stderr)
        with open(self.table, encoding="utf-8") as f:
            rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
        targets, others, floors = (t.splitlines() for t in done.stdout.split("\n\n"))
        self.assertEqual(len(rows) + 2, len(targets))
        for row, line in zip(rows, targets[2:]):
            cells = [c.strip() for c in line.strip("|").split(" | ")]
            self.assertEqual(row, cells[:4])
        self.assertIn("| bench_beta | BM_Road | cpu_less_flushes | < 3x BM_Read | 3.23x | "
                      "median of 2 repetitions, load 3.25 | MISSED |", targets)
        # The benchmarks that ran without a target of their own (the anchors), once each.
        names = [line.split(" | ")[1] for line in others[2:]]
        self.assertEqual(["BM_Cost", "BM_Read"], names)
        self.assertIn("| bench_beta | BM_Read | 7 ms | 7.5 ms | median of 2 repetitions, load 3.25 |", others)
        # The floor's pieces, its own counters in ms, once for each measure a road is compared in;
        # the counters it shares with the road are no pieces.
        self.assertEqual([
            "| bench_beta | BM_Read | BM_Road | cpu_less_flushes | 6.5 | read 4, parse 2.5 | "
            "median of 2 repetitions, load 3.25 |",
            "| bench_beta | BM_Read | BM_Road | cpu | 7 ms | read 4, parse 2.5 | median of 2 repetitions, load 3.25 |",
        ], floors[2:])

    def test_all_met_exits_zero(self):
        met_only = os.path.join(self.dir.name, "met.tsv")
        with open(met_only, "w") as f:
            f.write("bench_alpha\tBM_Fast\tcpu\t< 1 s\nbench_gamma\tBM_NeverBuilt\tcpu\t< 1 s\n")
        status, out, _ = self.summary(met_only)
        self.assertEqual(0, status, out)

    def test_a_table_it_cannot_read_is_refused(self):
        for bad in ("bench_alpha\tBM_Fast\tcpu\n", "bench_alpha\tBM_Fast\tcpu\tabout 1 s\n",
                    "bench_alpha\tBM_Fast\tcpu\t< 1 hour\n"):
            path = os.path.join(self.dir.name, "bad.tsv")
            with open(path, "w") as f:
                f.write(bad)
            status, _, err = self.summary(path)
            self.assertEqual(2, status, bad)
            self.assertIn("bad.tsv:1", err)

    def test_the_readme_gives_every_target_of_the_table_and_no_other(self):
        """bench/README.md's targets table holds the rows of bench/targets.tsv, in its order, with
        the same program, benchmark, measure and target: the table is the one place of the targets."""
        here = os.path.join(HERE, "..", "bench")
        with open(os.path.join(here, "targets.tsv"), encoding="utf-8") as f:
            rows = [l.rstrip("\n").split("\t")[:4] for l in f if l.strip() and not l.startswith("#")]
        with open(os.path.join(here, "README.md"), encoding="utf-8") as f:
            readme = f.read().splitlines()
        head = readme.index(MARKDOWN_HEAD_LINE)
        cells = []
        for line in readme[head + 2:]:
            if not line.startswith("|"):
                break
            cells.append([c.strip().replace("\\|", "|") for c in line.strip()[1:-1].split(" | ")][:4])
        self.assertEqual(rows, cells)

    def test_the_readme_tables_hold_a_figure_a_cell(self):
        """Each row of bench/README.md's tables is one run's, as --markdown prints it: one figure
        a cell, how it was taken, a verdict; no history of earlier runs in a cell."""
        with open(os.path.join(HERE, "..", "bench", "README.md"), encoding="utf-8") as f:
            readme = f.read().splitlines()
        figure = r"(?:[0-9.]+(?:e[+-][0-9]+)?(?: ns| us| ms| s|x)?|no result|failed|the run failed \(.*\)|)"
        taken = r"(?:median of \d+ repetitions)?(?:, )?(?:load [0-9]+\.[0-9]{2})?"
        shapes = {
            MARKDOWN_HEAD_LINE: r"\| [^|]+ \| .+ \| \S+ \| [^|]+ \| %s \| %s \| (?:met|MISSED|not run) \|" % (figure, taken),
            "| program | benchmark | cpu | real | taken |": r"\| [^|]+ \| .+ \| %s \| %s \| %s \|" % (figure, figure, taken),
        }
        for head, shape in shapes.items():
            self.assertIn(head, readme)
            for line in readme[readme.index(head) + 2:]:
                if not line.startswith("|"):
                    break
                self.assertRegex(line, "^%s$" % shape)

    def test_the_repository_table_reads(self):
        table = os.path.join(HERE, "..", "bench", "targets.tsv")
        status, out, err = self.summary(table)
        self.assertNotEqual(2, status, err)
        self.assertIn("BM_SerToSavedSpectrum", out)


if __name__ == "__main__":
    unittest.main()
