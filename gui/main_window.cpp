// The main window's frame: construction, title, the unsaved-changes rule,
// closing and the language choice.
#include "gui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>

#include "gui/botoes.h"
#include "gui/dialogo_suporte.h"
#include "gui/gerar_worker.h"
#include "gui/historico.h"
#include "gui/i18n.h"
#include "gui/preview_canvas.h"
#include "gui/side_panel.h"

namespace gui {

// Lower case and with the dot, because _eh_imagem lowers the path before comparing its ending with
// these.
const QStringList EXTENSOES_IMAGEM{".jpg", ".jpeg", ".png", ".tif", ".tiff", ".bmp"};

JanelaPrincipal::JanelaPrincipal(QWidget* parent) : QMainWindow(parent) {
    _instalar_ganchos_padrao();
    resize(1200, 850);

    projeto = std::make_shared<core::Projeto>();
    // The comparison base for unsaved changes; taken from the untouched project, it makes a new
    // window start with nothing to save.
    _estado_salvo = projeto->to_dict();

    canvas = new PreviewCanvas(this);
    painel = new SidePanel(projeto, this);

    auto* divisor = new QSplitter(Qt::Horizontal, this);
    divisor->addWidget(painel);
    divisor->addWidget(canvas);
    divisor->setStretchFactor(0, 0);
    // Extra width goes to the canvas alone, and the panel keeps its size when the window grows.
    // The starting sizes, 320 and 880, add up to the window's 1200.
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({320, 880});
    setCentralWidget(divisor);

    _conectar_sinais();

    _historico = std::make_unique<Historico>();

    _montar_menus();
    _montar_toolbar();
    _montar_barra_status();

    atualizar_preview();
}

JanelaPrincipal::~JanelaPrincipal() {
    // The worker is a child of the window; its thread must be over before
    // QObject's destructor deletes it.
    _parar_geracao();
    // Tearing the widgets down moves the focus, and a field losing it
    // commits its edit; by then the history is gone.
    disconnect(painel, nullptr, this, nullptr);
    // The members are destroyed right after this body, while both child widgets live on until the
    // base class destructor deletes them. A signal sent in between would run a slot on members
    // that no longer exist.
    disconnect(canvas, nullptr, this, nullptr);
}

void JanelaPrincipal::_instalar_ganchos_padrao() {
    ganchos.pedir_arquivo_abrir = [this](const QString& titulo, const QString& pasta,
                                         const QString& filtro) {
        return QFileDialog::getOpenFileName(this, titulo, pasta, filtro);
    };
    ganchos.pedir_arquivo_salvar = [this](const QString& titulo, const QString& caminho,
                                          const QString& filtro) {
        return QFileDialog::getSaveFileName(this, titulo, caminho, filtro);
    };
    // exec() blocks until the box closes, so callers can read the answer as soon as the hook
    // returns.
    ganchos.executar_caixa = [](QMessageBox& caixa) -> QAbstractButton* {
        caixa.exec();
        return caixa.clickedButton();
    };
    ganchos.abrir_url = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    ganchos.abrir_suporte = [this](const QString& assunto) { abrir_suporte(this, assunto); };
}

void JanelaPrincipal::_conectar_sinais() {
    connect(canvas, &PreviewCanvas::elemento_movido, this, &JanelaPrincipal::_ao_mover_elemento);
    connect(canvas, &PreviewCanvas::elemento_selecionado, this,
            &JanelaPrincipal::_ao_selecionar_elemento);
    connect(canvas, &PreviewCanvas::clique_posicionar, this, &JanelaPrincipal::_ao_clicar_posicao);
    connect(canvas, &PreviewCanvas::zoom_alterado, this, &JanelaPrincipal::_ao_mudar_zoom);
    // Announces a change before it happens, since an undo step has to hold the earlier state;
    // projeto_mudou below is the counterpart that refreshes the texts.
    connect(painel, &SidePanel::vai_mudar, this,
            [this](const QString& rotulo, const QString& chave) { _antes_de_mudar(rotulo, chave); });
    connect(painel, &SidePanel::projeto_mudou, this, &JanelaPrincipal::atualizar_textos_preview);
    connect(painel, &SidePanel::selecao_mudou, this, &JanelaPrincipal::_ao_selecionar_no_painel);
    connect(painel, &SidePanel::pedir_arte_frente, this, &JanelaPrincipal::escolher_arte_frente);
    connect(painel, &SidePanel::pedir_arte_verso, this, &JanelaPrincipal::escolher_arte_verso);
    connect(painel, &SidePanel::arte_transformada, this, &JanelaPrincipal::_ao_transformar_arte);
    connect(painel, &SidePanel::pedir_ajustar_folha, this, &JanelaPrincipal::_ajustar_folha_a_arte);
    connect(painel, &SidePanel::pedir_alinhar_arte, this, &JanelaPrincipal::_alinhar_arte);
    connect(painel, &SidePanel::pedir_ocupar_folha, this, &JanelaPrincipal::_ocupar_folha);
    connect(painel, &SidePanel::pedir_original_arte, this, &JanelaPrincipal::_original_arte);
    connect(painel, &SidePanel::pedir_inserir, this, &JanelaPrincipal::_iniciar_insercao);
    // The panel's request names no element, while the canvas's tecla_remover below passes the id
    // it concerns.
    connect(painel, &SidePanel::pedir_tirar, this, [this] { _tirar_da_pagina(std::nullopt); });
    connect(painel, &SidePanel::pedir_gerar, this, &JanelaPrincipal::_gerar_pdf);
    connect(canvas, &PreviewCanvas::arrasto_iniciado, this, [this](const QString& id) {
        // The element's id is part of the coalescing key, so drags of two different elements never
        // share one: "mover:a" and "mover:b" are separate steps even when they follow each other
        // quickly.
        _antes_de_mudar(QStringLiteral("hist_mover"), QStringLiteral("mover:") + id);
    });
    connect(canvas, &PreviewCanvas::tecla_remover, this,
            [this](const QString& id) { _tirar_da_pagina(id); });
    connect(canvas, &PreviewCanvas::cancelar_insercao, this, &JanelaPrincipal::_cancelar_insercao);
    connect(canvas, &PreviewCanvas::arrasto_entrou, this, &JanelaPrincipal::_preparar_fantasma);
    connect(canvas, &PreviewCanvas::soltou_numerador, this, &JanelaPrincipal::_soltar_numerador);
}

void JanelaPrincipal::_montar_barra_status() {
    // The dash stands in until a count is available. As a permanent widget the label is not
    // covered by the messages _status shows.
    _rotulo_paginas = new QLabel(t(QStringLiteral("status_paginas")) + QStringLiteral(" —"), this);
    statusBar()->addPermanentWidget(_rotulo_paginas);
    _status(t(QStringLiteral("status_inicial")));
}

// Without a timeout the message stays until another one replaces it or the bar is cleared.
void JanelaPrincipal::_status(const QString& mensagem) { statusBar()->showMessage(mensagem); }

QAbstractButton* JanelaPrincipal::_caixa(QMessageBox::Icon icone, const QString& titulo,
                                         const QString& texto, QMessageBox::StandardButtons botoes) {
    QMessageBox caixa(icone, titulo, texto, botoes, this);
    traduzir_botoes_padrao(&caixa);
    return ganchos.executar_caixa(caixa);
}

bool JanelaPrincipal::_perguntar(const QString& titulo, const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No, this);
    traduzir_botoes_padrao(&caixa);
    QAbstractButton* escolhido = ganchos.executar_caixa(caixa);
    // Only an explicit Yes counts; a box closed with No or without any button gives false.
    return escolhido != nullptr && caixa.standardButton(escolhido) == QMessageBox::Yes;
}

