#!/bin/bash
# panelhost on the command line: what scripts rely on (exports, reports that
# read back exactly) and the errors a user meets with bad input.
# Usage: cli_test.sh BIN_DIR
set -u
bin=$1
panelhost=$bin/panelhost
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAILED: $1"; }

# expect_error NAME PATTERN COMMAND...: non-zero exit, stderr matches.
expect_error() {
  local name=$1 pattern=$2
  shift 2
  local err
  err=$("$@" 2>&1 >/dev/null)
  local status=$?
  if [[ $status -ne 0 && $err =~ $pattern ]]; then pass; else fail "$name (exit $status): $err"; fi
}

# Each module exports exactly its two data records.
for module in Velmar_Tavrin quadrant; do
  exports=$(nm -D --defined-only "$bin/$module.gau" | awk '{print $2 " " $3}' | sort | tr '\n' ' ')
  if [[ $exports == "D ImportTable D Linkage " ]]; then pass; else fail "$module exports: $exports"; fi
done

# inspect shows the gauge, its tables and its pictures.
out=$("$panelhost" inspect "$bin/Velmar_Tavrin.gau")
for needle in '\[0\] "Fuel"' 'point \(92, 24\)  value 264' 'failure table #1: \(key 20, action 2\) \(key 10, action 1\)' \
              'failure table: none' 'help id 0xab26' 'needle 0x1100 \(4352\): 44x8, 8-bit' \
              'variable 304 \(fuel left tank\), callback' 'variable 307 \(fuel tank selection\)' \
              '1 child      box x, y, w, h 56, 8, 16, 32  cursor 5  help id 0x0  flags 0x20000000 \(left click\)' \
              "a row's corner from its parent's corner"; do
  if [[ $out =~ $needle ]]; then pass; else fail "inspect text lacks $needle"; fi
done
if [[ $("$panelhost" inspect "$bin/quadrant.gau") =~ "flags 0x20800000 (left click, left drag)" ]]; then pass
else fail "inspect names the lever rows' mouse flags"; fi
if "$panelhost" inspect --json "$bin/quadrant.gau" | python3 -c '
import json, sys
report = json.load(sys.stdin)
rows = report["gauges"][0]["mouse_rows"]
assert len(rows) == 21 and rows[2]["depth"] == 2 and rows[2]["mouse_flags"] == 0x20800000, rows[2]
'; then pass; else fail "inspect --json quadrant"; fi

# eval: values read back bit for bit, in step order.
if "$panelhost" eval "$bin/Velmar_Tavrin.gau" Fuel --set 304=0.1 --update --set 304=nan --set 303=inf --update --json |
   python3 -c '
import json, sys, struct
steps = json.load(sys.stdin)["steps"]
assert steps[1]["elements"][1]["values"]["value"] == 0.1
assert struct.pack("<d", steps[1]["elements"][1]["values"]["value"]) == struct.pack("<d", 0.1)
assert steps[4]["elements"][1]["values"]["value"] == 0 and steps[4]["elements"][2]["values"]["value"] == 264
'; then pass; else fail "eval --json Fuel"; fi
out=$("$panelhost" eval "$bin/Velmar_Tavrin.gau" "Fuel Tank Switch" --click 20,60 --click 64,64 --set-int 307=3 --update)
if [[ $out =~ "key events: 0x101a5=0" && $out =~ "no mouse rectangle takes it" && $out =~ "icon 0x1500: value=2" ]]; then pass
else fail "eval text Fuel Tank Switch: $out"; fi

# list: gauges with positions and sizes, variables with units and ranges,
# key events by name; the JSON for tools says the same.
out=$("$panelhost" --modules "$bin" list)
for needle in '\[ 1\] Velmar_Tavrin!Fuel Tank Switch +128x128  Window02 at \(' \
              '307  fuel tank selection +integer 0 to 3, code: 0 off, 1 both, 2 left, 3 right' \
              'read by Velmar_Tavrin!Engine0 Ignition' '0x101a5 +\(65957\)  fuel selector: left tank'; do
  if [[ $out =~ $needle ]]; then pass; else fail "list text lacks $needle"; fi
done
if "$panelhost" list --modules "$bin" --json | python3 -c '
import json, sys
report = json.load(sys.stdin)
gauges = {g["reference"]: g for g in report["gauges"]}
assert gauges["quadrant!Engine Controls"]["size"] == [157, 210]
variables = {v["id"]: v for v in report["variables"]}
assert variables[304]["unit"] and variables[304]["high"] == 264
'; then pass; else fail "list --json"; fi

