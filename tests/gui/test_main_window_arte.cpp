// The window's artwork commands: loading each side, the back offered from a
// two-page PDF, images given the sheet's size, aligning and fitting.
#include <QDoubleSpinBox>
#include <QLabel>

#include "gui/preview_canvas.h"
#include "gui/side_panel.h"
#include "test_main_window_apoio.h"

using teste::Ambiente;
using teste::botao;

namespace {

// Converts millimetres to PDF points by multiplication. The sizes handed to criar_pdf are in
// points, so a page meant as 100 × 50 mm is written 100.0 * MM by 50.0 * MM, and the canvas width
// _largura_pt is compared in the same unit.
constexpr double MM = core::MM_PARA_PT;

// The numbers 1 to 5 give five pages with only a front and ten once a back is set, which is where
// the "Pages: 5" and "Pages: 10" texts in these tests come from.
struct ComNumero : Ambiente {
    ComNumero() {
        teste::numerador(*janela->projeto, "N", 1, 5);
        // The numerator went straight into the project without passing through the panel, so the
        // panel's list has to be reloaded by hand.
        janela->painel->recarregar_lista();
    }
};

}  // namespace

TEST(ArteFrente, EscolherPeloDialogoMarcaPassoELembraPasta) {
    ComNumero a;
    QDir(a.pasta.path()).mkdir(QStringLiteral("job"));
    const QString pdf = a.caminho("job/cartao.pdf");
    teste::criar_pdf(pdf, {{300, 200}});
    // Dialog answers are queued before the command runs, because the dialog is answered inside the
    // call. An empty queue acts as a cancelled dialog, which the end of this test relies on.
    a.roteiro->abrir.push_back(pdf);
    a.janela->escolher_arte_frente();
    ASSERT_EQ(a.roteiro->pedidos_abrir.size(), 1u);
    EXPECT_EQ(a.roteiro->pedidos_abrir[0].titulo, QStringLiteral("Open front…"));
    EXPECT_EQ(a.roteiro->pedidos_abrir[0].filtro,
              QStringLiteral("Artwork (*.pdf *.jpg *.jpeg *.png *.tif *.tiff *.bmp);;All files (*)"));
    EXPECT_EQ(a.janela->projeto->arte_frente, pdf.toStdString());
    EXPECT_EQ(a.status(), QStringLiteral("Front: cartao.pdf"));
    EXPECT_TRUE(a.janela->canvas->folha()->_imagem.has_value());
    // What is remembered is the folder that holds the chosen file, not the file's own path.
    // Comparing as QDir keeps the check on the directory rather than on how its path is spelled.
    EXPECT_EQ(QDir(gui::pasta_inicial()), QDir(a.caminho("job")));
    ASSERT_EQ(a.janela->_historico->pilha_desfazer().size(), 1u);
    EXPECT_EQ(a.janela->_historico->pilha_desfazer()[0].rotulo, "hist_arte_abrir");
    EXPECT_TRUE(a.roteiro->caixas.empty());  // one page: nothing offered

    // Cancelling the dialog records nothing.
    a.janela->escolher_arte_verso();
    // Index 1 is the second request: the dialog was shown and recorded although nobody had queued
    // an answer. The undo stack therefore still holds just the step of the front.
    EXPECT_EQ(a.roteiro->pedidos_abrir[1].titulo, QStringLiteral("Open back…"));
    EXPECT_EQ(a.janela->_historico->pilha_desfazer().size(), 1u);
}

