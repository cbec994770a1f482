#!/usr/bin/env bash
# Builds Velmora into build/ and starts the window.
#   ./run.sh              opens the example project
#   ./run.sh FILE.velmo   opens that project
set -euo pipefail
cd "$(dirname "$0")"
./scripts/dependencias.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target velmora velmora-gerar

projeto="${1:-examples/bilhetes.velmo}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: the Velmora window needs a graphical session." >&2
  echo "The example job can be generated without one:" >&2
  echo "  build/bin/velmora-gerar examples/bilhetes.velmo bilhetes.pdf" >&2
  exit 1
fi

exec build/bin/velmora "$projeto"
