// Opening artwork and placing it on the sheet, checked on the output read back.
#include <cstdint>
#include <gtest/gtest.h>

#include "core/render_interno.h"
#include "render_teste_util.h"

using namespace core;
using teste::PaginaArte;

namespace {

// Members are initialised in declaration order, and saida builds its path from pasta, so pasta has
// to stay declared first. Tests go on reading from both after montar returns.
struct Montagem {
    teste::PastaTemporaria pasta;
    std::string saida = pasta / "saida.pdf";

    // Assembles `folhas` sheets of one artwork page, saves them, reads them back.
    std::vector<teste::PaginaLida> montar(const std::vector<PaginaArte>& arte, std::int64_t indice,
                                          std::int64_t rotacao, double escala, double x_pt, double y_pt,
                                          int folhas = 1, double folha_l = 595.28, double folha_a = 841.89) {
        // The artwork and output names are fixed, so a second call on one fixture uses the same
        // two paths. A test that needs two results at once must save under other names, as the
        // XObject test below does.
        std::string caminho = pasta / "arte.pdf";
        teste::criar_pdf_arte(caminho, arte);
        Projeto projeto;
        DocumentoPdf src = abrir_arte_como_pdf(caminho, projeto);
        DocumentoPdf doc = novo_documento_pdf();
        // All sheets are drawn from one open src, the condition under which the XObject test
        // expects a single shared form.
        for (int i = 0; i < folhas; ++i)
            montar_pagina_base(doc.get(), src.get(), indice, rotacao, folha_l, folha_a, x_pt, y_pt, escala);
        _salvar_documento(doc.get(), saida);
        return teste::ler_pdf(saida);
    }
};

// Coordinates are in points with y growing downwards, so (x0, y0) is the upper-left corner. The
// 0.05 pt tolerance absorbs the rounding of fz_rect's float members against the doubles computed
// here.
void esperar_retangulo(const fz_rect& r, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(r.x0, x0, 0.05);
    EXPECT_NEAR(r.y0, y0, 0.05);
    EXPECT_NEAR(r.x1, x1, 0.05);
    EXPECT_NEAR(r.y1, y1, 0.05);
}

}  // namespace

TEST(AbrirArte, RecusaArquivoAusenteComOCaminhoDoProjeto) {
    Projeto projeto;
    try {
        abrir_arte_como_pdf("/nao/existe/arte.pdf", projeto);
        // Reached when nothing was thrown. FAIL() returns from the test at once, whereas
        // ADD_FAILURE(), used in the loops below, records the failure and lets the remaining cases
        // run.
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(), "Arquivo de arte não encontrado: /nao/existe/arte.pdf");
    }
}

TEST(AbrirArte, ExtensaoEmMaiusculasAbreComoPdf) {
    teste::PastaTemporaria pasta;
    teste::criar_pdf_arte(pasta / "ART.PDF", {PaginaArte{}, PaginaArte{}});
    Projeto projeto;  // no image size: a PDF needs none
    // Two pages come back although no size was set. The image route would have refused this
    // project, so the count also shows that upper-case PDF took the PDF route.
    EXPECT_EQ(contar_paginas_arte(pasta / "ART.PDF", projeto), 2);
}

TEST(AbrirArte, ImagemPedeOTamanhoDaFolha) {
    teste::PastaTemporaria pasta;
    teste::criar_png(pasta / "a.png", 40, 20);
    const std::string msg =
        "A arte é uma imagem — informe o tamanho final da folha em mm (largura e altura) no projeto.";
    // Each side is once missing and once zero while the other is valid. This pins two rules: both
    // sides are required, and zero counts as not informed.
    for (auto [l, a] : std::vector<std::pair<std::optional<double>, std::optional<double>>>{
             {std::nullopt, 50.0}, {100.0, std::nullopt}, {0.0, 50.0}, {100.0, 0.0}}) {
        Projeto projeto;
        projeto.largura_pagina_mm = l;
        projeto.altura_pagina_mm = a;
        try {
            abrir_arte_como_pdf(pasta / "a.png", projeto);
            ADD_FAILURE() << "sem erro";
        } catch (const ValidacaoError& e) {
            EXPECT_EQ(e.what(), msg);
        }
    }
}