TEST(ArteFrente, PdfDeDuasPaginasOfereceOVerso) {
    ComNumero a;
    const QString pdf = a.caminho("duas.pdf");
    teste::criar_pdf(pdf, {{300, 200}, {300, 200}});
    a.roteiro->abrir.push_back(pdf);
    // The answer to the question about the back has to be queued too, since the question comes up
    // before escolher_arte_frente returns.
    a.roteiro->respostas.push_back(botao(QMessageBox::Yes));
    a.janela->escolher_arte_frente();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Back detected"));
    EXPECT_EQ(a.roteiro->caixas[0].texto, QStringLiteral("This PDF has 2 pages.\nUse page 2 as the document back?"));
    EXPECT_EQ(a.janela->projeto->arte_verso, pdf.toStdString());
    // Page indexes start at 0, so "page 2" in the question is stored as 1.
    EXPECT_EQ(a.janela->projeto->pagina_arte_verso, 1);
    EXPECT_EQ(a.paginas(), QStringLiteral("Pages: 10"));
    EXPECT_TRUE(a.janela->painel->lbl_verso->text().contains(QStringLiteral("duas.pdf")));

    // A single undo takes back both sides: the back accepted in the question belongs to the same
    // step as the front that brought it.
    a.janela->desfazer();
    EXPECT_FALSE(a.janela->projeto->arte_frente.has_value());
    EXPECT_FALSE(a.janela->projeto->arte_verso.has_value());
    EXPECT_EQ(a.paginas(), QStringLiteral("Pages: 5"));
}

// The offer is tied to a count of exactly two pages: with one page there is no back to offer, and
// with three the PDF is loaded without a question. Answering No leaves the project with its front
// alone.
TEST(ArteFrente, NaoPerguntaParaUmaOuTresPaginasNemComNao) {
    for (int paginas : {1, 3}) {
        ComNumero a;
        const QString pdf = a.caminho(QStringLiteral("p%1.pdf").arg(paginas));
        teste::criar_pdf(pdf, std::vector<std::pair<double, double>>(paginas, {300, 200}));
        a.janela->carregar_arte_frente(pdf);
        EXPECT_TRUE(a.roteiro->caixas.empty()) << paginas;
        EXPECT_FALSE(a.janela->projeto->arte_verso.has_value());
    }
    ComNumero a;
    const QString pdf = a.caminho("duas.pdf");
    teste::criar_pdf(pdf, {{300, 200}, {300, 200}});
    a.roteiro->respostas.push_back(botao(QMessageBox::No));
    a.janela->carregar_arte_frente(pdf);
    // The single box shows that the question was really asked here, so the missing back below
    // comes from the answer No and not from a skipped offer.
    EXPECT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_FALSE(a.janela->projeto->arte_verso.has_value());
}

// New artwork keeps the placement of the old one, so rotation, offset and scale survive the load.
// Only the page index returns to 0, because index 3 would point past the end of a PDF with one
// page.
TEST(ArteFrente, NovaArteGuardaGiroDeslocamentoEEscala) {
    ComNumero a;
    // The reference stays in use after the load, so loading has to change the project in place and
    // not swap it for another object, as undo does.
    auto& p = *a.janela->projeto;
    p.rotacao_arte_frente = 90;
    p.arte_frente_x_mm = 5.0;
    p.escala_arte_frente = 0.5;
    p.pagina_arte_frente = 3;
    const QString pdf = a.caminho("nova.pdf");
    teste::criar_pdf(pdf, {{300, 200}});
    a.janela->carregar_arte_frente(pdf);
    EXPECT_EQ(p.rotacao_arte_frente, 90);
    EXPECT_DOUBLE_EQ(p.arte_frente_x_mm, 5.0);
    EXPECT_DOUBLE_EQ(p.escala_arte_frente, 0.5);
    EXPECT_EQ(p.pagina_arte_frente, 0);
}

