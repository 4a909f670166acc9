#!/bin/bash
# panelhost on the command line: what scripts rely on (exports, reports that
# read back exactly) and the errors a user meets with bad input.
# Usage: cli_test.sh BIN_DIR
set -u
bin=$1
panelhost=$bin/panelhost
source "$(dirname "$0")/../support/cli_expect.sh"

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
# Each clicked mouse row says what its click did, tried on a throwaway
# instance: the key event by number and catalogue name, a window toggled,
# and "at the gauge's start" where the answer depends on state (a console
# icon toggles its window whatever its state: a plain toggle).
out=$("$panelhost" inspect "$bin/Velmar_Tavrin.gau")
for needle in \
    'handler code \+0x[0-9a-f]+  left click: sends 0x101a4 \(fuel selector: both tanks\) value 0'$'\n' \
    'handler code \+0x[0-9a-f]+  left click: sends 0x101a3 \(fuel selector: off\) value 0'$'\n' \
    'handler code \+0x[0-9a-f]+  left click: toggles window 51'$'\n' \
    'handler code \+0x[0-9a-f]+  left click: sends 0x10189 \(engine 0 ignition: first switch\) value 0 at the gauge.s start \(a second click answers otherwise\)' \
    'handler code \+0x[0-9a-f]+  left click: sends nothing at the gauge.s start'$'\n'; do
  if [[ $out =~ $needle ]]; then pass; else fail "inspect's mouse rows lack $needle"; fi
done
if [[ $("$panelhost" inspect "$bin/quadrant.gau") =~ "(left click, left drag)  handler code +0x"[0-9a-f]+"  left click: sends 0x10183 (engine 0 lever, first pair" ]]; then pass
else fail "inspect says what a click on a lever of an installed mouse table sends"; fi
# JSON stays as it was: the clicks are not tried for it.
if [[ ! $("$panelhost" inspect --json "$bin/Velmar_Tavrin.gau") =~ "left click:" ]]; then pass
else fail "inspect --json carries click trials"; fi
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
if [[ $out =~ "key events: 0x101a5=0 (fuel selector: left tank), windows toggled: none" && $out =~ "no mouse rectangle takes it" && $out =~ "icon 0x1500: value=2" ]]; then pass
else fail "eval text Fuel Tank Switch: $out"; fi
# Each key event a click sends is named from the catalogue next to its id.
out=$("$panelhost" eval "$bin/quadrant.gau" "Engine Controls" --click 10,0)
if [[ $out =~ "key events: 0x10183=16384 (engine 0 lever, first pair: set to the value sent), windows toggled: none" ]]; then pass
else fail "eval names the lever's key event: $out"; fi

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
for step in "--set VARIABLE=VALUE" "--set-int VARIABLE=VALUE" "--update" "--click X,Y\[,FLAGS\]" "--json" "MODULE!GAUGE NAME"; do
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
# Its gauges cannot be installed, so their clicks are not tried, and each
# gauge says why instead.
if [[ $out =~ '(clicks not tried: '[^$'\n']*'gauge "Fuel Tank Switch": bitmap 0x1400 (5120): the module has no such bitmap)' && ! $out =~ "left click: sends" ]]; then pass
else fail "inspect of a module without bitmaps says its clicks were not tried"; fi

# A drag captured by a lever goes on far off the gauge without wrapping round.
out=$("$panelhost" eval "$bin/quadrant.gau" "Engine Controls" --click 140,180 --click -2147483648,0,0x00800000 \
      --click 2147483647,-2147483648,0x00800000 2>&1)
if [[ $? -eq 0 && $out =~ "click (-2147483648, 0) flags 0x00800000: row" ]]; then pass; else fail "drag near the 32-bit ends: $out"; fi

# check: a finding a line and exit 1, nothing found and exit 0, a layout
# that cannot be read into a panel and exit 2 with its line named.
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
expect_exit "check of a clean panel" 0 "$panelhost" check --modules "$bin" --layout "$work/clean.cfg"
if [[ $(<"$work/out") == "$work/clean.cfg: nothing found" ]]; then pass; else fail "check clean: $(<"$work/out")"; fi
expect_exit "check of a panel with mistakes" 1 "$panelhost" check --modules "$bin" --layout "$work/mistakes.cfg"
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
expect_exit "render with findings" 0 "$panelhost" render --modules "$bin" --layout "$work/mistakes.cfg" -o "$work/p.png"
if [[ $(grep -c "^panelhost: warning: $work/mistakes.cfg:" "$work/err") -eq 3 ]]; then pass
else fail "render warns of each finding once: $(<"$work/err")"; fi
printf '[Window00]\nsize_mm=10\n' >"$work/bad.cfg"
expect_exit "check of a layout that does not parse" 2 "$panelhost" check --modules "$bin" --layout "$work/bad.cfg"
if [[ $(<"$work/err") =~ "bad.cfg:2: size_mm needs 2 numbers" ]]; then pass; else fail "check parse error: $(<"$work/err")"; fi
expect_error "check of a missing layout" "nowhere.cfg: cannot read the layout file" "$panelhost" check --layout "$work/nowhere.cfg"
printf '[Window00]\nsize_mm=100,100\ngauge00=Nothing!Here, 0, 0\n' >"$work/unknown.cfg"
expect_exit "check of a layout naming an unknown module" 2 "$panelhost" check --modules "$bin" --layout "$work/unknown.cfg"
expect_exit "check with an unknown option" 2 "$panelhost" check --frob
expect_exit "check with an argument it does not take" 2 "$panelhost" check extra