TEST(AbrirArte, ImagemViraUmaPaginaDoTamanhoPedidoComAImagemCentrada) {
    teste::PastaTemporaria pasta;
    teste::criar_png(pasta / "a.png", 40, 40);  // square picture on a 2:1 page
    Projeto projeto;
    projeto.largura_pagina_mm = 100;
    projeto.altura_pagina_mm = 50;
    DocumentoPdf doc = abrir_arte_como_pdf(pasta / "a.png", projeto);
    // The page is saved and read back so that the checks see what was really drawn, not the state
    // of the document in memory.
    _salvar_documento(doc.get(), pasta / "img.pdf");
    auto paginas = teste::ler_pdf(pasta / "img.pdf");
    ASSERT_EQ(paginas.size(), 1u);
    // Millimetres become points by 72 / 25.4: 100 mm gives 283.46 pt and 50 mm gives 141.73 pt.
    EXPECT_NEAR(paginas[0].largura_pt, 283.46, 0.01);
    EXPECT_NEAR(paginas[0].altura_pt, 141.73, 0.01);
    // The square picture is limited by the page height, so its side is 141.73 pt. Centring leaves
    // (283.46 - 141.73) / 2 = 70.87 pt on the left and the same on the right, and nothing above or
    // below.
    const double lado = 141.73;
    esperar_retangulo(paginas[0].desenho, (283.46 - lado) / 2, 0, (283.46 + lado) / 2, lado);
    EXPECT_EQ(teste::contar_objetos(pasta / "img.pdf", [](fz_context* ctx, pdf_obj* o) {
                  return pdf_name_eq(ctx, pdf_dict_get(ctx, o, PDF_NAME(Subtype)), PDF_NAME(Image));
              }),
              1);
}

TEST(AbrirArte, ArquivoQueNaoEImagemNemPdfFalhaComErroDaBiblioteca) {
    teste::PastaTemporaria pasta;
    Projeto projeto;
    // With a valid size set, falsa.png gets past the request for one, and the failure comes from
    // reading its bytes.
    projeto.largura_pagina_mm = 100;
    projeto.altura_pagina_mm = 50;
    teste::escrever_arquivo(pasta / "falsa.png", "isto nao e uma imagem");
    teste::escrever_arquivo(pasta / "lixo.pdf", "%PDF-1.7\nlixo sem objetos\n");
    for (const char* nome : {"falsa.png", "lixo.pdf"}) {
        try {
            abrir_arte_como_pdf(pasta / nome, projeto);
            ADD_FAILURE() << nome;
        } catch (const ValidacaoError&) {
            ADD_FAILURE() << nome << ": a library failure is not a refusal";
        } catch (const std::runtime_error& e) {
            EXPECT_GT(std::string(e.what()).size(), 0u);
        }
    }
}

TEST(ValidarIndice, ForaDoDocumentoNomeiaPaginasEPaginaContadaDeUm) {
    teste::PastaTemporaria pasta;
    teste::criar_pdf_arte(pasta / "um.pdf", {PaginaArte{}});
    Projeto projeto;
    DocumentoPdf doc = abrir_arte_como_pdf(pasta / "um.pdf", projeto);
    EXPECT_NO_THROW(_validar_indice_pagina(doc, 0, "um.pdf"));
    // For one page the valid index is 0. Index 1 is the first past the end and is reported as page
    // 2, 5 as page 6, and -1 as page 0.
    for (std::int64_t indice : {1, 5, -1}) {
        try {
            // The document was opened from another path, so finding x/um.pdf in the message shows
            // that the name comes from the argument.
            _validar_indice_pagina(doc, indice, "x/um.pdf");
            ADD_FAILURE();
        } catch (const ValidacaoError& e) {
            EXPECT_EQ(std::string(e.what()), "A arte 'x/um.pdf' tem 1 página(s) — página " +
                                                 std::to_string(indice + 1) + " não existe.");
        }
    }
    // The largest index a file can hold is still counted from 1 correctly.
    try {
        // Adding 1 to INT64_MAX overflows a signed 64-bit integer, which is undefined behaviour.
        // The expected page number is therefore written out as text here instead of being computed
        // as in the loop above.
        _validar_indice_pagina(doc, INT64_MAX, "um.pdf");
        ADD_FAILURE();
    } catch (const ValidacaoError& e) {
        EXPECT_EQ(std::string(e.what()), "A arte 'um.pdf' tem 1 página(s) — página 9223372036854775808 não existe.");
    }
}

// Destination rectangle on an A4 sheet for an A4 portrait artwork page.
struct CasoPosicao {
    std::int64_t rotacao;
    double escala, x_pt, y_pt;
    double x0, y0, x1, y1;  // drawn area on the sheet, y down
};