// An image takes the sheet's size at the moment it is loaded, stored in largura_pagina_mm and
// altura_pagina_mm. Later sheet changes don't reach those fields until another image is loaded.
// The upper-case extension of the file also checks that images are recognised whatever the case.
TEST(ArteImagem, RecebeOTamanhoDaFolhaDoMomento) {
    ComNumero a;
    const QString png = a.caminho("foto.PNG");
    teste::criar_png(png);
    a.janela->carregar_arte_frente(png);
    auto& p = *a.janela->projeto;
    EXPECT_EQ(p.largura_pagina_mm, 210.0);
    EXPECT_EQ(p.altura_pagina_mm, 297.0);
    ASSERT_TRUE(a.janela->canvas->folha()->_imagem.has_value());
    // the image fills the sheet: its blue reaches the middle
    const QImage& img = *a.janela->canvas->folha()->_imagem;
    EXPECT_GT(img.pixelColor(img.width() / 2, img.height() / 2).blue(), 200);

    p.largura_folha_mm = 100.0;
    // Changing the sheet to 100 mm has no effect yet: the page size is still the 210 mm copied at
    // the first load.
    EXPECT_EQ(p.largura_pagina_mm, 210.0);
    a.janela->carregar_arte_verso(png);
    // The back image refreshes the same pair of fields the front filled, because there is one page
    // size for both sides.
    EXPECT_EQ(p.largura_pagina_mm, 100.0);
    EXPECT_EQ(a.status(),
              QStringLiteral("Back: foto.PNG — interleaved front/back output (duplex)."));

    // A PDF changes nothing of the image size.
    const QString pdf = a.caminho("x.pdf");
    teste::criar_pdf(pdf, {{100, 100}});
    // The sheet is moved to 150 mm first so that a wrong copy would show: the width must stay at
    // 100 and not become 150.
    p.largura_folha_mm = 150.0;
    a.janela->carregar_arte_verso(pdf);
    EXPECT_EQ(p.largura_pagina_mm, 100.0);
}

TEST(ArteVerso, RemoverSemVersoNaoFazNada) {
    ComNumero a;
    // Without a back the command returns before it records a step, so the undo action stays
    // disabled.
    a.janela->remover_verso();
    EXPECT_TRUE(a.janela->_historico->pilha_desfazer().empty());
    EXPECT_FALSE(a.janela->act_desfazer->isEnabled());

    const QString pdf = a.caminho("v.pdf");
    teste::criar_pdf(pdf, {{100, 100}, {100, 100}});
    // The second argument is the page index, here the second page of the PDF.
    a.janela->carregar_arte_verso(pdf, 1);
    a.janela->projeto->rotacao_arte_verso = 180;
    a.janela->projeto->arte_verso_x_mm = 3.0;
    EXPECT_EQ(a.paginas(), QStringLiteral("Pages: 10"));
    a.janela->remover_verso();
    EXPECT_FALSE(a.janela->projeto->arte_verso.has_value());
    EXPECT_EQ(a.janela->projeto->pagina_arte_verso, 0);
    EXPECT_EQ(a.janela->projeto->rotacao_arte_verso, 0);
    // Removing the back clears its file, page and rotation, but its offset of 3 mm stays in the
    // project.
    EXPECT_DOUBLE_EQ(a.janela->projeto->arte_verso_x_mm, 3.0);
    EXPECT_EQ(a.paginas(), QStringLiteral("Pages: 5"));
    EXPECT_EQ(a.status(), QStringLiteral("Back removed."));
    EXPECT_EQ(a.janela->_historico->pilha_desfazer().back().rotulo, "hist_arte_apagar");
}

TEST(ArteAlinhar, FigurasDeReferencia) {
    ComNumero a;
    const QString pdf = a.caminho("cem.pdf");
    teste::criar_pdf(pdf, {{100.0 * MM, 50.0 * MM}});
    auto& p = *a.janela->projeto;
    // The path is set directly on the project, so no load step and no question come in between.
    // Aligning reads the size of the artwork from the file.
    p.arte_frente = pdf.toStdString();
    // The scale counts in the alignment: 100 × 50 mm at 1.5 becomes 150 × 75 mm. Right is 210 −
    // 150 = 60 and centred is 60 / 2 = 30; bottom is 297 − 75 = 222 and centred is 222 / 2 = 111.
    p.escala_arte_frente = 1.5;
    struct Caso {
        const char* alvo;
        double x, y;
    };
    // 150 × 75 mm box on a 210 × 297 mm sheet
    const std::vector<Caso> casos{{"direita", 60.0, 0.0}, {"centro_h", 30.0, 0.0}, {"esquerda", 0.0, 0.0},
                                  {"baixo", 0.0, 222.0}, {"centro_v", 0.0, 111.0}, {"topo", 0.0, 0.0}};
    for (const auto& c : casos) {
        a.janela->_alinhar_arte(QStringLiteral("frente"), QString::fromLatin1(c.alvo));
        EXPECT_NEAR(p.arte_frente_x_mm, c.x, 1e-9) << c.alvo;
        EXPECT_NEAR(p.arte_frente_y_mm, c.y, 1e-9) << c.alvo;
    }
    EXPECT_DOUBLE_EQ(p.arte_verso_x_mm, 0.0);
    EXPECT_EQ(a.janela->_historico->pilha_desfazer().back().rotulo, "hist_arte_alinhar");
    // The panel's field has to follow the project after an alignment. The last case was "topo",
    // hence 0.
    EXPECT_DOUBLE_EQ(a.janela->painel->sp_arte_fy->value(), 0.0);

    // A box wider than the sheet gives a negative offset, kept as it is.
    p.escala_arte_frente = 3.0;
    a.janela->_alinhar_arte(QStringLiteral("frente"), QStringLiteral("direita"));
    EXPECT_NEAR(p.arte_frente_x_mm, -90.0, 1e-9);
}

