#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

PACOTES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6-dev
  libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev
  libjpeg-dev zlib1g-dev libfreetype-dev libharfbuzz-dev
  nlohmann-json3-dev libfontconfig-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth
)

faltando=()
for p in "${PACOTES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltando+=("$p")
  fi
done

if [ ${#faltando[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${faltando[*]}" >&2
  echo "Install them as root, then run this script again:" >&2
  echo "  sudo apt-get install -y ${faltando[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${faltando[@]}"