# Variables by catalogue name wherever numbers go; eval and render take the
# same settings and refuse the same ones.
expected=$("$panelhost" eval "$bin/Velmar_Tavrin.gau" "Airspeed Indicator" --set 61=100 --update --json)
got=$("$panelhost" eval "$bin/Velmar_Tavrin.gau" "Airspeed Indicator" --set airspeed=100 --update --json)
if [[ $got == "$expected" ]]; then pass; else fail "eval --set airspeed=100 differs from --set 61=100"; fi
"$panelhost" render --modules "$bin" --gauge "Velmar_Tavrin!Airspeed Indicator" --set 61=100 -o "$work/by_id.png" >/dev/null
"$panelhost" render --modules "$bin" --gauge "Velmar_Tavrin!Airspeed Indicator" --set airspeed=100 -o "$work/by_name.png" >/dev/null
if cmp -s "$work/by_id.png" "$work/by_name.png"; then pass; else fail "render --set airspeed=100 differs from --set 61=100"; fi
for command in "eval|$bin/Velmar_Tavrin.gau!Fuel" "render|--modules|$bin|-o|$work/bad.png"; do
  IFS='|' read -r -a run <<<"$command"
  while IFS='|' read -r name setting pattern; do
    expect_status "${run[0]} $setting" 2 "$pattern" "$panelhost" "${run[@]}" --set "$setting"
  done <<'CASES'
an id the catalogue lacks|3044=1|--set 3044=1: unknown host variable 3044 \(0xbe4\): did you mean '304 \(fuel left tank\)'\?
a misspelt name|airsped=1|--set airsped=1: unknown host variable "airsped" \(did you mean 'airspeed'\?\)
a name in other case|Fuel Left Tank=1|did you mean 'fuel left tank'\?
no name at all|=1|unknown host variable ""
no value|airspeed|--set airspeed: expected VARIABLE=VALUE
CASES
done
if [[ ! -e $work/bad.png ]]; then pass; else fail "a refused render wrote its picture"; fi

# Misspelt gauges and modules get the nearest names, not a list of all; a
# modules folder that is missing or holds no module is blamed on the folder.
mkdir -p "$work/empty"
printf '[Window00]\nsize_mm=200,200\ngauge00=Velmar_Tavrin!Fuel, 0, 0\n' >"$work/layout.cfg"
while IFS='|' read -r name status pattern arguments; do
  IFS=';' read -r -a argv <<<"$arguments"
  expect_status "$name" "$status" "$pattern" "$panelhost" "${argv[@]}"
done <<CASES
eval: gauge|1|no gauge named "Fuel Tank Swich" \(did you mean 'Fuel Tank Switch'\?\)|eval;$bin/Velmar_Tavrin.gau;Fuel Tank Swich;--update
eval: two near|1|no gauge named "Tachometer" \(did you mean 'Tachometer 0' or 'Tachometer 1'\?\)|eval;$bin/Velmar_Tavrin.gau;Tachometer;--update
eval: far from every gauge|1|no gauge named "Clocks and Watches" \(the module has 35 gauges; panelhost inspect lists them\)|eval;$bin/Velmar_Tavrin.gau;Clocks and Watches;--update
render: gauge|2|--gauge Velmar_Tavrin!fuel tank switch: no such gauge \(did you mean 'Velmar_Tavrin!Fuel Tank Switch'\?\)|render;--modules;$bin;--gauge;Velmar_Tavrin!fuel tank switch;-o;$work/bad.png
inspect: module|2|no module "Velmar_Tavrn" in .* \(did you mean 'Velmar_Tavrin'\?\)|inspect;--modules;$bin;Velmar_Tavrn
eval: module|2|no module "quadrnt" in .* \(did you mean 'quadrant'\?\)|eval;--modules;$bin;quadrnt!Engine Controls;--update
render: no folder|2|^panelhost: no such folder: $work/nowhere$|render;--modules;$work/nowhere;-o;$work/bad.png
render: layout, no folder|2|^panelhost: no such folder: $work/nowhere$|render;--modules;$work/nowhere;--layout;$work/layout.cfg;-o;$work/bad.png
list: empty folder|2|^panelhost: no gauge module in $work/empty$|list;--modules;$work/empty
play: empty folder|2|^panelhost: no gauge module in $work/empty$|play;--modules;$work/empty;--no-output
inspect: no folder|2|^panelhost: no such folder: $work/nowhere$|inspect;--modules;$work/nowhere;quadrant
CASES

