#!/usr/bin/env python3
"""Draws examples/bilhetes.pdf: an A4 sheet of four raffle tickets (front)
and their printed backs (page 2), in vectors plus one embedded image.

Texts use WinAnsi (Latin-1 here) so accents print with the standard fonts.
Standard library only, so it runs on any machine with Python 3.
Run from the repository root:  python3 scripts/gerar_exemplo.py
"""
import math
import zlib
from pathlib import Path

MM = 72 / 25.4
LARG, ALT = 210 * MM, 297 * MM
ALT_BILHETE = ALT / 4
CANHOTO = 55 * MM


def imagem_por_do_sol(w=240, h=150):
    """A small sunset scene: sky gradient, sun, hills."""
    linhas = bytearray()
    for y in range(h):
        linhas.append(0)  # PNG-style filter byte is not used; raw rows below
        for x in range(w):
            t = y / h
            r, g, b = 255, int(120 + 100 * t), int(60 + 40 * (1 - t))
            if (x - w * 0.62) ** 2 + (y - h * 0.55) ** 2 < (h * 0.22) ** 2:
                r, g, b = 255, 236, 150
            colina = h * 0.72 + 10 * math.sin(x / 23.0) + 6 * math.sin(x / 9.0)
            if y > colina:
                r, g, b = 46 + int(20 * math.sin(x / 17.0)), 92, 74
            linhas += bytes((r, g, b))
    # Drop the filter bytes: the stream holds plain RGB rows.
    crus = bytearray()
    passo = 1 + 3 * w
    for y in range(h):
        crus += linhas[y * passo + 1:(y + 1) * passo]
    return w, h, zlib.compress(bytes(crus), 9)


def retangulo(x, y, w, h):
    return f"{x:.2f} {y:.2f} {w:.2f} {h:.2f} re"


def circulo(cx, cy, r):
    k = 0.5523 * r
    return (f"{cx + r:.2f} {cy:.2f} m "
            f"{cx + r:.2f} {cy + k:.2f} {cx + k:.2f} {cy + r:.2f} {cx:.2f} {cy + r:.2f} c "
            f"{cx - k:.2f} {cy + r:.2f} {cx - r:.2f} {cy + k:.2f} {cx - r:.2f} {cy:.2f} c "
            f"{cx - r:.2f} {cy - k:.2f} {cx - k:.2f} {cy - r:.2f} {cx:.2f} {cy - r:.2f} c "
            f"{cx + k:.2f} {cy - r:.2f} {cx + r:.2f} {cy - k:.2f} {cx + r:.2f} {cy:.2f} c")


def texto(fonte, tam, x, y, s):
    s = s.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return f"BT /{fonte} {tam} Tf {x:.2f} {y:.2f} Td ({s}) Tj ET"


def frente():
    ops = []
    for i in range(4):
        base = ALT - (i + 1) * ALT_BILHETE  # bottom of ticket i (PDF y up)
        topo = base + ALT_BILHETE
        # Ticket body and header band.
        ops += ["0.98 0.96 0.92 rg", retangulo(0, base, LARG, ALT_BILHETE), "f"]
        ops += ["0.42 0.25 0.85 rg", retangulo(CANHOTO, topo - 16 * MM, LARG - CANHOTO, 16 * MM), "f"]
        ops += ["0.42 0.25 0.85 rg", retangulo(0, topo - 16 * MM, CANHOTO, 16 * MM), "f"]
        # Perforation between stub and ticket, and the cut line below.
        ops += ["0.3 0.3 0.3 RG 0.8 w [3 3] 0 d",
                f"{CANHOTO:.2f} {base + 3:.2f} m {CANHOTO:.2f} {topo - 3:.2f} l S", "[] 0 d"]
        ops += ["0.7 0.7 0.7 RG 0.5 w", f"0 {base:.2f} m {LARG:.2f} {base:.2f} l S"]
        # Badge.
        ops += ["1 0.78 0.2 rg", circulo(LARG - 24 * MM, topo - 36 * MM, 13 * MM), "f"]
        ops += ["0.42 0.25 0.85 RG 1.5 w", circulo(LARG - 24 * MM, topo - 36 * MM, 11 * MM), "S"]
        ops += ["0.42 0.25 0.85 rg", texto("F2", 14, LARG - 31 * MM, topo - 38 * MM, "R$ 10")]
        # Picture.
        ops += ["q", f"{46 * MM:.2f} 0 0 {28.75 * MM:.2f} {CANHOTO + 6 * MM:.2f} {base + 8 * MM:.2f} cm",
                "/Im1 Do", "Q"]
        # Texts.
        ops += ["1 1 1 rg", texto("F2", 16, CANHOTO + 6 * MM, topo - 11 * MM, "RIFA DA PRIMAVERA"),
                texto("F2", 10, 6 * MM, topo - 11 * MM, "CANHOTO")]
        ops += ["0.15 0.15 0.2 rg",
                texto("F1", 9, CANHOTO + 58 * MM, topo - 26 * MM, "Sorteio: 20 de setembro, 19h"),
                texto("F1", 9, CANHOTO + 58 * MM, topo - 32 * MM, "Salão Paroquial - Rua das Flores, 120"),
                texto("F1", 9, CANHOTO + 58 * MM, topo - 38 * MM, "1º prêmio: bicicleta aro 29"),
                texto("F1", 7, 6 * MM, topo - 40 * MM, "Nome: ____________________"),
                texto("F1", 7, 6 * MM, topo - 47 * MM, "Fone: ____________________")]
    return "\n".join(ops)


