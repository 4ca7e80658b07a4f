#!/usr/bin/env bash
# Static analysis and fuzzing of our own code; fails on any finding.
#   0. clang-format (.clang-format): every tracked C++ file as it formats;
#   1. clang-tidy (.clang-tidy) over every translation unit of ours;
#   2. cppcheck over the same units;
#   3. the command-line and collection-file fuzzers (fuzz/) for a bounded time.
# Our code is src/, tools/, tests/, bench/ and fuzz/; build directories,
# generated files and Qt and GoogleTest headers are left out. The window's
# directories are checked as soon as they exist and Qt 6 is installed
# (CLUTCHCAST_CHECK_UI=0 or 1 overrides). FUZZ_SECONDS sets the fuzzing time;
# CLUTCHCAST_FUZZ_DIR names a clang build configured with CLUTCHCAST_FUZZ=ON
# whose fuzzers to use.
# Each step prints its wall and CPU time when it ends, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/step_clock.sh
root=$PWD
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}
tidy_dir=build-tidy
fuzz_dir=${CLUTCHCAST_FUZZ_DIR:-build-fuzz}

ui=OFF
if [[ -n "${CLUTCHCAST_CHECK_UI:-}" ]]; then
  [[ "$CLUTCHCAST_CHECK_UI" == 1 ]] && ui=ON
elif [[ -f src/ui/CMakeLists.txt ]] && pkg-config --exists Qt6Widgets 2>/dev/null; then
  ui=ON
fi

# Only files of ours, never generated ones inside a build directory.
ours="^$root/(src|tools|tests|bench|fuzz)/"

failed=()
work=$(mktemp -d)
trap 'rm -rf "$work"; step_clock_summary scripts/checks.sh' EXIT

format_check() {
  local sources
  mapfile -t sources < <(git ls-files '*.cpp' '*.h')
  if ! clang-format-14 --dry-run --Werror "${sources[@]}"; then
    echo "format with: git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i" >&2
    return 1
  fi
}
step "clang-format" format_check || failed+=(clang-format)

# The analysers read the sources as they stand; only what they read from the
# build directory (moc and rcc output, the engine's built-in genetics
# catalogue) has to be generated first. Each generator's own command is run,
# not the whole chain ninja would build first: its order-only dependencies are
# our libraries, which nothing here needs compiled. Precompiled headers are
# left out: the analysers read each unit
# whole.
analysis_build() {
  CC=clang CXX=clang++ cmake -S . -B "$tidy_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DCLUTCHCAST_BUILD_UI=$ui >/dev/null || return
  local generated
  mapfile -t generated < <(ninja -C "$tidy_dir" -t targets all |
    sed -n -e 's/^\([^:/][^:]*_autogen\/timestamp\): CUSTOM_COMMAND$/\1/p' \
      -e 's/^\([^:/][^:]*\/\.rcc\/qrc_[^:]*\.cpp\): CUSTOM_COMMAND$/\1/p' \
      -e 's/^\([^:/][^:]*\/genetics_catalogue_text\.cpp\): CUSTOM_COMMAND$/\1/p')
  if ((${#generated[@]})); then
    ninja -C "$tidy_dir" -t commands -s "${generated[@]}" | sh -e
  fi
}
step "configure for analysis and generate (clang, window: $ui)" analysis_build

# The fuzzers of a clang build that has them (CLUTCHCAST_FUZZ_DIR, as the
# test script's sanitizer build does), else a build of their own. Line tables
# only: a crash's stack keeps its files and lines, and the compiler writes no
# variable or type information nobody reads here.
fuzz_build() {
  if [[ -n "${CLUTCHCAST_FUZZ_DIR:-}" ]]; then
    cmake --build "$fuzz_dir" -j "$jobs" --target cli_fuzzer collection_file_fuzzer
    return
  fi
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCLUTCHCAST_FUZZ=ON -DCLUTCHCAST_BUILD_UI=OFF -DCLUTCHCAST_BUILD_TESTS=OFF \
    -DCLUTCHCAST_BUILD_BENCH=OFF >/dev/null &&
    cmake --build "$fuzz_dir" -j "$jobs" --target cli_fuzzer collection_file_fuzzer
}
step "configure and build the fuzzers" fuzz_build

# clang-tidy's progress lines and colour codes, without its findings lost.
quiet() {
  sed 's/\x1b\[[0-9;]*m//g' |
    grep -Ev '^Running clang-tidy in|^\[ *[0-9]+/[0-9]+\]|^clang-tidy-22 |^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' || true
}

# Every unit once; the header filter only says whose findings are shown, so
# each of our headers is reported from whichever unit meets it first.
tidy_check() {
  local status=0
  run-clang-tidy-22 -p "$tidy_dir" -j "$jobs" -quiet -header-filter="$ours" "$ours" 2>&1 | quiet || status=1
  # The fuzzers' sources are only in the fuzz build's compile database.
  clang-tidy-22 -p "$fuzz_dir" --quiet -header-filter="$ours" fuzz/*.cpp 2>&1 | quiet || status=1
  return "$status"
}
step "clang-tidy" tidy_check || failed+=(clang-tidy)

cppcheck_check() {
  local status=0 cppcheck_dir="$tidy_dir/cppcheck"
  mkdir -p "$cppcheck_dir"
  # Generated moc output is no code of ours; cppcheck has no Qt headers for it.
  cppcheck --project="$tidy_dir/compile_commands.json" -i"$root/$tidy_dir" --cppcheck-build-dir="$cppcheck_dir" \
    --suppress="*:$tidy_dir/*" --suppress="*:$root/$tidy_dir/*" \
    --enable=warning,performance,portability --inline-suppr --std=c++20 --library=googletest --library=qt \
    --suppressions-list=.cppcheck-suppressions --error-exitcode=1 -j "$jobs" --quiet \
    --template='{file}:{line}: {severity}: {message} [{id}]' || status=1
  cppcheck -Itools -Isrc --enable=warning,performance,portability --inline-suppr --std=c++20 \
    --suppressions-list=.cppcheck-suppressions --error-exitcode=1 --quiet \
    --template='{file}:{line}: {severity}: {message} [{id}]' fuzz/ || status=1
  return "$status"
}
step "cppcheck" cppcheck_check || failed+=(cppcheck)

# fuzz NAME SEEDS SECONDS [OPTIONS...]: runs the fuzzer NAME from the seed
# corpus fuzz/SEEDS; a crash, timeout or out-of-memory input is kept in the
# fuzz build's folder.
fuzz() {
  local name=$1 seeds=$2 seconds=$3 fuzzer
  shift 3
  fuzzer=$(find "$root/$fuzz_dir" -name "$name" -type f -perm -u+x | head -n 1)
  mkdir -p "$work/$name"
  if ! (cd "$work" && "$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 "$@" "$name" "$root/fuzz/$seeds" >"$name.log" 2>&1); then
    tail -n 60 "$work/$name.log"
    cp "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$fuzz_dir"/ 2>/dev/null || true
    return 1
  fi
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|#[0-9]+.*DONE)' "$work/$name.log" || true
}
step "fuzzing the command line for ${fuzz_seconds}s" \
  fuzz cli_fuzzer corpus "$fuzz_seconds" -dict="$root/fuzz/cli.dict" || failed+=(fuzz)
collection_seconds=$(((fuzz_seconds + 1) / 2))
step "fuzzing the collection file for ${collection_seconds}s" \
  fuzz collection_file_fuzzer collection_corpus "$collection_seconds" || failed+=(collection-fuzz)

if ((${#failed[@]})); then
  echo "checks failed: ${failed[*]}" >&2
  exit 1
fi
echo "checks passed"
