# Shared by the end-to-end runs of two tills on one PostgreSQL server: sourced after
# xvfb_session.sh and shop_by_keys.sh, with socket naming the server's socket folder and
# database its database. Gives the tills (start_till, till), till A's first start and
# stop_tills for the script's exit.
declare -A pids
# Ends the tills still running; after a failure (status not 0) shows what they wrote.
stop_tills() {
  local status=$1
  for copy in "${!pids[@]}"; do
    if [ "$status" -ne 0 ]; then
      echo "--- till $copy's output and log:"
      cat "$work/till-$copy/program.log" "$work/till-$copy/db/bazarnova.log" 2>/dev/null
    fi
    kill -0 "${pids[$copy]}" 2>/dev/null && kill "${pids[$copy]}"
  done
  return 0
}

# A till: its own home, configuration and database folder (where only its log may go);
# the configuration names the server and no first password.
start_till() {
  local home=$work/till-$1
  mkdir -p "$home/config/Bazarnova"
  printf '[Network]\nHost=%s\nPort=5432\nDatabase=%s\nUser=bazarnova\n[Register]\nKeepShifts=false\n' "$socket" "$database" \
    > "$home/config/Bazarnova/Bazarnova.conf"
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    "$program" --database-folder "$home/db" > "$home/program.log" 2>&1 &
  pids[$1]=$!
  till "$1"
}
# The helpers' keys and windows go to this till from here on.
till() {
  pid=${pids[$1]}
  window_pid=$pid
  program_log=$work/till-$1/program.log
}

# Till A, a new installation on a server without books: it asks for the first account's
# password ("secret"), then logs in with it.
start_first_till() {
  start_till a
  window "نصب برنامه"
  typed "secret"
  key Return
  typed "secret"
  shot "$1-0a-first-password"
  key Return
  log_in "$1-0b-login"
}
