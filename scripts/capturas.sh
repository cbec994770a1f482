#!/usr/bin/env bash
# Makes the README's pictures from the real program:
#   docs/imagens/janela.png, janela_en.png, janela_es.png  the window in use,
#       with the example project, in Portuguese, English and Spanish;
#   docs/imagens/pdf_pagina1.png  page 1 of the example's production PDF.
# Usage: scripts/capturas.sh [FOLDER]   (FOLDER also gets, per language, every
# panel tab at the starting size and at the panel's narrowest width, and the
# range-split wizard, for checking that no text is cut.)
# VELMORA_BUILD names the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${VELMORA_BUILD:-build}"
inspecao="${1:-}"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target velmora-capturas velmora-gerar
bin="$build/bin"

mkdir -p docs/imagens
# The example's artwork path is relative to the repository root, where we are.
capturar=("$bin/velmora-capturas" examples/bilhetes.velmo docs/imagens ${inspecao:+"$inspecao"})
if [ -n "${DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  "${capturar[@]}"
elif command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1600x1200x24" "${capturar[@]}"
else
  QT_QPA_PLATFORM=offscreen "${capturar[@]}"
fi

pdf="$(mktemp -d)"
trap 'rm -rf "$pdf"' EXIT
"$bin/velmora-gerar" examples/bilhetes.velmo "$pdf/bilhetes.pdf" >/dev/null
pdftoppm -f 1 -l 1 -r 72 -png -singlefile "$pdf/bilhetes.pdf" docs/imagens/pdf_pagina1
echo "docs/imagens: janela.png janela_en.png janela_es.png pdf_pagina1.png"
