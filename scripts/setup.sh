#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Varnolt need,
# only when one is missing, so that a second run is instant.
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev
          fonts-liberation fonts-dejavu-core fonts-dejavu-extra ser2net nftables
          fonts-wine pkg-config clang-format libcanberra-dev sound-theme-freedesktop
          xvfb openbox xdotool x11-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
    # The tests run ser2net as their own child on a pseudo-terminal; the system
    # service the package starts would serve the machine's serial ports.
    if [[ " ${missing[*]} " == *" ser2net "* ]] && [[ -d /run/systemd/system ]]; then
        "${sudo_cmd[@]}" systemctl disable --now ser2net >/dev/null 2>&1 || true
    fi
fi