# Counts read as counts: one gauge, not "1 gauges".
out=$("$panelhost" render --modules "$bin" --gauge "quadrant!Engine Controls" -o "$work/one.png")
if [[ $out == "$work/one.png: 157x210, 1 gauge" ]]; then pass; else fail "render of one gauge: $out"; fi
out=$("$panelhost" list --modules "$bin")
one_gauge='quadrant +1 gauge +[^ ]'
if [[ $out =~ $one_gauge && ! $out =~ "1 gauges" ]]; then pass; else fail "list counts quadrant's gauge"; fi
# render's usage line names its options as they are given.
out=$("$panelhost" render --help)
if [[ $out =~ "render [OPTIONS] [gauge] [name]" && ! $out =~ "(0x)" && $out =~ "--open N" && $out =~ "--set VARIABLE=VALUE" && $out =~ "--fail KEY" ]]; then pass
else fail "render --help: $(head -3 <<<"$out")"; fi

# render --open N draws the window with that ident open, one that starts
# hidden as one that starts shown; an ident the layout lacks is refused.
for visible in 0 1; do
  printf '[Window00]\nsize_mm=300,240\ngauge00=Velmar_Tavrin!Fuel, 10, 10\n[Window01]\nident=50\nvisible=%s\nwindow_pos=100,0\nsize_mm=170,220\ngauge00=quadrant!Engine Controls, 6, 5\n' \
    $visible >"$work/console$visible.cfg"
done
render() { "$panelhost" render --modules "$bin" "$@" >/dev/null; }
render --layout "$work/console0.cfg" -o "$work/closed.png"
render --layout "$work/console1.cfg" -o "$work/shown.png"
render --layout "$work/console0.cfg" --open 50 -o "$work/opened.png"
render --layout "$work/console1.cfg" --open 50 --open 50 -o "$work/kept.png"
if cmp -s "$work/shown.png" "$work/opened.png" && cmp -s "$work/shown.png" "$work/kept.png" &&
   ! cmp -s "$work/closed.png" "$work/opened.png"; then pass; else fail "render --open 50"; fi
expect_status "--open an ident the layout lacks" 2 "--open 53: $work/console0.cfg has no window with ident 53 \(its idents: 50\)" \
  "$panelhost" render --modules "$bin" --layout "$work/console0.cfg" --open 53 -o "$work/bad.png"
expect_status "--open on a layout without idents" 2 "--open 50: .* \(none of its windows has an ident\)" \
  "$panelhost" render --modules "$bin" --layout "$work/layout.cfg" --open 50 -o "$work/bad.png"
expect_status "--open with --gauge" 2 "give --gauge or --open, not both" \
  "$panelhost" render --modules "$bin" --gauge "Velmar_Tavrin!Fuel" --open 50 -o "$work/bad.png"
expect_status "--open not a number" 2 "open" "$panelhost" render --modules "$bin" --open fifty -o "$work/bad.png"

# A failure given to render is in force from the first update: the horizon
# frozen from the start stands level, whatever bank it is given, and stays.
horizon=(--gauge "Velmar_Tavrin!Artificial Horizon")
render "${horizon[@]}" -o "$work/level.png"
render "${horizon[@]}" --set bank=0.5 -o "$work/banked.png"
render "${horizon[@]}" --set bank=0.5 --fail 8 -o "$work/failed.png"
render "${horizon[@]}" --set bank=0.5 --fail 8 --updates 20 -o "$work/failed_later.png"
if ! cmp -s "$work/level.png" "$work/banked.png" && cmp -s "$work/level.png" "$work/failed.png" &&
   cmp -s "$work/level.png" "$work/failed_later.png"; then pass; else fail "render --fail 8 --set bank=0.5 shows no failure"; fi
# A key no gauge of the panel names changes nothing, and render says so.
err=$("$panelhost" render --modules "$bin" "${horizon[@]}" --fail 80 -o "$work/f.png" 2>&1 >/dev/null)
if [[ $? -eq 0 && $err =~ "warning: --fail 80: no gauge on the panel names failure key 80, so it changes nothing (they name 8)" ]]; then
  pass
else
  fail "--fail 80: $err"
fi
err=$("$panelhost" render --modules "$bin" --gauge "Velmar_Tavrin!Fuel" --fail 8 --fail 10 --fail 21 -o "$work/f.png" 2>&1 >/dev/null)
if [[ $? -eq 0 && $err == *"--fail 8: no gauge on the panel names failure key 8, so it changes nothing (they name 10, 20)"* &&
      $err == *"--fail 21: no gauge on the panel names failure key 21, so it changes nothing (they name 10, 20)"* &&
      $err != *"--fail 10:"* ]]; then pass
else fail "--fail on the fuel gauge: $err"; fi
err=$("$panelhost" render --modules "$bin" --gauge "Velmar_Tavrin!Clock" --fail 8 -o "$work/f.png" 2>&1 >/dev/null)
if [[ $? -eq 0 && $err =~ "--fail 8: no gauge on the panel names failure key 8, so it changes nothing (no failure table of the panel names any key)" ]]; then pass
else fail "--fail 8 on the clock: $err"; fi

report
