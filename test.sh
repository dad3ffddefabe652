#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.  Installs what a fresh
# machine lacks (needs root or sudo for that).
set -euo pipefail
cd "$(dirname "$0")"

need_packages=()
have() { command -v "$1" >/dev/null 2>&1; }
[ -f /usr/include/gtest/gtest.h ] || need_packages+=(libgtest-dev)
have cmake || need_packages+=(cmake)
have g++ || need_packages+=(g++)
have zip || need_packages+=(zip)
have unzip || need_packages+=(unzip)
have crashmail || need_packages+=(crashmail)
have mm || need_packages+=(multimail)
have tmux || need_packages+=(tmux)
have clang++ || need_packages+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer*.a >/dev/null 2>&1 ||
  need_packages+=(libclang-rt-14-dev)
have groff || need_packages+=(groff-base)
have man || need_packages+=(man-db)
if [ ${#need_packages[@]} -gt 0 ]; then
  echo "Installing: ${need_packages[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq || true
  # Peer programs are optional for the tests (they skip without them);
  # the build tools are not.
  $SUDO apt-get install -y -qq "${need_packages[@]}" >/dev/null ||
    $SUDO apt-get install -y -qq libgtest-dev cmake g++ >/dev/null
fi

# iftoss (package ifgate) pulls in a mail and a news server; the tests need
# only the program, so it is unpacked into the build directory.
if [ -z "${VEMBA_IFTOSS:-}" ] && [ ! -x /usr/lib/ifmail/iftoss ] && ! have iftoss; then
  peers=$(pwd)/build/peers
  if [ ! -x "$peers/ifgate/usr/lib/ifmail/iftoss" ]; then
    mkdir -p "$peers"
    (cd "$peers" && apt-get download ifgate >/dev/null 2>&1 &&
      dpkg-deb -x ifgate_*.deb ifgate) || echo "iftoss not available; its peer test will skip"
  fi
  [ -x "$peers/ifgate/usr/lib/ifmail/iftoss" ] && export VEMBA_IFTOSS="$peers/ifgate/usr/lib/ifmail/iftoss"
fi

jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {  # build directory, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 300)
}

echo "== normal build =="
run_suite build/normal
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DVEMBA_SANITIZE=ON
echo "== fuzz targets, short runs (clang, libFuzzer, ASan + UBSan) =="
fuzz/run_short.sh build/fuzz
