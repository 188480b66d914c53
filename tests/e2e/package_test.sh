#!/usr/bin/env bash
# Installs the Debian package into a fresh root and checks what a user gets.
#
#   bash tests/e2e/package_test.sh [--dpkg-root] [DEB]   (DEB: build-pkg/ostrel_*.deb)
#
# The root is a minimal Debian 12 made by debootstrap, in which apt installs
# the package with its dependencies from the mirror: so a dependency missing
# from the package's control file shows as a program that cannot start.
# OSTREL_ROOT_CACHE names a directory that keeps the bare root between runs
# (made on the first); OSTREL_MIRROR another mirror.
#
# Without debootstrap, or with --dpkg-root, dpkg --root unpacks the package
# into an empty root, dependencies unchecked, and the host's libraries run
# its programs.
#
# Needs root, for debootstrap, chroot and the mounts.
set -u
mode=debootstrap
if [ "${1:-}" = --dpkg-root ]; then mode=dpkg; shift; fi
here=$(cd "$(dirname "$0")" && pwd)
deb=${1:-$(ls "$here"/../../build-pkg/ostrel_*.deb 2>/dev/null | head -1)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "no package: run scripts/package.sh first, or name the .deb"
  exit 2
fi
deb=$(realpath "$deb")
if [ "$(id -u)" -ne 0 ]; then
  echo "run as root: the package is installed into a root of its own"
  exit 77
fi
command -v debootstrap >/dev/null || mode=dpkg

. "$here/lib.sh"
root="$work/root"
mounted=
unmount() { [ -n "$mounted" ] && umount "$root/proc" 2>/dev/null; mounted=; }
trap 'unmount; cleanup' EXIT

version=$(dpkg-deb -f "$deb" Version)

if [ $mode = debootstrap ]; then
  mirror=${OSTREL_MIRROR:-http://deb.debian.org/debian}
  base=${OSTREL_ROOT_CACHE:-$work/base}
  if [ ! -x "$base/usr/bin/apt-get" ]; then
    rm -rf "$base"
    if ! debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1; then
      echo "debootstrap failed (no mirror reachable?):"; tail -5 "$work/debootstrap.log"
      exit 77
    fi
  fi
  cp -a "$base" "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc" && mounted=1
  cp "$deb" "$root/tmp/"
  in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
  in_root apt-get update -qq >"$work/apt.log" 2>&1
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1
  status=$?
  check "apt installs the package and its dependencies (status $status)" test $status -eq 0
  [ $status -eq 0 ] || tail -20 "$work/apt.log"
else
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  : >"$root/var/lib/dpkg/status"
  dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" >"$work/dpkg.log" 2>&1
  status=$?
  check "dpkg --root unpacks the package (status $status)" test $status -eq 0
  [ $status -eq 0 ] || cat "$work/dpkg.log"
  # The host's libraries stand in for the dependencies.
  in_root() {
    local program=$1; shift
    env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$work/home" "$root$program" "$@"
  }
fi

out=$(in_root /usr/bin/ostrel --version 2>&1)
check "ostrel --version from the root prints the package's version ($out)" \
  test "$out" = "Ostrel $version"
out=$(in_root /usr/bin/ostrel-ftp --help 2>&1)
check "ostrel-ftp --help from the root" grep -q '^usage: ostrel-ftp' <<<"$out"

# Every shared library the programs need is there: in the Debian root that
# means the package's dependencies brought them.
for program in ostrel ostrel-gui ostrel-ftp; do
  if [ $mode = debootstrap ]; then
    libs=$(in_root ldd "/usr/bin/$program" 2>&1)
  else
    libs=$(ldd "$root/usr/bin/$program" 2>&1)
  fi
  missing=$(grep 'not found' <<<"$libs")
  check "$program finds all its libraries${missing:+: $missing}" \
    bash -c '[ -z "$1" ] && grep -q "libc\.so" <<<"$2"' _ "$missing" "$libs"
done

if [ $mode = debootstrap ]; then
  # Without a display the installed ostrel runs without Qt, makes a new user
  # store under ~/.config and refuses to wait for a person. As a normal user:
  # root may write /usr/bin, and would get its store there.
  mkdir -p "$root/home/user"
  chown 65534:65534 "$root/home/user"
  out=$(chroot "$root" setpriv --reuid=65534 --regid=65534 --clear-groups \
          env -i PATH=/usr/bin:/bin HOME=/home/user sh -c 'cd /home/user && ostrel' 2>&1)
  status=$?
  check "a start without a display ends with 2 (got $status)" test $status -eq 2
  check "... and says why" grep -qF "No display: only unattended runs (/R) can run without a display." <<<"$out"
  check "... with the new store in the config folder" test -f "$root/home/user/.config/ostrel/ostrel.ini"
  # The Depends line brought an FTP client that ostrel-ftp finds.
  echo quit >"$root/tmp/quit.spt"
  out=$(in_root ostrel-ftp -s:/tmp/quit.spt 2>&1)
  status=$?
  check "ostrel-ftp finds the FTP client the package pulled in (status $status: $out)" \
    test $status -eq 0

  # The demo's two jobs, run as cron would with the installed programs only:
  # the FTP program is the one the installed ostrel picks by itself.
  if have_server; then
    mkdir -p "$work/server/incoming" "$root/home/user/outbox" "$root/home/user/inbox"
    printf 'Quarterly report\n' >"$root/home/user/outbox/report.txt"
    chown -R 65534:65534 "$root/home/user"
    printf 'apples 1.20\npears 0.95\n' >"$work/server/prices.txt"
    start_server "$work/server" demo demo-password
    store=$root/home/user/.config/ostrel/ostrel.ini
    cat >"$work/store.ini" <<STORE
[Users]
demo=1
[Alias]
ScriptFile=/home/user/ostrel.spt
[Addr]
Demo server=127.0.0.1 $port
[FtpUserID]
Demo server=demo
[Password]
Demo server=demo-password
[Scripts]
Publish report|UpLoadDemo server=1
Fetch prices|DownLoadDemo server=1
[Publish report|UpLoadDemo server]
lcd /home/user/outbox=1
cd incoming=1
put report.txt=1
[Fetch prices|DownLoadDemo server]
lcd /home/user/inbox=1
get prices.txt=1
STORE
    install -m 600 -o 65534 -g 65534 "$work/store.ini" "$store"
    for job in "Publish report|UpLoadDemo server" "Fetch prices|DownLoadDemo server"; do
      out=$(chroot "$root" setpriv --reuid=65534 --regid=65534 --clear-groups \
              env -i PATH=/usr/bin:/bin HOME=/home/user sh -c 'cd /home/user && ostrel /R "/J=$1"' \
              _ "$job" </dev/null 2>&1)
      status=$?
      check "the installed ostrel runs the demo job $job (status $status: $out)" test $status -eq 0
    done
    check "... the upload arrived" cmp "$root/home/user/outbox/report.txt" "$work/server/incoming/report.txt"
    check "... the download arrived" cmp "$work/server/prices.txt" "$root/home/user/inbox/prices.txt"
    check "... with the installed FTP program" grep -qx 'RunJob=/usr/bin/ostrel-ftp' "$store"
    check "... and the script was wiped" test ! -e "$root/home/user/ostrel.spt"
  else
    echo "no pyftpdlib: the demo jobs were not run"
  fi
fi

# The installed manual pages read cleanly with man, without a groff warning.
man1="$root/usr/share/man/man1"
for page in ostrel ostrel-ftp ostrel-gui; do
  text=$(MANWIDTH=80 man --warnings=w -l "$man1/$page.1.gz" 2>"$work/man.err")
  check "man -l $page.1.gz shows the page" grep -q "^NAME" <<<"$text"
  check "man -l $page.1.gz gives no warning" test ! -s "$work/man.err"
  [ -s "$work/man.err" ] && cat "$work/man.err"
done

# What the desktop, the help window and the documentation need: whether
# these files are valid is install_files_test.sh's business.
for file in applications/ostrel.desktop metainfo/org.ostrel.ostrel.metainfo.xml \
            icons/hicolor/scalable/apps/ostrel.svg icons/hicolor/16x16/apps/ostrel.png \
            icons/hicolor/256x256/apps/ostrel.png ostrel/help/index.html \
            doc/ostrel/copyright doc/ostrel/changelog.gz doc/ostrel/Lanshare.txt; do
  check "the package installed share/$file" test -s "$root/usr/share/$file"
done

unmount
finish
