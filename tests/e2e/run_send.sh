# run_send [CLIENT [ARG...]]: runs the job "Send" of $work/ostrel.ini as a
# scheduler would (no display, log in $work/ostrel.log, output in
# $work/ostrel.out), with ostrel's further ARGs; its status is ostrel's.
# Needs only $ostrel and $work, so that a shell started inside a private
# session bus can source it too.
run_send() {
  local client=${1:-}
  shift
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
     XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG="$work/ostrel.log" OSTREL_FTP_CLIENT="$client" \
     timeout 120 "$ostrel" "$@" /R "/J=Send|UpLoadSite" </dev/null >"$work/ostrel.out" 2>&1)
}
