#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Tavoredo needs.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl1-mesa-dev
    qt6-gtk-platformtheme qt6-qpa-plugins qt6-translations-l10n
    libsodium-dev libzip-dev libssl-dev zlib1g-dev libdeflate-dev libxlsxwriter-dev
    libfontconfig-dev libical-dev libcsv-dev
    fonts-liberation fonts-dejavu-core fonts-urw-base35
    poppler-utils imagemagick xvfb xauth
    desktop-file-utils libglib2.0-bin xdg-utils
    dpkg-dev file
)
# The tests read our spreadsheets back with LibreOffice, our backups with unzip and our calendar
# files with python3-icalendar, and check the Debian package with lintian and its AppStream
# metadata with appstreamcli.
if [ "${1:-}" = "--tests" ]; then
    PACKAGES+=(libreoffice-calc-nogui unzip python3-icalendar lintian appstream)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    SUDO=""
    if [ "$(id -u)" != 0 ]; then
        # A Debian installed with a root password has no sudo: say what to run instead.
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing packages: ${missing[*]}" >&2
            echo "Install them as root (su -c 'apt-get install ${missing[*]}'), then run again." >&2
            exit 1
        fi
        SUDO="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
