#!/usr/bin/env bash
# Static analysis and fuzzing of our own code; fails on any finding.
#   0. clang-format (.clang-format): every tracked C++ file as it formats;
#   1. clang-tidy (.clang-tidy) over every translation unit of ours;
#   2. cppcheck over the same units;
#   3. the command-line and collection-file fuzzers (fuzz/) for a bounded time.
# Our code is src/, tools/, tests/, bench/ and fuzz/; build directories,
# generated files and Qt and GoogleTest headers are left out. The window's
# directories are checked as soon as they exist and Qt 6 is installed
# (CLUTCHCAST_CHECK_UI=0 or 1 overrides). FUZZ_SECONDS sets the fuzzing time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}
tidy_dir=build-tidy
fuzz_dir=build-fuzz
failed=()

ui=OFF
if [[ -n "${CLUTCHCAST_CHECK_UI:-}" ]]; then
  [[ "$CLUTCHCAST_CHECK_UI" == 1 ]] && ui=ON
elif [[ -f src/ui/CMakeLists.txt ]] && pkg-config --exists Qt6Widgets 2>/dev/null; then
  ui=ON
fi

# Only files of ours, never generated ones inside a build directory.
ours="^$root/(src|tools|tests|bench|fuzz)/"

echo "== clang-format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format-14 --dry-run --Werror "${sources[@]}"; then
  echo "format with: git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i" >&2
  failed+=(clang-format)
fi

echo "== configure and build for analysis (clang, window: $ui)"
CC=clang CXX=clang++ cmake -S . -B "$tidy_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCLUTCHCAST_BUILD_UI=$ui >/dev/null
# The analysers read the sources as they stand; only what they include from
# the build directory (moc and uic output) has to be generated first.
# Built-in resources (rcc output) count as generated too.
mapfile -t generated < <(ninja -C "$tidy_dir" -t targets all |
  sed -n -e 's/^\([^:/]*_autogen\): phony$/\1/p' -e 's/^\([^:/][^:]*\/\.rcc\/qrc_[^:]*\.cpp\): CUSTOM_COMMAND$/\1/p')
if ((${#generated[@]})); then
  cmake --build "$tidy_dir" -j "$jobs" --target "${generated[@]}"
fi

echo "== configure and build the fuzzer"
CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCLUTCHCAST_FUZZ=ON -DCLUTCHCAST_BUILD_UI=OFF -DCLUTCHCAST_BUILD_TESTS=OFF \
  -DCLUTCHCAST_BUILD_BENCH=OFF >/dev/null
cmake --build "$fuzz_dir" -j "$jobs" --target cli_fuzzer collection_file_fuzzer

# clang-tidy's progress lines and colour codes, without its findings lost.
quiet() {
  sed 's/\x1b\[[0-9;]*m//g' |
    grep -Ev '^clang-tidy-14 |^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' || true
}

echo "== clang-tidy"
started=$SECONDS
if ! run-clang-tidy-14 -p "$tidy_dir" -j "$jobs" -quiet -header-filter="$ours" "$ours" 2>&1 | quiet; then
  failed+=(clang-tidy)
fi
# The fuzzer's source is only in the fuzz build's compile database.
if ! clang-tidy-14 -p "$fuzz_dir" --quiet -header-filter="$ours" fuzz/*.cpp 2>&1 | quiet; then
  failed+=(clang-tidy)
fi
echo "clang-tidy took $((SECONDS - started))s"

echo "== cppcheck"
cppcheck_dir="$tidy_dir/cppcheck"
mkdir -p "$cppcheck_dir"
# Generated moc output is no code of ours; cppcheck has no Qt headers for it.
if ! cppcheck --project="$tidy_dir/compile_commands.json" -i"$root/$tidy_dir" --cppcheck-build-dir="$cppcheck_dir" \
  --suppress="*:$tidy_dir/*" --suppress="*:$root/$tidy_dir/*" \
  --enable=warning,performance,portability --inline-suppr --std=c++20 --library=googletest --library=qt \
  --suppressions-list=.cppcheck-suppressions --error-exitcode=1 -j "$jobs" --quiet \
  --template='{file}:{line}: {severity}: {message} [{id}]'; then
  failed+=(cppcheck)
fi
if ! cppcheck -Itools -Isrc --enable=warning,performance,portability --inline-suppr --std=c++20 \
  --suppressions-list=.cppcheck-suppressions --error-exitcode=1 --quiet \
  --template='{file}:{line}: {severity}: {message} [{id}]' fuzz/; then
  failed+=(cppcheck)
fi

echo "== fuzzing the command line for ${fuzz_seconds}s"
fuzzer=$(find "$root/$fuzz_dir" -name cli_fuzzer -type f -perm -u+x | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
if ! (cd "$work" && "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=5 -rss_limit_mb=2048 \
  -print_final_stats=1 -dict="$root/fuzz/cli.dict" corpus "$root/fuzz/corpus" >fuzz.log 2>&1); then
  tail -n 60 "$work/fuzz.log"
  cp "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$fuzz_dir"/ 2>/dev/null || true
  failed+=(fuzz)
else
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|#[0-9]+.*DONE)' "$work/fuzz.log" || true
fi

collection_seconds=$(( (fuzz_seconds + 1) / 2 ))
echo "== fuzzing the collection file for ${collection_seconds}s"
fuzzer=$(find "$root/$fuzz_dir" -name collection_file_fuzzer -type f -perm -u+x | head -n 1)
mkdir -p "$work/collection_corpus"
if ! (cd "$work" && "$fuzzer" -max_total_time="$collection_seconds" -timeout=5 -rss_limit_mb=2048 \
  -print_final_stats=1 collection_corpus "$root/fuzz/collection_corpus" >collection_fuzz.log 2>&1); then
  tail -n 60 "$work/collection_fuzz.log"
  cp "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$fuzz_dir"/ 2>/dev/null || true
  failed+=(collection-fuzz)
else
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|#[0-9]+.*DONE)' "$work/collection_fuzz.log" || true
fi

if ((${#failed[@]})); then
  echo "checks failed: ${failed[*]}" >&2
  exit 1
fi
echo "checks passed"
