// The window's frame: start-up state, the title and the unsaved-changes rule,
// the exit and close questions, the language choice.
#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>

#include "gui/side_panel.h"

#include "test_main_window_apoio.h"

using teste::Ambiente;
using teste::botao;

namespace {

// Titles are compared whole, so the em dash, the spaces and the bullet before the name all matter.
const QString SEM = QStringLiteral("Velmora — untitled");
const QString SEM_BOLA = QStringLiteral("Velmora — • untitled");

// Sends the close event straight to the window, so its handler runs without QWidget::close() and
// an accepted close does not hide the window. A QCloseEvent starts out accepted, so false means
// the handler refused it. Queue the answers in roteiro before calling this.
bool fechar(gui::JanelaPrincipal& janela) {
    QCloseEvent evento;
    QApplication::sendEvent(&janela, &evento);
    return evento.isAccepted();
}

}  // namespace

TEST(QuadroInicio, JanelaVaziaComoOOperadorAEncontra) {
    Ambiente a;
    EXPECT_EQ(a.janela->windowTitle(), SEM);
    EXPECT_EQ(a.janela->size(), QSize(1200, 850));
    EXPECT_EQ(a.paginas(), QStringLiteral("Pages: —"));
    EXPECT_EQ(a.status(), QStringLiteral("Set the sheet on the Page tab and open the artwork on the Image tab."));
    EXPECT_FALSE(a.janela->act_desfazer->isEnabled());
    EXPECT_FALSE(a.janela->act_refazer->isEnabled());
    EXPECT_FALSE(a.janela->_caminho_projeto.has_value());
    EXPECT_EQ(a.janela->_lado_preview, QStringLiteral("frente"));
    EXPECT_EQ(a.janela->_rotulo_zoom->text(), QStringLiteral(" 100% "));
    EXPECT_FALSE(a.janela->_tem_mudanca_nao_salva());
}

// The first argument is skipped, case in the suffix does not matter and the first match wins, so
// a.velmo beats b.velmo. In x.velmo.bak the suffix is not at the end, so nothing is found.
TEST(QuadroInicio, ArgumentosDaLinhaDeComando) {
    struct Caso {
        QStringList args;
        std::optional<QString> esperado;
    };
    const std::vector<Caso> casos{
        {{"velmora"}, std::nullopt},
        {{"velmora", "notas.txt", "TRABALHO.VELMO"}, QStringLiteral("TRABALHO.VELMO")},
        {{"velmora", "a.velmo", "b.velmo"}, QStringLiteral("a.velmo")},
        {{"a.velmo"}, std::nullopt},  // the program path itself is never a project
        {{"velmora", "x.velmo.bak"}, std::nullopt},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(gui::_projeto_dos_argumentos(c.args), c.esperado) << c.args.join(' ').toStdString();
    }
}

// The unsaved mark comes from comparing the project with its saved state, not from a flag raised
// on each edit: going from 1 to 3 shows the bullet, going back to 1 removes it. The field is
// written directly, past the widgets, hence the explicit title refresh.
TEST(QuadroTitulo, MudarEDesfazerAMaoNaoDeixaBola) {
    Ambiente a;
    a.janela->projeto->copias_por_numero = 3;
    a.janela->_atualizar_titulo();
    EXPECT_EQ(a.janela->windowTitle(), SEM_BOLA);
    EXPECT_TRUE(a.janela->_tem_mudanca_nao_salva());

    a.janela->projeto->copias_por_numero = 1;
    a.janela->_atualizar_titulo();
    EXPECT_EQ(a.janela->windowTitle(), SEM);
    EXPECT_TRUE(fechar(*a.janela));
    EXPECT_TRUE(a.roteiro->caixas.empty());
}

TEST(QuadroTitulo, QualquerCampoDoProjetoConta) {
    Ambiente a;
    auto n = teste::numerador(*a.janela->projeto, "N1", 1, 10);
    // The saved state is taken after the numerator is added, so the checks below see only later
    // edits. One edit is inside a numerator and the other on the project itself, and both levels
    // have to count.
    a.janela->_estado_salvo = a.janela->projeto->to_dict();
    EXPECT_FALSE(a.janela->_tem_mudanca_nao_salva());
    n->cor = {0, 0, 1};
    EXPECT_TRUE(a.janela->_tem_mudanca_nao_salva());
    n->cor = {0, 0, 0};
    a.janela->projeto->largura_pagina_mm = 100.0;
    EXPECT_TRUE(a.janela->_tem_mudanca_nao_salva());
}

