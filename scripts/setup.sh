#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build, the tests and the CI gates need, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libsdl2-dev
  libsndfile1-dev libsoxr-dev libzstd-dev libxxhash-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  sox ffmpeg  # the tests make their sound files with these
  clang libclang-rt-14-dev clang-tidy clang-format git
  desktop-file-utils  # the install test validates the desktop entry
  ccache  # the gates share one compiler cache
  g++-mingw-w64-x86-64 wine wine64  # the Windows side of the platform layer, tested under wine
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
