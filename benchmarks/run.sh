#!/bin/bash
# The whole built-in cockpit against the machine's own yardsticks, measured in
# one run: builds the benchmark in release, runs it, and prints each figure
# with its goal and whether it is met, and how far its repetitions spread;
# the two scaling cases (copies of the modules, placements of the same
# modules' gauges); then panelhost's peak memory, what `play --no-output`
# says of the built-in sortie, and the 32-bit module's size against its
# bitmaps.
# Times are CPU times (the machine may be shared: waiting for a core is not
# the panel's cost), the median of several repetitions; each figure's
# repetitions are shown as min-max and their spread (max / min).
# Usage: benchmarks/run.sh [extra Google Benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target panel_benchmark panelhost >/dev/null
bin=build/release/bin
result=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$result" "$work"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
"$bin/panel_benchmark" --benchmark_format=json --benchmark_repetitions=5 --benchmark_min_time=0.1 "$@" >"$result"

# Peak memory: panelhost's own maximum resident set (getrusage of the child);
# the command's output goes to $work/out.
peak_kib() {
  python3 - "$work/out" "$@" <<'PY'
import resource, subprocess, sys
with open(sys.argv[1], "w") as out:
    subprocess.run(sys.argv[2:], check=True, stdout=out, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}
render_kib=$(peak_kib "$bin/panelhost" render -o "$work/panel.png")
play_kib=$(peak_kib "$bin/panelhost" play --no-output)
play_line=$(grep "updates per second" "$work/out")
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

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
/usr/bin/python3 - "$result" "$render_kib" "$play_kib" "$play_line" "$module" "$load_before" "$load_after" <<'PY'
import json, statistics, sys
report = json.load(open(sys.argv[1]))
render_kib, play_kib, play_line, module = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
load_before, load_after = sys.argv[6], sys.argv[7]
unit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# Each case's repetitions (ns), or its median alone where the options asked
# for aggregates only.
reps, medians, runs = {}, {}, {}
for run in report["benchmarks"]:
    name = run["run_name"].split("/iterations")[0].split("/manual_time")[0]
    # Manual times (the sortie's) are processor times measured inside the run.
    value = (run["real_time"] if "manual_time" in run["run_name"] else run["cpu_time"]) * unit[run["time_unit"]]
    if run.get("run_type") == "aggregate":
        if run.get("aggregate_name") == "median":
            medians[name] = value
        continue
    reps.setdefault(name, []).append(value)
    runs[name] = run
for name, values in reps.items():
    medians[name] = statistics.median(values)

def spread(name, per=1):
    """median, min, max and max/min of a case's repetitions, divided by `per`"""
    values = [v / per for v in reps.get(name, [medians[name]])]
    return statistics.median(values), min(values), max(values), max(values) / min(values)

def t(ns):
    for limit, div, suffix in ((1e3, 1, "ns"), (1e6, 1e3, "us"), (float("inf"), 1e6, "ms")):
        if ns < limit:
            return f"{ns / div:.2f} {suffix}"

def figure(name, per=1):
    median, low, high, ratio = spread(name, per)
    if name not in reps:
        return f"{t(median):>11} {'(aggregates only)':>21} {'':>6}"
    return f"{t(median):>11} {t(low) + '-' + t(high):>21} {ratio:5.2f}x"

context = report["context"]
repetitions = max((int(run.get("repetitions", 1)) for run in report["benchmarks"]), default=1)
print(f"machine: {context.get('num_cpus')} cpus at {context.get('mhz_per_cpu')} MHz, load {load_before} before the "
      f"benchmark, {load_after} after (1, 5, 15 min); panelhost built in release")
print(f"times: CPU times, median of {repetitions} repetitions; min-max of the repetitions and their spread (max / min)")
if "every_needle_moves" in runs:
    cockpit = runs["every_needle_moves"]
    print(f"cockpit: {cockpit['gauges']:.0f} gauges, {cockpit['elements']:.0f} elements, "
          f"picture {cockpit['frame_bytes']:.0f} bytes; every needle moves: {cockpit['elements_changed']:.0f} of "
          f"{cockpit['elements_moving']:.0f} moving elements change, {cockpit['gauges_repainted']:.0f} gauges repainted")
if "plain_composite" in runs:
    plain = runs["plain_composite"]
    print(f"repainted boxes of that update: {plain['boxes']:.0f}, {plain['box_pixels']:.0f} pixels "
          f"({100 * plain['box_pixels'] / plain['frame_pixels']:.1f}% of the picture)")
print()

verdicts, not_run = [], []
header = f"{'':<38}{'median':>11} {'min-max':>21} {'spread':>6}"
print(header)
yardsticks = (("memcpy_reference", "yardstick: memcpy of the picture"),
              ("plain_composite", "yardstick: plain OVER, repainted boxes"),
              ("indirect_calls", "yardstick: %s indirect calls" %
               (f"{runs['indirect_calls']['calls']:.0f}" if "indirect_calls" in runs else "")))
for name, what in yardsticks:
    if name in medians:
        print(f"{what:<38}{figure(name)}")

def goal(what, name, reference, limit):
    if name not in medians or reference not in medians:
        print(f"{what:<38}{'(not run)':>11}")
        not_run.append(what)
        return
    ratio = medians[name] / medians[reference]
    # The ratio's range over the repetitions: best against worst and back.
    _, low, high, _ = spread(name)
    _, ref_low, ref_high, _ = spread(reference)
    met = ratio <= limit
    verdicts.append(met)
    print(f"{what:<38}{figure(name)}  {ratio:7.3f}x {'(' + f'{low / ref_high:.2f}-{high / ref_low:.2f}' + ')':<12} "
          f"{reference:<17} goal <= {limit:<4} {'met' if met else 'NOT met'}")

print()
print(header + f"  {'ratio':>8} {'(range)':<12} {'to':<17}")
goal("module side, one update", "module_side", "indirect_calls", 3)
goal("every needle moves", "every_needle_moves", "memcpy_reference", 3)
goal("every needle moves", "every_needle_moves", "plain_composite", 2)
goal("a flight second (sortie average)", "flight_second", "memcpy_reference", 1)
goal("nothing changed", "nothing_changed", "memcpy_reference", 0.1)

def scaling(title, prefix, is_goal):
    sizes = sorted({int(n.split("/")[1]) for n in medians if n.startswith(prefix + "_")})
    if not sizes:
        if is_goal:
            not_run.extend([f"{title}: module side", f"{title}: drawing"])
        return
    print()
    print(f"scaling, {title}; per gauge:")
    print(f"{'gauges':>8}  {'module side':>11} {'min-max':>21} {'spread':>6}  {'drawing':>11} {'min-max':>21} {'spread':>6}")
    per = {}
    for n in sizes:
        cells = []
        per[n] = []
        for part in ("module_side", "drawing"):
            name = f"{prefix}_{part}/{n}"
            if name in medians:
                cells.append(figure(name, n))
                per[n].append(medians[name] / n)
            else:
                cells.append(f"{'-':>11} {'':>21} {'':>6}")
                per[n].append(None)
        print(f"{n:>8}  " + "  ".join(cells))
    wide = [n for n in sizes if n >= 36]
    for i, what in enumerate(("module side", "drawing")):
        values = [per[n][i] for n in wide if per[n][i] is not None]
        if len(values) < 2:
            if is_goal:
                not_run.append(f"{title}: {what}")
            continue
        growth = max(values) / min(values)
        line = f"  {what} per gauge, {wide[0]} to {wide[-1]}: {growth:.3f}x (max / min over the sizes)"
        if is_goal:
            met = growth <= 1.5
            verdicts.append(met)
            line += f"  goal <= 1.5  {'met' if met else 'NOT met'}"
        print(line)

scaling("placements of the same modules' gauges (one load of each module, its gauges placed many times)",
        "placements", True)
scaling("copies of the modules (each 36 gauges from their own copy of the module files; no goal: the growth is "
        "each copy's own code and records)", "copies", False)

print()
print(f"peak memory: panelhost render {render_kib / 1024:.1f} MiB, play --no-output of the sortie {play_kib / 1024:.1f} MiB")
print(f"play --no-output of the built-in sortie: {play_line.strip()}")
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
print(f"goals met: {sum(verdicts)} of {len(verdicts)}" + (f" ({len(not_run)} more not run)" if not_run else ""))
PY