TEST(QuadroTitulo, ArquivoSalvoMostraNomeEBolaAoMudar) {
    Ambiente a;
    const QString caminho = a.caminho("cartao.velmo");
    // The rest depends on this write succeeding. A successful write refreshes the title by itself,
    // with the file name and without its folder.
    ASSERT_TRUE(a.janela->_escrever_projeto(caminho));
    EXPECT_EQ(a.janela->windowTitle(), QStringLiteral("Velmora — cartao.velmo"));
    a.janela->projeto->altura_folha_mm = 100.0;
    a.janela->_atualizar_titulo();
    EXPECT_EQ(a.janela->windowTitle(), QStringLiteral("Velmora — • cartao.velmo"));
}

TEST(QuadroSair, SemMudancasPerguntaUmaVez) {
    Ambiente a;
    a.janela->show();
    // Each scripted answer has to be queued before the call that opens its box.
    a.roteiro->respostas.push_back(botao(QMessageBox::No));
    a.janela->_sair();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Exit"));
    EXPECT_EQ(a.roteiro->caixas[0].texto,
              QStringLiteral("Do you want to close Velmora?\n(Save your project first if needed.)"));
    EXPECT_EQ(a.roteiro->caixas[0].botoes, (QStringList{"Yes", "No"}));
    EXPECT_TRUE(a.janela->isVisible());

    a.roteiro->respostas.push_back(botao(QMessageBox::Yes));
    a.janela->_sair();
    EXPECT_FALSE(a.janela->isVisible());
    EXPECT_EQ(a.roteiro->caixas.size(), 2u);  // closing itself asked nothing more
}

// A single recorded box shows that the three-button question replaces the plain Yes/No one instead
// of following it.
TEST(QuadroSair, ComMudancasSoAPerguntaDeTresBotoes) {
    Ambiente a;
    a.janela->show();
    a.janela->projeto->copias_por_numero = 2;
    a.roteiro->respostas.push_back(botao(QStringLiteral("Stay in the project")));
    a.janela->_sair();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    const auto& caixa = a.roteiro->caixas[0];
    EXPECT_EQ(caixa.icone, QMessageBox::Warning);
    EXPECT_EQ(caixa.titulo, QStringLiteral("Unsaved changes"));
    EXPECT_EQ(caixa.texto, QStringLiteral("The project “untitled” has changes that have not been saved."));
    EXPECT_EQ(caixa.informativo, QStringLiteral("What do you want to do?"));
    EXPECT_EQ(caixa.botoes.size(), 3);
    // The buttons are looked up by name, which leaves their order open. Default and escape are
    // fixed further down: Enter saves, Esc stays.
    EXPECT_TRUE(caixa.botoes.contains("Save and exit"));
    EXPECT_TRUE(caixa.botoes.contains("Exit without saving"));
    EXPECT_TRUE(caixa.botoes.contains("Stay in the project"));
    EXPECT_EQ(caixa.padrao, QStringLiteral("Save and exit"));
    EXPECT_EQ(caixa.escape, QStringLiteral("Stay in the project"));
    EXPECT_TRUE(a.janela->isVisible());
}

TEST(QuadroFechar, AsTresRespostas) {
    {
        Ambiente a;
        a.janela->projeto->copias_por_numero = 2;
        a.roteiro->respostas.push_back(botao(QStringLiteral("Exit without saving")));
        EXPECT_TRUE(fechar(*a.janela));
    }
    {
        Ambiente a;
        a.janela->projeto->copias_por_numero = 2;
        // Esc has to count as staying, so the close is refused and the edited value survives.
        a.roteiro->respostas.push_back(teste::esc());
        EXPECT_FALSE(fechar(*a.janela));
        EXPECT_EQ(a.janela->projeto->copias_por_numero, 2);
    }
    {
        Ambiente a;
        a.janela->projeto->copias_por_numero = 2;
        a.roteiro->respostas.push_back(botao(QStringLiteral("Save and exit")));
        // The project has no path yet, so saving asks for one. The name comes without a suffix,
        // and the file on disk must still be saida.velmo.
        a.roteiro->salvar.push_back(a.caminho("saida"));
        EXPECT_TRUE(fechar(*a.janela));
        EXPECT_TRUE(QFile::exists(a.caminho("saida.velmo")));
        EXPECT_FALSE(a.janela->_tem_mudanca_nao_salva());
    }
}

