// Qt's translation catalogues are not loaded, so standard dialog buttons are
// relabelled from the interface's own texts.
#pragma once

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QString>
#include <utility>
#include <vector>

namespace gui {

// QMessageBox and QDialogButtonBox number their standard buttons alike, so
// one list serves both.
extern const std::vector<std::pair<QDialogButtonBox::StandardButton, QString>> _ROTULOS;

// Gives each standard button the box already holds its text in the current
// language; buttons it lacks are skipped, custom buttons are left alone.
void traduzir_botoes_padrao(QMessageBox* caixa);
void traduzir_botoes_padrao(QDialogButtonBox* caixa);

}  // namespace gui
