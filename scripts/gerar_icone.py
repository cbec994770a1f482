#!/usr/bin/env python3
"""Remakes the logo (logo/gerar_logo.py) and packs the mark into
assets/icone.ico at 16, 24, 32, 48, 64, 128 and 256 pixels. Needs
rsvg-convert (Debian package librsvg2-bin); the build does not."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(AQUI)
TAMANHOS = (16, 24, 32, 48, 64, 128, 256)
# Below 32 pixels the ticket's number and stub line only add noise.
PEQUENOS = (16, 24)


def renderizar(svg, lado, destino):
    subprocess.check_call(["rsvg-convert", "-w", str(lado), "-h", str(lado), "-o", destino, svg])
    with open(destino, "rb") as f:
        return f.read()


def ico(imagens):
    """An ICO file whose entries hold PNG data (read by Windows since Vista
    and by Qt). `imagens` is a list of (side, png bytes)."""
    cabecalho = struct.pack("<HHH", 0, 1, len(imagens))
    entradas = b""
    dados = b""
    deslocamento = 6 + 16 * len(imagens)
    for lado, png in imagens:
        byte_lado = 0 if lado >= 256 else lado  # 0 means 256 in the format
        entradas += struct.pack("<BBBBHHII", byte_lado, byte_lado, 0, 0, 1, 32, len(png), deslocamento)
        dados += png
        deslocamento += len(png)
    return cabecalho + entradas + dados


def main():
    if shutil.which("rsvg-convert") is None:
        print("rsvg-convert is missing: apt-get install librsvg2-bin", file=sys.stderr)
        return 1
    subprocess.check_call([sys.executable, os.path.join(AQUI, "logo", "gerar_logo.py")])
    imagens = []
    with tempfile.TemporaryDirectory() as pasta:
        for lado in TAMANHOS:
            nome = "marca_pequena.svg" if lado in PEQUENOS else "marca.svg"
            png = renderizar(os.path.join(AQUI, "logo", nome), lado, os.path.join(pasta, f"{lado}.png"))
            imagens.append((lado, png))
    with open(os.path.join(RAIZ, "assets", "icone.ico"), "wb") as f:
        f.write(ico(imagens))
    return 0


if __name__ == "__main__":
    sys.exit(main())
