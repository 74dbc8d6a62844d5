#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need. Safe to run again:
# when everything is present it only checks and returns.
#   setup.sh          everything
#   setup.sh --build  only what building the game and its tests needs (the test command installs
#                     the rest, the programs only the tests run, while the plain build compiles)
#   setup.sh --play   only what building and playing the game needs (scripts/play.sh)
set -euo pipefail

# What the game is built from and runs with: the compiler and CMake, the libraries' headers
# (with the libraries themselves), and the two faces of its text.
PLAY_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libx11-dev libpng-dev zlib1g-dev libfreetype-dev
  libgmime-3.0-dev libcurl4-openssl-dev libtomlplusplus-dev
  fonts-comfortaa fonts-liberation2
)
# What building the tests and the benchmarks adds: Ninja, the formatter, GoogleTest and Google
# Benchmark, clang for the fuzzers and the sanitizer build, dpkg-shlibdeps for the package.
BUILD_PACKAGES=(
  "${PLAY_PACKAGES[@]}"
  ninja-build g++ clang-format
  libgtest-dev libgmock-dev libbenchmark-dev googletest
  clang libclang-rt-14-dev
  dpkg-dev
)
# What only the tests run: the X server and its tools, pictures compared with ImageMagick, the
# SMTP server, the desktop's file-type tools, and ghostscript's fonts, which most desktops have
# and whose Nimbus Roman the font configuration then calls Times: the tests run where the game
# must not take that face for its own Times.
TEST_PACKAGES=(
  xvfb xdotool x11-utils x11-apps x11-xserver-utils imagemagick
  python3 python3-aiosmtpd
  shared-mime-info desktop-file-utils xdg-utils xdg-user-dirs libglib2.0-bin
  appstream file hicolor-icon-theme fonts-urw-base35
)

case "${1:-}" in
  --play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  --build) PACKAGES=("${BUILD_PACKAGES[@]}") ;;
  *) PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# On a throw-away CI machine dpkg need not fsync every unpacked file, which makes a first
# install much quicker; a player's machine keeps dpkg's safe default.
dpkg_options=()
if [ "${CI:-}" = true ]; then dpkg_options=(-o Dpkg::Options::=--force-unsafe-io); fi
$SUDO apt-get install -y -q --no-install-recommends "${dpkg_options[@]}" "${missing[@]}"
