// The menus, the toolbar and the About box: entries, checks, shortcuts and
// what each one reaches.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "gui/config.h"
#include "gui/preview_canvas.h"
#include "test_main_window_apoio.h"

using teste::Ambiente;
using teste::botao;

namespace {

// Separators come back as "--", so one list comparison checks the entries, their order and their
// grouping at once.
QStringList textos(const QList<QAction*>& acoes) {
    QStringList r;
    for (QAction* a : acoes) r << (a->isSeparator() ? QStringLiteral("--") : a->text());
    return r;
}

// The index is the position in the menu bar, from 0 for File to 4 for Help, as EntradasNaOrdem
// lists them. Moving a menu shifts the index in each test that uses this helper or acao.
QMenu* menu(const Ambiente& a, int indice) {
    return a.janela->menuBar()->actions().at(indice)->menu();
}

// The text must match exactly, including the single "…" character where an entry has one. A miss
// records a test failure and returns null, and the callers here use the result without checking
// it, so a renamed entry has to be renamed in the tests too.
QAction* acao(const Ambiente& a, int menu_i, const QString& texto) {
    for (QAction* x : menu(a, menu_i)->actions()) {
        if (x->text() == texto) return x;
    }
    ADD_FAILURE() << "no entry " << texto.toStdString();
    return nullptr;
}

// Takes the first toolbar among the window's children, so a second toolbar could change what the
// toolbar test looks at. The result is null when there is none.
QToolBar* barra(const Ambiente& a) { return a.janela->findChild<QToolBar*>(); }

}  // namespace

TEST(Menus, EntradasNaOrdem) {
    Ambiente a;
    EXPECT_EQ(textos(a.janela->menuBar()->actions()),
              (QStringList{"&File", "&Edit", "&View", "&Language", "&Help"}));
    EXPECT_EQ(textos(menu(a, 0)->actions()),
              (QStringList{"New project", "Open project…", "Save project", "Save project as…", "--",
                           "Open front artwork…", "Open back artwork…", "--", "Generate PDF…", "--", "Exit"}));
    EXPECT_EQ(textos(menu(a, 1)->actions()), (QStringList{"Undo", "Redo"}));
    EXPECT_EQ(textos(menu(a, 2)->actions()),
              (QStringList{"Ruler", "Cursor crosshair", "--", "View front", "View back"}));
    EXPECT_EQ(textos(menu(a, 3)->actions()), (QStringList{"Português", "English", "Español"}));
    EXPECT_EQ(textos(menu(a, 4)->actions()), (QStringList{"Request support", "--", "About"}));
}

