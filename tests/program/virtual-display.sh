# Sourced by the program tests that need X servers of their own. Needs $work, the pids array and
# fail from the test.

# Starts a virtual X server of $1 pixels (such as 1280x720); started_display names it (:N).
start_virtual_display() {
  local file
  file=$(mktemp -p "$work")
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [[ -s $file ]] && break
    sleep 0.1
  done
  [[ -s $file ]] || fail "the virtual X server did not start"
  started_display=:$(head -n 1 "$file")
}
