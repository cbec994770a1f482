// The window's plain-value services: the sheet as pixels, page counts and
// page sizes of an artwork.
#include <gtest/gtest.h>

#include <thread>

#include "core/render.h"
#include "render_teste_util.h"

using namespace core;
using teste::PaginaArte;

namespace {

// Rows are found through stride, which is counted in bytes and may exceed the width times 3, so y
// must not be multiplied by the width. The offset is not range-checked; x and y must lie inside
// the image.
std::array<int, 3> pixel(const ImagemRgb& im, int x, int y) {
    const unsigned char* p = im.pixels.data() + static_cast<std::size_t>(y) * im.stride + x * 3;
    return {p[0], p[1], p[2]};
}

const std::array<int, 3> BRANCO{255, 255, 255};
const std::array<int, 3> AZUL_DA_ARTE{204, 229, 255};  // fill 0.8 0.9 1 as MuPDF rounds it

}  // namespace

TEST(RenderizarFolha, SemArteEUmaFolhaBrancaDoTamanhoDaFolha) {
    Projeto p;
    p.largura_folha_mm = 100;
    p.altura_folha_mm = 50;
    for (const char* lado : {"frente", "verso"}) {
        ImagemRgb im = renderizar_folha(p, lado, 2.0);
        // At scale 2 a 100 mm side is about 283.5 pt and so about 566.9 pixels; the tolerance of 1
        // accepts rounding either way.
        EXPECT_NEAR(im.largura, 100 * MM_PARA_PT * 2, 1.0);
        EXPECT_NEAR(im.altura, 50 * MM_PARA_PT * 2, 1.0);
        EXPECT_GE(im.stride, im.largura * 3);
        // Asserted rather than expected, because the pixel reads below index the buffer by stride
        // and height and would run past a shorter one.
        ASSERT_EQ(im.pixels.size(), static_cast<std::size_t>(im.stride) * im.altura);
        EXPECT_EQ(pixel(im, 0, 0), BRANCO);
        EXPECT_EQ(pixel(im, im.largura / 2, im.altura / 2), BRANCO);
    }
}

TEST(RenderizarFolha, ArteNoLugarDoLadoPedido) {
    teste::PastaTemporaria pasta;
    teste::criar_pdf_arte(pasta / "a.pdf", {PaginaArte{100, 100}});
    Projeto p;
    p.largura_folha_mm = 100;
    p.altura_folha_mm = 100;
    p.arte_frente = pasta / "a.pdf";
    p.arte_frente_x_mm = 50;  // 141.7 pt: the artwork covers x 141.7..241.7 pt
    p.arte_verso = pasta / "a.pdf";
    // Scale 1.0 makes one pixel one point, so the sampled coordinates can be compared with the
    // artwork's placement directly. Row 50 crosses the 100 pt high artwork and row 150 lies below
    // it.
    ImagemRgb frente = renderizar_folha(p, "frente", 1.0);
    EXPECT_EQ(pixel(frente, 120, 50), BRANCO);
    EXPECT_EQ(pixel(frente, 160, 50), AZUL_DA_ARTE);
    EXPECT_EQ(pixel(frente, 160, 150), BRANCO);
    // The back keeps its own offset: x 20 is inside the artwork and x 120 is past its right edge
    // at 100, although the front has its artwork shifted to 141.7.
    ImagemRgb verso = renderizar_folha(p, "verso", 1.0);  // back offset 0
    EXPECT_EQ(pixel(verso, 20, 50), AZUL_DA_ARTE);
    EXPECT_EQ(pixel(verso, 120, 50), BRANCO);
}

TEST(RenderizarFolha, RecusasDaArte) {
    teste::PastaTemporaria pasta;
    teste::criar_pdf_arte(pasta / "a.pdf", {PaginaArte{}});
    Projeto p;
    p.arte_frente = pasta / "sumida.pdf";
    EXPECT_THROW(renderizar_folha(p, "frente", 1.0), ValidacaoError);
    p.arte_frente = pasta / "a.pdf";
    // The page index counts from 0 while the message counts from 1, so index 1 on a one-page file
    // is reported as page 2.
    p.pagina_arte_frente = 1;
    try {
        renderizar_folha(p, "frente", 1.0);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_EQ(std::string(e.what()), "A arte '" + *p.arte_frente + "' tem 1 página(s) — página 2 não existe.");
    }
}

TEST(RenderizarFolha, DuasThreadsAoMesmoTempo) {
    teste::PastaTemporaria pasta;
    teste::criar_pdf_arte(pasta / "a.pdf", {PaginaArte{100, 100}});
    Projeto p;
    p.arte_frente = pasta / "a.pdf";
    // The vector has its full size before the threads start, so each thread writes its own element
    // and nothing is reallocated. Both threads render from the same project.
    std::vector<std::array<int, 3>> cores(2);
    auto trabalho = [&](int i) {
        // At scale 0.5 pixel 10 stands for point 20, well inside the 100 pt artwork.
        for (int k = 0; k < 20; ++k) cores[static_cast<std::size_t>(i)] = pixel(renderizar_folha(p, "frente", 0.5), 10, 10);
    };
    std::thread a(trabalho, 0), b(trabalho, 1);
    // Both joins must come before the colours are read; they also keep the captured locals alive
    // while the threads run.
    a.join();
    b.join();
    EXPECT_EQ(cores[0], AZUL_DA_ARTE);
    EXPECT_EQ(cores[1], AZUL_DA_ARTE);
}

TEST(ArteMedidas, ContagemDePaginasELimitesComRotacaoDaPagina) {
    teste::PastaTemporaria pasta;
    teste::criar_pdf_arte(pasta / "a.pdf", {PaginaArte{300, 200}, PaginaArte{300, 200, 90}, PaginaArte{300, 200, 270}});
    teste::criar_png(pasta / "b.png", 10, 10);
    Projeto p;
    EXPECT_EQ(contar_paginas_arte(pasta / "a.pdf", p), 3);
    auto t0 = limites_pagina_arte(pasta / "a.pdf", p, 0);
    // The second page is 300 x 200 with a rotation of 90, so its sides come back swapped, as 200 x
    // 300.
    auto t1 = limites_pagina_arte(pasta / "a.pdf", p, 1);
    EXPECT_DOUBLE_EQ(t0.largura_pt, 300);
    EXPECT_DOUBLE_EQ(t0.altura_pt, 200);
    EXPECT_DOUBLE_EQ(t1.largura_pt, 200);
    EXPECT_DOUBLE_EQ(t1.altura_pt, 300);
    // Valid indexes for three pages are 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(limites_pagina_arte(pasta / "a.pdf", p, 3), ValidacaoError);
    // The image's size as a page comes from the project's measures, not from its 10 x 10 pixels:
    // 20 mm gives about 56.7 pt.
    p.largura_pagina_mm = 20;
    p.altura_pagina_mm = 10;
    EXPECT_EQ(contar_paginas_arte(pasta / "b.png", p), 1);
    EXPECT_NEAR(limites_pagina_arte(pasta / "b.png", p, 0).largura_pt, 20 * MM_PARA_PT, 1e-3);
}
