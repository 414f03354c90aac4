#!/usr/bin/env bash
# Installs the Debian packages a build needs, when they are missing and we may.
# Usage: scripts/deps.sh [play|PRESET]   (play: only what the game itself needs; a preset adds the
# test and benchmark libraries, clang for the clang preset, clang and libFuzzer for fuzz)
set -euo pipefail
what="${1:-release}"
pkgs=(g++ cmake ninja-build nlohmann-json3-dev libcli11-dev
      pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core)
if [ "$what" != play ]; then
    # xvfb-run gives the window's tests a display of their own.
    # python3 checks that the level pictures' scenes are what scripts/make_levels.py makes.
    pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3)
fi
if [ "$what" = clang ] || [ "$what" = fuzz ]; then
    pkgs+=(clang)
fi
if [ "$what" = fuzz ]; then
    # libFuzzer and the sanitizer runtimes of clang are only recommended by it: name them.
    pkgs+=(libclang-rt-14-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "missing Debian packages: ${missing[*]} (run as root, or: sudo apt-get install ${missing[*]})" >&2
        exit 1
    fi
fi
