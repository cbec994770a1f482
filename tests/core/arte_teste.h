// A tiny one-page artwork PDF written with MuPDF, for tests that need a
// real file to generate from.
#pragma once

#include <stdexcept>
#include <string>

#include "core/pdf_documento.h"

namespace teste {

inline void criar_arte_pdf(const std::string& caminho, float largura_pt = 200, float altura_pt = 100) {
    fz_context* ctx = core::contexto_mupdf();
    // The coordinates are fixed for a 200 x 100 page; another page size does not scale the
    // drawing.
    static const char desenho[] = "0 0 1 rg 10 10 80 40 re f 1 0 0 RG 2 w 0 0 m 200 100 l S";
    pdf_document* doc = nullptr;
    fz_buffer* conteudo = nullptr;
    pdf_obj* recursos = nullptr;
    pdf_obj* pagina = nullptr;
    // fz_try is built on setjmp, so locals assigned inside it and read in fz_always need fz_var,
    // or they could hold stale values after an error.
    fz_var(doc);
    fz_var(conteudo);
    fz_var(recursos);
    fz_var(pagina);
    fz_try(ctx) {
        doc = pdf_create_document(ctx);
        conteudo = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(desenho),
                                                  sizeof desenho - 1);
        recursos = pdf_new_dict(ctx, doc, 1);
        pagina = pdf_add_page(ctx, doc, fz_make_rect(0, 0, largura_pt, altura_pt), 0, recursos, conteudo);
        pdf_insert_page(ctx, doc, -1, pagina);
        pdf_write_options opcoes = pdf_default_write_options;
        pdf_save_document(ctx, doc, caminho.c_str(), &opcoes);
    }
    // Runs on success and on error; the drop functions accept null, so it does not matter how far
    // the try got.
    fz_always(ctx) {
        pdf_drop_obj(ctx, pagina);
        pdf_drop_obj(ctx, recursos);
        fz_drop_buffer(ctx, conteudo);
        pdf_drop_document(ctx, doc);
    }
    // Throwing is allowed here because MuPDF has already left its try frame.
    fz_catch(ctx) { throw std::runtime_error(fz_caught_message(ctx)); }
}

}  // namespace teste
