#!/usr/bin/env bash
# Installs what is missing, builds Clutchcast and starts the window.
# On a machine without a display it runs under xvfb-run and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLUTCHCAST_BUILD_UI=ON \
  -DCLUTCHCAST_BUILD_TESTS=OFF -DCLUTCHCAST_BUILD_BENCH=OFF >/dev/null
cmake --build build-run

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build-run/src/app/clutchcast "$@"
fi
echo "run: no display found; starting the window under xvfb-run (nothing will be visible)." >&2
echo "     On a desktop session run build-run/src/app/clutchcast directly." >&2
exec xvfb-run -a build-run/src/app/clutchcast "$@"
