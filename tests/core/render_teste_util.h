// Fixtures and readers for the PDF output tests: artwork files made with
// MuPDF in a temporary folder, and output read back through MuPDF.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arquivos_teste.h"
#include "core/pdf_documento.h"
#include "core/render.h"

namespace teste {

// This is a Linux system path, so code that loads the font needs that file to be present.
inline const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct PaginaArte {
    double largura_pt = 200;
    double altura_pt = 100;
    int rotacao = 0;                    // the page's own /Rotate
    std::optional<fz_rect> recorte;     // /CropBox
    std::string texto = "ARTE";         // drawn at (10, 10) upright, Helvetica 10
};

// A PDF whose every page is filled edge to edge (so the drawn area is the
// visible box) and carries a word that shows its orientation.
inline void criar_pdf_arte(const std::string& caminho, const std::vector<PaginaArte>& paginas) {
    using namespace core;
    fz_context* ctx = contexto_mupdf();
    DocumentoPdf doc = novo_documento_pdf();
    executar_mupdf(ctx, [&] {
        for (const PaginaArte& p : paginas) {
            // The dictionary is owned here and dropped below, while fontes and f are borrowed from
            // their parents and must not be dropped.
            pdf_obj* res = pdf_new_dict(ctx, doc.get(), 1);
            pdf_obj* fontes = pdf_dict_put_dict(ctx, res, PDF_NAME(Font), 1);
            pdf_obj* f = pdf_dict_puts_dict(ctx, fontes, "F1", 3);
            pdf_dict_put(ctx, f, PDF_NAME(Type), PDF_NAME(Font));
            pdf_dict_put(ctx, f, PDF_NAME(Subtype), PDF_NAME(Type1));
            pdf_dict_put_name(ctx, f, PDF_NAME(BaseFont), "Helvetica");
            char buf[512];
            // The fill runs from -1000 to 2000 on both axes, so it covers pages and crop boxes up
            // to 2000 points. The text goes into a PDF string literal unescaped: keep it free of
            // backslashes and unbalanced parentheses, and short enough for the whole stream to fit
            // in 511 characters, or the closing operators are cut off.
            std::snprintf(buf, sizeof buf,
                          "0.8 0.9 1 rg -1000 -1000 3000 3000 re f 0 0 0 rg BT /F1 10 Tf 10 10 Td (%s) Tj ET",
                          p.texto.c_str());
            fz_buffer* b = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<unsigned char*>(buf), std::strlen(buf));
            pdf_obj* pg = pdf_add_page(ctx, doc.get(), fz_make_rect(0, 0, p.largura_pt, p.altura_pt), p.rotacao, res, b);
            if (p.recorte) pdf_dict_put_rect(ctx, pg, PDF_NAME(CropBox), *p.recorte);
            // Position -1 appends, so pages keep the order of the vector. The document holds its
            // own reference afterwards, and the local ones can be dropped.
            pdf_insert_page(ctx, doc.get(), -1, pg);
            pdf_drop_obj(ctx, pg);
            pdf_drop_obj(ctx, res);
            fz_drop_buffer(ctx, b);
        }
        pdf_write_options o = pdf_default_write_options;
        pdf_save_document(ctx, doc.get(), caminho.c_str(), &o);
    });
}

inline void criar_png(const std::string& caminho, int largura, int altura) {
    using namespace core;
    fz_context* ctx = contexto_mupdf();
    executar_mupdf(ctx, [&] {
        fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), largura, altura, nullptr, 0);
        // Sets each colour component to 0x40, which makes the image one even dark grey (64, 64,
        // 64).
        fz_clear_pixmap_with_value(ctx, pix, 0x40);
        fz_save_pixmap_as_png(ctx, pix, caminho.c_str());
        fz_drop_pixmap(ctx, pix);
    });
}

struct Caractere {
    char32_t c;
    double x, y;    // origin, sheet points from the top-left corner, y down
    double dx, dy;  // reading direction, same axes
    double avanco;  // advance along the direction
    int cor;        // 0xRRGGBB
    std::string fonte;
};

// Every character of the page's text blocks, in MuPDF's reading order.
inline std::vector<Caractere> caracteres_da_pagina(fz_context* ctx, fz_stext_page* st) {
    std::vector<Caractere> r;
    for (fz_stext_block* b = st->first_block; b; b = b->next) {
        // Only text blocks use the u.t member of the union, so other blocks must be skipped before
        // it is read.
        if (b->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* l = b->u.t.first_line; l; l = l->next)
            for (fz_stext_char* ch = l->first_char; ch; ch = ch->next) {
                // The advance is the length of the quad's lower edge, which works at any angle:
                // corners (10, 20) and (13, 24) give 3 and 4, so 5.
                const double ax = ch->quad.lr.x - ch->quad.ll.x, ay = ch->quad.lr.y - ch->quad.ll.y;
                r.push_back({static_cast<char32_t>(ch->c), ch->origin.x, ch->origin.y, l->dir.x, l->dir.y,
                             std::sqrt(ax * ax + ay * ay), ch->color, ch->font ? fz_font_name(ctx, ch->font) : ""});
            }
    }
    return r;
}

struct PaginaLida {
    double largura_pt = 0, altura_pt = 0;
    fz_rect desenho{};  // area covered by everything drawn
    std::vector<Caractere> caracteres;

