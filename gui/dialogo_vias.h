// The range-split wizard: splits one total range among several numerators in
// whole sets, previewing the engine's answer while the operator types.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/models.h"

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace gui {

// Asks the operator for a colour: parent, initial colour, dialog title;
// absent when cancelled. The default shows Qt's colour dialog.
using PedirCor =
    std::function<std::optional<core::Cor>(QWidget*, const core::Cor&, const QString&)>;
std::optional<core::Cor> _pedir_cor_qt(QWidget* pai, const core::Cor& inicial,
                                       const QString& titulo);

// Background the colour, text black on light colours and white otherwise,
// caption "#RRGGBB". Shared by the properties editor and the wizard.
void _pintar_botao_com_cor(QPushButton* botao, const core::Cor& cor);

// What the accepted wizard hands back. The first seven are the engine's
// arguments; the rest the panel applies to every new numerator itself.
struct ResultadoVias {
    std::int64_t numero_inicial = 1;
    std::int64_t numero_final = 1000;
    std::int64_t vias = 4;
    std::int64_t jogos = 1;
    std::string prefixo;
    std::string sufixo;
    std::int64_t digitos = 4;
    std::string fonte = "Arial";
    bool negrito = false;
    bool italico = false;
    double tamanho = 12.0;
    core::Cor cor{0, 0, 0};
};

class _DialogoVias : public QDialog {
    Q_OBJECT

public:
    explicit _DialogoVias(QWidget* parent = nullptr, PedirCor pedir_cor = {});

    // Builds the dialog over `parent`, runs it modally; absent when cancelled
    // or closed.
    static std::optional<ResultadoVias> pegar(QWidget* parent, PedirCor pedir_cor = {});

    // The values the fields hold now.
    ResultadoVias resultado() const;

    void _atualizar_previa();
    void _escolher_cor();
    void _pintar_cor();

    // --- widgets (read by tests) -------------------------------------------
    QSpinBox* de = nullptr;
    QSpinBox* ate = nullptr;
    QSpinBox* vias = nullptr;
    QSpinBox* jogos = nullptr;
    QLabel* previa = nullptr;
    QSpinBox* digitos = nullptr;
    QLineEdit* prefixo = nullptr;
    QLineEdit* sufixo = nullptr;
    QComboBox* fonte = nullptr;
    QPushButton* btn_negrito = nullptr;
    QPushButton* btn_italico = nullptr;
    QDoubleSpinBox* tamanho = nullptr;
    QPushButton* btn_cor = nullptr;
    QDialogButtonBox* botoes = nullptr;
    core::Cor cor{0, 0, 0};
    PedirCor pedir_cor;
};

}  // namespace gui
