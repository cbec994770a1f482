// The window's side of undo and redo: snapshots before every change, walking
// the history, and putting a recorded state back.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "gui/historico.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/side_panel.h"

namespace gui {

namespace {

QString _texto_do_rotulo(const std::string& rotulo) {
    return rotulo.empty() ? QStringLiteral("—") : t(QString::fromStdString(rotulo));
}

}  // namespace

void JanelaPrincipal::_antes_de_mudar(const QString& rotulo, const QString& chave) {
    _historico->marcar(projeto->to_dict(), rotulo.toStdString(), chave.toStdString());
    _atualizar_acoes_historico();
}

void JanelaPrincipal::desfazer() {
    if (_desfazer_no_campo_focado()) return;
    const auto passo = _historico->desfazer(projeto->to_dict());
    if (!passo) {
        _status(t(QStringLiteral("nada_desfazer")));
        _atualizar_acoes_historico();
        return;
    }
    _aplicar_estado(passo->estado);
    _status(t(QStringLiteral("desfeito_status"), {{"o", _texto_do_rotulo(passo->rotulo)}}));
}

void JanelaPrincipal::refazer() {
    const auto passo = _historico->refazer(projeto->to_dict());
    if (!passo) {
        _status(t(QStringLiteral("nada_refazer")));
        _atualizar_acoes_historico();
        return;
    }
    _aplicar_estado(passo->estado);
    _status(t(QStringLiteral("refeito_status"), {{"o", _texto_do_rotulo(passo->rotulo)}}));
}

bool JanelaPrincipal::_desfazer_no_campo_focado() {
    QWidget* foco = QApplication::focusWidget();
    // A spin box keeps its text in an inner line edit that it does not expose.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(foco)) foco = spin->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(foco)) foco = combo->lineEdit();
    auto* campo = qobject_cast<QLineEdit*>(foco);
    if (campo == nullptr || !campo->isUndoAvailable()) return false;
    campo->undo();
    return true;
}

bool JanelaPrincipal::eventFilter(QObject* alvo, QEvent* evento) {
    // A line edit (alone, or inside a spin box or an editable combo) claims
    // Ctrl+Z and Ctrl+Y for itself, so the window's shortcuts would never
    // see them while a field is focused: no project step could be undone
    // from the keyboard there, and redo never.
    if (evento->type() == QEvent::ShortcutOverride && act_desfazer && act_refazer) {
        auto* campo = qobject_cast<QWidget*>(alvo);
        if (campo && campo->window() == this) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            const QKeySequence combinacao(tecla->keyCombination());
            // Left unaccepted, the event lets the window's shortcut fire.
            if (act_desfazer->shortcuts().contains(combinacao) || act_refazer->shortcuts().contains(combinacao))
                return true;
        }
    }
    return QMainWindow::eventFilter(alvo, evento);
}

void JanelaPrincipal::_aplicar_estado(const core::Json& estado) {
    const QString selecionado = painel->id_selecionado();
    projeto = std::make_shared<core::Projeto>(core::Projeto::from_dict(estado));
    painel->definir_projeto(projeto);
    _encerrar_modo_insercao();
    if (_elemento_por_id(selecionado)) painel->selecionar(selecionado);
    // No fit: zoom and scrolling stay where the operator left them.
    // A refused artwork stops the refresh before the texts; the canvas must
    // still let go of the numerators of the project just replaced.
    if (!atualizar_preview()) _textos_do_lado(_lado_preview);
    _atualizar_acoes_historico();
}

void JanelaPrincipal::_atualizar_acoes_historico() {
    if (act_desfazer == nullptr || act_refazer == nullptr) return;
    act_desfazer->setEnabled(_historico->pode_desfazer());
    act_refazer->setEnabled(_historico->pode_refazer());
}

}  // namespace gui
