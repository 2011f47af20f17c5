# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/play and scripts/test: installs what is missing, then configures and builds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Debian packages the build, the data builder and the tests need.
packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libvorbis-dev libogg-dev zlib1g-dev xdg-utils
  librsvg2-dev libcairo2-dev libfreetype-dev libfontconfig-dev fontconfig libpng-dev
  fonts-dejavu-core fonts-comic-neue
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick python3 gettext
  desktop-file-utils appstream lintian file librsvg2-bin man-db
)

# A script that needs more sets extra_packages before it sources this file.
packages+=(${extra_packages[@]+"${extra_packages[@]}"})

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET: configure once, then build what changed.
build() {
  local preset=$1 dir
  dir=$(sed -n "/\"name\": \"$preset\"/,/binaryDir/s/.*\"binaryDir\": \"\${sourceDir}\/\([^\"]*\)\".*/\1/p" CMakePresets.json | head -n1)
  [ -n "$dir" ] || dir=build
  if [ ! -f "$dir/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}

install_missing
