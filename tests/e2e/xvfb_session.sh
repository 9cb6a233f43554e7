# Shared by the end-to-end scripts: sourced with "$0" and its arguments set (and
# extra_tools naming any command the script needs beyond these, window_manager the
# window manager to run on the X server, if any).
# Usage of a script: <script> <bazarnova executable> <screenshot folder>
# The script runs itself again inside xvfb-run as a new installation (its own home,
# configuration and database folder), then drives the program with xdotool.
# From the environment: E2E_WINDOW_MANAGER runs a window manager when the script names
# none; E2E_OWN_FOLDERS=1 gives the program no database folder, so that it chooses its
# folders itself, as an installed program does.
set -euo pipefail
window_manager=${window_manager:-${E2E_WINDOW_MANAGER:-}}

if [ "${1:-}" != "--inside" ]; then
  program=$1
  shots=$2
  for tool in xvfb-run xdotool xwd xwdtopnm pnmtopng xprop ${extra_tools:-} ${window_manager:-}; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/config/Bazarnova" "$shots"
  # The scripts' tills keep no shifts (a new shop's would), so that a sale goes as it did.
  printf '[Register]\nKeepShifts=false\n' > "$work/config/Bazarnova/Bazarnova.conf"
  # The installer's setting: the first account's password. A script that sets
  # initial_password= empty leaves it out, and the program asks for it at its first start.
  if [ -n "${initial_password-secret}" ]; then
    printf '[Install]\nInitialPassword=%s\n' "${initial_password-secret}" >> "$work/config/Bazarnova/Bazarnova.conf"
  fi
  export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  unset QT_QPA_PLATFORM
  xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inside "$program" "$shots" "$work"
  exit $?
fi

program=$2
shots=$3
work=$4

if [ -n "${window_manager:-}" ]; then
  "$window_manager" > "$work/window-manager.log" 2>&1 &
  # A window manager announces itself on the root window once it runs.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi

# The screen as it shows, by the suite's own grabber (BAZARNOVA_SCREEN_GRAB, set by CTest):
# xwd -root shows a dialog lying inside another window as black.
shot() {
  if [ -n "${BAZARNOVA_SCREEN_GRAB:-}" ]; then
    "$BAZARNOVA_SCREEN_GRAB" "$shots/$1.png"
  else
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shots/$1.png"
  fi
}

# Where two copies of the program share the X server, window_pid names the copy whose
# windows the helpers below look for; empty, any window counts.
window_pid=""
# The visible windows with exactly this name.
# The menus are captioned in Persian for the task bar; the scripts name them by their object names.
caption_of() {
  case "$1" in
    mainMenu) echo "منوی اصلی" ;;
    invoiceMenu) echo "فاکتور" ;;
    chequeExpenseMenu) echo "چک و هزينه" ;;
    facilitiesMenu) echo "ساير امکانات" ;;
    reportMenu) echo "گزارش" ;;
    chartMenu) echo "نمودار" ;;
    personsMenu) echo "کدگذاري اشخاص" ;;
    *) echo "$1" ;;
  esac
}
windows_named() { xdotool search --onlyvisible ${window_pid:+--all --pid "$window_pid"} --name "^$(caption_of "$1")\$" 2>/dev/null; }
# The first visible window with exactly this name, waited for up to 15 s.
find_window() {
  local id=""
  for _ in $(seq 150); do
    id=$(windows_named "$1" | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}
# What the program wrote, when a step fails: its messages say why a window never came.
tell_program_log() {
  [ -n "${program_log:-}" ] && [ -s "$program_log" ] && { echo "--- the program's output:"; tail -n 40 "$program_log"; }
  return 0
}
# Waits until a window of that name is visible, then gives it the keyboard.
window() {
  local id
  id=$(find_window "$1")
  [ -n "$id" ] || { echo "no window named $1"; shot failed-window; tell_program_log; exit 1; }
  if [ -n "${window_manager:-}" ]; then
    xdotool windowactivate --sync "$id" 2>/dev/null || true
  else
    xdotool windowfocus --sync "$id" 2>/dev/null || true
  fi
  sleep 0.4
}
# Waits until no window of that name is visible any more.
gone() {
  for _ in $(seq 150); do
    [ -z "$(windows_named "$1" | head -n 1)" ] && return 0
    sleep 0.1
  done
  echo "the window named $1 stayed"; shot failed-gone; exit 1
}
# The information box has no caption of its own (the program's name is all its title
# shows); it takes the keyboard when it comes up.
info_box() {
  for _ in $(seq 150); do
    [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "بازارنوا" ] && { sleep 0.4; return 0; }
    sleep 0.1
  done
  echo "no information box"; shot failed-info-box; exit 1
}
key() { xdotool key --delay 60 "$@"; sleep 0.3; }
typed() { xdotool type --delay 80 "$1"; sleep 0.2; }

if [ "${E2E_OWN_FOLDERS:-}" = 1 ]; then
  database_folder=$XDG_DATA_HOME/Bazarnova/Bazarnova/DataBase
  folder_option=()
else
  database_folder=$work/db
  folder_option=(--database-folder "$database_folder")
fi

# What the program writes to its standard output and error.
program_log=$work/program.log
start_program() {
  "$program" "${folder_option[@]}" > "$program_log" 2>&1 &
  pid=$!
}

# Logs in as "مدير" (with the password secret unless another is given): the user name
# box types Persian whatever the keyboard (l n D v are م د ي ر).
log_in() {
  window "ورود به برنامه"
  shot "$1"
  typed "lnDv"
  key Return
  typed "${2:-secret}"
  key Return
  window mainMenu
}

# From the main menu: the exit entry, yes to leaving, no to the backup; the program (pid)
# must end well.
quit_program() {
  key End Return                  # خروج
  window "اخطار"
  shot "$1"
  key Return                      # yes, leave
  sleep 1                         # the same box comes back with the backup question
  window "اخطار"
  shot "$2"
  key Escape                      # no backup
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end"; cat "$program_log"; kill "$pid"; exit 1
  fi
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { echo "the program ended with $status"; cat "$program_log"; exit 1; }
}

# quit_program, then the year file it left: year_file.
leave() {
  quit_program "$@"
  year_file=$(ls "$database_folder"/*.sqlite 2>/dev/null | head -n 1)
  [ -n "$year_file" ] || { echo "no year file made in $database_folder"; exit 1; }
}

# What a statement reads from the books: after leave, from the year file (sqlite3 among
# extra_tools). A script whose books are elsewhere defines its own.
books() { sqlite3 "$year_file" "$1"; }

# What a statement reads from the books must be the expected text.
# Usage: expect <what> <statement> <expected>
expect() {
  local got
  got=$(books "$2")
  [ "$got" = "$3" ] || { echo "$1: expected [$3], got [$got]"; exit 1; }
}
