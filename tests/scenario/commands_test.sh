#!/bin/bash
# panelhost render and play on the command line: the files they write, and
# bad input answered with a message naming the place and a non-zero exit,
# with nothing left behind under a finished file's name.
# Usage: commands_test.sh BIN_DIR
set -u
panelhost=$1/panelhost
source "$(dirname "$0")/../support/cli_expect.sh"
readme=$(cd "$(dirname "$0")/../.." && pwd)/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

is_png() { [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]]; }
is_gif() { [[ $(head -c 6 "$1") == GIF89a ]]; }

# render: the built-in panel, a gauge alone with hotspots, a layout file.
if "$panelhost" render --set 304=132 --set 307=2 >/dev/null && is_png out/panel.png; then pass; else fail "render"; fi
# The gauge is 256x256 at 2x; the legend of the labels that stand in for
# longer ones (its buttons' click meanings) goes under it, and the line
# printed gives the picture's size as written.
said=$("$panelhost" render --gauge "Velmar_Tavrin!Fuel Tank Switch" --hotspots --zoom 2 -o g.png)
height=$(od -An -tu4 --endian=big -j20 -N4 g.png | tr -d ' ')
if is_png g.png && [[ $(od -An -tu1 -j16 -N4 g.png | tr -s ' ') == " 0 0 1 0" ]] && (( height > 256 )) &&
   [[ $said == "g.png: 256x$height, 1 gauge" ]]; then pass; else fail "render --gauge --zoom 2: 256 wide, the legend under it ($said)"; fi
"$panelhost" render --print-layout >layout.cfg
if grep -q '^gauge00=Velmar_Tavrin!Fuel, ' layout.cfg && "$panelhost" render --layout layout.cfg -o l.png >/dev/null &&
   cmp -s l.png out/panel.png; then fail "a layout at other values drew the same picture"; else pass; fi
if "$panelhost" render --layout layout.cfg --set 304=132 --set 307=2 -o l.png >/dev/null && cmp -s l.png out/panel.png; then
  pass
else
  fail "the printed default layout draws the default panel"
fi

# png_size FILE: "WIDTHxHEIGHT" from the PNG header.
png_size() { python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }

# A layout zoomed whole, and a window that starts hidden drawn alone.
cat >two.cfg <<'CFG'
[Window00]
size_mm=300,240
gauge00=Velmar_Tavrin!Fuel, 10, 10
gauge01=Velmar_Tavrin!Fuel Tank Switch, 150, 10, 96
[Window01]
ident=50
visible=0
window_pos=100,0
size_mm=170,220
gauge00=quadrant!Engine Controls, 6, 5
CFG
for case in "--zoom 2|600x480" "--window 1|170x220" "--window 1 --zoom 3|510x660" "--window 0|300x240"; do
  IFS='|' read -r options size <<<"$case"
  if "$panelhost" render --layout two.cfg $options -o sized.png >/dev/null && [[ $(png_size sized.png) == "$size" ]]; then
    pass
  else
    fail "render $options: $(png_size sized.png), expected $size"
  fi
done
# The zoom scales the drawing, not the layout: the printed layout is the
# one given, and reads back.
"$panelhost" render --layout two.cfg --zoom 4 --print-layout >zoomed.cfg
if grep -qx 'gauge00=Velmar_Tavrin!Fuel, 10, 10' zoomed.cfg && grep -qx 'size_mm=300,240' zoomed.cfg &&
  "$panelhost" render --layout zoomed.cfg --zoom 4 -o zoomed.png >/dev/null && [[ $(png_size zoomed.png) == 1200x960 ]]; then
  pass
else
  fail "render --zoom 4 --print-layout, then that layout drawn at --zoom 4"
fi
# What is drawn stays within a panel's pixels at any zoom (4096x4096 at 4x
# would be 268 Mi pixels).
printf '[Window00]\nsize_mm=4096,4096\n' >huge.cfg
expect_status "zoom past the pixel limit" 2 '--zoom 4: the picture would hold 268435456 pixels, more than the 33554432' \
  "$panelhost" render --layout huge.cfg --zoom 4 -o huge.png
expect_status "no such window" 2 '--window 3: two.cfg has no \[Window03\] \(it has Window00, Window01\)' \
  "$panelhost" render --layout two.cfg --window 3 -o bad.png
# One gauge named as MODULE!GAUGE, as a file and a name, or apart: one picture.
"$panelhost" render --gauge "Velmar_Tavrin!Fuel Tank Switch" -o ref.png >/dev/null
for form in "Velmar_Tavrin!Fuel Tank Switch" "$1/Velmar_Tavrin.gau|Fuel Tank Switch" "Velmar_Tavrin|Fuel Tank Switch"; do
  IFS='|' read -r -a gauge <<<"$form"
  if "$panelhost" render "${gauge[@]}" -o form.png >/dev/null && cmp -s form.png ref.png; then pass; else fail "render $form"; fi
