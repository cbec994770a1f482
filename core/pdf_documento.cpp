#include "core/pdf_documento.h"

#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

#include "core/render_interno.h"

namespace core {

namespace {

std::array<std::mutex, FZ_LOCK_MAX> travas_mupdf;

void travar(void*, int trava) { travas_mupdf[static_cast<std::size_t>(trava)].lock(); }
void destravar(void*, int trava) { travas_mupdf[static_cast<std::size_t>(trava)].unlock(); }

// The engine prints nothing: MuPDF's own messages reach the caller through
// the exceptions, and its warnings are of no use to the operator.
void calar(void*, const char*) {}

void silenciar(fz_context* ctx) {
    fz_set_error_callback(ctx, calar, nullptr);
    fz_set_warning_callback(ctx, calar, nullptr);
}

// Lives as long as the process: the font cache and every clone hang on it.
fz_context* contexto_base() {
    static std::once_flag uma_vez;
    static fz_context* base = nullptr;
    std::call_once(uma_vez, [] {
        static const fz_locks_context travas{nullptr, travar, destravar};
        base = fz_new_context(nullptr, &travas, FZ_STORE_DEFAULT);
        if (!base) throw std::runtime_error("Não foi possível iniciar o MuPDF.");
        silenciar(base);
        fz_try(base) { fz_register_document_handlers(base); }
        fz_catch(base) { _lancar_erro_mupdf(base); }
    });
    return base;
}

struct ContextoDaThread {
    fz_context* ctx = nullptr;
    ~ContextoDaThread() {
        if (ctx) fz_drop_context(ctx);
    }
};

}  // namespace

fz_context* contexto_mupdf() {
    thread_local ContextoDaThread proprio;
    if (!proprio.ctx) {
        proprio.ctx = fz_clone_context(contexto_base());
        if (!proprio.ctx) throw std::runtime_error("Não foi possível iniciar o MuPDF.");
        silenciar(proprio.ctx);
    }
    return proprio.ctx;
}

void _lancar_erro_mupdf(fz_context* ctx) {
    const char* texto = fz_caught_message(ctx);
    throw std::runtime_error(texto && *texto ? texto : "Erro desconhecido do MuPDF.");
}

void _FecharDocumento::operator()(pdf_document* doc) const noexcept {
    if (!doc) return;
    _esquecer_documento(doc);
    pdf_drop_document(contexto_mupdf(), doc);
}

DocumentoPdf novo_documento_pdf() {
    fz_context* ctx = contexto_mupdf();
    pdf_document* doc = nullptr;
    executar_mupdf(ctx, [&] { doc = pdf_create_document(ctx); });
    return DocumentoPdf(doc);
}

}  // namespace core
