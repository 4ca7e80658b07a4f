#!/usr/bin/env bash
# Renders the main window after a cross under Xvfb into docs/screenshot.png
# (or the file given), with the small tool in tools/screenshot.
#   scripts/screenshot.sh [OUTPUT.png] [grid|largest|about|disclaimer|odds|collection]
set -euo pipefail
cd "$(dirname "$0")/.."

output=${1:-docs/screenshot.png}
view=${2:-}
build=${BUILD_DIR:-build}

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target clutchcast-screenshot
tool=$(find "$build" -type f -name clutchcast-screenshot -perm -u+x | head -n 1)
if [[ -z "$tool" ]]; then
  echo "screenshot: clutchcast-screenshot was not built" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"
# A 96 dpi screen, so the layout's pixels are the screen's.
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$tool" "$output" $view
echo "screenshot: wrote $output"
