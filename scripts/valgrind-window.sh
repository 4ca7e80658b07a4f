#!/usr/bin/env bash
# Runs the window's start, the largest cross, Clear and close under valgrind
# memcheck. Fails on any memory error and on any definite leak; Qt's and the
# system's one-off allocations are suppressed by name in tests/ui/valgrind.supp.
#
# Usage: scripts/valgrind-window.sh [build-dir]   (default: build)
# The build dir must hold a normal (non-sanitizer) build with the UI tests.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in
  /*) ;;
  *) build="$root/$build" ;;
esac
driver="$build/tests/ui/ui_window_lifetime_tests"

if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind-window: valgrind is not installed" >&2
  exit 2
fi
if [[ ! -x "$driver" ]]; then
  echo "valgrind-window: $driver not found; build the UI tests first" >&2
  exit 2
fi
if grep -q -- '-fsanitize' "$build/CMakeCache.txt" 2>/dev/null ||
   grep -q 'CLUTCHCAST_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "valgrind-window: $build is a sanitizer build; valgrind needs a normal one" >&2
  exit 2
fi

export QT_QPA_PLATFORM=offscreen
# glib's slice allocator hides leaks and confuses memcheck; plain malloc instead.
export G_SLICE=always-malloc
export G_DEBUG=gc-friendly

exec valgrind --tool=memcheck \
  --leak-check=full \
  --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite \
  --error-exitcode=1 \
  --track-origins=yes \
  --num-callers=30 \
  --suppressions="$root/tests/ui/valgrind.supp" \
  "$driver" "${@:2}"
