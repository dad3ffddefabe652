#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each for
# a few seconds from its seed corpus; any crash, hang, leak or sanitizer
# report fails the run.  Part of the test command.
#
#   fuzz/run_short.sh [BUILD-DIR] [SECONDS-PER-TARGET]   (default build/fuzz, 3)
#
# Without clang++ or libFuzzer it says so and exits 0.  New inputs found go to
# a scratch copy of the corpus; fuzz/corpus is never changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/fuzz}
seconds=${2:-3}
case $build in /*) ;; *) build=$root/$build ;; esac

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: SKIPPED, clang++ is not installed (Debian: clang, libclang-rt-N-dev for clang N)"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
    >"$probe/log" 2>&1; then
  echo "fuzz: SKIPPED, clang++ cannot link with -fsanitize=fuzzer (Debian: libclang-rt-N-dev for clang N)"
  sed 's/^/  /' "$probe/log" | head -5
  exit 0
fi

jobs=${VEMBA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEMBA_FUZZ=ON -DVEMBA_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_targets >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vemba-fuzz-short.XXXXXX")
work=$scratch/work
mkdir -p "$work"
trap 'rm -rf "$probe" "$scratch"' EXIT
targets=$(cd "$build/fuzz" && ls fuzz_* | sort)

run_target() {  # target name
  local name=$1 out=$scratch/$1
  mkdir -p "$out/corpus"
  cp "$root/fuzz/corpus/$name/"* "$out/corpus/" 2>/dev/null || true
  # The working directories of the target go to a memory file system when
  # there is one (TMPDIR is read by the harness only).
  if (cd "$out" && TMPDIR=$work "$build/fuzz/$name" "$out/corpus" -max_total_time="$seconds" \
        -timeout=10 -max_len=8192 -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 \
        -artifact_prefix="$out/" >"$out/log" 2>&1); then
    echo "ok   $name $(grep -m1 '^stat::number_of_executed_units' "$out/log" | awk '{print $2}') runs"
  else
    echo "FAIL $name"
    grep -E 'ERROR|SUMMARY|fuzz check failed|Test unit written|timeout' "$out/log" | head -8 | sed 's/^/  /'
    mkdir -p "$build/findings"
    for crash in "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-*; do
      [ -e "$crash" ] || continue
      cp "$crash" "$build/findings/$name-$(basename "$crash")"
      echo "  input kept as $build/findings/$name-$(basename "$crash")"
    done
    return 1
  fi
}
export -f run_target
export root build seconds scratch work

echo "== fuzz targets, ${seconds}s each =="
set +e
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target {}' >"$scratch/results"
set -e
cat "$scratch/results"
passed=$(grep -c '^ok' "$scratch/results" || true)
failed=$(grep -c '^FAIL' "$scratch/results" || true)
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
