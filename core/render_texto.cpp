// The numbers as real PDF text on top of the artwork.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/render_interno.h"

namespace core {

namespace {

// Windows-1252 from 0x80 to 0x9F; the rest of the range is Latin-1.
constexpr char32_t WINANSI_80_9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns the single byte for a code point, or -1 when there is none. Table hits become index plus
// 0x80: U+2013 is entry 22, so it gives 0x96. Control characters, line breaks included, match no
// range and no entry; empty entries are skipped.
int byte_winansi(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (WINANSI_80_9F[i] != 0 && WINANSI_80_9F[i] == cp) return 0x80 + i;
    return -1;
}


std::string utf8_de_um(char32_t cp) {
    std::string s;
    _acrescentar_utf8(s, cp);
    return s;
}

// Never returns. A control character is shown as '?' so that it cannot break up the message; its
// code, such as U+000A, still identifies it.
[[noreturn]] void falta_caractere(char32_t cp, std::string_view texto, const std::string& fonte) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
    std::string visivel = cp >= 0x20 && cp != 0x7F ? utf8_de_um(cp) : std::string("?");
    throw ValidacaoError("A fonte '" + fonte + "' não tem o caractere '" + visivel + "' (" + hex +
                         ") do texto '" + std::string(texto) + "'.");
}

// Parentheses and backslashes get a backslash so that they cannot close or alter the string: 1(2)
// is written as (1\(2\)). Expects bytes already in the font's encoding.
void literal_pdf(std::string& cs, std::string_view bytes) {
    cs += '(';
    for (char c : bytes) {
        // A bare line end inside a string would be read back as a newline.
        if (c == '\r') {
            cs += "\\r";
            continue;
        }
        if (c == '(' || c == ')' || c == '\\') cs += '\\';
        cs += c;
    }
    cs += ')';
}

// Glyph ids of an embedded font for an identity-encoded string (in hex,
// which compresses better than the raw two-byte codes).
void hex_de_glifos(std::string& cs, fz_font* fonte, std::string_view texto, const std::string& nome) {
    static const char* DIGITOS = "0123456789ABCDEF";
    fz_context* ctx = contexto_mupdf();
    std::vector<char32_t> codigos = _codigos_utf8(texto);
    std::vector<int> glifos(codigos.size());
    {
        // The guard ends with this block, so it covers the glyph lookups but not the string
        // building or the error raised below.
        auto uso = _CACHE_FONTES.travar_uso();
        executar_mupdf(ctx, [&] {
            for (std::size_t i = 0; i < codigos.size(); ++i)
                glifos[i] = fz_encode_character(ctx, fonte, static_cast<int>(codigos[i]));
        });
    }
    cs += '<';
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        // Glyph 0 is the font's "missing character" box: never print it
        // in place of a number.
        if (glifos[i] <= 0 || glifos[i] > 0xFFFF) falta_caractere(codigos[i], texto, nome);
        // Each code is exactly two bytes, high byte first, which is why ids above 0xFFFF are
        // refused: glyph 300 is 0x012C and comes out as 012C.
        unsigned g = static_cast<unsigned>(glifos[i]);
        cs += DIGITOS[(g >> 12) & 0xF];
        cs += DIGITOS[(g >> 8) & 0xF];
        cs += DIGITOS[(g >> 4) & 0xF];
        cs += DIGITOS[g & 0xF];
    }
    cs += '>';
}

// Gives the upper edge of the box, which equals the height for pages whose box starts at 0, as
// _acrescentar_pagina makes them. The lookup is inheritable because _equilibrar_arvore may move
// the box from the pages to the root.
double altura_da_pagina(fz_context* ctx, pdf_obj* pagina) {
    fz_rect caixa;
    executar_mupdf(ctx, [&] {
        caixa = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, pagina, PDF_NAME(MediaBox)));
    });
    return caixa.y1;
}

}  // namespace

// Each code point yields one byte, so the result is never longer than the UTF-8 input. The first
// character without a byte stops the whole text with an error.
std::string _para_winansi(std::string_view texto, const std::string& fonte) {
    std::string r;
    r.reserve(texto.size());
    for (char32_t cp : _codigos_utf8(texto)) {
        int b = byte_winansi(cp);
        if (b < 0) falta_caractere(cp, texto, fonte);
        r += static_cast<char>(b);
    }
    return r;
}

// Delimiters, '#', spaces and bytes outside printable ASCII become '#' and two hex digits: "A 1"
// gives /A#201. Working on unsigned bytes keeps both digit indexes between 0 and 15.
std::string _token_nome(const std::string& nome) {
    static const char* DIGITOS = "0123456789ABCDEF";
    std::string r = "/";
    for (unsigned char c : nome) {
        bool regular = c > 0x20 && c < 0x7F && std::string_view("#()<>[]{}/%").find(static_cast<char>(c)) == std::string_view::npos;
        if (regular) {
            r += static_cast<char>(c);
        } else {
            r += '#';
            r += DIGITOS[c >> 4];
            r += DIGITOS[c & 0xF];
        }
    }
    return r;
}

// Fixed notation, since PDF numbers have no exponent, and to_chars ignores the locale, so the
// separator stays a point. With three places 12.5 goes from "12.500" to "12.5", and -0.0004 from
// "-0.000" through "-0" to "0". A value too long for the buffer throws like a non-finite one.
void _escrever_numero(std::string& saida, double valor, int casas) {
    if (!std::isfinite(valor)) throw std::invalid_argument("Valor numérico inválido no PDF.");
    char buf[64];
    auto [fim, erro] = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed, casas);
    if (erro != std::errc{}) throw std::invalid_argument("Valor numérico inválido no PDF.");
    char* p = fim;
    // Zeros are trimmed only after a decimal point; otherwise 100 written with no places would
    // shrink to 1.
    if (std::find(buf, fim, '.') != fim) {
        while (p > buf && p[-1] == '0') --p;
        if (p > buf && p[-1] == '.') --p;
    }
    std::string_view s(buf, static_cast<std::size_t>(p - buf));
    if (s == "-0" || s.empty()) s = "0";
    saida += s;
}