TEST(MontarPaginaBase, RetanguloDeDestinoPorRotacaoEscalaEDeslocamento) {
    const double W = 595.28, H = 841.89;
    // The offset places the upper-left corner of the area after turning and scaling, and is not
    // scaled itself. In the last row the page turns to 841.89 x 595.28 and halves to 420.95 x
    // 297.64, so from (30, 40) it ends at (450.95, 337.64).
    const std::vector<CasoPosicao> casos{
        {0, 1, 0, 0, 0, 0, W, H},
        {90, 1, 0, 0, 0, 0, H, W},     // reaches beyond the sheet's right edge
        {180, 1, 0, 0, 0, 0, W, H},
        {270, 1, 0, 0, 0, 0, H, W},
        {0, 0.5, 10 * MM_PARA_PT, 20 * MM_PARA_PT, 28.3465, 56.6929, 28.3465 + W / 2, 56.6929 + H / 2},
        {90, 0.5, 30, 40, 30, 40, 30 + H / 2, 40 + W / 2},
    };
    for (const CasoPosicao& c : casos) {
        SCOPED_TRACE("rotacao " + std::to_string(c.rotacao) + " escala " + std::to_string(c.escala));
        Montagem m;
        auto paginas = m.montar({PaginaArte{W, H}}, 0, c.rotacao, c.escala, c.x_pt, c.y_pt);
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_NEAR(paginas[0].largura_pt, W, 0.01);  // the sheet keeps its own size
        EXPECT_NEAR(paginas[0].altura_pt, H, 0.01);
        esperar_retangulo(paginas[0].desenho, c.x0, c.y0, c.x1, c.y1);
    }
}

// The artwork's word, drawn upright at (10, 10) from its lower-left corner,
// shows which way the artwork was turned: counter-clockwise on the sheet.
struct CasoGiro {
    // This is the /Rotate entry stored in the artwork page itself, while rotacao is the turn the
    // project asks for. The last two rows of the table combine them.
    int rotate_da_fonte;
    std::int64_t rotacao;
    // With y growing downwards, (0, -1) means the word reads up the sheet and (0, 1) down it.
    double dx, dy;  // reading direction of the word on the sheet
    double x, y;    // origin of its first letter
};

TEST(MontarPaginaBase, GiroAntiHorarioEORotateDaPaginaComoOVisualizadorMostra) {
    const double w = 200, h = 100;
    // The word starts at (10, 90) on the 200 x 100 page. A turn of 90 sends (x, y) to (y, w - x),
    // which is (90, 190); 180 gives (190, 10) and 270 gives (10, 10). /Rotate 90 alone matches
    // 270, and a project turn of 90 on top brings the word back to its start.
    const std::vector<CasoGiro> casos{
        {0, 0, 1, 0, 10, h - 10},
        {0, 90, 0, -1, h - 10, w - 10},
        {0, 180, -1, 0, w - 10, 10},
        {0, 270, 0, 1, 10, 10},
        // A page with /Rotate 90 is shown turned clockwise, as viewers show
        // it; the project's rotation then turns that view.
        {90, 0, 0, 1, 10, 10},
        {90, 90, 1, 0, 10, h - 10},
    };
    for (const CasoGiro& c : casos) {
        SCOPED_TRACE("rotate " + std::to_string(c.rotate_da_fonte) + " rotacao " + std::to_string(c.rotacao));
        Montagem m;
        // The 400 x 400 sheet has room for the artwork both lying (200 x 100) and standing (100 x
        // 200).
        auto paginas = m.montar({PaginaArte{w, h, c.rotate_da_fonte}}, 0, c.rotacao, 1, 0, 0, 1, 400, 400);
        auto linha = paginas.at(0).linha_com("ARTE");
        // One entry is expected for each letter of ARTE. The assertion also protects linha[0]
        // below from an empty result.
        ASSERT_EQ(linha.size(), 4u);
        EXPECT_NEAR(linha[0].dx, c.dx, 1e-3);
        EXPECT_NEAR(linha[0].dy, c.dy, 1e-3);
        EXPECT_NEAR(linha[0].x, c.x, 0.05);
        EXPECT_NEAR(linha[0].y, c.y, 0.05);
    }
}

