// Undo and redo through the window: the steps each kind of change site
// records, coalescing with an injected clock, the focused field first, the
// selection and the view kept, the saved state recognised again.
#include <QAction>
#include <QLineEdit>
#include <QSpinBox>

#include "gui/preview_canvas.h"
#include "gui/side_panel.h"
#include "test_main_window_apoio.h"

using teste::Ambiente;

namespace {

// The core keeps ids as std::string, while the window's signals and the panel take QString.
QString id(const std::shared_ptr<core::Numerador>& n) { return QString::fromStdString(n->id); }

// A window whose history reads a clock the test moves by hand.
struct ComRelogio : Ambiente {
    ComRelogio() {
        // The history is replaced before the first change, so every step in these tests is timed
        // by "agora" and not by the real clock.
        janela->_historico = std::make_unique<gui::Historico>(gui::LIMITE, [this] { return agora; });
        n = teste::numerador(*janela->projeto, "N", 1, 10);
        // The numerator was added directly to the project, so both the panel's list and the
        // numbers on the preview have to be refreshed by hand.
        janela->painel->recarregar_lista();
        janela->atualizar_textos_preview();
    }
    // The live numerator with the first one's id (undo replaces the objects).
    std::shared_ptr<core::Numerador> vivo() const { return janela->projeto->numerador_por_id(n->id); }
    // Plays a drag as the canvas would report it: a press, the selection, then three moves. The
    // start is read once, so each move is measured from it: with dx = 9 from 20 mm the positions
    // are 23, 26 and 29. The clock advances by 0.15 seconds in all.
    void arrastar(double dx) {
        auto canvas = janela->canvas;
        emit canvas->arrasto_iniciado(id(n));
        emit canvas->elemento_selecionado(id(n));
        const double x0 = vivo()->posicao_x_mm;
        for (int passo = 1; passo <= 3; ++passo) {
            emit canvas->elemento_movido(id(n), x0 + dx * passo / 3.0, vivo()->posicao_y_mm);
            agora += 0.05;
        }
    }
    // In seconds. Tests push it forward by several seconds when they need the next change to
    // become a step of its own.
    double agora = 100.0;
    std::shared_ptr<core::Numerador> n;
};

}  // namespace

// Three moves count as one step, because the state is recorded at the press: one undo returns from
// 29 to 20 and leaves nothing more to undo.
TEST(HistoricoArrasto, UmArrastoEUmPasso) {
    ComRelogio a;
    a.arrastar(9.0);
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 29.0);
    EXPECT_TRUE(a.janela->act_desfazer->isEnabled());
    a.janela->desfazer();
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 20.0);
    EXPECT_EQ(a.status(), QStringLiteral("Undone: move numerator"));
    EXPECT_FALSE(a.janela->act_desfazer->isEnabled());
    EXPECT_TRUE(a.janela->act_refazer->isEnabled());

    a.janela->refazer();
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 29.0);
    EXPECT_EQ(a.status(), QStringLiteral("Redone: move numerator"));
}

TEST(HistoricoArrasto, ToquesDeSetaJuntosOuSeparadosPelaPausa) {
    struct Caso {
        double intervalo_s;
        std::size_t passos;
    };
    for (const Caso& c : {Caso{0.75, 1u}, Caso{0.85, 5u}}) {
        ComRelogio a;
        for (int i = 0; i < 5; ++i) {
            emit a.janela->canvas->arrasto_iniciado(id(a.n));
            emit a.janela->canvas->elemento_movido(id(a.n), a.vivo()->posicao_x_mm + 0.1, 30.0);
            a.agora += c.intervalo_s;
        }
        EXPECT_EQ(a.janela->_historico->pilha_desfazer().size(), c.passos) << c.intervalo_s;
        a.janela->desfazer();
        EXPECT_NEAR(a.vivo()->posicao_x_mm, c.passos == 1 ? 20.0 : 20.4, 1e-9);
    }
}