TEST(Menus, AtalhosPadrao) {
    Ambiente a;
    // The expected keys are asked from Qt at run time, because a platform may bind several keys to
    // a standard command, or none. The action has to carry that whole list in the same order.
    const std::vector<std::pair<QString, QKeySequence::StandardKey>> casos{
        {"New project", QKeySequence::New},
        {"Open project…", QKeySequence::Open},
        {"Save project", QKeySequence::Save},
        {"Save project as…", QKeySequence::SaveAs},
    };
    for (const auto& [texto, padrao] : casos) {
        EXPECT_EQ(acao(a, 0, texto)->shortcuts(), QKeySequence::keyBindings(padrao)) << texto.toStdString();
    }
    EXPECT_EQ(a.janela->act_desfazer->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    // Redo must answer to two fixed keys and also to whatever the platform binds. The lists can
    // overlap, so each key is looked up by itself instead of comparing the lists as a whole.
    const auto refazer = a.janela->act_refazer->shortcuts();
    EXPECT_TRUE(refazer.contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_TRUE(refazer.contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    for (const auto& k : QKeySequence::keyBindings(QKeySequence::Redo)) EXPECT_TRUE(refazer.contains(k));
}

TEST(Menus, EstadoInicialDasMarcas) {
    Ambiente a;
    // With no step recorded yet there is nothing to undo or redo, so both actions start disabled.
    EXPECT_FALSE(a.janela->act_desfazer->isEnabled());
    EXPECT_FALSE(a.janela->act_refazer->isEnabled());
    EXPECT_TRUE(a.janela->act_regua->isChecked());
    EXPECT_FALSE(a.janela->act_mira->isChecked());
    EXPECT_TRUE(a.janela->act_ver_frente->isChecked());
    EXPECT_FALSE(a.janela->act_ver_verso->isChecked());
    ASSERT_NE(a.janela->act_ver_frente->actionGroup(), nullptr);
    // Both view actions must sit in the same exclusive group. That is what unchecks one side when
    // the other is checked.
    EXPECT_EQ(a.janela->act_ver_frente->actionGroup(), a.janela->act_ver_verso->actionGroup());
    EXPECT_TRUE(a.janela->act_ver_frente->actionGroup()->isExclusive());
    EXPECT_TRUE(acao(a, 3, QStringLiteral("English"))->isChecked());
    EXPECT_FALSE(acao(a, 3, QStringLiteral("Português"))->isChecked());
}

TEST(Menus, ReguaEMiraLigamNoCanvas) {
    Ambiente a;
    // The ruler starts checked and the crosshair unchecked, so one trigger turns the ruler off and
    // the crosshair on.
    a.janela->act_regua->trigger();
    EXPECT_FALSE(a.janela->canvas->folha()->_regua_ativa);
    a.janela->act_mira->trigger();
    EXPECT_TRUE(a.janela->canvas->folha()->_mira_ativa);
}

TEST(Menus, VerVersoDuasVezesRepeteOStatus) {
    Ambiente a;
    a.janela->act_ver_verso->trigger();
    EXPECT_EQ(a.janela->_lado_preview, QStringLiteral("verso"));
    // Cleared so that the message checked below can only come from the second trigger.
    a.janela->statusBar()->clearMessage();
    // In an exclusive group, triggering the checked action leaves it checked and emits triggered
    // but not toggled. A handler tied only to toggled would leave the status bar empty here.
    a.janela->act_ver_verso->trigger();
    EXPECT_TRUE(a.janela->act_ver_verso->isChecked());
    EXPECT_EQ(a.status(), QStringLiteral("Viewing: Back"));
    a.janela->act_ver_frente->trigger();
    EXPECT_FALSE(a.janela->act_ver_verso->isChecked());
}

TEST(Menus, IdiomaGuardaEMoveAMarca) {
    Ambiente a;
    acao(a, 3, QStringLiteral("Español"))->trigger();
    EXPECT_TRUE(acao(a, 3, QStringLiteral("Español"))->isChecked());
    EXPECT_FALSE(acao(a, 3, QStringLiteral("English"))->isChecked());
    // The choice is stored at once under "idioma" as the code "es", while the View entry checked
    // below stays in English: the running window is not retranslated.
    EXPECT_EQ(QSettings().value(QStringLiteral("idioma")).toString(), QStringLiteral("es"));
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Language"));
    EXPECT_EQ(a.janela->act_ver_frente->text(), QStringLiteral("View front"));
    // Default-constructed QSettings objects share one store, so the entry is removed to keep
    // Spanish from reaching whatever reads it next.
    QSettings().remove(QStringLiteral("idioma"));
}

TEST(Menus, AjudaAbreOSuporteSemAssunto) {
    Ambiente a;
    acao(a, 4, QStringLiteral("Request support"))->trigger();
    EXPECT_EQ(a.roteiro->suportes, (std::vector<QString>{QString()}));
}

TEST(Toolbar, BotoesRotuloETeclasDeZoom) {
    Ambiente a;
    QToolBar* b = barra(a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Principal"));
    EXPECT_FALSE(b->isMovable());
    EXPECT_EQ(a.janela->toolBarArea(b), Qt::TopToolBarArea);
    QStringList rotulos;
    // The zoom label is a widget placed in the bar, so its text is read from the widget and not
    // from the action. Separators are tested first because they have no text to report.
    for (QAction* x : b->actions()) {
        if (x->isSeparator()) rotulos << QStringLiteral("--");
        else if (auto* w = b->widgetForAction(x); qobject_cast<QLabel*>(w)) rotulos << qobject_cast<QLabel*>(w)->text();
        else rotulos << x->text();
    }
    EXPECT_EQ(rotulos, (QStringList{"Open front…", "Open back…", "Remove back", "--", "Zoom −", "Zoom +", "Fit",
                                    " 100% "}));
    // Positions count the separator: three artwork buttons at 0 to 2, the separator at 3, then
    // zoom out at 4 and zoom in at 5.
    QAction* mais = b->actions().at(5);
    QAction* menos = b->actions().at(4);
    EXPECT_EQ(mais->shortcuts(), QKeySequence::keyBindings(QKeySequence::ZoomIn));
    EXPECT_EQ(menos->shortcuts(), QKeySequence::keyBindings(QKeySequence::ZoomOut));

    // The steps multiply and divide by 1.25: one step in gives 125%, the first step out returns to
    // 100%, and the second gives 80%.
    mais->trigger();
    EXPECT_EQ(a.janela->_rotulo_zoom->text(), QStringLiteral(" 125% "));
    menos->trigger();
    menos->trigger();
    EXPECT_EQ(a.janela->_rotulo_zoom->text(), QStringLiteral(" 80% "));
    // No file was queued as an answer, so only the recorded request is checked, which shows that
    // the button reaches the open dialog.
    b->actions().at(0)->trigger();
    EXPECT_EQ(a.roteiro->pedidos_abrir.back().titulo, QStringLiteral("Open front…"));
}

TEST(Toolbar, AtalhosPeloTeclado) {
    Ambiente a;
    a.janela->show();
    QApplication::setActiveWindow(a.janela.get());
    // Qt matches window shortcuts only while their window is active, so the keys sent below would
    // do nothing before this wait succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.janela.get()));
    QTest::keyClick(a.janela.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(a.janela->_rotulo_zoom->text(), QStringLiteral(" 125% "));

    // Both redo keys reach the redo command.
    for (const char* tecla : {"Ctrl+Y", "Ctrl+Shift+Z"}) {
        a.janela->statusBar()->clearMessage();
        // The redo history is empty, which normally disables the action, and a disabled action
        // ignores its shortcut. Forcing it on lets the key reach the command, whose "Nothing to
        // redo." reply is the proof. It is set again on each pass, and the cleared status keeps
        // the first key's reply from counting for the second.
        a.janela->act_refazer->setEnabled(true);
        const QKeySequence seq(QString::fromLatin1(tecla));
        QTest::keySequence(a.janela.get(), seq);
        EXPECT_EQ(a.status(), QStringLiteral("Nothing to redo.")) << tecla;
    }
}

TEST(Sobre, CaixaComVersaoEnderecosEBotoes) {
    Ambiente a;
    a.janela->_mostrar_sobre();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    const auto& caixa = a.roteiro->caixas[0];
    EXPECT_EQ(caixa.titulo, QStringLiteral("About Velmora"));
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("<b style=\"font-size:15px\">Velmora</b> 1.2.7")));
    // The body of the box is HTML, so the translated description is compared in its escaped form.
    EXPECT_TRUE(caixa.texto.contains(gui::t(QStringLiteral("sobre_descricao")).toHtmlEscaped()));
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("Support: <a href=\"mailto:%1\">%1</a>").arg(gui::SUPORTE_EMAIL_PADRAO)));
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("Product website: <a href=\"%1\">%1</a>").arg(gui::SITE_PADRAO)));
    EXPECT_EQ(caixa.botoes.size(), 2);
    EXPECT_TRUE(caixa.botoes.contains(QStringLiteral("Request support")));
    EXPECT_TRUE(caixa.botoes.contains(QStringLiteral("Close")));
    EXPECT_TRUE(caixa.tem_icone_pixmap);
    // This flag set lets the user click the links and select the text.
    EXPECT_EQ(caixa.interacao, Qt::TextBrowserInteraction);
    EXPECT_TRUE(a.roteiro->suportes.empty());  // closed with Close

    // The answer is queued before the box opens, because the box takes it while the trigger is
    // still running. Going through the menu entry also checks that About is connected to the same
    // box.
    a.roteiro->respostas.push_back(botao(QStringLiteral("Request support")));
    acao(a, 4, QStringLiteral("About"))->trigger();
    EXPECT_EQ(a.roteiro->suportes, (std::vector<QString>{QString()}));
}
