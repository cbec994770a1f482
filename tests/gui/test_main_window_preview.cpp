// The window's side of the preview: the rendered sheet, the texts of the
// first page, the page count, and the canvas's reports applied to the project.
#include <QDoubleSpinBox>
#include <QLabel>

#include "gui/preview_canvas.h"
#include "gui/side_panel.h"
#include "test_main_window_apoio.h"

using teste::Ambiente;
using teste::botao;

namespace {

// Reads the texts in the order the sheet holds them, so comparisons also fix the drawing order.
std::vector<std::string> textos(const Ambiente& a) {
    std::vector<std::string> r;
    for (const auto& tp : a.janela->canvas->folha()->_textos) r.push_back(tp.texto);
    return r;
}

const gui::_Folha& folha(const Ambiente& a) { return *a.janela->canvas->folha(); }

// The project keeps ids as std::string while the canvas and panel exchange QString, so each signal
// sent by these tests needs this conversion.
QString id(const std::shared_ptr<core::Numerador>& n) { return QString::fromStdString(n->id); }

// Two numerators on the page and one in the list only.
struct Cena : Ambiente {
    // The base class has already built the window when this body runs. The numerators are put
    // straight into the project, past the window's commands, so the list and the preview have to
    // be refreshed by hand. The ranges 42 to 51, 100 to 109 and 1 to 10 all hold ten numbers,
    // which keeps the project valid.
    Cena() {
        auto& p = *janela->projeto;
        a = teste::numerador(p, "A", 42, 51);
        a->digitos = 6;
        b = teste::numerador(p, "B", 100, 109);
        fora = teste::numerador(p, "Fora", 1, 10, false);
        janela->painel->recarregar_lista();
        janela->atualizar_textos_preview();
    }
    // Shared with the project, so a change made by the window shows through these pointers as long
    // as the project still holds the same objects.
    std::shared_ptr<core::Numerador> a, b, fora;
};

}  // namespace

TEST(PreviewTextos, NumerosDaPrimeiraPaginaSoDosColocados) {
    Cena c;
    // Six digits pad 42 to "000042", while 100 stays as it is. The third numerator belongs to the
    // project but is not placed, so it adds no text.
    EXPECT_EQ(textos(c), (std::vector<std::string>{"000042", "100"}));
    EXPECT_EQ(c.paginas(), QStringLiteral("Pages: 10"));
    EXPECT_FALSE(folha(c)._imagem.has_value());
    EXPECT_NEAR(folha(c)._largura_pt, 210.0 * core::MM_PARA_PT, 1e-9);
    EXPECT_NEAR(folha(c)._altura_pt, 297.0 * core::MM_PARA_PT, 1e-9);
    // the canvas reads the live numerators, not copies
    EXPECT_EQ(folha(c)._textos[0].numerador, c.a);
}

TEST(PreviewTextos, CloneUsaOValorDoPaiComSeuFormato) {
    Cena c;
    auto clone = teste::numerador(*c.janela->projeto, "A (stub)", 1, 1);
    // From here the clone's own range of 1 to 1 no longer decides its value. It takes 42 from its
    // parent and applies its own prefix and three digits, giving "C-042". It was added last, so
    // its text is the last one.
    clone->clone_de = c.a->id;
    clone->prefixo = "C-";
    clone->digitos = 3;
    c.janela->atualizar_textos_preview();
    EXPECT_EQ(textos(c).back(), "C-042");
}

TEST(PreviewTextos, ProjetoInvalidoMostraNumerosMasContagemTraco) {
    Cena c;
    // This range now holds 101 numbers against ten in the first, so no single page count fits
    // both. The first number of each range is still known, which is why both texts stay.
    c.b->numero_final = 200;  // ranges of different sizes
    c.janela->atualizar_textos_preview();
    EXPECT_EQ(textos(c).size(), 2u);
    EXPECT_EQ(c.paginas(), QStringLiteral("Pages: —"));
}

