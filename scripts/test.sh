#!/usr/bin/env bash
# Installs what is missing, builds Clutchcast and runs every test: once in the
# build the Debian package is made from (Release, Debian's hardening flags),
# once under AddressSanitizer + UndefinedBehaviorSanitizer (clang, with the
# fuzzers); then packages and
# checks that first build and runs the static checks. Each step
# prints its wall and CPU time when it ends, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/step_clock.sh
source scripts/release_config.sh
trap 'step_clock_summary "scripts/test.sh"' EXIT

step "install what is missing" bash scripts/install-deps.sh
jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON

# A step's commands are joined by && : "set -e" does not reach inside a
# function that runs as the left side of step's "||".
normal_build() {
  release_configure build ON "$werror" && cmake --build build -j "$jobs"
}
step "normal build" normal_build
step "normal tests" ctest --test-dir build --output-on-failure -j "$jobs"

step "the window's life under valgrind memcheck" bash scripts/valgrind-window.sh build

# Under clang, which compiles this build in about half of gcc's time, with
# the fuzzers built in it: the static checks fuzz with them instead of
# compiling the libraries a third time. Line tables only (-g1): the
# sanitizers' reports keep their files and lines, and the compiler writes no
# variable or type information nobody reads here.
sanitizer_build() {
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCLUTCHCAST_SANITIZE=ON -DCLUTCHCAST_FUZZ=ON -DCLUTCHCAST_BUILD_UI=ON -DCLUTCHCAST_BUILD_TESTS=ON \
    -DCLUTCHCAST_BUILD_BENCH=OFF -DCLUTCHCAST_WERROR=$werror >/dev/null &&
    cmake --build build-asan -j "$jobs"
}
step "sanitizer build (ASan + UBSan)" sanitizer_build
step "sanitizer tests" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

step "the Debian package" env PACKAGE_BUILD_DIR=build PACKAGE_WITH_TESTS=ON bash scripts/package-checks.sh

if [[ -x scripts/checks.sh ]]; then
  step "static analysis and fuzzing" env CLUTCHCAST_FUZZ_DIR=build-asan bash scripts/checks.sh
fi
