#!/usr/bin/env bash
# The install: `cmake --install` into a temporary prefix gives a program folder that a user with a fresh home uses
# (Extract on a small pair, Save, a bitext export) without a registration step (the registry installed beside the
# program names the engine) and without writing into it; the same holds for the program folder of the build as
# the README starts it. The session is run by the tests' own driver (tests/twinlex_session_test_driver of the
# build) over the program folder under test: the shipped program has no scripted mode, which is checked too. The
# desktop entry and the project file type pass their validators when those are installed.
# install_manifest.txt lists every installed file: removing what it lists leaves only empty folders in the prefix.
#   install_test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/twinlex-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }
folder="$prefix/lib/twinlex"
for f in bin/twinlex bin/plainoru bin/tandal lib/twinlex/Twinlex lib/twinlex/libCullaro.so lib/twinlex/libcomlite.so \
         lib/twinlex/vornUC7 lib/twinlex/Localize.ini lib/twinlex/StopList.txt "lib/twinlex/Twinlex User Guide.pdf" \
         lib/twinlex/classes.ini share/applications/twinlex.desktop share/icons/hicolor/scalable/apps/twinlex.svg \
         share/mime/packages/twinlex-project.xml; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
grep -q "InprocServer32=$folder/libCullaro.so" "$folder/classes.ini" || fail "the installed registry names no engine"
if readelf -d "$folder/Twinlex" | grep -q "$build"; then fail "the installed program's RPATH names the build"; fi
if ldd "$folder/Twinlex" | grep -q "not found"; then ldd "$folder/Twinlex"; fail "the installed program misses a library"; fi
if grep -q TWINLEX_TEST_SESSION "$folder/Twinlex"; then fail "the installed program has a scripted test mode"; fi
driver="$build/tests/twinlex_session_test_driver"
[ -x "$driver" ] || fail "the session driver $driver is not built"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/twinlex.desktop" || fail "desktop-file-validate"
fi
if command -v xmllint > /dev/null; then
  xmllint --noout "$prefix/share/mime/packages/twinlex-project.xml" || fail "the MIME type file is not well-formed"
fi

# A small manual and its translation.
pair() {
  mkdir -p "$1"
  cat > "$1/source.txt" <<'TEXT'
The solar panel converts light into electric power.
Connect the battery charger to the control unit before use.
A clean solar panel gives more power in summer.
The control unit shows the state of the battery charger.
Check the power cable of the solar panel every month.
The battery charger stops when the battery is full.
Never bend the power cable near the control unit.
Mount the solar panel on the roof with the steel frame.
TEXT
  cat > "$1/target.txt" <<'TEXT'
Le panneau solaire convertit la lumière en énergie électrique.
Branchez le chargeur de batterie à l'unité de contrôle avant l'emploi.
Un panneau solaire propre donne plus d'énergie en été.
L'unité de contrôle indique l'état du chargeur de batterie.
Vérifiez le câble d'alimentation du panneau solaire chaque mois.
Le chargeur de batterie s'arrête quand la batterie est pleine.
Ne pliez jamais le câble d'alimentation près de l'unité de contrôle.
Montez le panneau solaire sur le toit avec le cadre en acier.
TEXT
}
listing() { (cd "$1" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort); }

# One session of a user with a fresh home over a program folder: its listing before and after, the user's files
# after. The engine is found through the registry beside the installed program (named to the driver, which does
# not live in that folder), or through the one the registration tool writes into the user's home.
session() {
  local name=$1 programFolder=$2 registry=$3 regsvr=${4:-}
  local home="$work/$name/home" docs="$work/$name/docs"
  mkdir -p "$home" "$work/$name/tmp"
  pair "$docs"
  listing "$programFolder" > "$work/$name/before"
  if [ -n "$regsvr" ]; then
    env -i PATH="$PATH" HOME="$home" "$regsvr" "$programFolder/libCullaro.so" > /dev/null || fail "$name: registration"
  fi
  local registryVar=()
  if [ -n "$registry" ]; then registryVar=("COMLITE_REGISTRY=$registry"); fi
  env -i PATH="$PATH" HOME="$home" TMPDIR="$work/$name/tmp" QT_QPA_PLATFORM=offscreen "${registryVar[@]}" \
      ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
      "$driver" "$programFolder" "$docs" 2> "$work/$name/stderr" || { cat "$work/$name/stderr"; fail "$name: the session failed"; }
  listing "$programFolder" > "$work/$name/after"
  diff "$work/$name/before" "$work/$name/after" || fail "$name: the session wrote into the program folder"
  for f in .config/twinlex/Twinex.ini .local/share/twinlex/Deleted.db .local/share/twinlex/Documents_Warehouse/source.txt \
           .local/share/twinlex/Documents_Warehouse/target.txt; do
    [ -f "$home/$f" ] || fail "$name: ~/$f is missing"
  done
  grep -q "LastSavePath=$docs/" "$home/.config/twinlex/Twinex.ini" || fail "$name: the save folder is not remembered"
  [ -s "$docs/session.pst" ] && [ -s "$docs/session.htm" ] || fail "$name: no project or no bitext"
  echo "$name: $(grep -o '[0-9]* aligned units, [0-9]* source candidates' "$work/$name/stderr")"
}

session installed "$folder" "$folder/classes.ini"
# The build's program folder, as the README's run command starts it (the engine registered for the user).
session build "$build/bin" "" "$build/bin/comlite-regsvr"

# An uninstall by the manifest: every file and link it lists goes, and no file or link is left in the prefix.
manifest="$build/install_manifest.txt"
[ -s "$manifest" ] || fail "the install wrote no install_manifest.txt"
while IFS= read -r f || [ -n "$f" ]; do  # the last line has no line end
  case "$f" in "$prefix"/*) ;; *) fail "the manifest names $f, outside the prefix" ;; esac
  [ -e "$f" ] || [ -L "$f" ] || fail "the manifest names $f, which the install did not write"
  rm -f -- "$f"
done < "$manifest"
left=$(find "$prefix" \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
[ -z "$left" ] || fail "files the manifest does not list are left after removing those it lists:
$left"
find "$prefix" -depth -type d -empty -delete
[ ! -e "$prefix" ] || fail "the prefix holds more than empty folders"
echo "PASS"