TEST(PreviewTextos, PaiAusenteAvisaNaBarraESemTextos) {
    Cena c;
    auto orfao = teste::numerador(*c.janela->projeto, "Orfao", 1, 1);
    // No numerator has this id. One missing parent empties the whole text list, including the two
    // valid numerators, and the warning names the id that was not found.
    orfao->clone_de = "f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0";
    c.janela->atualizar_textos_preview();
    EXPECT_TRUE(textos(c).empty());
    EXPECT_TRUE(c.status().startsWith(QStringLiteral("⚠ "))) << c.status().toStdString();
    EXPECT_TRUE(c.status().contains(QStringLiteral("f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0")));
    EXPECT_EQ(c.paginas(), QStringLiteral("Pages: —"));
}

TEST(PreviewImagem, ArteRenderizadaNoTamanhoDaFolha) {
    Cena c;
    const QString pdf = c.caminho("a4.pdf");
    // This is A4 in points, the same as the default sheet of 210 × 297 mm, so the artwork fills
    // the page.
    teste::criar_pdf(pdf, {{595.28, 841.89}});
    c.janela->projeto->arte_frente = pdf.toStdString();
    c.janela->atualizar_preview();
    ASSERT_TRUE(folha(c)._imagem.has_value());
    const QImage& img = *folha(c)._imagem;
    // The image has two pixels per point, about 1191 × 1684 for A4. The tolerance of two pixels
    // leaves room for rounding to whole pixels.
    EXPECT_NEAR(img.width(), 210.0 * core::MM_PARA_PT * 2.0, 2.0);
    EXPECT_NEAR(img.height(), 297.0 * core::MM_PARA_PT * 2.0, 2.0);
    EXPECT_DOUBLE_EQ(folha(c)._escala_imagem, gui::ESCALA_PREVIEW);
    // the red square of the fixture sits in the artwork's top-left corner
    const QColor canto = img.pixelColor(20, 20);
    EXPECT_GT(canto.red(), 200);
    EXPECT_LT(canto.green(), 60);
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(Qt::white));
    EXPECT_EQ(textos(c).size(), 2u);
    EXPECT_TRUE(c.roteiro->caixas.empty());
}

TEST(PreviewImagem, ArteAusenteOuDanificadaAvisaEGuardaAImagem) {
    Cena c;
    const QString pdf = c.caminho("boa.pdf");
    teste::criar_pdf(pdf, {{300, 300}});
    c.janela->projeto->arte_frente = pdf.toStdString();
    c.janela->atualizar_preview();
    ASSERT_TRUE(folha(c)._imagem.has_value());
    // QImage shares its pixels until one side is changed, so this copy keeps the good rendering
    // for comparison even if the sheet later gets another image.
    const QImage anterior = *folha(c)._imagem;

    const QString danificado = c.caminho("danificado.pdf");
    teste::escrever_bytes(danificado, "%PDF-1.7\nlixo sem fim");
    struct Caso {
        QString caminho;
        QString prefixo;
    };
    // The missing file has a known message start. The damaged one has an empty prefix, which
    // matches any text, so for that case only the check for a non-empty message counts.
    for (const Caso& caso : {Caso{c.caminho("sumiu.pdf"), QStringLiteral("Arquivo de arte não encontrado: ")},
                             Caso{danificado, QString()}}) {
        c.roteiro->caixas.clear();
        c.janela->projeto->arte_frente = caso.caminho.toStdString();
        // The sheet size changes together with the bad artwork. The width checked at the end of
        // the pass must still be 210 mm, so a failed load leaves the old image and the old page
        // size together.
        c.janela->projeto->largura_folha_mm = 100.0;
        c.janela->atualizar_preview();
        ASSERT_EQ(c.roteiro->caixas.size(), 1u) << caso.caminho.toStdString();
        EXPECT_EQ(c.roteiro->caixas[0].icone, QMessageBox::Warning);
        EXPECT_EQ(c.roteiro->caixas[0].titulo, QStringLiteral("Invalid artwork"));
        EXPECT_FALSE(c.roteiro->caixas[0].texto.isEmpty());
        EXPECT_TRUE(c.roteiro->caixas[0].texto.startsWith(caso.prefixo));
        ASSERT_TRUE(folha(c)._imagem.has_value());
        EXPECT_EQ(*folha(c)._imagem, anterior);
        EXPECT_NEAR(folha(c)._largura_pt, 210.0 * core::MM_PARA_PT, 1e-9);
    }
}

