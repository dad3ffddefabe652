#!/usr/bin/env bash
# Builds the programs, lays out the demo packet in a fresh directory
# (demo-run/), and starts the reader there.  "./demo.sh" converts the demo
# QWK packet with vembqwk; "./demo.sh kob" lays out the demo FidoNet (KOB)
# packet instead, with netmail, an access file, an origin and an AKA.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMBA_TESTS=OFF >/dev/null
cmake --build build/demo -j"$(nproc 2>/dev/null || echo 2)" --target vemba vembqwk make_demo_qwk make_demo_kob >/dev/null

rm -rf demo-run
mkdir -p demo-run
cd demo-run
kind=${1:-qwk}
if [ "$kind" = kob ]; then
  "$top/build/demo/make_demo_kob" .
else
  # The packet as the board sends it: LIGHTHS.QWK, converted as it stands.
  "$top/build/demo/make_demo_qwk" . --archive
fi

editor=""
for candidate in editor nano vim vi; do
  if command -v "$candidate" >/dev/null 2>&1; then editor=$candidate; break; fi
done
if [ -z "$editor" ]; then
  echo "No editor found along PATH (tried editor, nano, vim, vi); replies will not work." >&2
  editor=editor
fi
command -v zip >/dev/null 2>&1 || echo "zip is not installed; packing replies will fail." >&2

cat > DEFAULTS.VMB <<SETTINGS
Settings of the demo: the packet lies in this directory.
EDITOR
$editor \$1
PACKER
zip \$1 \$2
HIGHLIGHT
SIGN
Reading the demo packet

SETTINGS
# The settings file uses CR LF line ends, as a DOS user would write it.
sed -i 's/$/\r/' DEFAULTS.VMB

[ "$kind" = kob ] || "$top/build/demo/vembqwk" >/dev/null
exec "$top/build/demo/vemba"
