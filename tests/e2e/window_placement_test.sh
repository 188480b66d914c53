#!/usr/bin/env bash
# Windows keep their place: opened and closed without a move, the Setup
# dialog stores the placement it opened at, every time, and the main window
# the one it started at, from one start to the next. Only a real X server
# with a window manager frames windows, which is where they crept: Xvfb and
# openbox, driven by keys with xdotool.
#   window_placement_test.sh OSTREL_GUI HELP_DIR
set -u
gui=$(realpath "$1")
help=$(realpath "$2")/
. "$(dirname "$0")/lib.sh"

for tool in Xvfb openbox xdotool xprop; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/deps.sh installs it)"; exit 77; }
done

# waits_for SECONDS COMMAND...: polls until COMMAND succeeds.
waits_for() {
  local tries=$(($1 * 20)); shift
  for _ in $(seq $tries); do "$@" 2>/dev/null && return 0; sleep 0.05; done
  return 1
}

# A display number of our own, its server, and a window manager on it
# (OSTREL_TEST_DISPLAY names one, where several people share the machine).
display=${OSTREL_TEST_DISPLAY:-}
for n in $(seq 120 199); do
  [ -n "$display" ] && break
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  display=":$n"; break
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
waits_for 30 xprop -root >/dev/null || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
stop_display() { kill "$wm_pid" "$xvfb_pid" 2>/dev/null; wait "$wm_pid" "$xvfb_pid" 2>/dev/null; cleanup; }
trap stop_display EXIT
waits_for 30 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }

mkdir -p "$work/cwd" "$work/home"
cat >"$work/cwd/ostrel.ini" <<'INI'
[Addr]
Site A=a.example.org
[FtpUserID]
Site A=alice
[Password]
Site A=pa
[Scripts]
Daily|DownLoadSite A=2
[Daily|DownLoadSite A]
get report.txt=1
INI
option() { sed -n "s/^$1=//p" "$work/cwd/ostrel.ini"; }

# A sanitized build reads past a string inside the X keyboard library, which
# strict string checks report; what the program leaks through Qt at exit is
# no concern of this test.
gui_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0:detect_leaks=0"
gui_pid=
main=
start_gui() {
  (cd "$work/cwd" && HOME="$work/home" XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG= \
     OSTREL_HELP_DIR="$help" ASAN_OPTIONS="$gui_asan" exec "$gui" >>"$work/gui.log" 2>&1 \
     </dev/null) &
  gui_pid=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --name '^ostrel-gui$' | head -1)
  [ -n "$main" ] && return
  check "the main window shows" false
  cat "$work/gui.log"
  finish
}
# The main window shown and active, with the keyboard.
main_active() { [ "$(xdotool getactivewindow)" = "$main" ]; }
activate_main() { xdotool windowactivate "$main" 2>/dev/null; waits_for 30 main_active; }
setup_shown() { xdotool search --onlyvisible --name 'Setup$' >/dev/null; }

# Setup opened with Alt+S and closed with Escape, ten times.
start_gui
placements=()
for i in $(seq 10); do
  activate_main || { echo "the main window did not become active"; break; }
  before=$(option SetupForm)
  xdotool key alt+s
  waits_for 30 setup_shown || { echo "Setup did not open ($i)"; break; }
  setup=$(xdotool search --onlyvisible --name 'Setup$' | head -1)
  waits_for 30 bash -c "[ \"\$(xdotool getactivewindow)\" = $setup ]"
  xdotool key Escape
  waits_for 30 bash -c "! xdotool search --onlyvisible --name 'Setup\$' >/dev/null"
  placements+=("$(option SetupForm)")
done
check "Setup opened ten times (${#placements[@]})" test ${#placements[@]} -eq 10
distinct=$(printf '%s\n' "${placements[@]}" | sort -u | wc -l)
check "Setup opened and closed ten times stores one placement: ${placements[*]}" \
  test "$distinct" -eq 1

# The main window across starts: Ctrl+Q (File > Exit) keeps its placement.
mains=()
for i in 1 2 3; do
  [ $i -gt 1 ] && start_gui
  activate_main
  xdotool key ctrl+q
  waits_for 20 bash -c "! kill -0 $gui_pid" || { echo "the window did not close"; kill "$gui_pid"; }
  wait "$gui_pid" 2>/dev/null
  mains+=("$(option MainForm)")
done
distinct=$(printf '%s\n' "${mains[@]}" | sort -u | wc -l)
check "three starts store one main window placement: ${mains[*]}" test "$distinct" -eq 1
check "the main window's placement was stored (${mains[0]})" test -n "${mains[0]}"
finish