// A press records a step before it is known whether a move will follow. Undo skips a step whose
// state equals the present one, so the operator doesn't spend an undo on nothing.
TEST(HistoricoArrasto, ToqueSemMoverEPuladoNoDesfazer) {
    ComRelogio a;
    emit a.janela->canvas->arrasto_iniciado(id(a.n));  // a press, no move
    a.janela->desfazer();
    EXPECT_EQ(a.status(), QStringLiteral("Nothing to undo."));
    EXPECT_FALSE(a.janela->act_desfazer->isEnabled());

    // Five seconds on the test clock keep the next change from joining the step before it.
    a.agora += 5.0;
    a.arrastar(3.0);
    a.agora += 5.0;
    emit a.janela->canvas->arrasto_iniciado(id(a.n));
    a.janela->desfazer();
    // The top step is the empty press. Undo passes over it and takes back the drag below, from 23
    // to 20.
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 20.0);
}

TEST(HistoricoLimite, SessentaPassosPorDirecao) {
    ComRelogio a;
    for (int i = 0; i < 61; ++i) {
        // The state is recorded before the change, so the 61 steps hold the initial value and then
        // 2 to 61, while the project ends at 62. The clock stands still in this loop, and the
        // steps stay separate all the same.
        a.janela->_antes_de_mudar(QStringLiteral("hist_propriedades"));
        a.janela->projeto->copias_por_numero = i + 2;
    }
    for (int i = 0; i < 60; ++i) a.janela->desfazer();
    // With room for 60 steps the oldest one, the initial state, is dropped. Sixty undos therefore
    // end at 2, and one more finds nothing.
    EXPECT_EQ(a.janela->projeto->copias_por_numero, 2);
    a.janela->desfazer();
    EXPECT_EQ(a.status(), QStringLiteral("Nothing to undo."));
    for (int i = 0; i < 60; ++i) a.janela->refazer();
    EXPECT_EQ(a.janela->projeto->copias_por_numero, 62);
    a.janela->refazer();
    EXPECT_EQ(a.status(), QStringLiteral("Nothing to redo."));
}

TEST(HistoricoRefazer, NovaMudancaApagaORefazer) {
    ComRelogio a;
    a.arrastar(3.0);
    a.janela->desfazer();
    EXPECT_TRUE(a.janela->act_refazer->isEnabled());
    // The announcement alone is enough to discard the redo steps, even though the project hasn't
    // changed yet.
    emit a.janela->painel->vai_mudar(QStringLiteral("hist_folha"), QStringLiteral("folha"));
    EXPECT_FALSE(a.janela->act_refazer->isEnabled());
}

TEST(HistoricoEstado, LadoZoomESelecaoSobrevivem) {
    ComRelogio a;
    auto outro = teste::numerador(*a.janela->projeto, "M", 1, 10);
    a.janela->painel->recarregar_lista();
    a.janela->painel->selecionar(id(a.n));
    a.arrastar(3.0);
    a.janela->_ver_lado(QStringLiteral("verso"));
    a.janela->canvas->set_zoom(2.5);

    a.janela->desfazer();
    EXPECT_EQ(a.janela->_lado_preview, QStringLiteral("verso"));
    EXPECT_DOUBLE_EQ(a.janela->canvas->zoom(), 2.5);
    EXPECT_EQ(a.janela->painel->id_selecionado(), id(a.n));
    // Undo puts a new project object in the window, so the panel has to be handed the same one.
    // This compares the pointers, not the contents.
    EXPECT_EQ(a.janela->painel->projeto, a.janela->projeto);
    EXPECT_TRUE(a.janela->canvas->folha()->_textos.empty());  // the back stays without numbers

    // A selection whose numerator the undo takes away is dropped.
    a.janela->_ver_lado(QStringLiteral("frente"));
    a.agora += 5.0;
    // The step is recorded before "Novo" is added, so undoing it returns to a project without that
    // numerator.
    a.janela->_antes_de_mudar(QStringLiteral("hist_novo"));
    teste::numerador(*a.janela->projeto, "Novo", 1, 10);
    a.janela->painel->recarregar_lista(QString::fromStdString(a.janela->projeto->numeradores.back()->id));
    a.janela->desfazer();
    EXPECT_EQ(a.janela->painel->id_selecionado(), QString());
    // "N" and "M" remain. Only the numerator added after the step is gone.
    EXPECT_EQ(a.janela->projeto->numeradores.size(), 2u);
    (void)outro;
}

