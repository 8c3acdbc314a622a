#!/usr/bin/env bash
# Checks that C and C++ files are laid out as the root .clang-format says, with clang-format --dry-run --Werror:
# each file that is not is named, with the lines clang-format would change, and the script exits 1.
#   scripts/check_format.sh                  every C/C++ file that git tracks
#   scripts/check_format.sh --changed [REV]  the C/C++ files changed since REV (default HEAD), committed or not
#   scripts/check_format.sh FILE...          the files named
#   scripts/check_format.sh --fix [...]      formats those files in place instead of checking them
# The style is tuned for the clang-format of Debian 12 (version 14); another version may lay out a few lines
# otherwise. CLANG_FORMAT names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
PATTERNS=('*.c' '*.cc' '*.cpp' '*.h' '*.hpp')

fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi

files=()
if [ "${1:-}" = "--changed" ]; then
  rev=${2:-HEAD}
  # Added, copied, modified or renamed since REV, in the working tree as it is now; untracked files too.
  while IFS= read -r -d '' f; do files+=("$f"); done < <(
    { git diff -z --name-only --diff-filter=ACMR "$rev" -- "${PATTERNS[@]}"
      git ls-files -z --others --exclude-standard -- "${PATTERNS[@]}"; })
elif [ $# -gt 0 ]; then
  files=("$@")
else
  while IFS= read -r -d '' f; do files+=("$f"); done < <(git ls-files -z -- "${PATTERNS[@]}")
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check_format: no C/C++ files to check"
  exit 0
fi

if ! command -v "$CLANG_FORMAT" > /dev/null; then
  echo "check_format: $CLANG_FORMAT is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi

if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$CLANG_FORMAT" -i --style=file
  echo "check_format: formatted ${#files[@]} files"
  exit 0
fi

# One clang-format per batch of files; xargs exits non-zero when any batch found a file to change.
if printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$CLANG_FORMAT" --dry-run --Werror --style=file; then
  echo "check_format: ${#files[@]} files formatted as .clang-format says"
else
  echo "check_format: files above are not formatted; scripts/check_format.sh --fix FILE... formats them" >&2
  exit 1
fi