# --version; bare panelhost prints its help and writes nothing.
if [[ $("$panelhost" --version) =~ ^panelhost\ [0-9]+\.[0-9]+\.[0-9]+$ ]]; then pass; else fail "--version"; fi
work=$(mktemp -d)
out=$(cd "$work" && "$panelhost")
if [[ $? -eq 0 && $out =~ "Subcommands:" && $out =~ "panelhost demo" && -z $(ls -A "$work") ]]; then pass
else fail "bare panelhost: $out; wrote: $(ls -A "$work")"; fi
rm -rf "$work"

# Every command's help shows --modules and all its options; eval's its steps.
for command in inspect list eval render play check demo; do
  if [[ $("$panelhost" $command --help) =~ "--modules DIR" ]]; then pass; else fail "$command --help lacks --modules DIR"; fi
done
out=$("$panelhost" eval --help)
for step in "--set ID=VALUE" "--set-int ID=VALUE" "--update" "--click X,Y\[,FLAGS\]" "--json" "MODULE!GAUGE NAME"; do
  if [[ $out =~ $step ]]; then pass; else fail "eval --help lacks $step"; fi
done

# A module by file or by name in --modules, a gauge as MODULE!GAUGE or apart:
# every form reports the same.
expected=$("$panelhost" eval "$bin/quadrant.gau" "Engine Controls" --click 10,0 --update --json)
for form in "quadrant!Engine Controls" "$bin/quadrant.gau!Engine Controls" "quadrant|Engine Controls"; do
  IFS='|' read -r -a gauge <<<"$form"
  got=$(cd / && "$panelhost" --modules "$bin" eval "${gauge[@]}" --click 10,0 --update --json)
  if [[ $got == "$expected" ]]; then pass; else fail "eval $form differs"; fi
done
got=$("$panelhost" eval "quadrant!Engine Controls" --modules "$bin" --click 10,0 --update --json)
if [[ $got == "$expected" ]]; then pass; else fail "eval with --modules among the steps"; fi
expected=$("$panelhost" inspect --json "$bin/quadrant.gau")
if [[ $(cd / && "$panelhost" inspect --json --modules "$bin" quadrant) == "$expected" ]]; then pass
else fail "inspect by module name"; fi
expect_error "eval without a gauge name" 'expected MODULE!GAUGE NAME' "$panelhost" eval quadrant --update

# Bad input: clear errors naming the file and the problem, never a crash.
expect_error "missing file" "nowhere.gau: no such file" "$panelhost" inspect "$bin/nowhere.gau"
expect_error "not a module" "not a gauge module" "$panelhost" inspect "$bin/broken_no_exports.gau"
expect_error "not a library" "cannot load|not an ELF" "$panelhost" inspect "$0"
expect_error "unknown gauge" 'no gauge named "Fuel Gauge"' "$panelhost" eval "$bin/Velmar_Tavrin.gau" "Fuel Gauge" --update
expect_error "null gauge table" "broken_null_gauge_table.gau: the gauge table is empty" "$panelhost" inspect "$bin/broken_null_gauge_table.gau"
expect_error "endless child list" "does not end within" "$panelhost" inspect "$bin/broken_endless_children.gau"
expect_error "unknown kind" "unknown element kind 9" "$panelhost" eval "$bin/broken_unknown_kind.gau" Broken --update
expect_error "bad step" 'unknown step "--frob"' "$panelhost" eval "$bin/Velmar_Tavrin.gau" Fuel --frob
expect_error "bad value" '"abc" is not a number' "$panelhost" eval "$bin/Velmar_Tavrin.gau" Fuel --set 304=abc

# Modules that are no regular file are refused before anything opens them
# (a FIFO would block); a module cut short is damaged, and the host says so.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo.gau"
mkdir "$work/folder.gau"
head -c 4000 "$bin/quadrant.gau" >"$work/cut.gau"
expect_error "FIFO as module" "fifo.gau: is a FIFO, not a regular file" timeout 20 "$panelhost" inspect "$work/fifo.gau"
expect_error "folder as module" "folder.gau: is a folder, not a file" "$panelhost" inspect "$work/folder.gau"
expect_error "module cut short" "cut.gau: damaged module: truncated: loadable segment" "$panelhost" inspect "$work/cut.gau"
# A module without its bitmaps is printed in full, but inspect says what it
# lacks and fails, as render and list refuse it.
objcopy --remove-section .gauge_resources "$bin/Velmar_Tavrin.gau" "$work/Velmar_Tavrin.gau"
out=$("$panelhost" inspect "$work/Velmar_Tavrin.gau" 2>"$work/err")
status=$?
if [[ $status -eq 1 && $out =~ "Airspeed Indicator" && $(<"$work/err") =~ "Velmar_Tavrin.gau: gauge \"Airspeed Indicator\": element 0: image bitmap 0x" && $(<"$work/err") =~ "the module has no such bitmap" ]]; then pass
else fail "inspect of a module without bitmaps (exit $status): $(<"$work/err")"; fi

