# The user's commands. CMake and CTest do the work; this file only names the steps.
#   make run    build the program folder (kavo, its manual, macros and data tables) and start kavo;
#               with no display, or one that cannot be reached, run its demo macro offscreen
#               (tools/run_program.sh)
#   make test   install what is missing, build with sanitizers, run every test suite (cases shuffled)
#   make bench  build and run the benchmarks (optimised build), then say of each target in
#               bench/targets.tsv whether it was met
#   make fuzz   build the fuzz targets with clang and run each for FUZZ_SECONDS (fuzz/README.md)
#   make install PREFIX=dir   build optimised and install kavo, its libraries, headers and
#                      pkg-config files under dir (/usr/local when not given)
#   WERROR=ON (with run, bench or install) stops the optimised build at a compiler warning, as the
#                      test build always stops; CI (.ci/run) sets it
#   make format        format every source with clang-format (.clang-format)
#   make check-format  list the sources that differ from clang-format's output; fail when one does;
#                      CI (.ci/run) runs this one
#   make check-format-changed  fail when a line changed since the merge base with main (BASE=ref
#                      names another) differs from clang-format's output

JOBS ?= $(shell nproc)
# The test programs run their cases in a random order, new each run; `make test SEED=n` repeats one.
ifndef SEED
SEED := $(shell echo $$(( $$(date +%s%N) % 99999 + 1 )))
endif
TEST_BUILD := build/test
# A test still running after this many seconds is stopped and fails, its output shown.
TEST_TIMEOUT ?= 900
RUN_BUILD := build/release

.PHONY: deps test sweep run bench fuzz install format check-format check-format-changed clean

deps:
	@bash tools/install-deps.sh

$(TEST_BUILD)/build.ninja: | deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVO_SANITIZE=ON -DCMAKE_CXX_FLAGS="-O1 -g"

$(RUN_BUILD)/build.ninja: | deps
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVO_TESTS=OFF -DKAVO_BENCH=ON
# WERROR given: the optimised build is configured (again) with it.
RUN_WERROR := $(if $(WERROR),cmake -S . -B $(RUN_BUILD) -DKAVO_WERROR=$(WERROR) >/dev/null,@:)

test: deps $(TEST_BUILD)/build.ninja
	cmake --build $(TEST_BUILD) -j $(JOBS)
	@echo "Test order: seed $(SEED) (make test SEED=$(SEED) repeats it)"
	cd $(TEST_BUILD) && GTEST_RANDOM_SEED=$(SEED) ctest --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT) -LE isolated

# The sweep of the whole command table (tests/sweep) alone: thousands of batch runs in eight shards,
# which `make test` runs among the rest.
sweep: deps $(TEST_BUILD)/build.ninja
	cmake --build $(TEST_BUILD) -j $(JOBS) --target tests_sweep
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) -L sweep

# The program folder (kavo_program_folder): the program, its coder and printer module, KAVO.INI,
# the demo's FID and macro, the shipped macros and shift tables, and the manual with the pages made
# from the program's tables, so that help and the shift searches work as in an installation.
run: deps $(RUN_BUILD)/build.ninja
	$(RUN_WERROR)
	cmake --build $(RUN_BUILD) -j $(JOBS) --target kavo_program_folder
	@bash tools/run_program.sh $(RUN_BUILD)/bin/kavo

# Each program's results go to $(BENCH_RESULTS): Google Benchmark's JSON (<program>.json), or the
# output of bench_start_pairs, which times its pairs itself (<program>.txt, after the load average
# when it started). A program with a target that is a ratio to another of its benchmarks runs its
# benchmarks BENCH_REPETITIONS times, interleaved in random order, and the ratio is of their
# medians. The summary then gives one line per benchmark of bench/targets.tsv, met or MISSED, with
# the load beside each figure, and fails the make when one is missed or a program failed (the
# others still run).
BENCH_RESULTS := $(RUN_BUILD)/bench-results
BENCH_REPETITIONS ?= 5
bench: deps $(RUN_BUILD)/build.ninja
	$(RUN_WERROR)
	cmake --build $(RUN_BUILD) -j $(JOBS)
	@# Without a display the benchmarks that draw use Qt's offscreen platform, as `make run` does.
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then export QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen}; fi; \
	rm -rf $(BENCH_RESULTS) && mkdir -p $(BENCH_RESULTS) || exit 1; \
	failed=; repeated=" $$(python3 tools/bench_summary.py --repeated bench/targets.tsv | tr '\n' ' ')"; \
	for b in $(RUN_BUILD)/bin/bench_*; do \
		[ -x "$$b" ] || continue; \
		name=$$(basename "$$b"); \
		case "$$repeated" in \
		*" $$name "*) again="--benchmark_repetitions=$(BENCH_REPETITIONS) --benchmark_enable_random_interleaving=true" ;; \
		*) again= ;; \
		esac; \
		case $$name in \
		bench_start_pairs) \
			echo "load $$(cut -d' ' -f1 /proc/loadavg)" > $(BENCH_RESULTS)/$$name.txt; \
			"$$b" --pairs 60 >> $(BENCH_RESULTS)/$$name.txt; status=$$?; cat $(BENCH_RESULTS)/$$name.txt ;; \
		*) "$$b" $$again --benchmark_out=$(BENCH_RESULTS)/$$name.json --benchmark_out_format=json; status=$$? ;; \
		esac; \
		[ $$status -eq 0 ] || failed="$$failed $$name"; \
	done; \
	python3 tools/bench_summary.py bench/targets.tsv $(BENCH_RESULTS); summary=$$?; \
	if [ -n "$$failed" ]; then echo "== Benchmark programs that failed:$$failed"; exit 1; fi; \
	exit $$summary

PREFIX ?= /usr/local
install: deps $(RUN_BUILD)/build.ninja
	$(RUN_WERROR)
	cmake --build $(RUN_BUILD) -j $(JOBS)
	cmake --install $(RUN_BUILD) --prefix $(PREFIX)

FUZZ_SECONDS ?= 60
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash fuzz/run.sh

format: deps
	@bash tools/check_format.sh

check-format: deps
	@bash tools/check_format.sh --check

check-format-changed: deps
	@bash tools/check_format.sh --changed $(BASE)

clean:
	rm -rf build
