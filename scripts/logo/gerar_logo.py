#!/usr/bin/env python3
"""Draws assets/numerador_logo.svg: the mark (a stack of numbered sheets on
the accent square) and the word "Velmora" as glyph outlines, so the logo
needs no font on the machine that shows it. Also writes, beside this script,
marca.svg (the mark alone) and marca_pequena.svg (the mark without the small
print, which turns to noise below 32 pixels), from which gerar_icone.py makes
the window icon."""
import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(os.path.dirname(AQUI))
ASSETS = os.path.join(RAIZ, "assets")
FONTE_PALAVRA = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONTE_NUMERO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"

PRIMARY = "#6366F1"
SECONDARY = "#8B5CF6"
TEXTO = "#1E293B"


_FERRAMENTA = []


def ferramenta():
    """Builds the outline tool once per run, in a folder of this run's own."""
    if not _FERRAMENTA:
        pasta = tempfile.mkdtemp(prefix="velmora_logo_")
        atexit.register(shutil.rmtree, pasta, True)
        saida = os.path.join(pasta, "contornos_texto")
        flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "Qt6Gui"], text=True).split()
        subprocess.check_call(["g++", "-std=c++17", "-fPIC", "-O1",
                               os.path.join(AQUI, "contornos_texto.cpp"), "-o", saida] + flags)
        _FERRAMENTA.append(saida)
    return _FERRAMENTA[0]


def contorno(arquivo_fonte, tamanho_px, espacamento_px, texto):
    bruto = subprocess.check_output(
        [ferramenta(), arquivo_fonte, str(tamanho_px), str(espacamento_px), texto],
        text=True, stderr=subprocess.DEVNULL)
    return json.loads(bruto)


def marca(numero):
    """The mark in an 80 x 80 box: three sheets fanned on the accent square,
    the front one a ticket with its stub line and a sequential number; with
    no number, a bold bar stands for it."""
    if numero is None:
        detalhe = f"""
    <rect x="20" y="50" width="26" height="9" rx="2.5" fill="{PRIMARY}"/>"""
    else:
        n = numero
        # Centre the number on the front sheet, below the stub line.
        nx = 14 + (38 - n["w"]) / 2 - n["x"]
        ny = 63 - (n["y"] + n["h"])
        detalhe = f"""
    <line x1="18" y1="40" x2="48" y2="40" stroke="{PRIMARY}" stroke-width="2"
          stroke-dasharray="3 2.5" stroke-linecap="round" stroke-opacity="0.55"/>
    <path transform="translate({nx:.2f} {ny:.2f})" fill="{PRIMARY}" d="{n['d']}"/>"""
    return f"""
    <defs>
      <linearGradient id="fundo" x1="0" y1="0" x2="1" y2="1">
        <stop offset="0" stop-color="{PRIMARY}"/>
        <stop offset="1" stop-color="{SECONDARY}"/>
      </linearGradient>
    </defs>
    <rect x="0" y="0" width="80" height="80" rx="20" fill="url(#fundo)"/>
    <rect x="28" y="12" width="38" height="46" rx="5" fill="#FFFFFF" fill-opacity="0.32"/>
    <rect x="21" y="19" width="38" height="46" rx="5" fill="#FFFFFF" fill-opacity="0.58"/>
    <rect x="14" y="26" width="38" height="46" rx="5" fill="#FFFFFF"/>{detalhe}"""


def main():
    numero = contorno(FONTE_NUMERO, 17, 0, "001")
    palavra = contorno(FONTE_PALAVRA, 50, -1, "Velmora")
    altura = 96
    margem = 8
    x_palavra = margem + 80 + 18
    # The word's cap height centred on the mark.
    y_base = margem + 40 - (palavra["y"] + palavra["h"] / 2) - 0.5
    largura = round(x_palavra + palavra["x"] + palavra["w"] + margem)
    logo = f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{largura}" height="{altura}" viewBox="0 0 {largura} {altura}">
  <title>Velmora</title>
  <g transform="translate({margem} {margem})">{marca(numero)}
  </g>
  <path transform="translate({x_palavra} {y_base:.2f})" fill="{TEXTO}" d="{palavra['d']}"/>
</svg>
"""
    def so_marca(n):
        return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" viewBox="0 0 80 80">{marca(n)}
</svg>
"""
    os.makedirs(ASSETS, exist_ok=True)
    with open(os.path.join(ASSETS, "numerador_logo.svg"), "w", encoding="utf-8") as f:
        f.write(logo)
    for nome, n in (("marca.svg", numero), ("marca_pequena.svg", None)):
        with open(os.path.join(AQUI, nome), "w", encoding="utf-8") as f:
            f.write(so_marca(n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