TEST(PreviewLado, VersoSemNumerosEFrenteDeVolta) {
    Cena c;
    // Numbers belong to the front only, so the text list empties although two numerators are still
    // placed.
    c.janela->_ver_lado(QStringLiteral("verso"));
    EXPECT_TRUE(textos(c).empty());
    EXPECT_EQ(c.status(), QStringLiteral("Viewing: Back"));
    EXPECT_TRUE(c.janela->act_ver_verso->isChecked());
    // A numerator edit while the back is on show draws nothing on it.
    c.janela->atualizar_textos_preview();
    EXPECT_TRUE(textos(c).empty());

    c.janela->_ver_lado(QStringLiteral("frente"));
    EXPECT_EQ(textos(c).size(), 2u);
    EXPECT_EQ(c.status(), QStringLiteral("Viewing: Front"));
    EXPECT_TRUE(c.janela->act_ver_frente->isChecked());
}

TEST(PreviewMover, ArredondaAoCentesimoEAtualizaOPainel) {
    Cena c;
    c.janela->painel->selecionar(id(c.a));
    // Positions are stored to two decimals: 12.346 becomes 12.35 and 7.004 becomes 7.0.
    emit c.janela->canvas->elemento_movido(id(c.a), 12.346, 7.004);
    EXPECT_DOUBLE_EQ(c.a->posicao_x_mm, 12.35);
    EXPECT_DOUBLE_EQ(c.a->posicao_y_mm, 7.0);
    EXPECT_NEAR(c.janela->painel->sp_x->value(), 12.35, 0.051);  // the field shows one decimal
    EXPECT_EQ(c.janela->windowTitle(), QStringLiteral("Velmora — • untitled"));

    // An unknown id is ignored, and the last real position stays.
    emit c.janela->canvas->elemento_movido(QStringLiteral("nao-existe"), 1.0, 1.0);
    EXPECT_DOUBLE_EQ(c.a->posicao_x_mm, 12.35);
}

TEST(PreviewSelecao, CanvasEPainelSeEncontramSemLaco) {
    Cena c;
    // Selection travels both ways: first from the canvas to the panel, then from the panel to the
    // canvas. Each side has to take the other's choice without sending it back, or the two would
    // keep calling each other.
    emit c.janela->canvas->elemento_selecionado(id(c.b));
    EXPECT_EQ(folha(c)._selecionado, id(c.b));
    EXPECT_EQ(c.janela->painel->id_selecionado(), id(c.b));
    EXPECT_EQ(c.status(), QStringLiteral("Selected: B"));

    c.janela->painel->selecionar(id(c.a));
    EXPECT_EQ(folha(c)._selecionado, id(c.a));
    // An empty id means that nothing is selected. The canvas must then hold no value at all, not
    // an empty string.
    c.janela->_ao_selecionar_no_painel(QString());
    EXPECT_FALSE(folha(c)._selecionado.has_value());
}

TEST(PreviewClique, ForaDaInsercaoSoMostraAPosicao) {
    Cena c;
    const core::Json antes = c.janela->projeto->to_dict();
    // Outside insertion mode a click only reports its place, rounded to one decimal: 12.34 shows
    // as 12.3 and -4.56 as -4.6. A negative position off the sheet is reported like any other.
    emit c.janela->canvas->clique_posicionar(12.34, -4.56);
    EXPECT_EQ(c.status(), QStringLiteral("Position: 12.3 × -4.6 mm"));
    EXPECT_EQ(c.janela->projeto->to_dict(), antes);
}

