#!/usr/bin/env bash
# Installs what Twinlex needs on Debian 12 (idempotent), then configures and builds.
#   scripts/setup.sh            plain build in build/
#   scripts/setup.sh --programs plain build in build/ of the programs, the engine and their data only (what
#                               scripts/run.sh starts: no tests, fuzz targets or benchmarks)
#   scripts/setup.sh --sanitize AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/setup.sh --release  optimised build of the programs only (no tests) in build-release/, as a user
#                               builds them: warnings stay warnings there (the other two treat them as errors)
#   scripts/setup.sh --clang    the programs only (no tests), built with clang in build-clang/, so that the tree
#                               stays buildable with both compilers
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ clang clang-format pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core libxkbcommon-dev
  libsqlite3-dev libsqlite3-0 libicu-dev libxml2-dev libzip-dev libpoppler-cpp-dev libuchardet-dev
  libxlsxwriter-dev libgtest-dev libbenchmark-dev zlib1g-dev libqpdf-dev
  poppler-utils desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

builddir=build
# Line tables only (-g1): backtraces and sanitizer reports keep their files and lines, and a build takes about
# half the compiler time that full debug information costs.
lines_only=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
            -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1")
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWINLEX_WERROR=ON "${lines_only[@]}")
targets=()
case "${1:-}" in
  --programs)
    targets=(--target twinlex_programs)
    ;;
  --sanitize)
    builddir=build-asan
    cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DTWINLEX_SANITIZE=ON -DTWINLEX_BENCHMARKS=OFF -DTWINLEX_WERROR=ON
                "${lines_only[@]}")
    ;;
  --release)
    builddir=build-release
    cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTWINLEX_BENCHMARKS=OFF -DTWINLEX_WERROR=OFF)
    ;;
  --clang)
    builddir=build-clang
    cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTWINLEX_BENCHMARKS=OFF -DTWINLEX_WERROR=OFF
                -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    ;;
esac

cmake -S . -B "$builddir" "${cmake_args[@]}"
cmake --build "$builddir" -j "$(nproc)" "${targets[@]}"
echo "Built into $builddir/bin"

# Register the engine in the class registry, so that the workbench can create it by class identifier. Running it
# again rewrites the same entries. Only the plain build registers: a sanitizer build of the library cannot be
# loaded into an uninstrumented program.
if [ "$builddir" = build ] && [ -x "$builddir/bin/comlite-regsvr" ] && [ -f "$builddir/bin/libCullaro.so" ]; then
  "$builddir/bin/comlite-regsvr" "$builddir/bin/libCullaro.so"
fi
