#!/usr/bin/env bash
# Builds the Debian package from a clean build directory:
#   build-pkg/ostrel_<version>_<arch>.deb
# with Debian's hardening flags, stripped programs, and dependencies worked
# out by dpkg-shlibdeps. When lintian is installed it checks the result.
#
#   bash scripts/package.sh            # JOBS=N to limit the parallel compiles
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

# dpkg-shlibdeps and dpkg-buildflags come with dpkg-dev.
missing=()
for p in dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

rm -rf build-pkg
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "${launcher[@]}" >/dev/null
cmake --build build-pkg -j"${JOBS:-$(nproc)}"
(cd build-pkg && cpack -G DEB)

deb=$(ls build-pkg/ostrel_*.deb)
echo "Built $deb"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