TEST(PreviewInsercao, RecusasComCaixaDeInformacao) {
    Cena c;
    c.janela->_iniciar_insercao();  // nothing current
    c.janela->painel->selecionar(id(c.a));
    c.janela->_iniciar_insercao();  // already on the page
    ASSERT_EQ(c.roteiro->caixas.size(), 2u);
    EXPECT_EQ(c.roteiro->caixas[0].titulo, QStringLiteral("Insert"));
    EXPECT_EQ(c.roteiro->caixas[0].texto, QStringLiteral("Select a numerator in the list first."));
    EXPECT_EQ(c.roteiro->caixas[1].texto, QStringLiteral("'A' is already on the page."));
    EXPECT_FALSE(c.janela->_modo_insercao_id.has_value());
}

TEST(PreviewInsercao, CliqueColocaEEncerraOModo) {
    Cena c;
    c.janela->painel->selecionar(id(c.fora));
    c.janela->_iniciar_insercao();
    // The mode is kept as the id of the numerator waiting to be placed, and having no value means
    // the mode is off. The cursor and the ghost text follow it.
    EXPECT_EQ(c.janela->_modo_insercao_id, id(c.fora));
    EXPECT_EQ(c.janela->canvas->cursor().shape(), Qt::CrossCursor);
    ASSERT_TRUE(folha(c)._fantasma_tp.has_value());
    EXPECT_EQ(folha(c)._fantasma_tp->texto, "1");
    EXPECT_EQ(c.status(), QStringLiteral("Click on the page to place 'Fora'.  (Esc cancels)"));

    // The stored position keeps two decimals, 50.13, while the status message shows one, 50.1.
    emit c.janela->canvas->clique_posicionar(50.126, 60.0);
    EXPECT_FALSE(c.janela->_modo_insercao_id.has_value());
    // The attribute is cleared only when the cursor is unset. Setting an arrow cursor instead
    // would look much the same but leave it on.
    EXPECT_FALSE(c.janela->canvas->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(folha(c)._fantasma_tp.has_value());
    EXPECT_TRUE(c.fora->colocado);
    EXPECT_DOUBLE_EQ(c.fora->posicao_x_mm, 50.13);
    EXPECT_EQ(c.status(), QStringLiteral("'Fora' placed at 50.1 × 60.0 mm."));
    EXPECT_EQ(folha(c)._selecionado, id(c.fora));
    EXPECT_EQ(c.janela->painel->id_selecionado(), id(c.fora));
    EXPECT_EQ(textos(c).size(), 3u);

    c.janela->desfazer();
    EXPECT_EQ(c.status(), QStringLiteral("Undone: place on page"));
    // Looked up by id in the current project, because after an undo the pointer held by the scene
    // need not be the object the project now uses.
    EXPECT_FALSE(c.janela->projeto->numerador_por_id(c.fora->id)->colocado);
}

TEST(PreviewInsercao, EscCancelaSoDentroDoModo) {
    Cena c;
    const QString antes = c.status();
    // With no insertion running, the cancel signal must not even touch the status message.
    emit c.janela->canvas->cancelar_insercao();
    EXPECT_EQ(c.status(), antes);

    c.janela->painel->selecionar(id(c.fora));
    c.janela->_iniciar_insercao();
    emit c.janela->canvas->cancelar_insercao();
    EXPECT_FALSE(c.janela->_modo_insercao_id.has_value());
    EXPECT_EQ(c.status(), QStringLiteral("Insertion cancelled."));
    EXPECT_FALSE(c.fora->colocado);
}

TEST(PreviewInsercao, NumeradorApagadoAntesDoCliqueNaoColocaNada) {
    Cena c;
    c.janela->painel->selecionar(id(c.fora));
    c.janela->_iniciar_insercao();
    // Removes the numerator added last, which is the one waiting to be placed. The scene's pointer
    // keeps the object alive, so the click has to find the id missing from the project. The mode
    // must end all the same.
    c.janela->projeto->numeradores.pop_back();
    emit c.janela->canvas->clique_posicionar(1.0, 1.0);
    EXPECT_FALSE(c.janela->_modo_insercao_id.has_value());
    EXPECT_EQ(textos(c).size(), 2u);
}

TEST(PreviewArrastar, SoltarJaColocadoMoveEmUmPasso) {
    Cena c;
    // A drag shows the ghost without entering insertion mode, even for a numerator already on the
    // page.
    emit c.janela->canvas->arrasto_entrou(id(c.b));
    ASSERT_TRUE(folha(c)._fantasma_tp.has_value());
    EXPECT_EQ(folha(c)._fantasma_tp->texto, "100");
    emit c.janela->canvas->soltou_numerador(id(c.b), 70.0, 80.0);
    EXPECT_DOUBLE_EQ(c.b->posicao_x_mm, 70.0);
    EXPECT_FALSE(folha(c)._fantasma_tp.has_value());
    // Dropping a placed numerator moves it and records a single undo step, under the same label
    // key as a first placement.
    EXPECT_EQ(c.janela->_historico->pilha_desfazer().size(), 1u);
    EXPECT_EQ(c.janela->_historico->pilha_desfazer()[0].rotulo, "hist_colocar");
}

TEST(PreviewTirar, TeclaRemoverTiraDaPaginaMasFicaNaLista) {
    Cena c;
    // Selected on the canvas first, so that the cleared canvas selection below is a real change.
    // The panel selects the numerator instead, since it is still in the list.
    c.janela->canvas->set_selecionado(id(c.a));
    emit c.janela->canvas->tecla_remover(id(c.a));
    EXPECT_FALSE(c.a->colocado);
    // Taking a numerator off the page clears only its placed flag. Its coordinates stay as they
    // were.
    EXPECT_DOUBLE_EQ(c.a->posicao_x_mm, 20.0);
    EXPECT_EQ(c.janela->projeto->numeradores.size(), 3u);
    EXPECT_EQ(textos(c), (std::vector<std::string>{"100"}));
    EXPECT_FALSE(folha(c)._selecionado.has_value());
    EXPECT_EQ(c.janela->painel->id_selecionado(), id(c.a));
    EXPECT_EQ(c.status(), QStringLiteral("'A' removed from the page (still in the list)."));

    // again: not placed, so no step at all
    const auto passos = c.janela->_historico->pilha_desfazer().size();
    emit c.janela->canvas->tecla_remover(id(c.a));
    // The panel's own request leads to the same removal, so it must also record nothing for a
    // numerator that is not placed.
    emit c.janela->painel->pedir_tirar();
    EXPECT_EQ(c.janela->_historico->pilha_desfazer().size(), passos);
}

TEST(PreviewZoom, RotuloSegueOZoom) {
    Cena c;
    c.janela->canvas->zoom_mais();
    EXPECT_EQ(c.janela->_rotulo_zoom->text(), QStringLiteral(" 125% "));
    // The handler takes a factor, so 0.1 reads as 10%. Calling it directly changes the label
    // without asking the canvas to zoom.
    c.janela->_ao_mudar_zoom(0.1);
    EXPECT_EQ(c.janela->_rotulo_zoom->text(), QStringLiteral(" 10% "));
}

TEST(PreviewInsercao, DigitosRecusadosPeloMotorNaoDerrubamOFantasma) {
    // Only a hand-edited file holds such a count; the ghost shows the bare
    // number instead of letting the engine's refusal escape the handler.
    Cena c;
    auto n = teste::numerador(*c.janela->projeto, "Largo", 7, 9, false);
    n->digitos = 200;
    n->prefixo = "A";
    // Formatting with 200 digits is refused, so the ghost falls back to the prefix and the
    // unpadded first number: "A" and 7 give "A7".
    c.janela->_preparar_fantasma(QString::fromStdString(n->id));
    const auto& fantasma = c.janela->canvas->folha()->_fantasma_tp;
    ASSERT_TRUE(fantasma.has_value());
    EXPECT_EQ(fantasma->texto, "A7");
}
