// Plain-value services for the window: the assembled sheet as pixels, and
// the artwork's page count and page size. Nothing stays open afterwards.
#include <cstring>
#include <string>

#include "core/render_interno.h"

namespace core {

// Assembles one sheet in a temporary document and rasterises it to RGB, using the same
// montar_folha as the final PDF so that both show the same layout. The two functions after it open
// the artwork the same way to answer its page count and visible size. Any lado other than "frente"
// means the back.
ImagemRgb renderizar_folha(const Projeto& projeto, const std::string& lado, double escala) {
    fz_context* ctx = contexto_mupdf();
    const bool frente = lado == "frente";
    const std::optional<std::string>& arte = frente ? projeto.arte_frente : projeto.arte_verso;

    DocumentoPdf src;
    if (arte && !arte->empty()) {
        src = abrir_arte_como_pdf(*arte, projeto);
        _validar_indice_pagina(src, frente ? projeto.pagina_arte_frente : projeto.pagina_arte_verso, *arte);
    }
    DocumentoPdf saida = novo_documento_pdf();
    // Without artwork the preview is a blank sheet of the project's size, not an error.
    if (src)
        montar_folha(saida.get(), projeto, src.get(), frente ? "frente" : "verso");
    else
        _acrescentar_pagina(saida.get(), projeto.largura_folha_mm * MM_PARA_PT,
                            projeto.altura_folha_mm * MM_PARA_PT);

    PaginaFz pagina;
    PixmapFz pixmap;
    {
        fz_page* p = nullptr;
        fz_pixmap* pix = nullptr;
        executar_mupdf(ctx, [&] { p = fz_load_page(ctx, &saida->super, 0); });
        // Owned before the pixmap is made, so the page is released if rendering throws.
        pagina.reset(p);
        executar_mupdf(ctx, [&] {
            // Scale 1 is one pixel per point: a 600 pt wide sheet at scale 2 gives 1200 pixels.
            pix = fz_new_pixmap_from_page(ctx, p, fz_scale(static_cast<float>(escala), static_cast<float>(escala)),
                                          fz_device_rgb(ctx), 0);
        });
        pixmap.reset(pix);
    }
    ImagemRgb imagem;
    imagem.largura = fz_pixmap_width(ctx, pixmap.get());
    imagem.altura = fz_pixmap_height(ctx, pixmap.get());
    imagem.stride = static_cast<int>(fz_pixmap_stride(ctx, pixmap.get()));
    const unsigned char* origem = fz_pixmap_samples(ctx, pixmap.get());
    // Copied because the pixmap is freed on return; the cast keeps the product from overflowing
    // int.
    imagem.pixels.assign(origem, origem + static_cast<std::size_t>(imagem.stride) * imagem.altura);
    return imagem;
}

std::int64_t contar_paginas_arte(const std::string& caminho, const Projeto& projeto) {
    DocumentoPdf doc = abrir_arte_como_pdf(caminho, projeto);
    fz_context* ctx = contexto_mupdf();
    int paginas = 0;
    executar_mupdf(ctx, [&] { paginas = pdf_count_pages(ctx, doc.get()); });
    return paginas;
}

TamanhoPt limites_pagina_arte(const std::string& caminho, const Projeto& projeto, std::int64_t indice) {
    DocumentoPdf doc = abrir_arte_como_pdf(caminho, projeto);
    // Checked before the index is narrowed to int below.
    _validar_indice_pagina(doc, indice, caminho);
    fz_context* ctx = contexto_mupdf();
    fz_rect visivel;
    executar_mupdf(ctx, [&] {
        pdf_obj* pagina = pdf_lookup_page_obj(ctx, doc.get(), static_cast<int>(indice));
        fz_rect caixa;
        fz_matrix ctm;
        pdf_page_obj_transform(ctx, pagina, &caixa, &ctm);
        // The transform applies the page's own rotation: a 200 x 300 page turned by 90 degrees
        // measures 300 x 200.
        visivel = fz_transform_rect(caixa, ctm);
    });
    return {visivel.x1 - visivel.x0, visivel.y1 - visivel.y0};
}

}  // namespace core