// Moving away from the saved state puts the mark in the title, and undoing back to it removes the
// mark without another save.
TEST(HistoricoEstado, DesfazerAteOSalvoTiraABola) {
    ComRelogio a;
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("s.velmo")));
    a.arrastar(4.0);
    EXPECT_EQ(a.janela->windowTitle(), QStringLiteral("Velmora — • s.velmo"));
    a.janela->desfazer();
    EXPECT_EQ(a.janela->windowTitle(), QStringLiteral("Velmora — s.velmo"));
    EXPECT_FALSE(a.janela->_tem_mudanca_nao_salva());
}

// Insertion mode remembers the id of a numerator, and undo replaces the objects of the project, so
// the mode ends. The step undone here is the earlier drag.
TEST(HistoricoEstado, DesfazerEncerraInsercao) {
    ComRelogio a;
    auto fora = teste::numerador(*a.janela->projeto, "Fora", 1, 10, false);
    a.janela->painel->recarregar_lista();
    a.arrastar(1.0);
    a.janela->painel->selecionar(id(fora));
    a.janela->_iniciar_insercao();
    // Makes sure that the mode was on, since otherwise the last check would pass without proving
    // anything.
    ASSERT_TRUE(a.janela->_modo_insercao_id.has_value());
    a.janela->desfazer();
    EXPECT_FALSE(a.janela->_modo_insercao_id.has_value());
}

// Opening a project empties the history, so undo can't bring back the state of the one that was
// open before.
TEST(HistoricoAbrir, ProjetoAbertoNaoTemPassado) {
    ComRelogio a;
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("h.velmo")));
    a.arrastar(1.0);
    ASSERT_TRUE(a.janela->act_desfazer->isEnabled());
    EXPECT_TRUE(a.janela->abrir_arquivo(a.caminho("h.velmo")));
    EXPECT_FALSE(a.janela->act_desfazer->isEnabled());
    EXPECT_FALSE(a.janela->_historico->pode_desfazer());
}

namespace {

// The window has to be shown and active before a field can take the focus, and the change may
// arrive late, so the helper waits for it. A failed ASSERT_TRUE leaves this function but not the
// test that called it.
void focar(gui::JanelaPrincipal& janela, QWidget* campo) {
    janela.show();
    QApplication::setActiveWindow(&janela);
    campo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == campo; }));
}

}  // namespace

// While a text field has typing to take back, undo belongs to that field. The typed X goes away
// and the drag to 22 mm stays in the history for a later undo.
TEST(HistoricoCampo, DesfazAEdicaoDoCampoPrimeiro) {
    ComRelogio a;
    a.arrastar(2.0);
    a.janela->painel->selecionar(id(a.n));
    QLineEdit* campo = a.janela->painel->ed_nome;
    focar(*a.janela, campo);
    QTest::keyClicks(campo, QStringLiteral("X"));
    ASSERT_TRUE(campo->isUndoAvailable());
    a.janela->desfazer();
    EXPECT_EQ(campo->text(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 22.0);  // the project step is still there
}

TEST(HistoricoCampo, CaixaDeNumeroUsaSeuCampoInterno) {
    ComRelogio a;
    a.arrastar(2.0);
    a.janela->painel->selecionar(id(a.n));
    QSpinBox* digitos = a.janela->painel->sp_digitos;
    focar(*a.janela, digitos);
    // A spin box keeps its text and the undo of its typing in a line edit inside it, so undo has
    // to look for that child when the spin box has the focus.
    QLineEdit* interno = digitos->findChild<QLineEdit*>();
    ASSERT_NE(interno, nullptr);
    // Selects the old text so that the 4 replaces the 1 instead of being added beside it.
    interno->selectAll();
    QTest::keyClicks(interno, QStringLiteral("4"));
    ASSERT_EQ(digitos->text(), QStringLiteral("4"));
    ASSERT_TRUE(interno->isUndoAvailable());
    a.janela->desfazer();
    EXPECT_EQ(digitos->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 22.0);
}

// With the focus on the canvas there is no field to ask first, so the same command takes back the
// drag at once.
TEST(HistoricoCampo, SemCampoFocadoVaiDiretoAoProjeto) {
    ComRelogio a;
    a.arrastar(2.0);
    a.janela->canvas->setFocus();
    a.janela->desfazer();
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 20.0);
}