    // Yields exactly one byte per character, with "?" for anything outside ASCII, so an index in
    // the string is also an index in caracteres. linha_com relies on this; writing UTF-8 here
    // would shift its results.
    std::string texto() const {
        std::string s;
        for (const Caractere& c : caracteres) {
            if (c.c < 0x80) s += static_cast<char>(c.c);
            else s += "?";
        }
        return s;
    }
    // The characters of the first line holding `palavra`, in reading order.
    std::vector<Caractere> linha_com(const std::string& palavra) const {
        std::string s = texto();
        auto pos = s.find(palavra);
        // Only the characters of palavra itself are returned, not the rest of its line: in
        // "ARTE01", looking for "01" finds position 4 and returns elements 4 and 5. No match gives
        // an empty vector. The text has no line separators, so a match may run across two lines,
        // and palavra should be ASCII.
        if (pos == std::string::npos) return {};
        return {caracteres.begin() + static_cast<long>(pos),
                caracteres.begin() + static_cast<long>(pos + palavra.size())};
    }
};

inline std::vector<PaginaLida> ler_pdf(const std::string& caminho) {
    using namespace core;
    fz_context* ctx = contexto_mupdf();
    std::vector<PaginaLida> r;
    fz_document* doc = nullptr;
    executar_mupdf(ctx, [&] { doc = fz_open_document(ctx, caminho.c_str()); });
    // Each raw handle gets its owner right after the call that fills it, so a later exception
    // still releases it. Inside the loop the text page is declared after the page and is therefore
    // destroyed first.
    DocumentoFz dono(doc);
    int n = 0;
    executar_mupdf(ctx, [&] { n = fz_count_pages(ctx, doc); });
    for (int i = 0; i < n; ++i) {
        PaginaLida lida;
        fz_page* pagina = nullptr;
        executar_mupdf(ctx, [&] { pagina = fz_load_page(ctx, doc, i); });
        PaginaFz dona(pagina);
        fz_stext_page* st = nullptr;
        fz_rect limites{}, desenho{};
        executar_mupdf(ctx, [&] {
            // The bounds take the page's rotation and crop box into account: a 200 x 100 page with
            // /Rotate 90 reads as 100 wide and 200 high.
            limites = fz_bound_page(ctx, pagina);
            fz_device* dev = fz_new_bbox_device(ctx, &desenho);
            // The identity matrix keeps the drawn area in points, on the same axes as the bounds.
            // The device writes into desenho through the pointer, so that variable must outlive
            // the device.
            fz_run_page(ctx, pagina, dev, fz_identity, nullptr);
            fz_close_device(ctx, dev);
            fz_drop_device(ctx, dev);
            st = fz_new_stext_page_from_page(ctx, pagina, nullptr);
        });
        TextoEstruturadoFz dono_st(st);
        lida.largura_pt = limites.x1 - limites.x0;
        lida.altura_pt = limites.y1 - limites.y0;
        lida.desenho = desenho;
        // Characters and font names are copied into C++ values here, so the result stays usable
        // after the MuPDF page and document are gone.
        lida.caracteres = caracteres_da_pagina(ctx, st);
        r.push_back(std::move(lida));
    }
    return r;
}

// How many objects of the file satisfy `teste` (given the resolved object).
inline int contar_objetos(const std::string& caminho, const std::function<bool(fz_context*, pdf_obj*)>& teste) {
    using namespace core;
    fz_context* ctx = contexto_mupdf();
    pdf_document* doc = nullptr;
    executar_mupdf(ctx, [&] { doc = pdf_open_document(ctx, caminho.c_str()); });
    DocumentoPdf dono(doc);
    int total = 0, n = 0;
    executar_mupdf(ctx, [&] { n = pdf_xref_len(ctx, doc); });
    // Object 0 heads the cross-reference table's free list and is never a real object, so counting
    // starts at 1; pdf_xref_len is one past the highest number.
    for (int i = 1; i < n; ++i) {
        pdf_obj* o = nullptr;
        executar_mupdf(ctx, [&] { o = pdf_load_object(ctx, doc, i); });
        ObjetoPdf d(o);
        // The predicate sees objects of every kind, not just dictionaries. The counters below cope
        // because pdf_dict_get returns null for anything else, and null never equals a name.
        if (teste(ctx, o)) ++total;
    }
    return total;
}

// Counts form objects stored in the file, not their uses: one form drawn on three pages counts
// once.
inline int contar_xobjects_de_formulario(const std::string& caminho) {
    return contar_objetos(caminho, [](fz_context* ctx, pdf_obj* o) {
        return pdf_name_eq(ctx, pdf_dict_get(ctx, o, PDF_NAME(Subtype)), PDF_NAME(Form));
    });
}

// A font counts only if its descriptor carries a font program under one of the three keys. The
// Helvetica that criar_pdf_arte names has no descriptor, so it adds nothing.
inline int contar_fontes_embutidas(const std::string& caminho) {
    return contar_objetos(caminho, [](fz_context* ctx, pdf_obj* o) {
        return pdf_name_eq(ctx, pdf_dict_get(ctx, o, PDF_NAME(Type)), PDF_NAME(FontDescriptor)) &&
               (pdf_dict_get(ctx, o, PDF_NAME(FontFile2)) || pdf_dict_get(ctx, o, PDF_NAME(FontFile3)) ||
                pdf_dict_get(ctx, o, PDF_NAME(FontFile)));
    });
}

// Fields not assigned here keep the defaults of core::Numerador; positions are in millimetres,
// unlike the points that ler_pdf returns.
inline std::shared_ptr<core::Numerador> numerador(const std::string& nome, std::int64_t ini, std::int64_t fim,
                                                  double x_mm = 20, double y_mm = 20) {
    auto n = std::make_shared<core::Numerador>();
    n->nome = nome;
    n->numero_inicial = ini;
    n->numero_final = fim;
    n->posicao_x_mm = x_mm;
    n->posicao_y_mm = y_mm;
    n->fonte = "helv";  // "Arial", the default, is not installed everywhere
    return n;
}

}  // namespace teste