// Cancelling the save has to cancel the exit as well, or the changes would be lost. The dialog is
// requested once, and the bullet and the edited value remain.
TEST(QuadroFechar, SalvarESairComDialogoCanceladoFicaAberto) {
    Ambiente a;
    a.janela->projeto->copias_por_numero = 2;
    a.janela->_atualizar_titulo();
    a.roteiro->respostas.push_back(botao(QStringLiteral("Save and exit")));
    // no file name queued: the save dialog is cancelled
    EXPECT_FALSE(fechar(*a.janela));
    EXPECT_EQ(a.roteiro->pedidos_salvar.size(), 1u);
    EXPECT_EQ(a.janela->windowTitle(), SEM_BOLA);
    EXPECT_EQ(a.janela->projeto->copias_por_numero, 2);
}

TEST(QuadroFechar, SalvarESairComEscritaFalhaFicaAberto) {
    Ambiente a;
    // With a path already set no save dialog is needed, and the missing folder makes the write
    // itself fail. Box 0 is the three-button question and box 1 reports the failed save; the path
    // is kept.
    a.janela->_caminho_projeto = a.caminho("nao/existe/p.velmo");
    a.janela->projeto->copias_por_numero = 2;
    a.roteiro->respostas.push_back(botao(QStringLiteral("Save and exit")));
    EXPECT_FALSE(fechar(*a.janela));
    ASSERT_EQ(a.roteiro->caixas.size(), 2u);
    EXPECT_EQ(a.roteiro->caixas[1].titulo, QStringLiteral("Save project"));
    EXPECT_EQ(a.janela->_caminho_projeto, a.caminho("nao/existe/p.velmo"));
}

TEST(QuadroIdioma, EscolhaGuardadaMasNaoAplicada) {
    Ambiente a;
    a.janela->_trocar_idioma(QStringLiteral("es"));
    EXPECT_EQ(QSettings().value(QStringLiteral("idioma")).toString(), QStringLiteral("es"));
    EXPECT_EQ(gui::idioma_atual(), QStringLiteral("en"));
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].icone, QMessageBox::Information);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Language"));
    EXPECT_EQ(a.roteiro->caixas[0].texto,
              QStringLiteral("The language will be applied when you restart the program."));

    // The language in use is stored too, with the same notice.
    a.janela->_trocar_idioma(QStringLiteral("en"));
    EXPECT_EQ(QSettings().value(QStringLiteral("idioma")).toString(), QStringLiteral("en"));
    EXPECT_EQ(a.roteiro->caixas.size(), 2u);
    // QSettings outlives the test, so the key is removed to keep this choice from reaching later
    // ones.
    QSettings().remove(QStringLiteral("idioma"));
}

// A line edit reports an edit as finished on Enter or on losing focus, and neither happens here.
// Closing must therefore take in the typed text before it compares the project with the saved
// state; otherwise no question would appear. The keys land after the existing "N", which gives
// "Novo".
TEST(QuadroFechar, NomeDigitadoSemEnterContaComoMudanca) {
    Ambiente a;
    teste::numerador(*a.janela->projeto, "N", 1, 5);
    a.janela->_estado_salvo = a.janela->projeto->to_dict();
    a.janela->painel->recarregar_lista(QString::fromStdString(a.janela->projeto->numeradores[0]->id));
    a.janela->show();
    // Focus goes to a widget of the active window, so the window is activated first and the wait
    // lets the event loop deliver the focus before any typing.
    QApplication::setActiveWindow(a.janela.get());
    QLineEdit* nome = a.janela->painel->ed_nome;
    nome->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == nome; }));
    QTest::keyClicks(nome, QStringLiteral("ovo"));

    a.roteiro->respostas.push_back(botao(QStringLiteral("Stay in the project")));
    EXPECT_FALSE(fechar(*a.janela));
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.janela->projeto->numeradores[0]->nome, "Novo");
}

// Destroying a focused line edit can take its focus away and fire its handlers while the panel is
// being torn down. Nothing is checked after the reset: getting past it without a crash is the
// result.
TEST(QuadroFechar, DestruirComCampoFocadoNaoQuebra) {
    Ambiente a;
    teste::numerador(*a.janela->projeto, "N", 1, 5);
    a.janela->painel->recarregar_lista(QString::fromStdString(a.janela->projeto->numeradores[0]->id));
    a.janela->show();
    QApplication::setActiveWindow(a.janela.get());
    a.janela->painel->ed_nome->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.janela->painel->ed_nome->hasFocus(); }));
    QTest::keyClicks(a.janela->painel->ed_nome, QStringLiteral("x"));
    a.janela.reset();
}