TEST(ArteOcupar, EscalaECentroDepoisOriginal) {
    ComNumero a;
    const QString pdf = a.caminho("cem.pdf");
    teste::criar_pdf(pdf, {{100.0 * MM, 50.0 * MM}});
    auto& p = *a.janela->projeto;
    p.arte_verso = pdf.toStdString();
    a.janela->_ocupar_folha(QStringLiteral("verso"));
    // The smaller of the two ratios wins, so that the whole artwork fits: 210 / 100 = 2.1 against
    // 297 / 50 = 5.94. The height becomes 105 mm, and centring it leaves (297 − 105) / 2 = 96 mm
    // above.
    EXPECT_NEAR(p.escala_arte_verso, 2.1, 1e-6);
    EXPECT_NEAR(p.arte_verso_x_mm, 0.0, 1e-9);
    EXPECT_NEAR(p.arte_verso_y_mm, 96.0, 1e-6);
    EXPECT_DOUBLE_EQ(p.escala_arte_frente, 1.0);

    a.janela->_original_arte(QStringLiteral("verso"));
    EXPECT_DOUBLE_EQ(p.escala_arte_verso, 1.0);
    // Going back to the original size resets the scale alone. The offset left by the fit stays at
    // 96 mm, so the artwork isn't centred again.
    EXPECT_NEAR(p.arte_verso_y_mm, 96.0, 1e-6);
    EXPECT_EQ(a.janela->_historico->pilha_desfazer().back().rotulo, "hist_arte_original");
}

// With no artwork, or with a file that doesn't exist, fitting and aligning change no value and
// show no box. Each of the two calls still records its undo step, which makes the two steps
// counted at the end.
TEST(ArteOcupar, SemArteOuArteAusenteSoOPasso) {
    ComNumero a;
    a.janela->_ocupar_folha(QStringLiteral("frente"));
    a.janela->projeto->arte_frente = a.caminho("sumiu.pdf").toStdString();
    a.janela->_alinhar_arte(QStringLiteral("frente"), QStringLiteral("direita"));
    EXPECT_DOUBLE_EQ(a.janela->projeto->escala_arte_frente, 1.0);
    EXPECT_DOUBLE_EQ(a.janela->projeto->arte_frente_x_mm, 0.0);
    EXPECT_TRUE(a.roteiro->caixas.empty());
    EXPECT_EQ(a.janela->_historico->pilha_desfazer().size(), 2u);
}

