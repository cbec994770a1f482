// The menu bar, the toolbar and the About box: thin entry points to the
// window's commands.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "gui/botoes.h"
#include "gui/config.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/preview_canvas.h"
#include "gui/recursos.h"

namespace gui {

namespace {

// Fills the menu bar and the toolbar and shows the About box. Each entry is a QAction whose
// triggered signal runs a small closure, which hands the work to a window command, the canvas or a
// hook in ganchos. Actions that other code must reach later are kept in members, such as
// act_desfazer and act_ver_frente. The canvas and _historico must exist before _montar_menus runs,
// since it connects to the one and reads the other. _montar_toolbar creates _rotulo_zoom, which
// _ao_mudar_zoom writes to without a null check.
QAction* _acao(QMenu* menu, const QString& chave, QObject* alvo, std::function<void()> feito,
               QKeySequence::StandardKey atalho = QKeySequence::UnknownKey) {
    QAction* acao = menu->addAction(t(chave));
    // The standard-key overload assigns every binding the platform has for that key, not just the
    // first. UnknownKey leaves the action without a shortcut.
    if (atalho != QKeySequence::UnknownKey) acao->setShortcuts(atalho);
    // The lambda drops the checked flag that triggered carries, so commands without parameters
    // fit. With alvo as context object, the connection ends when alvo is destroyed.
    QObject::connect(acao, &QAction::triggered, alvo, [feito = std::move(feito)] { feito(); });
    return acao;
}

}  // namespace

// Texts are looked up with t() while the menus are built, so each label stays in the language
// current at that moment.
void JanelaPrincipal::_montar_menus() {
    QMenu* arquivo = menuBar()->addMenu(t(QStringLiteral("menu_arquivo")));
    _acao(arquivo, QStringLiteral("novo_projeto"), this, [this] { novo_projeto(); }, QKeySequence::New);
    _acao(arquivo, QStringLiteral("abrir_projeto"), this, [this] { abrir_projeto(); }, QKeySequence::Open);
    _acao(arquivo, QStringLiteral("salvar_projeto"), this, [this] { salvar_projeto(); }, QKeySequence::Save);
    _acao(arquivo, QStringLiteral("salvar_projeto_como"), this, [this] { salvar_projeto_como(); },
          QKeySequence::SaveAs);
    arquivo->addSeparator();
    _acao(arquivo, QStringLiteral("abrir_arte_frente"), this, [this] { escolher_arte_frente(); });
    _acao(arquivo, QStringLiteral("abrir_arte_verso"), this, [this] { escolher_arte_verso(); });
    arquivo->addSeparator();
    _acao(arquivo, QStringLiteral("gerar_pdf_menu"), this, [this] { _gerar_pdf(); });
    arquivo->addSeparator();
    _acao(arquivo, QStringLiteral("sair"), this, [this] { _sair(); });

    QMenu* editar = menuBar()->addMenu(t(QStringLiteral("menu_editar")));
    act_desfazer = _acao(editar, QStringLiteral("desfazer"), this, [this] { desfazer(); }, QKeySequence::Undo);
    // Created without a standard key because its shortcut list is assembled by hand below.
    act_refazer = _acao(editar, QStringLiteral("refazer"), this, [this] { refazer(); });
    // Ctrl+Y and Ctrl+Shift+Z both redo on every platform, whichever of them
    // the platform calls standard.
    QList<QKeySequence> refazer_atalhos = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& extra : {QKeySequence(QStringLiteral("Ctrl+Y")),
                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}) {
        // The check avoids listing a sequence twice. If the platform already gives Ctrl+Y, only
        // Ctrl+Shift+Z is appended.
        if (!refazer_atalhos.contains(extra)) refazer_atalhos.append(extra);
    }
    act_refazer->setShortcuts(refazer_atalhos);
    // Installed on the application, the filter sees the events of every widget, which is why
    // eventFilter narrows them to this window. It compares keys with the shortcut lists of both
    // actions, so those lists must be complete for undo and redo to work inside text fields.
    qApp->installEventFilter(this);
    _atualizar_acoes_historico();

    QMenu* visualizar = menuBar()->addMenu(t(QStringLiteral("menu_visualizar")));
    act_regua = visualizar->addAction(t(QStringLiteral("ver_regua")));
    act_regua->setCheckable(true);
    // Set before the connection below, so the canvas is not told. The check mark and the canvas's
    // own starting state have to agree.
    act_regua->setChecked(true);
    connect(act_regua, &QAction::toggled, canvas, &PreviewCanvas::set_regua);
    act_mira = visualizar->addAction(t(QStringLiteral("ver_mira")));
    act_mira->setCheckable(true);
    act_mira->setChecked(false);
    connect(act_mira, &QAction::toggled, canvas, &PreviewCanvas::set_mira);
    visualizar->addSeparator();
    auto* lados = new QActionGroup(this);
    // Exclusive means that checking one side unchecks the other, so _ver_lado needs to check only
    // the side it shows.
    lados->setExclusive(true);
    act_ver_frente = _acao(visualizar, QStringLiteral("ver_frente"), this,
                           [this] { _ver_lado(QStringLiteral("frente")); });
    act_ver_verso = _acao(visualizar, QStringLiteral("ver_verso"), this,
                          [this] { _ver_lado(QStringLiteral("verso")); });
    for (QAction* lado : {act_ver_frente, act_ver_verso}) {
        lado->setCheckable(true);
        lados->addAction(lado);
    }
    // setChecked does not emit triggered, so marking the front here renders nothing.
    act_ver_frente->setChecked(true);