def verso():
    ops = []
    for i in range(4):
        base = ALT - (i + 1) * ALT_BILHETE
        topo = base + ALT_BILHETE
        ops += ["0.93 0.94 0.98 rg", retangulo(0, base, LARG, ALT_BILHETE), "f"]
        ops += ["0.7 0.7 0.7 RG 0.5 w", f"0 {base:.2f} m {LARG:.2f} {base:.2f} l S"]
        ops += ["0.42 0.25 0.85 rg",
                texto("F2", 11, 12 * MM, topo - 14 * MM, "REGULAMENTO"),
                texto("F1", 8, 12 * MM, topo - 22 * MM, "1. O sorteio será realizado na data indicada na frente."),
                texto("F1", 8, 12 * MM, topo - 28 * MM, "2. Guarde este bilhete: só ele comprova a participação."),
                texto("F1", 8, 12 * MM, topo - 34 * MM, "3. O prêmio deve ser retirado em até 30 dias.")]
    return "\n".join(ops)


def pdf(paginas, imagem):
    w, h, dados_img = imagem
    objetos = []

    def novo(corpo):
        objetos.append(corpo)
        return len(objetos)

    catalogo = novo(None)
    arvore = novo(None)
    f1 = novo(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    f2 = novo(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    img = novo(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
               b"/BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n" % (w, h, len(dados_img))
               + dados_img + b"\nendstream")
    recursos = novo(b"<< /Font << /F1 %d 0 R /F2 %d 0 R >> /XObject << /Im1 %d 0 R >> >>" % (f1, f2, img))
    kids = []
    for conteudo in paginas:
        z = zlib.compress(conteudo.encode("latin-1"), 9)
        c = novo(b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(z) + z + b"\nendstream")
        kids.append(novo(b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %.2f %.2f] /Resources %d 0 R /Contents %d 0 R >>"
                         % (arvore, LARG, ALT, recursos, c)))
    objetos[catalogo - 1] = b"<< /Type /Catalog /Pages %d 0 R >>" % arvore
    objetos[arvore - 1] = (b"<< /Type /Pages /Count %d /Kids [" % len(kids)
                           + b" ".join(b"%d 0 R" % k for k in kids) + b"] >>")

    saida = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    posicoes = []
    for n, corpo in enumerate(objetos, 1):
        posicoes.append(len(saida))
        saida += b"%d 0 obj\n" % n + corpo + b"\nendobj\n"
    xref = len(saida)
    saida += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objetos) + 1)
    for p in posicoes:
        saida += b"%010d 00000 n \n" % p
    saida += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objetos) + 1, catalogo, xref)
    return bytes(saida)


def numerador(nome, id_, x, y, tamanho, negrito, cor, inicial, final, clone_de=None):
    return {
        "nome": nome, "prefixo": "Nº ", "sufixo": "", "digitos": 4, "fonte": "Helvetica",
        "negrito": negrito, "italico": False, "tamanho_pt": tamanho, "cor": cor,
        "rotacao": 0, "alinhamento": "esquerda", "posicao_x_mm": x, "posicao_y_mm": y,
        "id": id_, "clone_de": clone_de, "colocado": True,
        "numero_inicial": inicial, "numero_final": final,
    }


def projeto():
    """Four ticket rows cut and stacked: row i runs 250 numbers of its own,
    and each row's stub repeats its ticket's number."""
    numeradores, canhotos = [], []
    for i in range(4):
        id_ = f"{i + 1:032x}"
        topo = i * 74.25
        numeradores.append(numerador(f"N{i + 1}", id_, 113.0, topo + 56.0, 20.0, True,
                                     [200, 30, 60], 1 + 250 * i, 250 * (i + 1)))
        canhotos.append(numerador(f"N{i + 1} (canhoto)", f"{i + 101:032x}", 6.0, topo + 29.0,
                                  12.0, True, [20, 20, 20], 1, 1, clone_de=id_))
    return {
        "arte_frente": "examples/bilhetes.pdf", "arte_verso": "examples/bilhetes.pdf",
        "pagina_arte_frente": 0, "pagina_arte_verso": 1,
        "rotacao_arte_frente": 0, "rotacao_arte_verso": 0,
        "largura_folha_mm": 210.0, "altura_folha_mm": 297.0,
        "arte_frente_x_mm": 0.0, "arte_frente_y_mm": 0.0, "escala_arte_frente": 1.0,
        "arte_verso_x_mm": 0.0, "arte_verso_y_mm": 0.0, "escala_arte_verso": 1.0,
        "largura_pagina_mm": None, "altura_pagina_mm": None, "copias_por_numero": 1,
        "numeradores": numeradores + canhotos, "campos_variaveis": [], "versao": 1,
    }


if __name__ == "__main__":
    import json
    pasta = Path(__file__).resolve().parent.parent / "examples"
    (pasta / "bilhetes.pdf").write_bytes(pdf([frente(), verso()], imagem_por_do_sol()))
    # The artwork path is relative: the example opens from the repository root.
    texto_projeto = json.dumps(projeto(), ensure_ascii=False, indent=2)
    (pasta / "bilhetes.velmo").write_text(texto_projeto, encoding="utf-8")
    print(pasta / "bilhetes.pdf")
    print(pasta / "bilhetes.velmo")
