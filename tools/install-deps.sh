#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need; quick when all are there.
# With --fuzz: also clang and its fuzzer and sanitizer run-times (make fuzz).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libfftw3-dev liblapack-dev
  fonts-dejavu-core fonts-liberation2
  xvfb
)
[ "${1:-}" = --fuzz ] && packages+=(clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
