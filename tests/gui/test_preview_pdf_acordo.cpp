// The preview and the production PDF put a number in the same place: for
// every rotation and alignment the preview's text starts where the PDF's
// glyphs start (scaled to the zoom), reads the same way and ends where they
// end, to within the difference between the two fonts' widths.
#include <ostream>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/pdf_documento.h"
#include "core/render.h"
#include "core/sequencing.h"
#include "gui/preview_canvas.h"

namespace {

struct GlifoPdf {
    QPointF origem;   // pen position on the baseline, points, y down
    QPointF fim;      // end of the advance along the baseline
    QPointF direcao;  // reading direction of its line
};

// Glyphs of the first page, in reading order, through MuPDF's text extraction.
std::vector<GlifoPdf> glifos_da_primeira_pagina(const std::string& caminho) {
    fz_context* ctx = core::contexto_mupdf();
    fz_document* doc = nullptr;
    fz_page* pagina = nullptr;
    fz_stext_page* texto = nullptr;
    std::vector<GlifoPdf> glifos;
    bool falhou = false;
    fz_var(doc);
    fz_var(pagina);
    fz_var(texto);
    fz_try(ctx) {
        doc = fz_open_document(ctx, caminho.c_str());
        pagina = fz_load_page(ctx, doc, 0);
        texto = fz_new_stext_page_from_page(ctx, pagina, nullptr);
        for (fz_stext_block* b = texto->first_block; b; b = b->next) {
            if (b->type != FZ_STEXT_BLOCK_TEXT) continue;
            for (fz_stext_line* l = b->u.t.first_line; l; l = l->next) {
                for (fz_stext_char* c = l->first_char; c; c = c->next) {
                    glifos.push_back({QPointF(c->origin.x, c->origin.y), QPointF(c->quad.lr.x, c->quad.lr.y),
                                      QPointF(l->dir.x, l->dir.y)});
                }
            }
        }
    }
    fz_always(ctx) {
        fz_drop_stext_page(ctx, texto);
        fz_drop_page(ctx, pagina);
        fz_drop_document(ctx, doc);
    }
    fz_catch(ctx) { falhou = true; }
    if (falhou) throw std::runtime_error(fz_caught_message(ctx));
    return glifos;
}

double escalar(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
double distancia(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

struct Fonte {
    const char* familia;
    double tamanho_pt;
    double zoom;
};

void PrintTo(const Fonte& f, std::ostream* os) {
    *os << f.familia << " " << f.tamanho_pt << " pt, zoom " << f.zoom;
}

struct Alinhamento {
    const char* nome;
    double fracao;  // how much of the width lies before the anchor
};

class AcordoPreviewPdf : public ::testing::TestWithParam<Fonte> {};

TEST_P(AcordoPreviewPdf, InicioDirecaoEFimPorRotacaoEAlinhamento) {
    const Fonte fonte = GetParam();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const std::pair<std::int64_t, QPointF> rotacoes[] = {
        {0, {1, 0}}, {90, {0, -1}}, {180, {-1, 0}}, {270, {0, 1}}};
    const Alinhamento alinhamentos[] = {{"esquerda", 0.0}, {"centro", 0.5}, {"direita", 1.0}};
    // A plain artwork: the generation needs one, and it carries no text.
    const QString arte = pasta.filePath("arte.png");
    QImage branca(40, 56, QImage::Format_RGB888);
    branca.fill(Qt::white);
    ASSERT_TRUE(branca.save(arte));
    int caso = 0;
    for (const auto& [rotacao, direcao] : rotacoes) {
        for (const Alinhamento& alinhamento : alinhamentos) {
            SCOPED_TRACE(testing::Message() << fonte.familia << " " << fonte.tamanho_pt << " pt, zoom "
                                            << fonte.zoom << ", rotation " << rotacao << ", "
                                            << alinhamento.nome);
            core::Projeto projeto;
            projeto.arte_frente = arte.toStdString();
            projeto.largura_pagina_mm = 210.0;
            projeto.altura_pagina_mm = 297.0;
            auto n = std::make_shared<core::Numerador>();
            n->fonte = fonte.familia;
            n->tamanho_pt = fonte.tamanho_pt;
            n->rotacao = rotacao;
            n->alinhamento = alinhamento.nome;
            n->posicao_x_mm = 105.0;
            n->posicao_y_mm = 148.5;
            n->numero_inicial = n->numero_final = 4096;
            n->digitos = 6;
            n->prefixo = "N";
            projeto.numeradores.push_back(n);

            const std::string saida =
                (std::filesystem::path(pasta.path().toStdString()) / ("caso" + std::to_string(caso++) + ".pdf"))
                    .string();
            core::gerar_pdf(projeto, saida);
            const std::vector<GlifoPdf> glifos = glifos_da_primeira_pagina(saida);
            ASSERT_EQ(glifos.size(), 7u);  // "N004096"

            gui::PreviewCanvas canvas;
            canvas.set_pagina(std::nullopt, 1.0, projeto.largura_folha_mm * core::MM_PARA_PT,
                              projeto.altura_folha_mm * core::MM_PARA_PT);
            canvas.set_zoom(fonte.zoom);
            canvas.set_textos(core::textos_da_pagina(projeto, 0));
            ASSERT_EQ(canvas.folha()->_geometrias.size(), 1u);
            const gui::_GeometriaTexto& g = canvas.folha()->_geometrias[0];
            ASSERT_EQ(g.texto, QString("N004096"));

            // Both in preview pixels: the PDF's points scaled by the zoom.
            auto para_px = [&](QPointF pt) { return QPointF(gui::MARGEM, gui::MARGEM) + pt * fonte.zoom; };
            const QPointF inicio_pdf = para_px(glifos.front().origem);
            const QPointF direcao_pdf = glifos.front().direcao;
            const double largura_pdf = escalar(para_px(glifos.back().fim) - inicio_pdf, direcao_pdf);
            const QPointF fim_pdf = inicio_pdf + direcao_pdf * largura_pdf;

            const QPointF inicio = g.transform.map(QPointF(g.dx, 0));
            const QPointF direcao_preview = g.transform.map(QPointF(g.dx + 1, 0)) - inicio;
            const double largura = QFontMetricsF(g.fonte).horizontalAdvance(g.texto);
            const QPointF fim = inicio + direcao_preview * largura;

            const double diferenca = std::abs(largura - largura_pdf);
            // The fonts must be comparable at all, or the bounds below say nothing.
            EXPECT_LT(diferenca, 0.06 * largura_pdf);
            constexpr double folga_px = 0.05;

            EXPECT_NEAR(direcao_pdf.x(), direcao.x(), 1e-6);
            EXPECT_NEAR(direcao_pdf.y(), direcao.y(), 1e-6);
            EXPECT_NEAR(direcao_preview.x(), direcao.x(), 1e-9);
            EXPECT_NEAR(direcao_preview.y(), direcao.y(), 1e-9);
            EXPECT_LE(distancia(inicio, inicio_pdf), alinhamento.fracao * diferenca + folga_px)
                << "preview start (" << inicio.x() << ", " << inicio.y() << ") PDF start (" << inicio_pdf.x()
                << ", " << inicio_pdf.y() << ")";
            EXPECT_LE(distancia(fim, fim_pdf), (1.0 - alinhamento.fracao) * diferenca + folga_px)
                << "preview end (" << fim.x() << ", " << fim.y() << ") PDF end (" << fim_pdf.x() << ", "
                << fim_pdf.y() << ")";
            // The anchor itself, where the alignment pins the text, agrees exactly.
            const QPointF ancora_pdf = inicio_pdf + direcao_pdf * (alinhamento.fracao * largura_pdf);
            const QPointF ancora = inicio + direcao_preview * (alinhamento.fracao * largura);
            EXPECT_LE(distancia(ancora, ancora_pdf), folga_px);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fontes, AcordoPreviewPdf,
                         ::testing::Values(Fonte{"Helvetica", 12.0, 2.0}, Fonte{"DejaVu Sans", 12.0, 2.0},
                                           Fonte{"Times New Roman", 20.0, 1.0},
                                           Fonte{"Helvetica", 11.3, 1.0}));

}  // namespace
