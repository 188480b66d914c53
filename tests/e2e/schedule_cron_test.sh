#!/bin/bash
# ostrel --schedule --scheduler=cron as a user who is not root: one marked
# line goes into the user's crontab through crontab(1), every line the user
# had stays as it was, the line run as cron runs it uploads the job's file,
# and --unschedule gives the crontab back byte for byte. A scratch user of
# its own, so that no real user's crontab is touched.
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
have_server || { echo "pyftpdlib is not installed"; exit 77; }
command -v crontab >/dev/null || { echo "crontab is not installed (package cron)"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "needs root to make a scratch user"; exit 77; }

user=ostrelcron$$
useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || exit 1
remove_user() { crontab -r -u "$user" 2>/dev/null; userdel "$user" 2>/dev/null; cleanup; }
trap remove_user EXIT
chmod 755 "$work"
home="$work/home"
mkdir -p "$home" "$work/served" "$work/local"
printf 'report\n' >"$work/local/report.txt"
start_server "$work/served" demo pw || exit 1
{ printf '[Options]\nRunJob=%s\n' "$adapter"
  printf '[Users]\ndemo=1\n[Addr]\nSite=127.0.0.1 %s\n' "$port"
  printf '[FtpUserID]\nSite=demo\n[Password]\nSite=pw\n'
  printf '[Scripts]\nUp|UpLoadSite=1\n[Up|UpLoadSite]\nlcd %s=1\nbinary=1\nput report.txt=1\n' \
    "$work/local"
} >"$home/ostrel.ini"
chown -R "$user" "$home" "$work/local"
chmod 600 "$home/ostrel.ini"

as_user() {
  setpriv --reuid="$user" --regid=nogroup --clear-groups env -i HOME="$home" \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@"
}
mine=$'MAILTO=""\n# nightly backup\n15 2 * * * /usr/bin/true >/dev/null 2>&1\n*/5 * * * * date +\\%s\n'
printf '%s' "$mine" | as_user crontab -
check "the scratch user has a crontab of their own" [ "$(as_user crontab -l)" = "${mine%$'\n'}" ]

out=$(cd "$home" && as_user "$ostrel" --schedule='Mon..Fri 06:30' --scheduler=cron \
  '/J=Up|UpLoadSite' /I=ostrel.ini 2>&1)
check "--scheduler=cron exits 0" [ $? -eq 0 ]
echo "$out" | grep -q 'crontab' || echo "$out"
after=$(as_user crontab -l; echo x)
after=${after%x}
check "the user's lines are untouched" [ "${after:0:${#mine}}" = "$mine" ]
added=${after:${#mine}}
check "one marker and one line are added" [ "$(printf '%s' "$added" | wc -l)" -eq 2 ]
check "the marker names the schedule" grep -qx '# ostrel-schedule ostrel-up-site: Mon..Fri 06:30' <<<"$added"
line=$(printf "%s" "$added" | tail -n 1)
check "the line runs on weekdays at 06:30" [ "${line:0:13}" = "30 6 * * 1-5 " ]
check "with /R, the store and the job" \
  grep -qF "'/R' '/I=$home/ostrel.ini' '/J=Up|UpLoadSite'" <<<"$line"

# Run as cron runs it: five fields off, "\%" made "%", the rest to /bin/sh.
command=$(cut -d' ' -f6- <<<"$line" | sed 's/\\%/%/g')
(cd "$home" && as_user /bin/sh -c "$command" </dev/null >"$work/run.out" 2>&1)
check "the line run as cron runs it exits 0" [ $? -eq 0 ]
check "and uploads the file" cmp -s "$work/local/report.txt" "$work/served/report.txt"

list=$(as_user "$ostrel" --schedules)
check "--schedules lists it as cron's" grep -q '^ostrel-up-site  (cron)' <<<"$list"
check "with its last run" grep -q 'last run: ok' <<<"$list"

as_user "$ostrel" --schedule='*-*-* 12:00:30' --scheduler=cron '/J=Up|UpLoadSite' \
  "/I=$home/ostrel.ini" >"$work/refused.out" 2>&1
check "a calendar cron cannot say exits 2" [ $? -eq 2 ]
check "saying why" grep -q 'whole minutes' "$work/refused.out"
check "and leaves the crontab alone" [ "$(as_user crontab -l; echo x)" = "${after}x" ]

as_user "$ostrel" --unschedule=ostrel-up-site >/dev/null
check "--unschedule exits 0" [ $? -eq 0 ]
check "and gives the crontab back as it was" [ "$(as_user crontab -l; echo x)" = "${mine}x" ]
finish