// --- title and the unsaved-changes rule ------------------------------------

bool JanelaPrincipal::_tem_mudanca_nao_salva() const { return projeto->to_dict() != _estado_salvo; }

QString JanelaPrincipal::_nome_exibido() const {
    if (_caminho_projeto) return QFileInfo(*_caminho_projeto).fileName();
    return t(QStringLiteral("titulo_sem"));
}

// Compares the whole project with the saved state at each call, so undoing back to the saved state
// also removes the unsaved mark.
void JanelaPrincipal::_atualizar_titulo() {
    QString nome = _nome_exibido();
    if (_tem_mudanca_nao_salva()) nome = t(QStringLiteral("titulo_nao_salvo"), {{"nome", nome}});
    setWindowTitle(QStringLiteral("Velmora — ") + nome);
}

// --- leaving -----------------------------------------------------------------

void JanelaPrincipal::_sair() {
    _confirmar_edicao_pendente();
    // Asks here only when nothing is unsaved. Otherwise closeEvent, reached through close(), puts
    // its own question, and the operator would have to answer two boxes in a row.
    if (!_tem_mudanca_nao_salva() &&
        !_perguntar(t(QStringLiteral("sair_titulo")), t(QStringLiteral("sair_msg")))) {
        return;
    }
    close();
}

