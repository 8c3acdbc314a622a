#!/usr/bin/env bash
# Makes the screenshots of the user guide (docs/images/*.png) again from the real window, so that the guide
# follows the window when it changes:
#   bash docs/make-screenshots.sh            offscreen (no display needed)
#   bash docs/make-screenshots.sh --xvfb     under a virtual X server (Xvfb), as on a desktop
# The document pair is chapter 8 of the Debian Reference in English and French (the packages
# debian-reference-en and debian-reference-fr, installed when missing). The build folder is build/, or $BUILD_DIR.
# The guide's PDF is printed again by the next build (cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
chapter=/usr/share/debian-reference/ch08
if [ ! -f "$chapter.en.html" ] || [ ! -f "$chapter.fr.html" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends debian-reference-en \
    debian-reference-fr
fi

[ -f "$build/CMakeCache.txt" ] || bash scripts/setup.sh
cmake --build "$build" --target twinlex_guide_screenshots Twinlex Cullaro comlite-regsvr plainoru vornUC7 vornUC3

# The documents under names a reader recognises in the pictures.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$chapter.en.html" "$work/i18n-and-l10n.en.html"
cp "$chapter.fr.html" "$work/i18n-and-l10n.fr.html"

driver=("$build/tools/twinlex_guide_screenshots" "$work/i18n-and-l10n.en.html" "$work/i18n-and-l10n.fr.html"
        docs/images)
mkdir -p docs/images
if [ "${1:-}" = "--xvfb" ]; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "${driver[@]}"
else
  QT_QPA_PLATFORM=offscreen "${driver[@]}"
fi
echo "Screenshots written to docs/images; rebuild to print the guide: cmake --build $build --target twinlex_guide"
