#!/bin/bash
# Long fuzzing campaigns: builds the fuzz preset (clang, libFuzzer, both
# sanitizers), then runs every fuzz target in turn, one process at a time,
# for SECONDS each (default 600) or ten million inputs, whichever comes
# first. Each starts from its committed corpus (tests/fuzz/corpus/TARGET);
# new inputs go to build/fuzz/campaign/TARGET/corpus and a finding (the
# input that stopped the run) to build/fuzz/campaign/TARGET/, with the
# target's log beside it. Prints runs, time and findings per target, and
# exits non-zero if any target had a finding.
#
#   bash tools/fuzz.sh            # ten minutes a target
#   bash tools/fuzz.sh 60         # a minute a target
#   FUZZ_RUNS=1000 bash tools/fuzz.sh   # another cap on inputs
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
runs=${FUZZ_RUNS:-10000000}

bash tools/install_deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

campaign=build/fuzz/campaign
results=()
status=0
for corpus in tests/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  out=$campaign/$target
  mkdir -p "$out/corpus"
  echo "== $target: up to $seconds s or $runs inputs"
  start=$(date +%s)
  if build/fuzz/bin/"$target" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "$corpus" >"$out/log" 2>&1; then
    outcome="no finding"
  else
    outcome="FINDING"
    status=1
  fi
  elapsed=$(($(date +%s) - start))
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -1)
  if [[ -z $executed ]]; then
    # A run stopped by a finding prints no final stats; its last status line counts.
    executed=$(grep -o '^#[0-9]*' "$out/log" | tail -1 | tr -d '#')
  fi
  findings=$(find "$out" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \
    -o -name 'slow-unit-*' \) | wc -l)
  results+=("$(printf '%-20s %12s runs %6s s  %s (%s saved)' "$target" "${executed:-?}" "$elapsed" "$outcome" "$findings")")
  echo "${results[-1]}"
  if [[ $outcome == FINDING ]]; then
    grep -m3 -E 'ERROR|runtime error|fuzz finding|SUMMARY' "$out/log" || true
  fi
done

echo "== Campaign summary (logs and findings under $campaign)"
printf '%s\n' "${results[@]}"
exit $status
