// MuPDF contexts per thread and documents closed on every way out.
#pragma once

#include <memory>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace core {

// This thread's MuPDF context, cloned from one locked base context.
fz_context* contexto_mupdf();

struct _FecharDocumento {
    void operator()(pdf_document* doc) const noexcept;
};
// An open PDF document owned by one thread; closed when it goes away.
using DocumentoPdf = std::unique_ptr<pdf_document, _FecharDocumento>;

// A new, empty PDF document in memory.
DocumentoPdf novo_documento_pdf();

// Throws the error MuPDF has just caught as std::runtime_error with its text.
[[noreturn]] void _lancar_erro_mupdf(fz_context* ctx);

// Runs `corpo` under fz_try and turns a MuPDF error into a C++ exception.
// `corpo` may only call MuPDF (C) functions and must own nothing with a
// destructor: a MuPDF error unwinds it with longjmp.
template <class F>
void executar_mupdf(fz_context* ctx, F&& corpo) {
    fz_try(ctx) { corpo(); }
    fz_catch(ctx) { _lancar_erro_mupdf(ctx); }
}

// Owners of MuPDF objects, dropped with this thread's context.
template <class T, void (*Soltar)(fz_context*, T*)>
struct _SoltarFz {
    void operator()(T* p) const noexcept {
        if (p) Soltar(contexto_mupdf(), p);
    }
};
using ObjetoPdf = std::unique_ptr<pdf_obj, _SoltarFz<pdf_obj, pdf_drop_obj>>;
using BufferFz = std::unique_ptr<fz_buffer, _SoltarFz<fz_buffer, fz_drop_buffer>>;
using ImagemFz = std::unique_ptr<fz_image, _SoltarFz<fz_image, fz_drop_image>>;
using PixmapFz = std::unique_ptr<fz_pixmap, _SoltarFz<fz_pixmap, fz_drop_pixmap>>;
using PaginaFz = std::unique_ptr<fz_page, _SoltarFz<fz_page, fz_drop_page>>;
using DocumentoFz = std::unique_ptr<fz_document, _SoltarFz<fz_document, fz_drop_document>>;
using TextoEstruturadoFz = std::unique_ptr<fz_stext_page, _SoltarFz<fz_stext_page, fz_drop_stext_page>>;

}  // namespace core
