#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installed
# programs start from there and find their assets beside themselves.
set -euo pipefail
build="$1"
fonte="$2"
prefixo="$(mktemp -d)"
trap 'rm -rf "$prefixo"' EXIT

cmake --install "$build" --prefix "$prefixo" >/dev/null

falha() { echo "FALHOU: $*" >&2; exit 1; }

for f in bin/velmora bin/velmora-gerar share/applications/velmora.desktop \
         share/mime/packages/velmora.xml share/icons/hicolor/scalable/apps/velmora.svg; do
  [ -e "$prefixo/$f" ] || falha "$f not installed"
done

# The programs look for assets/ in the folder of their real executable.
pasta_real="$(dirname "$(readlink -f "$prefixo/bin/velmora")")"
for a in icone.ico numerador_logo.svg; do
  [ -f "$pasta_real/assets/$a" ] || falha "assets/$a not beside the installed program"
done

grep -q '^MimeType=application/x-velmora-project;' "$prefixo/share/applications/velmora.desktop" \
  || falha "desktop entry does not claim the project type"
grep -q 'glob pattern="\*.velmo"' "$prefixo/share/mime/packages/velmora.xml" \
  || falha "MIME type does not match .velmo"

# The installed generator produces the example job.
saida="$prefixo/exemplo.pdf"
(cd "$fonte" && "$prefixo/bin/velmora-gerar" examples/bilhetes.velmo "$saida" >/dev/null) \
  || falha "installed velmora-gerar failed"
[ -s "$saida" ] || falha "no PDF written"

# The installed window starts offscreen and keeps running until stopped.
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$prefixo/config"
(cd "$fonte" && exec "$prefixo/bin/velmora" examples/bilhetes.velmo) &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; falha "installed velmora did not stay up"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "installed tree ok"