TEST(MontarPaginaBase, SoACaixaDeRecorteAparece) {
    Montagem m;
    PaginaArte arte{200, 100};
    arte.recorte = fz_make_rect(50, 20, 150, 80);  // 100 x 60 visible
    auto paginas = m.montar({arte}, 0, 0, 1, 10, 10, 1, 400, 400);
    // The corner of the crop box, not that of the whole page, lands on the offset (10, 10). The
    // visible 100 x 60 then ends at (110, 70).
    esperar_retangulo(paginas.at(0).desenho, 10, 10, 110, 70);
    // The limits are read from the arte.pdf that montar left in the folder. They must report the
    // cropped width, 150 - 50 = 100, and not the page's 200.
    EXPECT_EQ(limites_pagina_arte(m.pasta / "arte.pdf", Projeto{}, 0).largura_pt, 100);
}

TEST(MontarPaginaBase, UmXObjectPorPaginaDeDocumentoAbertoQualquerQueSejaONumeroDeFolhas) {
    Montagem m;
    m.montar({PaginaArte{}}, 0, 0, 1, 0, 0, 100);
    EXPECT_EQ(teste::ler_pdf(m.saida).size(), 100u);
    EXPECT_EQ(teste::contar_xobjects_de_formulario(m.saida), 1);

    // Two pages of one document, and the same file opened twice: one
    // XObject for each (document, page).
    teste::criar_pdf_arte(m.pasta / "duas.pdf", {PaginaArte{100, 100, 0, {}, "UM"}, PaginaArte{100, 100, 0, {}, "DOIS"}});
    Projeto projeto;
    // Both handles come from the same path. Sharing goes by open document and page, so b's page 0
    // gets a form of its own although its content equals a's.
    DocumentoPdf a = abrir_arte_como_pdf(m.pasta / "duas.pdf", projeto);
    DocumentoPdf b = abrir_arte_como_pdf(m.pasta / "duas.pdf", projeto);
    DocumentoPdf doc = novo_documento_pdf();
    // Each pass adds three sheets in the order a/0, a/1, b/0. Five passes make 15, and sheet 13 =
    // 4 * 3 + 1 is the fifth a/1, hence DOIS below.
    for (int i = 0; i < 5; ++i) {
        montar_pagina_base(doc.get(), a.get(), 0, 0, 200, 200, 0, 0, 1);
        montar_pagina_base(doc.get(), a.get(), 1, 0, 200, 200, 0, 0, 1);
        montar_pagina_base(doc.get(), b.get(), 0, 0, 200, 200, 0, 0, 1);
    }
    _salvar_documento(doc.get(), m.pasta / "tres.pdf");
    EXPECT_EQ(teste::contar_xobjects_de_formulario(m.pasta / "tres.pdf"), 3);
    auto paginas = teste::ler_pdf(m.pasta / "tres.pdf");
    ASSERT_EQ(paginas.size(), 15u);
    EXPECT_EQ(paginas[13].texto(), "DOIS");
}

TEST(MontarFolha, UsaOsCamposDoLado) {
    teste::PastaTemporaria pasta;
    teste::criar_pdf_arte(pasta / "a.pdf", {PaginaArte{100, 50, 0, {}, "F"}, PaginaArte{100, 50, 0, {}, "V"}});
    Projeto p;
    p.largura_folha_mm = 100;
    p.altura_folha_mm = 100;
    // The front sets neither scale nor rotation and is expected at its natural 100 x 50. The two
    // sides have different pages and offsets, so reading a field of the wrong side shifts a
    // rectangle or changes the text.
    p.pagina_arte_frente = 0;
    p.arte_frente_x_mm = 10;
    p.arte_frente_y_mm = 5;
    p.pagina_arte_verso = 1;
    p.rotacao_arte_verso = 90;
    p.escala_arte_verso = 2;
    p.arte_verso_x_mm = 1;
    p.arte_verso_y_mm = 2;
    DocumentoPdf src = abrir_arte_como_pdf(pasta / "a.pdf", p);
    DocumentoPdf doc = novo_documento_pdf();
    montar_folha(doc.get(), p, src.get(), "frente");
    montar_folha(doc.get(), p, src.get(), "verso");
    _salvar_documento(doc.get(), pasta / "s.pdf");
    auto paginas = teste::ler_pdf(pasta / "s.pdf");
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(paginas[0].texto(), "F");
    EXPECT_EQ(paginas[1].texto(), "V");
    const double mm = MM_PARA_PT;
    esperar_retangulo(paginas[0].desenho, 10 * mm, 5 * mm, 10 * mm + 100, 5 * mm + 50);
    // The back turns 100 x 50 into 50 x 100, and the scale of 2 makes it 100 x 200. Its offset
    // stays at 1 mm and 2 mm.
    esperar_retangulo(paginas[1].desenho, 1 * mm, 2 * mm, 1 * mm + 100, 2 * mm + 200);
}
