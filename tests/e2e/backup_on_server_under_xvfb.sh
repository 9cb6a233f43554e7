#!/usr/bin/env bash
# The backup on leaving, with the year on a PostgreSQL server, driven by the keyboard on
# a real X server (Xvfb, with a window manager). A new installation on the server logs
# in, leaves and asks for a backup: Enter on the first choice, on the drive list and on
# confirm, yes to the question; the drive then holds the year as a year file's backup
# (a zlib stream of a sound year file with the server's tables and accounts) and no
# scratch year file is left behind. A second run loses the server under the open backup
# screen: the failure is reported and nothing is written, Enter on confirm asks again
# (the keyboard stays there after the work), and Esc from the drive list leaves.
# The drive is a folder of the run's own: the program runs in a mount namespace of its
# own where that folder is the only drive under /media (the removable drives, listed
# first) and nothing is mounted under /mnt, so no backup goes to the machine's disks.
# Where no mount namespace can be made, the run is skipped (77).
# Usage: backup_on_server_under_xvfb.sh <bazarnova executable> <screenshot folder>
# From the environment: BAZARNOVA_TEST_POSTGRES, the state folder of the running test
# cluster (tests/postgres/cluster.sh); the run makes a database of its own there and
# drops it at the end.
window_manager=openbox
extra_tools="unshare python3 sqlite3"
source "$(dirname "$0")/xvfb_session.sh"

source "$(dirname "$0")/on_test_server.sh"
database=backup_on_server_$$

# The program in a mount namespace whose drives under /media and /mnt are the run's own.
if [ "$(id -u)" -eq 0 ]; then own_namespace=(unshare -m --propagation private); else own_namespace=(unshare -r -m --propagation private); fi
usb=$work/usb
mkdir -p "$usb"
# shellcheck disable=SC2016 # expanded by the inner shell
with_own_drive='mount -t tmpfs e2e /mnt && mount -t tmpfs e2e /media && mkdir /media/usb &&
  mount --bind "$1" /media/usb && shift && exec "$@"'
if [ ! -d /media ] || ! "${own_namespace[@]}" sh -c "$with_own_drive" sh "$usb" true 2>/dev/null; then
  echo "no mount namespace of its own for the program here: skipped"
  exit 77
fi
start_program() {
  "${own_namespace[@]}" sh -c "$with_own_drive" sh "$usb" "$program" "${folder_option[@]}" > "$program_log" 2>&1 &
  pid=$!
}

end_run() {
  local status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    echo "--- the program's output and log:"
    cat "$program_log" "$database_folder/bazarnova.log" 2>/dev/null
  fi
  [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null && kill "$pid"
  on_server bazarnova "DROP DATABASE IF EXISTS $database WITH (FORCE)" || true
}
trap end_run EXIT
on_server bazarnova "CREATE DATABASE $database"
printf '[Network]\nHost=%s\nPort=5432\nDatabase=%s\nUser=bazarnova\n[Register]\nKeepShifts=false\n' "$socket" "$database" \
  > "$XDG_CONFIG_HOME/Bazarnova/Bazarnova.conf"

# Under Xvfb a window mapped over another of the program's windows stays black on the
# root window until it is exposed again, though it has painted: the box is taken from
# its own window.
box_shot() { xwd -id "$(xdotool getwindowfocus)" -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shots/$1.png"; }

# From the main menu: the exit entry, yes to leaving, yes to the backup.
open_backup_screen() {
  key End Return                  # خروج
  window "اخطار"
  key Return                      # yes, leave
  sleep 1                         # the same box comes back with the backup question
  window "اخطار"
  key Return                      # yes, back up
  window "پشتيبانگيري و بازيابي اطلاعات"
  shot "$1"
  key Return                      # the backup choice: on to the drive list
  key Return                      # the drive list: on to confirm
  shot "$2"
}
# The program must end, and end well.
ended() {
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "the program did not end after $1"; exit 1; fi
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { echo "the program ended with $status after $1"; exit 1; }
}

# A new installation on the server, then the backup on leaving.
start_program
window "نصب برنامه"
typed "secret"
key Return
typed "secret"
key Return
log_in backup-on-server-1-login
open_backup_screen backup-on-server-2-screen backup-on-server-3-on-confirm
key Return                        # confirm
window "اخطار"
box_shot backup-on-server-4-question
key Return                        # yes
info_box
box_shot backup-on-server-5-done
key Return
ended "the backup"

schema=$(on_server "$database" "SELECT nspname FROM pg_namespace WHERE nspname ~ '^y[0-9]+\$'")
[[ $schema =~ ^y1[0-9]{3}$ ]] || { echo "one year schema expected on the server, found [$schema]"; exit 1; }
backup=$usb/BackupShop_${schema#y}.Zip
[ -f "$backup" ] || { echo "no backup on the drive: $(ls -A "$usb")"; exit 1; }
[ "$(ls -A "$usb")" = "$(basename "$backup")" ] || { echo "more than the backup on the drive: $(ls -A "$usb")"; exit 1; }
scratch=$(find "$work" -path "$usb" -prune -o -name '*.sqlite*' -print)
[ -z "$scratch" ] || { echo "a year file was left behind: $scratch"; exit 1; }
unpacked=$work/unpacked.sqlite
python3 -c 'import sys, zlib; open(sys.argv[2], "wb").write(zlib.decompress(open(sys.argv[1], "rb").read()))' \
  "$backup" "$unpacked" || { echo "the backup is no zlib stream"; exit 1; }
[ "$(sqlite3 "$unpacked" "PRAGMA integrity_check")" = ok ] || { echo "the unpacked backup is damaged"; exit 1; }
tables_in_file=$(sqlite3 "$unpacked" \
  "SELECT group_concat(lower(name), ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY lower(name))")
tables_on_server=$(on_server "$database" \
  "SELECT string_agg(lower(table_name), ' ' ORDER BY lower(table_name)) FROM information_schema.tables WHERE table_schema = '$schema'")
[ "$tables_in_file" = "$tables_on_server" ] ||
  { echo "the backup's tables [$tables_in_file] are not the server's [$tables_on_server]"; exit 1; }
accounts="SELECT count(*) FROM System"
[ "$(sqlite3 "$unpacked" "$accounts")" = "$(on_server "$database" "SET search_path TO $schema; $accounts")" ] ||
  { echo "the backup's accounts are not the server's"; exit 1; }
backup_bytes=$(sha256sum < "$backup")

# The server lost under the open backup screen.
start_program
log_in backup-on-server-6-login
open_backup_screen backup-on-server-7-screen backup-on-server-8-on-confirm
on_server bazarnova "DROP DATABASE $database WITH (FORCE)"
key Return                        # confirm
window "اخطار"
key Return                        # yes
info_box
box_shot backup-on-server-9-failed
key Return
window "پشتيبانگيري و بازيابي اطلاعات"
key Return                        # confirm again
[ -n "$(find_window "اخطار")" ] || { echo "Enter on confirm after the failure did not ask again"; shot backup-on-server-failed-retry; exit 1; }
key Escape                        # no
window "پشتيبانگيري و بازيابي اطلاعات"
key Control_L                     # back to the drive list
shot backup-on-server-10-drive-list
key Escape                        # leaves the screen, and the program with it
ended "Esc on the drive list"
[ "$(sha256sum < "$backup")" = "$backup_bytes" ] || { echo "the failed backup changed the drive's backup"; exit 1; }
echo "the server's $schema backed up to the drive as a sound year file; the failure left it as it was; screenshots in $shots"
