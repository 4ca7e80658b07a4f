# Sourced by the test and check scripts: runs each step under a clock and
# prints its wall and CPU time (user + system of the step's processes) at its
# end, and every step's times again at the end, so the slowest step shows.

step_clock_lines=()
step_clock_tick=$(getconf CLK_TCK)

# CPU seconds of this shell's finished children: fields 16 and 17 of its
# /proc stat line (the shell's own name, field 2, is "(bash)").
step_clock_cpu() {
  awk -v tick="$step_clock_tick" '{ printf "%.1f", ($16 + $17) / tick }' "/proc/$$/stat"
}

# step NAME COMMAND...: runs COMMAND as the step NAME; returns its status.
step() {
  local name=$1 started=$SECONDS cpu_before cpu_after status=0 line
  shift
  echo "== $name"
  cpu_before=$(step_clock_cpu)
  "$@" || status=$?
  cpu_after=$(step_clock_cpu)
  line=$(awk -v n="$name" -v w=$((SECONDS - started)) -v b="$cpu_before" -v a="$cpu_after" \
    'BEGIN { printf "%-44s %6d s wall %7.1f s CPU", n, w, a - b }')
  step_clock_lines+=("$line")
  echo "-- $line"
  return "$status"
}

# Prints every step's times under the heading $1.
step_clock_summary() {
  ((${#step_clock_lines[@]})) || return 0
  echo "== step times: $1"
  printf '%s\n' "${step_clock_lines[@]}"
}