// The name is registered before the font is built, so later calls for the same document return at
// once. One entry serves the pages made by _acrescentar_pagina, because they refer to the same
// resource dictionary.
void _garantir_fonte(pdf_document* saida, const std::string& recurso,
                     const std::optional<std::string>& arquivo) {
    if (!_registrar_fonte(saida, recurso)) return;
    try {
        fz_context* ctx = contexto_mupdf();
        fz_font* fonte = arquivo ? _CACHE_FONTES.obter(*arquivo) : nullptr;
        std::string padrao = arquivo ? std::string{} : _fonte_padrao_do_recurso(recurso).value_or("Helvetica");
        pdf_obj* recursos = _recursos_compartilhados(saida);
        auto uso = _CACHE_FONTES.travar_uso();
        executar_mupdf(ctx, [&] {
            pdf_obj* fontes = pdf_dict_get(ctx, recursos, PDF_NAME(Font));
            if (!fontes) fontes = pdf_dict_put_dict(ctx, recursos, PDF_NAME(Font), 4);
            pdf_obj* ref = nullptr;
            if (fonte) {
                // The whole file, once per document, glyph ids as codes and
                // a map back to Unicode so that copied text is the number.
                ref = pdf_add_cid_font(ctx, saida, fonte);
            } else {
                // Only the font's name is stored, with no font file. The encoding must stay
                // WinAnsi to agree with the bytes that _para_winansi produces.
                pdf_obj* dict = pdf_new_dict(ctx, saida, 4);
                pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Font));
                pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Type1));
                pdf_dict_put_name(ctx, dict, PDF_NAME(BaseFont), padrao.c_str());
                pdf_dict_put(ctx, dict, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
                ref = pdf_add_object_drop(ctx, saida, dict);
            }
            pdf_dict_puts_drop(ctx, fontes, recurso.c_str(), ref);
        });
    } catch (...) {
        // Without this, the next call would take the font as present and the text would name a
        // resource that does not exist.
        _desregistrar_fonte(saida, recurso);
        throw;
    }
}

// The operators are built in a local string and appended to the page in the last step, so a
// missing character throws before the page content changes.
void _inserir_texto(pdf_obj* page, const TextoPlanejado& texto, std::vector<std::string>& avisos) {
    const Numerador& n = *texto.numerador;
    fz_context* ctx = contexto_mupdf();
    auto [recurso, arquivo] = _resolver_fonte(n.fonte, avisos, n.negrito, n.italico);

    double x = n.posicao_x_mm * MM_PARA_PT;
    double y = n.posicao_y_mm * MM_PARA_PT;
    // The start moves back along the reading direction, so rotated text aligns too. With direction
    // (1, 0), x = 100 and a width of 40, centred text starts at 80 and right-aligned text at 60.
    if (n.alinhamento == "centro" || n.alinhamento == "direita") {
        double w = _largura_texto(texto.texto, recurso, arquivo, n.tamanho_pt);
        double desvio = n.alinhamento == "centro" ? -w / 2 : -w;
        auto [dx, dy] = _direcao_texto(n.rotacao);
        x += dx * desvio;
        y += dy * desvio;
    }

    pdf_document* saida = nullptr;
    executar_mupdf(ctx, [&] { saida = pdf_get_bound_document(ctx, page); });
    _garantir_fonte(saida, recurso, arquivo);

    // Text matrix: the reading direction turned counter-clockwise on the
    // sheet, with the page's y axis pointing up.
    auto [dx, dy] = _direcao_texto(n.rotacao);
    // The sign of dy flips because the planned direction has y pointing down: (0, -1), up the
    // sheet, gives cosine 0 and sine 1.
    const double cosseno = dx, seno = -dy;
    // Turns a distance from the top into one from the bottom: 100 on a page 842 high becomes 742.
    const double yp = altura_da_pagina(ctx, page) - y;

    std::string cs;
    cs.reserve(96 + texto.texto.size() * 4);
    cs += "BT ";
    cs += _token_nome(recurso);
    cs += ' ';
    _escrever_numero(cs, n.tamanho_pt, 3);
    cs += " Tf ";
    for (int c : n.cor) {
        // Colour components go from 0–255 to the 0–1 that rg expects; 128 is written as 0.502.
        _escrever_numero(cs, std::clamp(c, 0, 255) / 255.0, 3);
        cs += ' ';
    }
    cs += "rg ";
    if (cosseno == 1.0) {
        // Upright text needs only its starting point.
        _escrever_numero(cs, x, 3);
        cs += ' ';
        _escrever_numero(cs, yp, 3);
        cs += " Td ";
    } else {
        for (double v : {cosseno, seno, -seno, cosseno, x, yp}) {
            _escrever_numero(cs, v, 3);
            cs += ' ';
        }
        cs += "Tm ";
    }
    // This must follow the same test as _garantir_fonte: an embedded font reads glyph ids, a
    // standard one reads WinAnsi bytes.
    if (arquivo)
        hex_de_glifos(cs, _CACHE_FONTES.obter(*arquivo), texto.texto, n.fonte);
    else
        literal_pdf(cs, _para_winansi(texto.texto, _fonte_padrao_do_recurso(recurso).value_or("Helvetica")));
    // The line end keeps these operators apart from whatever is appended to the same stream next.
    cs += " Tj ET\n";
    _acrescentar_conteudo(page, cs);
}

}  // namespace core
