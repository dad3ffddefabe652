#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for
# a few seconds.  Installs what a fresh machine lacks (needs root or sudo).
set -euo pipefail
cd "$(dirname "$0")"

have() { command -v "$1" >/dev/null 2>&1; }
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
apt_updated=""
apt_update() {  # once per run, and only when something is missing
  [ -n "$apt_updated" ] || { $SUDO apt-get update -qq || true; apt_updated=yes; }
}
apt_install() {  # packages...
  apt_update
  $SUDO apt-get install -y -qq "$@" >/dev/null
}

# The build tools, pkg-config, libvterm, libzip, ISA-L, libdeflate and
# libtinfo are required.
required=()
[ -f /usr/include/gtest/gtest.h ] || required+=(libgtest-dev)
have cmake || required+=(cmake)
have g++ || required+=(g++)
have pkg-config || required+=(pkgconf)
[ -f /usr/include/vterm.h ] || required+=(libvterm-dev)
[ -f /usr/include/zip.h ] || required+=(libzip-dev)
[ -f /usr/include/isa-l/igzip_lib.h ] || required+=(libisal-dev)
[ -f /usr/include/libdeflate.h ] || required+=(libdeflate-dev)
[ -f /usr/include/term.h ] || required+=(libncurses-dev)
if [ ${#required[@]} -gt 0 ]; then
  echo "Installing: ${required[*]}"
  apt_install "${required[@]}"
fi

# The rest serve some tests, which skip with a note without them: one
# package that cannot be had must not keep the others out.
optional=()
have zip || optional+=(zip)
have unzip || optional+=(unzip)
have crashmail || optional+=(crashmail)
have mm || optional+=(multimail)
have tmux || optional+=(tmux)
have clang++ || optional+=(clang)
have groff || optional+=(groff-base)
have man || optional+=(man-db)
[ -d /usr/share/i18n/locales ] || optional+=(locales)
for package in "${optional[@]}"; do
  echo "Installing: $package"
  apt_install "$package" || echo "$package is not available; the tests that need it skip"
done

# The sanitizer and libFuzzer runtime of the clang found: Debian ships it
# as libclang-rt-N-dev for clang N (in libclang-common-N-dev before 14).
if have clang++; then
  runtime_dir=$(clang++ -print-runtime-dir 2>/dev/null || true)
  if ! ls "$runtime_dir"/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
    major=$(clang++ -dumpversion | cut -d. -f1)
    echo "Installing: the runtime of clang $major"
    apt_install "libclang-rt-$major-dev" || apt_install "libclang-common-$major-dev" ||
      echo "clang $major's runtime is not available; the fuzz runs skip"
  fi
fi

# iftoss (package ifgate) pulls in a mail and a news server; the tests need
# only the program, so it is unpacked into the build directory.
if [ -z "${VEMBA_IFTOSS:-}" ] && [ ! -x /usr/lib/ifmail/iftoss ] && ! have iftoss; then
  peers=$(pwd)/build/peers
  if [ ! -x "$peers/ifgate/usr/lib/ifmail/iftoss" ]; then
    mkdir -p "$peers"
    apt_update
    (cd "$peers" && apt-get download ifgate >/dev/null 2>&1 &&
      dpkg-deb -x ifgate_*.deb ifgate) || echo "iftoss not available; its peer test will skip"
  fi
  if [ -x "$peers/ifgate/usr/lib/ifmail/iftoss" ]; then
    export VEMBA_IFTOSS="$peers/ifgate/usr/lib/ifmail/iftoss"
  fi
fi

jobs=${VEMBA_JOBS:-$(nproc 2>/dev/null || echo 2)}

run_suite() {  # build directory, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMBA_WERROR=ON "$@" >/dev/null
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
