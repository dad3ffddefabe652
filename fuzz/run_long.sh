#!/usr/bin/env bash
# Runs every fuzz target for a long time, all in parallel over the cores,
# until each has executed RUNS inputs (summed over its workers), and prints
# the execution count of each from libFuzzer's final stats.
#
#   fuzz/run_long.sh [RUNS] [BUILD-DIR] [TARGET...]
#       RUNS       inputs per target (default 1000000)
#       BUILD-DIR  default build/fuzz
#       TARGET     only these targets (default all)
#   FUZZ_CORES=N   cores to use (default all)
#   FUZZ_SECONDS=N each worker stops after N seconds instead (RUNS ignored)
#
# The corpus grows in BUILD-DIR/long/<target>/corpus (started from
# fuzz/corpus) and is kept for the next run; crash, leak and timeout inputs
# land in BUILD-DIR/long/<target>/.  The slower targets get more workers.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-1000000}
build=${2:-build/fuzz}
shift $(( $# < 2 ? $# : 2 ))
case $build in /*) ;; *) build=$root/$build ;; esac
cores=${FUZZ_CORES:-$(nproc 2>/dev/null || echo 2)}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEMBA_FUZZ=ON >/dev/null
cmake --build "$build" -j"$cores" --target fuzz_targets >/dev/null

if [ $# -gt 0 ]; then targets="$*"; else targets=$(cd "$build/fuzz" && ls fuzz_* | sort); fi

# Relative cost of one input, as measured (the display and the loops over a
# whole packet are slowest); the workers are shared out by it.
weight() {
  case $1 in
    fuzz_fido_address|fuzz_key_input|fuzz_render) echo 0 ;;
    fuzz_message_display) echo 27 ;;
    fuzz_area_list|fuzz_reading_state) echo 17 ;;
    fuzz_summary) echo 15 ;;
    fuzz_prepared_import) echo 14 ;;
    fuzz_mail_index) echo 11 ;;
    fuzz_converter) echo 6 ;;
    *) echo 10 ;;
  esac
}
total_weight=0
for t in $targets; do total_weight=$((total_weight + $(weight "$t"))); done
[ "$total_weight" -gt 0 ] || total_weight=1

work=$(mktemp -d "/dev/shm/vemba-fuzz-long.XXXXXX" 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for t in $targets; do
  out=$build/long/$t
  mkdir -p "$out/corpus"
  cp -n "$root/fuzz/corpus/$t/"* "$out/corpus/" 2>/dev/null || true
  rm -f "$out"/fuzz-*.log
  w=$(( ($(weight "$t") * cores * 2 + total_weight) / (2 * total_weight) ))
  [ "$w" -ge 1 ] || w=1
  per=$(( (runs + w - 1) / w ))
  if [ -n "${FUZZ_SECONDS:-}" ]; then
    limit=(-max_total_time="$FUZZ_SECONDS")
    echo "$t: $w worker(s), $FUZZ_SECONDS seconds each"
  else
    limit=(-runs="$per")
    echo "$t: $w worker(s), $per runs each"
  fi
  (cd "$out" && TMPDIR=$work "$build/fuzz/$t" "$out/corpus" -jobs="$w" -workers="$w" \
     "${limit[@]}" -timeout=10 -max_len=8192 -rss_limit_mb=2048 -close_fd_mask=2 \
     -print_final_stats=1 -reload=30 -artifact_prefix="$out/" >"$out/jobs.log" 2>&1) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

echo
printf '%-24s %12s  %s\n' target executions result
status=0
for t in $targets; do
  out=$build/long/$t
  count=$(cat "$out"/fuzz-*.log 2>/dev/null | awk '/^stat::number_of_executed_units/ {s += $2} END {print s + 0}')
  findings=$(ls "$out" | grep -E '^(crash|leak|timeout|oom)-' || true)
  if [ -n "$findings" ]; then
    result="FINDINGS: $(echo $findings)"
    status=1
  else
    result=ok
  fi
  printf '%-24s %12s  %s\n' "$t" "$count" "$result"
done
exit $status
