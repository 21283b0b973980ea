# Sourced by the tray scripts: wait_for SECONDS COMMAND... polls a condition every 0.1 s for at
# most SECONDS seconds and gives 1 when it never held.
wait_for() {
  local limit=$1; shift
  local tries=$((limit * 10))
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || return 1
    sleep 0.1
  done
}
