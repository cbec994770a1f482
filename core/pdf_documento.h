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

}  // namespace core