done

# README's panel.cfg lines are what render --print-layout prints.
printed=$("$panelhost" render --print-layout)
snippet=$(awk '/print-layout. prints for the built-in panel/ {on = 1} on && /^```ini/ {code = 1; next} code && /^```/ {exit} code' "$readme")
all_printed() {
  local line
  while IFS= read -r line; do
    [[ -z $line ]] || grep -qxF -- "$line" <<<"$printed" || return 1
  done <<<"$snippet"
}
if [[ -n $snippet ]] && all_printed; then pass; else fail "README's printed layout lines differ from render --print-layout: $snippet"; fi

printf '[Window00]\nsize_mm=300,300\ngauge00=Velmar_Tavrin!Fuel Gauge, 0, 0\n' >bad.cfg
expect_status "unknown gauge" 1 '^panelhost: bad.cfg:3: .*no gauge named "Fuel Gauge"' "$panelhost" render --layout bad.cfg -o bad.png
expect_status "unknown variable" 2 'unknown host variable 999' "$panelhost" render --set 999=1 -o bad.png
expect_status "integer not a whole number" 2 'set-int 307=1.5: "1.5" is not a 32-bit integer' "$panelhost" render --set-int 307=1.5 -o bad.png
expect_status "failure key 0" 2 '--fail 0: a failure key is a whole number from 1' "$panelhost" render --fail 0 -o bad.png
if "$panelhost" render --gauge "Velmar_Tavrin!Fuel" --set 304=132 -o lit.png >/dev/null &&
   "$panelhost" render --gauge "Velmar_Tavrin!Fuel" --set 304=132 --fail 8 -o unnamed.png >/dev/null &&
   "$panelhost" render --gauge "Velmar_Tavrin!Fuel" --set 304=132 --fail 0xA --fail 20 -o dark.png >/dev/null &&
   cmp -s lit.png unnamed.png && ! cmp -s lit.png dark.png; then pass; else fail "render --fail"; fi
# Every usage error exits 2, whether the option parser or a command finds it.
expect_status "negative count" 2 '--updates must lie from 1 to 1000000' timeout 20 "$panelhost" render --updates -1 -o bad.png
expect_status "count too large" 2 '--updates must lie from 1 to 1000000' "$panelhost" render --updates 1000001 -o bad.png
expect_status "not a count" 2 'updates' "$panelhost" render --updates x -o bad.png
expect_status "unknown option" 2 'frob' "$panelhost" render --frob -o bad.png
expect_status "unknown command" 2 'frob' "$panelhost" frob
expect_status "missing argument" 2 'module' "$panelhost" inspect
expect_status "print-default with a file" 2 '^panelhost: --print-default prints the built-in sortie' "$panelhost" play --print-default hop.json
if "$panelhost" --help >/dev/null; then pass; else fail "--help exits $?"; fi
if [[ ! -e bad.png ]]; then pass; else fail "a failed render left bad.png"; fi
# Output goes only to regular files: a folder, a FIFO or a link to a device stays as it was.
mkdir adir
mkfifo afifo
ln -s /dev/null alink
# The error is a line of its own, after the panel's warnings if it has any.
line_start="(^|"$'\n'")"
expect_status "folder as output" 1 "${line_start}panelhost: adir: is a folder; give a file name\$" "$panelhost" render -o adir
expect_status "FIFO as output" 1 "${line_start}panelhost: afifo: is a FIFO; panelhost writes only regular files" "$panelhost" render -o afifo
expect_status "link to a device as output" 1 'alink: is a character device' "$panelhost" render -o alink
if [[ -d adir && -p afifo && -L alink && $(readlink alink) == /dev/null ]]; then pass; else fail "an output path was replaced"; fi
# --set is a 64-bit float everywhere; on an integer-coded variable it draws a warning.
warning=$("$panelhost" render --set 307=2 -o float.png 2>&1 >/dev/null)
if [[ $? -eq 0 && $warning =~ 'host variable 307 (fuel tank selection) is integer-coded' ]] && is_png float.png; then pass; else fail "float on an integer-coded variable: $warning"; fi

# play: a short scenario's stills, animation and log.
cat >hop.json <<'JSON'
{"name": "hop", "rate": 10, "duration": 1, "frames": [0.5],
 "events": [{"at": 0.2, "click": "Velmar_Tavrin!Fuel Tank Switch", "x": 20, "y": 60}]}
