#!/usr/bin/env bash
# Installs what building and testing Ostrel needs on Debian 12, and nothing
# when it is all there already.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth tnftp inetutils-ftp python3-pyftpdlib
          desktop-file-utils appstream groff-base file clang-14 libclang-rt-14-dev
          lftp openssh-server openssh-client python3-openssl openbox xdotool x11-utils
          nlohmann-json3-dev libsystemd-dev dbus python3-dbus python3-gi systemd cron
          libssl-dev libsecret-1-dev gnome-keyring libsecret-tools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