    QMenu* idioma = menuBar()->addMenu(t(QStringLiteral("menu_idioma")));
    auto* idiomas = new QActionGroup(this);
    idiomas->setExclusive(true);
    for (const QString& cod : IDIOMAS) {
        // Language names come from a table and not from t(), so each reads the same whatever
        // language is active.
        QAction* acao = idioma->addAction(NOMES_IDIOMA.value(cod));
        acao->setCheckable(true);
        acao->setChecked(cod == idioma_atual());
        acao->setData(cod);
        idiomas->addAction(acao);
        // cod is captured by value: the loop reference is gone by the time the operator picks a
        // language.
        connect(acao, &QAction::triggered, this, [this, cod] { _trocar_idioma(cod); });
    }

    QMenu* ajuda = menuBar()->addMenu(t(QStringLiteral("menu_ajuda")));
    _acao(ajuda, QStringLiteral("menu_suporte"), this, [this] { ganchos.abrir_suporte(QString()); });
    ajuda->addSeparator();
    _acao(ajuda, QStringLiteral("ajuda_sobre"), this, [this] { _mostrar_sobre(); });
}

void JanelaPrincipal::_montar_toolbar() {
    QToolBar* barra = addToolBar(QStringLiteral("Principal"));
    // Qt identifies a toolbar by its object name when it saves or restores a window's layout, so
    // this name is not translated.
    barra->setObjectName(QStringLiteral("Principal"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Returns the action so that a caller can chain a shortcut onto it, as the two zoom buttons
    // do.
    auto botao = [this, barra](const QString& texto, std::function<void()> feito) {
        QAction* acao = barra->addAction(texto);
        connect(acao, &QAction::triggered, this, [feito = std::move(feito)] { feito(); });
        return acao;
    };
    botao(t(QStringLiteral("tb_abrir_frente")), [this] { escolher_arte_frente(); });
    botao(t(QStringLiteral("tb_abrir_verso")), [this] { escolher_arte_verso(); });
    botao(t(QStringLiteral("tb_remover_verso")), [this] { remover_verso(); });
    barra->addSeparator();
    botao(QStringLiteral("Zoom −"), [this] { canvas->zoom_menos(); })->setShortcuts(QKeySequence::ZoomOut);
    botao(QStringLiteral("Zoom +"), [this] { canvas->zoom_mais(); })->setShortcuts(QKeySequence::ZoomIn);
    botao(t(QStringLiteral("tb_ajustar")), [this] { canvas->ajustar_na_janela(); });
    // Placeholder until the first zoom report; _ao_mudar_zoom later writes the same layout, with a
    // space on each side.
    _rotulo_zoom = new QLabel(QStringLiteral(" 100% "), barra);
    barra->addWidget(_rotulo_zoom);
}

void JanelaPrincipal::_mostrar_sobre() {
    QMessageBox caixa(this);
    caixa.setWindowTitle(t(QStringLiteral("sobre_titulo")));
    const QPixmap logo = pixmap_logo(52);
    if (!logo.isNull()) caixa.setIconPixmap(logo);
    // The box shows rich text, so everything inserted is escaped first; a stray "<" or "&" would
    // otherwise be read as markup. The values go into the template through a single arg() call,
    // which also means that a "%1" inside a translation is not expanded again.
    const QString email = SUPORTE_EMAIL_PADRAO.toHtmlEscaped();
    const QString site = SITE_PADRAO.toHtmlEscaped();
    caixa.setTextFormat(Qt::RichText);
    // An address is never broken across lines: a link cut after "https://"
    // reads as two links.
    caixa.setText(QStringLiteral("<b style=\"font-size:15px\">Velmora</b> %1<br><br>%2<br><br>%3<br>"
                                 "<div style=\"white-space:pre\">%4: <a href=\"mailto:%5\">%5</a><br>"
                                 "%6: <a href=\"%7\">%7</a></div>")
                      .arg(VERSAO_APP.toHtmlEscaped(), t(QStringLiteral("sobre_descricao")).toHtmlEscaped(),
                           t(QStringLiteral("sobre_direitos")).toHtmlEscaped(),
                           t(QStringLiteral("sobre_suporte")).toHtmlEscaped(), email,
                           t(QStringLiteral("sobre_site")).toHtmlEscaped(), site));
    // Makes the links clickable and the text selectable, so the address can be copied.
    caixa.setTextInteractionFlags(Qt::TextBrowserInteraction);
    QPushButton* suporte = caixa.addButton(t(QStringLiteral("menu_suporte")), QMessageBox::ActionRole);
    caixa.addButton(QMessageBox::Close);
    traduzir_botoes_padrao(&caixa);
    // The clicked button is compared by pointer. Leaving through Close matches nothing and simply
    // ends the method.
    if (ganchos.executar_caixa(caixa) == suporte) ganchos.abrir_suporte(QString());
}

}  // namespace gui