# A drag captured by a lever goes on far off the gauge without wrapping round.
out=$("$panelhost" eval "$bin/quadrant.gau" "Engine Controls" --click 140,180 --click -2147483648,0,0x00800000 \
      --click 2147483647,-2147483648,0x00800000 2>&1)
if [[ $? -eq 0 && $out =~ "click (-2147483648, 0) flags 0x00800000: row" ]]; then pass; else fail "drag near the 32-bit ends: $out"; fi

# check: a finding a line and exit 1, nothing found and exit 0, a layout
# that cannot be read into a panel and exit 2 with its line named.
expect_status() {
  local name=$1 want=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [[ $status -eq $want ]]; then pass; else fail "$name: exit $status, not $want: $(<"$work/err")"; fi
}
cat >"$work/clean.cfg" <<'LAYOUT'
[Window00]
size_mm=300,200
gauge00=Velmar_Tavrin!Fuel, 0, 0
LAYOUT
cat >"$work/mistakes.cfg" <<'LAYOUT'
[Window Titles]
Window05=Radio
[Window00]
size_mm=300,200
gauge00=Velmar_Tavrin!Fuel, 0, 0
gauge01=Velmar_Tavrin!Fuel Warning - Left, 10, 10
gauge02=Velmar_Tavrin!Icon Engine Console, 200, 0
LAYOUT
expect_status "check of a clean panel" 0 "$panelhost" check --modules "$bin" --layout "$work/clean.cfg"
if [[ $(<"$work/out") == "$work/clean.cfg: nothing found" ]]; then pass; else fail "check clean: $(<"$work/out")"; fi
expect_status "check of a panel with mistakes" 1 "$panelhost" check --modules "$bin" --layout "$work/mistakes.cfg"
out=$(<"$work/out")
for needle in "mistakes.cfg:2: \[Window Titles\]: Window05=Radio names window 5"               "mistakes.cfg:5: \[Window00\]: Velmar_Tavrin!Fuel \(gauge00\) is partly hidden under Velmar_Tavrin!Fuel Warning - Left \(gauge01, line 6\)"               "mistakes.cfg:7: \[Window00\]: a click on Velmar_Tavrin!Icon Engine Console \(mouse row 1\) toggles window 50"; do
  if [[ $out =~ $needle ]]; then pass; else fail "check text lacks $needle: $out"; fi
done
if [[ $(wc -l <"$work/out") -eq 3 ]]; then pass; else fail "check: one line a finding: $out"; fi
"$panelhost" check --modules "$bin" --layout "$work/mistakes.cfg" --json | python3 -c '
import json, sys
findings = json.load(sys.stdin)
assert [f["kind"] for f in findings] == ["title-without-window", "overlap", "toggle-without-window"], findings
assert findings[1]["line"] == 5 and findings[1]["window"] == "[Window00]", findings[1]
assert findings[1]["gauges"] == ["Velmar_Tavrin!Fuel", "Velmar_Tavrin!Fuel Warning - Left"], findings[1]
' && pass || fail "check --json"
# The same findings are render's warnings; its exit stays 0.
expect_status "render with findings" 0 "$panelhost" render --modules "$bin" --layout "$work/mistakes.cfg" -o "$work/p.png"
if [[ $(grep -c "^panelhost: warning: $work/mistakes.cfg:" "$work/err") -eq 3 ]]; then pass
else fail "render warns of each finding once: $(<"$work/err")"; fi
printf '[Window00]\nsize_mm=10\n' >"$work/bad.cfg"
expect_status "check of a layout that does not parse" 2 "$panelhost" check --modules "$bin" --layout "$work/bad.cfg"
if [[ $(<"$work/err") =~ "bad.cfg:2: size_mm needs 2 numbers" ]]; then pass; else fail "check parse error: $(<"$work/err")"; fi
expect_error "check of a missing layout" "nowhere.cfg: cannot read the layout file" "$panelhost" check --layout "$work/nowhere.cfg"
printf '[Window00]\nsize_mm=100,100\ngauge00=Nothing!Here, 0, 0\n' >"$work/unknown.cfg"
expect_status "check of a layout naming an unknown module" 2 "$panelhost" check --modules "$bin" --layout "$work/unknown.cfg"
expect_status "check with an unknown option" 2 "$panelhost" check --frob
expect_status "check with an argument it does not take" 2 "$panelhost" check extra

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