TEST(HistoricoPainel, PassosAnunciadosPeloPainel) {
    ComRelogio a;
    a.janela->painel->selecionar(id(a.n));
    a.janela->painel->novo_numerador();
    ASSERT_EQ(a.janela->projeto->numeradores.size(), 2u);
    // The new numerator is in the project but not yet drawn on the sheet, so only the first one
    // has a text there.
    EXPECT_EQ(a.janela->canvas->folha()->_textos.size(), 1u);
    a.janela->desfazer();
    EXPECT_EQ(a.janela->projeto->numeradores.size(), 1u);
    EXPECT_EQ(a.status(), QStringLiteral("Undone: new numerator"));
    EXPECT_EQ(a.janela->painel->projeto, a.janela->projeto);
}

TEST(HistoricoEstado, ArteRecusadaNaoDeixaNumerosDoProjetoAntigo) {
    ComRelogio a;
    // The path is set without loading, so the missing file comes to light only when undo reloads
    // the artwork and shows the box.
    a.janela->projeto->arte_frente = a.caminho("sumiu.pdf").toStdString();  // the file went away
    a.arrastar(5.0);
    a.janela->desfazer();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Invalid artwork"));
    const auto& textos = a.janela->canvas->folha()->_textos;
    ASSERT_EQ(textos.size(), 1u);
    // Compares pointers: the drawn number must belong to the restored project. One left over from
    // the replaced project could look the same and still be the wrong object.
    EXPECT_EQ(textos[0].numerador, a.vivo());
    EXPECT_DOUBLE_EQ(textos[0].numerador->posicao_x_mm, 20.0);
}

TEST(HistoricoCampo, AtalhosDoTecladoChegamAoProjetoComCampoFocado) {
    // A line edit claims Ctrl+Z and Ctrl+Y for itself; with nothing typed
    // left to undo, the keys must still reach the project's history.
    ComRelogio a;
    a.arrastar(2.0);
    a.janela->painel->selecionar(id(a.n));
    QSpinBox* digitos = a.janela->painel->sp_digitos;
    focar(*a.janela, digitos);
    QLineEdit* interno = digitos->findChild<QLineEdit*>();
    ASSERT_NE(interno, nullptr);
    // This is the condition under test: the field has the focus but no typing to undo, so Ctrl+Z
    // mustn't stop there.
    ASSERT_FALSE(interno->isUndoAvailable());

    QTest::keyClick(interno, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 20.0);
    QTest::keyClick(interno, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 22.0);
    QTest::keyClick(interno, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z redoes just as Ctrl+Y does: the undo before it went back to 20, and this
    // returns to 22.
    QTest::keyClick(interno, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 22.0);

    // Typing in a field is still taken back first, from the keyboard too.
    QLineEdit* nome = a.janela->painel->ed_nome;
    focar(*a.janela, nome);
    QTest::keyClicks(nome, QStringLiteral("X"));
    QTest::keyClick(nome, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(nome->text(), QStringLiteral("N"));
    // Still 22: the key took back the typed X and left the project's own step alone.
    EXPECT_DOUBLE_EQ(a.vivo()->posicao_x_mm, 22.0);
}
