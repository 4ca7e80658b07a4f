# Sourced by the test and check scripts: runs each step under a clock and
# prints its wall and CPU time (user + system of the step's processes) at its
# end, and every step's times again at the end, so the slowest step shows.
# The system time is shown apart: process starts, page faults and file work
# show there, not in the compilers' own time.

step_clock_lines=()
step_clock_tick=$(getconf CLK_TCK)

# User and system CPU seconds of this shell's finished children: fields 16
# and 17 of its /proc stat line (the shell's own name, field 2, is "(bash)").
step_clock_cpu() {
  awk -v tick="$step_clock_tick" '{ printf "%.1f %.1f", $16 / tick, $17 / tick }' "/proc/$$/stat"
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
    'BEGIN { split(b, before, " "); split(a, after, " ")
             user = after[1] - before[1]; sys = after[2] - before[2]
             printf "%-44s %6d s wall %7.1f s CPU (%.1f user, %.1f system)", n, w, user + sys, user, sys }')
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