JSON
if "$panelhost" play hop.json -o run >/dev/null 2>&1 && is_png run/hop_00005_t0.50s.png && is_gif run/hop.gif &&
   grep -q 'fuel tank selection: left tank (307 = 2)' run/hop.log; then pass; else fail "play hop.json"; fi
# play --layout flies the scenario on another panel.
printf '[Window00]\nsize_mm=160,150\ngauge00=Velmar_Tavrin!Fuel Tank Switch, 10, 10\n' >small.cfg
if "$panelhost" play hop.json --layout small.cfg --no-animation -o small >/dev/null 2>&1 &&
   [[ $(png_size small/hop_00005_t0.50s.png) == 160x150 ]]; then pass; else fail "play --layout"; fi
# A re-run replaces the earlier run's stills instead of adding to them.
printf '{"name": "hop", "rate": 10, "duration": 1, "frames": [0.3], "events": []}' >hop2.json
if "$panelhost" play hop2.json -o run >/dev/null 2>&1 && [[ $(ls run | tr '\n' ' ') == "hop.gif hop.log hop_00003_t0.30s.png " ]]; then
  pass
else
  fail "a re-run left a mixed folder: $(ls run | tr '\n' ' ')"
fi
# A stopped run keeps none of its files (no temporary ones either) and ends by its signal.
printf '{"name": "long", "duration": 3000, "frames": [0, 2999], "events": []}' >long.json
for signal in TERM INT; do
  "$panelhost" play long.json -o cut >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    compgen -G 'cut/.long.gif.*.part' >/dev/null && break
    sleep 0.1
  done
  sleep 0.5
  kill -$signal $pid
  wait $pid
  status=$?
  if [[ $status -eq $((128 + $(kill -l $signal))) && -z $(ls -A cut) ]]; then pass
  else fail "play stopped by SIG$signal (exit $status) left: $(ls -A cut | tr '\n' ' ')"; fi
done
if "$panelhost" play --print-default | python3 -c 'import json, sys; assert json.load(sys.stdin)["name"] == "sortie"'; then
  pass
else
  fail "play --print-default"
fi

# Scenario files as people write them: comments are read, and an error
# names the line and column of the value at fault.
cat >commented.json <<'JSON'
// a scenario with comments
{
  "name": "commented",  /* names the files */
  "rate": 10, "duration": 0.2,
  "events": [{"at": 0, "set": "fuel left tank", "value": 100}]  // one event
}
JSON
if "$panelhost" play commented.json --no-animation -o run >/dev/null 2>&1 && grep -q 'set 304 (fuel left tank) = 100' run/commented.log; then
  pass
else
  fail "play commented.json"
fi
printf '{\n  // late\n  "events": [{"at": -1, "set": 304, "value": 1}]\n}' >late.json
expect_status "line and column" 1 '^panelhost: late.json:3:21: \$.events\[0\].at: a time of -1 s is before the start' \
  "$panelhost" play late.json -o broken
printf '{"events": [{"at": 1, "set": 304, "value": 1}, {"at": 0, "set": 304, "value": 2}]}' >order.json
expect_status "events out of order" 1 '^panelhost: order.json:1:48: \$.events\[1\]: starts at 0 s, before the event before it' \
  "$panelhost" play order.json -o broken
printf '{"events": [{"at": 0, "click": "quadrant!Engine Controls", "x": 10, "y": 400}]}' >off.json
expect_status "point off the gauge" 1 'off.json:1:13: \$.events\[0\]: point \(10, 400\) is off the gauge' \
  "$panelhost" play off.json -o broken
printf '{"events": [' >syntax.json
expect_status "JSON syntax" 1 'syntax.json:1:13: not valid JSON: syntax error' "$panelhost" play syntax.json -o broken
expect_status "folder as scenario" 1 '^panelhost: adir: cannot read the scenario file: is a folder, not a file$' \
  "$panelhost" play adir -o broken
expect_status "folder as layout" 1 '^panelhost: adir: cannot read the layout file: is a folder, not a file$' \
  "$panelhost" render --layout adir -o broken/x.png
printf '{"events": [{"at": 4e9, "set": 304, "value": 1}]}' >far.json
expect_status "event past the cap" 1 'far.json:1:20: \$.events\[0\].at: 4e\+09 s is beyond the 1000000 updates' \
  timeout 20 "$panelhost" play far.json -o broken
printf '{"events": [{"at": 1e999, "set": 304, "value": 1}]}' >huge.json
expect_status "number overflow" 1 'huge.json:1:20: \$.events\[0\].at: the number 1e999 is beyond the range of a double' \
  "$panelhost" play huge.json -o broken
if [[ ! -e broken ]]; then pass; else fail "a failed play left files: $(ls -R broken)"; fi

report
