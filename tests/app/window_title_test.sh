#!/usr/bin/env bash
# The main window's title as the X server holds it: exactly "Clutchcast 1.3",
# with nothing appended by the toolkit; and its WM_CLASS, whose class must be
# the desktop entry's StartupWMClass for docks to match the window to its
# launcher. Runs the real program under Xvfb.
#   window_title_test.sh PATH-TO-clutchcast PATH-TO-DESKTOP-ENTRY
set -euo pipefail
app=$1
wm_class=$(sed -n 's/^StartupWMClass=//p' "$2")
for tool in xvfb-run xwininfo xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_title_test: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 77
  fi
done

export APP=$app WM_CLASS=$wm_class
# shellcheck disable=SC2016 # expanded by the inner shell
check='
  set -u
  "$APP" -platform xcb &
  pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null" EXIT
  for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"Clutchcast 1.3"; then
      break
    fi
    sleep 0.1
  done
  # The window manager name in both forms; -name matches WM_NAME exactly.
  names=$(xprop -name "Clutchcast 1.3" WM_NAME _NET_WM_NAME 2>&1) || {
    echo "no window titled exactly \"Clutchcast 1.3\"; the windows are:" >&2
    xwininfo -root -tree | grep "\"" >&2
    exit 1
  }
  expected="WM_NAME(STRING) = \"Clutchcast 1.3\"
_NET_WM_NAME(UTF8_STRING) = \"Clutchcast 1.3\""
  if [[ $names != "$expected" ]]; then
    echo "unexpected title properties:" >&2
    echo "$names" >&2
    exit 1
  fi
  class=$(xprop -name "Clutchcast 1.3" WM_CLASS 2>&1)
  if [[ $class != "WM_CLASS(STRING) = \"clutchcast\", \"$WM_CLASS\"" ]]; then
    echo "unexpected title properties: the desktop entry says StartupWMClass=$WM_CLASS, the window has" >&2
    echo "$class" >&2
    exit 1
  fi
  echo "title: Clutchcast 1.3"
  exit 0
'
# xvfb-run -a can lose a race for a display number with another X server
# starting at the same moment; only then is the run repeated. The check
# itself exits 0 or 1 after printing why.
for attempt in 1 2 3; do
  status=0
  output=$(xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$check" 2>&1) || status=$?
  if [[ $output == *"title: Clutchcast 1.3"* || $output == *"no window titled"* ||
        $output == *"unexpected title"* ]]; then
    echo "$output"
    exit "$status"
  fi
  echo "window_title_test: attempt $attempt could not start Xvfb: $output" >&2
done
exit 1
