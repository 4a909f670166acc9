#!/bin/bash
# The whole built-in cockpit against the machine's own yardsticks, measured in
# one run: builds the benchmark in release, runs it, and prints each figure
# with its goal and whether it is met; then panelhost's peak memory, the
# updates per second `play` reaches, and the 32-bit module's size against
# its bitmaps.
# Times are CPU times (the machine may be shared: waiting for a core is not
# the panel's cost), the median of several repetitions.
# Usage: benchmarks/run.sh [extra Google Benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target panel_benchmark panelhost >/dev/null
bin=build/release/bin
result=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$result" "$work"' EXIT
"$bin/panel_benchmark" --benchmark_format=json --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@" >"$result"

# Peak memory: panelhost's own maximum resident set (getrusage of the child).
peak_kib() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}
render_kib=$(peak_kib "$bin/panelhost" render -o "$work/panel.png")
play_kib=$(peak_kib "$bin/panelhost" play -o "$work/sortie")
play_line=$("$bin/panelhost" play --no-output | grep "updates per second")

# The deliverable: the 32-bit module from dist/, or the win32 build tree
# (built here if the MinGW compiler is installed).
module=""
for candidate in dist/Velmar_Tavrin.gau build/win32/bin/Velmar_Tavrin.gau; do
  [ -f "$candidate" ] && module=$candidate && break
done
if [ -z "$module" ] && command -v i686-w64-mingw32-g++ >/dev/null; then
  cmake --preset win32 >/dev/null && cmake --build --preset win32 --target Velmar_Tavrin >/dev/null &&
    module=build/win32/bin/Velmar_Tavrin.gau
fi

# Debian's python3, which has pefile (tools/install_deps.sh).
/usr/bin/python3 - "$result" "$render_kib" "$play_kib" "$play_line" "$module" <<'PY'
import json, os, sys
report = json.load(open(sys.argv[1]))
render_kib, play_kib, play_line, module = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
unit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
time, runs = {}, {}
for run in report["benchmarks"]:
    if run.get("aggregate_name") != "median":
        continue
    name = run["run_name"].split("/iterations")[0]
    # Manual times (the sortie's) are processor times measured inside the run.
    time[name] = (run["real_time"] if "manual_time" in run["run_name"] else run["cpu_time"]) * unit[run["time_unit"]]
    runs[name] = run
context = report["context"]
print(f"machine: {context.get('num_cpus')} cpus at {context.get('mhz_per_cpu')} MHz, "
      f"load {os.getloadavg()[0]:.1f}; panelhost built in release; times are CPU times, medians")
cockpit = runs["every_needle_moves"]
print(f"cockpit: {cockpit['gauges']:.0f} gauges, {cockpit['elements']:.0f} elements, "
      f"picture {cockpit['frame_bytes']:.0f} bytes; every needle moves: {cockpit['elements_changed']:.0f} of "
      f"{cockpit['elements_moving']:.0f} moving elements change, {cockpit['gauges_repainted']:.0f} gauges repainted")
print()

def us(ns):
    return f"{ns / 1e3:10.2f} us"

verdicts = []
def line(what, name, reference, goal):
    ratio = time[name] / time[reference]
    met = ratio <= goal
    verdicts.append(met)
    print(f"{what:<34}{us(time[name])}  {ratio:7.3f}x {reference:<17} goal <= {goal:<5} {'met' if met else 'NOT met'}")

print(f"{'yardstick: memcpy of the picture':<34}{us(time['memcpy_reference'])}")
print(f"{'yardstick: %d indirect calls' % runs['indirect_calls']['calls']:<34}{us(time['indirect_calls'])}")
line("module side, one update", "module_side", "indirect_calls", 3)
line("every needle moves", "every_needle_moves", "memcpy_reference", 3)
line("a flight second (sortie average)", "flight_second", "memcpy_reference", 1)
line("nothing changed", "nothing_changed", "memcpy_reference", 0.1)

print()
print("scaling, per gauge instance:")
print(f"{'gauges':>8}{'module side':>16}{'drawing':>16}")
sizes = sorted({int(n.split('/')[1]) for n in time if n.startswith("scaling_")})
per = {}
for n in sizes:
    m = time.get(f"scaling_module_side/{n}")
    d = time.get(f"scaling_drawing/{n}")
    per[n] = (m / n if m else None, d / n if d else None)
    print(f"{n:>8}" + "".join(f"{v:13.1f} ns" if v is not None else f"{'-':>16}" for v in per[n]))
low, high = 36, max(sizes)
if high > low:
    for i, what in enumerate(("module side", "drawing")):
        spread = max(per[n][i] for n in sizes if n >= low) / min(per[n][i] for n in sizes if n >= low)
        met = spread <= 1.5
        verdicts.append(met)
        print(f"{what + ' per gauge, ' + str(low) + ' to ' + str(high):<34}{'':13}{spread:7.3f}x spread{'':12}"
              f"goal <= 1.5   {'met' if met else 'NOT met'}")

print()
print(f"peak memory: panelhost render {render_kib / 1024:.1f} MiB, play of the sortie {play_kib / 1024:.1f} MiB")
print(f"play --no-output: {play_line.strip()}")
if module:
    import pefile
    data = open(module, "rb").read()
    # Bitmap resources (type 2): every data entry below that type.
    pe = pefile.PE(data=data)
    def sizes(directory):
        for entry in directory.entries:
            if hasattr(entry, "directory"):
                yield from sizes(entry.directory)
            else:
                yield entry.data.struct.Size
    bitmaps = sum(sum(sizes(entry.directory)) for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries
                  if entry.id == pefile.RESOURCE_TYPE["RT_BITMAP"])
    overhead = len(data) - bitmaps
    met = overhead <= 64 * 1024
    verdicts.append(met)
    print(f"module size: {module} {len(data)} bytes, bitmaps {bitmaps} bytes, overhead {overhead / 1024:.1f} KiB "
          f"goal <= 64 KiB {'met' if met else 'NOT met'}")
else:
    print("module size: no 32-bit Velmar_Tavrin.gau (run tools/main_job.sh, or install the MinGW compiler)")
print()
print(f"goals met: {sum(verdicts)} of {len(verdicts)}")
PY