TEST(ArteAjustarFolha, PaginaA4EmPeEDeitada) {
    for (std::int64_t giro : {0, 90}) {
        ComNumero a;
        const QString pdf = a.caminho("a4.pdf");
        // An A4 page in points is not exact in millimetres: 595.28 pt is about 210.0016 mm. The
        // sheet must still come out as 210.0 × 297.0, so the size is rounded on the way.
        teste::criar_pdf(pdf, {{595.28, 841.89}});
        auto& p = *a.janela->projeto;
        p.arte_frente = pdf.toStdString();
        p.rotacao_arte_frente = giro;
        p.arte_frente_x_mm = 7.0;
        p.escala_arte_frente = 0.3;
        p.arte_verso_x_mm = 4.0;
        a.janela->_ajustar_folha_a_arte();
        // A quarter turn swaps the sides, so the sheet follows the artwork as it is seen and not
        // as it is stored in the file.
        const double l = giro ? 297.0 : 210.0;
        const double h = giro ? 210.0 : 297.0;
        EXPECT_DOUBLE_EQ(p.largura_folha_mm, l);
        EXPECT_DOUBLE_EQ(p.altura_folha_mm, h);
        // The sheet now has the size of the front, so the front's offset and scale go back to 0
        // and 1. The back's offset of 4 mm isn't touched.
        EXPECT_DOUBLE_EQ(p.arte_frente_x_mm, 0.0);
        EXPECT_DOUBLE_EQ(p.escala_arte_frente, 1.0);
        EXPECT_DOUBLE_EQ(p.arte_verso_x_mm, 4.0);
        EXPECT_EQ(a.status(), QStringLiteral("Sheet fit to artwork: %1 × %2 mm.")
                                  .arg(QString::number(l, 'f', 1), QString::number(h, 'f', 1)));
        EXPECT_DOUBLE_EQ(a.janela->painel->sp_folha_l->value(), l);
        EXPECT_EQ(a.janela->_historico->pilha_desfazer().back().rotulo, "hist_ajustar_folha");
        EXPECT_NEAR(a.janela->canvas->folha()->_largura_pt, l * MM, 1e-6);
    }
}

// A missing artwork and an unreadable one are reported differently: an information box when no
// front is set, a warning with the engine's text when the file can't be found. Neither case
// records an undo step.
TEST(ArteAjustarFolha, SemArteOuArteRecusada) {
    ComNumero a;
    a.janela->_ajustar_folha_a_arte();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].icone, QMessageBox::Information);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Fit sheet"));
    EXPECT_EQ(a.roteiro->caixas[0].texto, QStringLiteral("Open a front artwork first."));

    const QString sumiu = a.caminho("sumiu.pdf");
    a.janela->projeto->arte_frente = sumiu.toStdString();
    a.janela->_ajustar_folha_a_arte();
    ASSERT_EQ(a.roteiro->caixas.size(), 2u);
    EXPECT_EQ(a.roteiro->caixas[1].icone, QMessageBox::Warning);
    EXPECT_EQ(a.roteiro->caixas[1].titulo, QStringLiteral("Fit sheet"));
    EXPECT_EQ(a.roteiro->caixas[1].texto, QStringLiteral("Arquivo de arte não encontrado: ") + sumiu);
    EXPECT_TRUE(a.janela->_historico->pilha_desfazer().empty());
}

// Emits the panel's signals by hand to check that the window is connected to them. The state
// carries over from one request to the next.
TEST(ArtePainel, PedidosDoPainelChegamAJanela) {
    ComNumero a;
    const QString pdf = a.caminho("cem.pdf");
    teste::criar_pdf(pdf, {{100.0 * MM, 50.0 * MM}});
    a.janela->projeto->arte_frente = pdf.toStdString();
    emit a.janela->painel->pedir_alinhar_arte(QStringLiteral("frente"), QStringLiteral("direita"));
    // 210 − 100 = 110 mm, with the artwork at its original scale.
    EXPECT_NEAR(a.janela->projeto->arte_frente_x_mm, 110.0, 1e-9);
    emit a.janela->painel->pedir_ocupar_folha(QStringLiteral("frente"));
    EXPECT_NEAR(a.janela->projeto->escala_arte_frente, 2.1, 1e-6);
    emit a.janela->painel->pedir_original_arte(QStringLiteral("frente"));
    EXPECT_DOUBLE_EQ(a.janela->projeto->escala_arte_frente, 1.0);
    emit a.janela->painel->pedir_ajustar_folha();
    // The sheet shrinks from 210 mm to the 100 mm width of the artwork.
    EXPECT_DOUBLE_EQ(a.janela->projeto->largura_folha_mm, 100.0);

    // The project is changed behind the window's back, so the canvas learns of the new width only
    // through the signal below.
    a.janela->projeto->largura_folha_mm = 120.0;
    emit a.janela->painel->arte_transformada();
    EXPECT_NEAR(a.janela->canvas->folha()->_largura_pt, 120.0 * MM, 1e-6);
}
