/*
 * Relabels the standard buttons of two separate Qt box classes from one table of buttons and text
 * keys. The public overloads only choose the box class and its button enum for the shared
 * template.
 */
#include "gui/botoes.h"

#include <QAbstractButton>
#include <QPushButton>

#include "gui/i18n.h"

namespace gui {

const std::vector<std::pair<QDialogButtonBox::StandardButton, QString>> _ROTULOS = {
    {QDialogButtonBox::Close, QStringLiteral("botao_fechar")},
    {QDialogButtonBox::Cancel, QStringLiteral("botao_cancelar")},
    {QDialogButtonBox::Ok, QStringLiteral("botao_ok")},
    {QDialogButtonBox::Yes, QStringLiteral("botao_sim")},
    {QDialogButtonBox::No, QStringLiteral("botao_nao")},
};

namespace {

template <typename Caixa, typename Botao>
void traduzir(Caixa* caixa) {
    if (caixa == nullptr) return;
    for (const auto& [padrao, chave] : _ROTULOS) {
        // The cast carries the shared number into the box's own enum, the type its button()
        // expects.
        if (QAbstractButton* botao = caixa->button(static_cast<Botao>(padrao))) botao->setText(t(chave));
    }
}

}  // namespace

void traduzir_botoes_padrao(QMessageBox* caixa) { traduzir<QMessageBox, QMessageBox::StandardButton>(caixa); }

void traduzir_botoes_padrao(QDialogButtonBox* caixa) {
    traduzir<QDialogButtonBox, QDialogButtonBox::StandardButton>(caixa);
}

}  // namespace gui
