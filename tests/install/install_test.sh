#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets:
# the two programs and the manual pages in the usual places, pages that
# render without groff warnings and that `man` finds, and pages that still
# document what the programs do (every settings keyword, the reading help
# text, the main menu).
#
#   install_test.sh BUILD_DIR SOURCE_DIR
#
# Exit 0 when every check passed, 1 on a failure, 77 (skipped) when groff
# or man is missing and everything that could be checked passed.
set -u
build=$1
source=$2

failures=0
skipped=""
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; skipped="$skipped $1"; }

prefix=$(mktemp -d "${TMPDIR:-/tmp}/vemba-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  rm -f "$prefix.log"
  echo "FAIL: cmake --install"
  exit 1
fi
rm -f "$prefix.log"

pages_1="vemba.1 vembqwk.1"
pages_5="defaults.vmb.5 kob.5"

# The programs and the pages, where a user looks for them.
for program in vemba vembqwk; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program not installed"
done
for page in $pages_1; do
  cmp -s "$source/docs/man/$page" "$prefix/share/man/man1/$page" ||
    fail "share/man/man1/$page missing or not the page of docs/man"
done
for page in $pages_5; do
  cmp -s "$source/docs/man/$page" "$prefix/share/man/man5/$page" ||
    fail "share/man/man5/$page missing or not the page of docs/man"
done
[ -f "$prefix/share/doc/vemba/user-guide.md" ] || fail "share/doc/vemba/user-guide.md not installed"

# Every page renders without a single warning.
if command -v groff >/dev/null 2>&1; then
  for page in $pages_1 $pages_5; do
    warnings=$(groff -man -Tutf8 -ww -z "$source/docs/man/$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  done
else
  skip groff "not installed; the pages were not rendered"
fi

# `man` finds each page by its name in the installed tree.
if command -v man >/dev/null 2>&1; then
  look() {  # section, name, text the page's NAME line holds
    local shown
    # Runs of blanks and line ends (justified, wrapped text) count as one blank.
    shown=$(MANPATH="$prefix/share/man" MANWIDTH=80 man -P cat "$1" "$2" 2>&1 | tr -s '[:space:]' ' ')
    case "$shown" in
      *"$3"*) ;;
      *) fail "man $1 $2 does not show its page: $(echo "$shown" | head -3)" ;;
    esac
  }
  look 1 vemba "vemba - offline reader"
  look 1 vembqwk "vembqwk - convert a QWK mail packet into a KOB packet"
  look 5 defaults.vmb "settings file of vemba and vembqwk"
  look 5 kob "KOB mail packet files"
else
  skip man "not installed; the page lookup was not tried"
fi

# The pages and the guide document the programs as they are.  Keywords are
# taken from the programs' keyword tables, texts from the code that writes
# them, so a change there that the documentation misses fails here.
settings_page="$source/docs/man/defaults.vmb.5"
guide="$source/docs/user-guide.md"
keywords=$(grep -ho 'Keyword("[A-Z0-9]*"' "$source/reader/settings.cpp" \
  "$source/converter/converter_settings.cpp" | sed 's/.*("\(.*\)"/\1/' | sort -u)
[ -n "$keywords" ] || fail "no settings keywords found in the sources"
for keyword in $keywords; do
  # Each keyword has an entry of its own: ".TP" then ".B KEYWORD".
  grep -A1 -x '\.TP' "$settings_page" | grep -qx "\.B $keyword" ||
    fail "defaults.vmb.5 has no entry for $keyword"
  grep -q "\`$keyword\`" "$guide" || fail "user-guide.md does not mention $keyword"
done

# The reading prompt's help texts are the rows' texts followed by their
# place ("text", {line, kLeft}); the menu's lines are its rows' texts that
# begin with the key in brackets.
help_lines=$(grep -o '"[^"]*", {[0-9]*, k[A-Z][a-z]*}' "$source/reader/reading/read_loop.cpp" |
  sed 's/^"\([^"]*\)".*/\1/')
[ -n "$help_lines" ] || fail "no help text found in read_loop.cpp"
menu_items=$(grep -o '"([A-Z])[^"]*"' "$source/reader/menu/main_menu.cpp" | tr -d '"')
[ -n "$menu_items" ] || fail "no menu items found in main_menu.cpp"
if command -v groff >/dev/null 2>&1; then
  manual=$(groff -man -Tascii -P-cbou "$source/docs/man/vemba.1" 2>/dev/null)
  while IFS= read -r line; do
    case "$manual" in *"$line"*) ;; *) fail "vemba.1 lacks the help line '$line'" ;; esac
  done <<<"$help_lines"
fi
while IFS= read -r line; do
  grep -qF -- "$line" "$guide" || fail "user-guide.md lacks the help line '$line'"
done <<<"$help_lines"
while IFS= read -r item; do
  grep -qF -- "$item" "$guide" || fail "user-guide.md lacks the menu item '$item'"
done <<<"$menu_items"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
if [ -n "$skipped" ]; then
  echo "passed, with checks skipped:$skipped"
  exit 77
fi
echo "passed"
