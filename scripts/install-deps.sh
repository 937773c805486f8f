#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when any is missing.
# The list holds everything the test command uses on a minimal Debian 12 root (debootstrap
# --variant=minbase), which has no compiler, no fonts and no X server.
set -euo pipefail

packages=(
  # the build, and the sanitizer and fuzzer build
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev libgl-dev zlib1g-dev
  # the command line's legend text, drawn without a display
  libfreetype-dev libfontconfig-dev
  # the OpenGL device and its offscreen tests (EGL on Mesa's software rasteriser)
  libqt6opengl6-dev libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libbenchmark-dev
  # the comma-decimal locale the number tests build with localedef
  locales
  # a font, so that the window tests measure and draw text as on a desktop
  fontconfig fonts-dejavu-core
  # the window-fitting tests on a virtual X server
  xvfb xauth
  # the package checks: the desktop entry, and CPack's Debian generator, whose search for the
  # libraries the program needs runs dpkg-shlibdeps and the file utility
  desktop-file-utils dpkg-dev file
  # the package's own checks (lintian, metainfo, file types) and the tool's icon
  libqt6svg6 lintian appstream shared-mime-info xdg-utils libfile-mimeinfo-perl gzip
  # the mesh library's reference for developers
  doxygen
  # looking at the windows as a desktop shows them
  openbox imagemagick xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
