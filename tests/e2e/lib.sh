# Shared by the end-to-end scripts: a real X server (Xvfb), optionally a window manager,
# the program started on a new installation, and the keyboard and screenshots that
# drive and record it. Sourced, not run.
#
# A script calls `e2e_start <program> <screenshot folder> [window manager]` first: it
# re-runs the script under xvfb-run with a fresh home, configuration and data folder.
# The program is given a database folder of the run's own, unless E2E_OWN_FOLDERS=1 lets
# it choose its folders itself, as an installed program does; E2E_DATABASE_FOLDER says
# where its year files are then.

e2e_start() {
  if [ "${E2E_INSIDE:-}" != 1 ]; then
    local program=$1 shots=$2 manager=${3:-}
    for tool in xvfb-run xdotool xwd xwdtopnm pnmtopng xprop $manager; do
      command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
    done
    E2E_WORK=$(mktemp -d)
    trap 'rm -rf "$E2E_WORK"' EXIT
    mkdir -p "$E2E_WORK/config/Bazarnova" "$shots"
    # The installer's setting: the first account's password.
    printf '[Install]\nInitialPassword=secret\n' > "$E2E_WORK/config/Bazarnova/Bazarnova.conf"
    export HOME=$E2E_WORK XDG_CONFIG_HOME=$E2E_WORK/config XDG_DATA_HOME=$E2E_WORK/data
    if [ "${E2E_OWN_FOLDERS:-}" = 1 ]; then
      export E2E_DATABASE_FOLDER=$XDG_DATA_HOME/Bazarnova/Bazarnova/DataBase
    else
      export E2E_DATABASE_FOLDER=$E2E_WORK/db
    fi
    export E2E_INSIDE=1 E2E_PROGRAM=$program E2E_SHOTS=$shots E2E_WORK E2E_MANAGER=$manager
    unset QT_QPA_PLATFORM
    xvfb-run -a -s "-screen 0 1280x800x24" "$0"
    exit $?
  fi
  if [ -n "$E2E_MANAGER" ]; then
    "$E2E_MANAGER" > "$E2E_WORK/manager.log" 2>&1 &
    # A window manager announces itself on the root window.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  fi
}

# Starts the program on the new installation's database folder.
e2e_run_program() {
  local folder=()
  [ "${E2E_OWN_FOLDERS:-}" = 1 ] || folder=(--database-folder "$E2E_DATABASE_FOLDER")
  "$E2E_PROGRAM" "${folder[@]}" "$@" > "$E2E_WORK/program.log" 2>&1 &
  E2E_PID=$!
}

shot() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$E2E_SHOTS/$1.png"; }

# Waits until a window of that name is visible, then gives it the keyboard.
window() {
  local id=""
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window named $1"; e2e_show_log; exit 1; }
  if [ -n "${E2E_MANAGER:-}" ]; then
    xdotool windowactivate --sync "$id" 2>/dev/null || true
  else
    xdotool windowfocus --sync "$id" 2>/dev/null || true
  fi
  sleep 0.4
}

key() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_keys() { xdotool type --delay 80 "$1"; sleep 0.2; }

e2e_show_log() { cat "$E2E_WORK/program.log" 2>/dev/null || true; }

# Waits for the program to end by itself and checks that it ended well.
e2e_expect_exit() {
  for _ in $(seq 100); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$E2E_PID" 2>/dev/null; then
    echo "the program did not end"; e2e_show_log; kill "$E2E_PID"; exit 1
  fi
  local status=0
  wait "$E2E_PID" || status=$?
  [ "$status" -eq 0 ] || { echo "the program ended with $status"; e2e_show_log; exit 1; }
}
