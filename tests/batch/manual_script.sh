# Sourced by the batch tests: writes the manual's process_one.sh, as docs/manual/batch.html prints
# it, into the file named by $1. Needs $source, the source folder.
write_manual_script() {
  python3 - "$source/docs/manual/batch.html" "$1" <<'PY'
import html, re, sys
page = open(sys.argv[1], encoding="utf-8").read()
blocks = [html.unescape(b) for b in re.findall(r"<pre>(.*?)</pre>", page, re.S)]
script = next(b for b in blocks if "# process_one.sh" in b)
with open(sys.argv[2], "w") as f:
    f.write(script + "\n")
PY
  chmod +x "$1"
}
