#!/usr/bin/env bash
# Installs what is missing, builds Clutchcast and runs every test: once in a
# normal build, once under AddressSanitizer + UndefinedBehaviorSanitizer; then
# builds and checks the Debian package and runs the static checks.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLUTCHCAST_WERROR=$werror \
  -DCLUTCHCAST_SANITIZE=OFF -DCLUTCHCAST_BUILD_UI=ON -DCLUTCHCAST_BUILD_TESTS=ON -DCLUTCHCAST_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the window's life under valgrind memcheck"
bash scripts/valgrind-window.sh build

echo "== sanitizer build (ASan + UBSan)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLUTCHCAST_SANITIZE=ON \
  -DCLUTCHCAST_BUILD_UI=ON -DCLUTCHCAST_BUILD_TESTS=ON -DCLUTCHCAST_BUILD_BENCH=OFF -DCLUTCHCAST_WERROR=$werror >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== the Debian package"
bash scripts/package-checks.sh

if [[ -x scripts/checks.sh ]]; then
  echo "== static analysis and memory checks"
  bash scripts/checks.sh
fi