void JanelaPrincipal::_confirmar_edicao_pendente() {
    // A field such as the name commits only when editing finishes; the
    // question below must see what the operator typed last.
    QWidget* foco = QApplication::focusWidget();
    // With no focus, or with the focus in another window such as a dialog, there is no field of
    // this window to commit.
    if (foco == nullptr || !isAncestorOf(foco)) return;
    // Losing the focus ends the edit and makes the field write its value. The focus then returns,
    // so an operator who decides to stay can go on typing in the same field.
    foco->clearFocus();
    foco->setFocus(Qt::OtherFocusReason);
}

// Decides whether the window may close, whichever way the closing was requested. With nothing
// unsaved it closes at once; otherwise the operator saves, discards or stays. Each path must
// accept or ignore the event.
void JanelaPrincipal::closeEvent(QCloseEvent* evento) {
    _confirmar_edicao_pendente();
    if (!_tem_mudanca_nao_salva()) {
        _parar_geracao();
        evento->accept();
        return;
    }
    QMessageBox caixa(QMessageBox::Warning, t(QStringLiteral("fechar_titulo")),
                      t(QStringLiteral("fechar_msg"), {{"nome", _nome_exibido()}}),
                      QMessageBox::NoButton, this);
    caixa.setInformativeText(t(QStringLiteral("fechar_pergunta")));
    QPushButton* salvar = caixa.addButton(t(QStringLiteral("fechar_salvar")), QMessageBox::AcceptRole);
    QPushButton* descartar =
        caixa.addButton(t(QStringLiteral("fechar_descartar")), QMessageBox::DestructiveRole);
    QPushButton* ficar = caixa.addButton(t(QStringLiteral("fechar_cancelar")), QMessageBox::RejectRole);
    caixa.setDefaultButton(salvar);
    // Escape and the box's own close button count as staying, so dismissing the question never
    // discards work.
    caixa.setEscapeButton(ficar);

    QAbstractButton* escolhido = ganchos.executar_caixa(caixa);
    // The save runs only when its button was chosen, and a false result from salvar_projeto keeps
    // the window open with the changes intact. A null button also means staying.
    const bool fechar = escolhido == descartar || (escolhido == salvar && salvar_projeto());
    if (!fechar) {
        evento->ignore();
        return;
    }
    // Stopped only once closing is certain: an operator who stays keeps the running generation.
    // The call waits for the thread, so it may take as long as the current page.
    _parar_geracao();
    evento->accept();
}

void JanelaPrincipal::_trocar_idioma(const QString& cod) {
    // Only the stored choice changes. The running window keeps its language because definir_idioma
    // is not called, and the notice below still appears in the old one.
    salvar_idioma(cod);
    _caixa(QMessageBox::Information, t(QStringLiteral("idioma_reiniciar_titulo")),
           t(QStringLiteral("idioma_reiniciar_msg")));
}

}  // namespace gui
