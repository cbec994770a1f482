// The Page tab (sheet size) and the footer (counts and the generate button).
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/sequencing.h"
#include "gui/i18n.h"
#include "gui/side_panel.h"
#include "gui/side_panel_encaixe.h"

namespace gui {

// A sheet within this of a preset on both sides is shown as that preset: an
// artwork measured in points and rounded to 0.1 mm lands just off it.
static constexpr double TOLERANCIA_FOLHA_MM = 0.6;
// The largest total the footer can add up; both the product and the running sum are tested against
// it before the arithmetic is done.
static constexpr std::int64_t LIMITE_I64 = std::numeric_limits<std::int64_t>::max();

// A hand-edited project may hold ranges and copy counts whose product does
// not fit; the footer then leaves the total out rather than show garbage.
static std::optional<std::int64_t> _produto(std::int64_t a, std::int64_t b) {
    // Negative factors are rejected, so the division below only has to deal with the upper limit.
    if (a < 0 || b < 0) return std::nullopt;
    // Dividing the limit tests the product without computing it, since signed overflow is
    // undefined. With a = 4, any b above a quarter of the limit is refused. Zero is tested first
    // to avoid dividing by it.
    if (a != 0 && b > LIMITE_I64 / a) return std::nullopt;
    return a * b;
}

// Builds the sheet controls. The signals are connected only after the boxes are filled: adding the
// first entry to an empty combo box makes it current and emits currentIndexChanged, which would
// otherwise write a sheet size into the project during construction.
void SidePanel::_montar_aba_pagina(QVBoxLayout* layout) {
    layout->addWidget(_titulo(t("folha_titulo")));

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    cb_folha = new QComboBox;
    for (const auto& folha : FOLHAS) cb_folha->addItem(folha.nome);
    // The custom entry comes after the presets, so a preset's position in the box is also its
    // index in FOLHAS.
    cb_folha->addItem(t("opt_personalizado"));
    cb_orient = new QComboBox;
    cb_orient->addItems({t("orient_retrato"), t("orient_paisagem")});
    sp_folha_l = _spin_dim();
    sp_folha_a = _spin_dim();
    form->addRow(t("lbl_tamanho"), cb_folha);
    form->addRow(t("lbl_orientacao"), cb_orient);
    form->addRow(t("lbl_largura"), sp_folha_l);
    form->addRow(t("lbl_altura"), sp_folha_a);
    layout->addLayout(form);

    btn_ajustar_folha = new QPushButton(t("btn_ajustar_folha"));
    btn_ajustar_folha->setToolTip(t("dica_ajustar_folha"));
    layout->addWidget(btn_ajustar_folha);

    connect(cb_folha, &QComboBox::currentIndexChanged, this, [this] { _aplicar_folha(); });
    connect(cb_orient, &QComboBox::currentIndexChanged, this, [this] { _aplicar_folha(); });
    connect(sp_folha_l, &QDoubleSpinBox::valueChanged, this, [this] { _aplicar_folha(); });
    connect(sp_folha_a, &QDoubleSpinBox::valueChanged, this, [this] { _aplicar_folha(); });
    connect(btn_ajustar_folha, &QPushButton::clicked, this, &SidePanel::pedir_ajustar_folha);
}

void SidePanel::_montar_rodape(QVBoxLayout* layout) {
    // Bold like every title, and broken only between its groups.
    lbl_paginas = new _RotuloRodape(t("rodape_folhas") + QStringLiteral(" —"));
    QFont negrito = lbl_paginas->font();
    negrito.setBold(true);
    lbl_paginas->setFont(negrito);
    layout->addWidget(lbl_paginas);

    btn_gerar = new QPushButton(t("btn_gerar"));
    // The object name gives a style sheet something to select this button by.
    btn_gerar->setObjectName(QStringLiteral("primario"));
    layout->addWidget(btn_gerar);
    connect(btn_gerar, &QPushButton::clicked, this, &SidePanel::pedir_gerar);
}

// Takes the size from the preset and orientation, or from the two spin boxes when the custom entry
// is chosen, and writes it to the project. All four controls lead here.
void SidePanel::_aplicar_folha() {
    if (_carregando) return;
    const bool personalizado = cb_folha->currentIndex() >= INDICE_PERSONALIZADO;
    sp_folha_l->setEnabled(personalizado);
    sp_folha_a->setEnabled(personalizado);

    double largura = sp_folha_l->value();
    double altura = sp_folha_a->value();
    if (!personalizado) {
        const auto& folha = FOLHAS[static_cast<std::size_t>(std::max(0, cb_folha->currentIndex()))];
        const bool paisagem = cb_orient->currentIndex() == 1;
        // Presets store a shorter and a longer side, and the orientation decides which is the
        // width. A preset of 210 by 297 in landscape gives a width of 297 and a height of 210.
        largura = paisagem ? folha.maior_mm : folha.menor_mm;
        altura = paisagem ? folha.menor_mm : folha.maior_mm;
        // Both spin boxes are connected to this method. Without the flag, each setValue would
        // enter it again and announce the same change more than once.
        _carregando = true;
        sp_folha_l->setValue(largura);
        sp_folha_a->setValue(altura);
        _carregando = false;
    }

    // Every sheet edit uses the same key "folha", whichever control it came from.
    emit vai_mudar(QStringLiteral("hist_folha"), QStringLiteral("folha"));
    projeto->largura_folha_mm = largura;
    projeto->altura_folha_mm = altura;
    emit arte_transformada();
}

// The way back from the project to the controls. The flag stays set throughout, because each
// setter here could otherwise run _aplicar_folha() and replace the project's size with a preset's.
void SidePanel::atualizar_folha() {
    _carregando = true;
    const double largura = projeto->largura_folha_mm;
    const double altura = projeto->altura_folha_mm;
    sp_folha_l->setValue(largura);
    sp_folha_a->setValue(altura);

    // Sorting the sides lets one comparison serve both orientations. A sheet of 297.2 by 209.9 is
    // compared as 209.9 and 297.2 with a 210 by 297 preset: the differences of 0.1 and 0.2 are
    // under 0.6, so it matches. The spin boxes still show the project's own size.
    const double menor = std::min(largura, altura);
    const double maior = std::max(largura, altura);
    int encontrada = -1;
    for (std::size_t i = 0; i < FOLHAS.size(); ++i) {
        if (std::abs(FOLHAS[i].menor_mm - menor) < TOLERANCIA_FOLHA_MM &&
            std::abs(FOLHAS[i].maior_mm - maior) < TOLERANCIA_FOLHA_MM) {
            encontrada = static_cast<int>(i);
            break;
        }
    }
    if (encontrada >= 0) {
        cb_folha->setCurrentIndex(encontrada);
        // A square sheet counts as portrait.
        cb_orient->setCurrentIndex(largura <= altura ? 0 : 1);
    } else {
        cb_folha->setCurrentIndex(INDICE_PERSONALIZADO);
    }
    sp_folha_l->setEnabled(encontrada < 0);
    sp_folha_a->setEnabled(encontrada < 0);
    _carregando = false;
}

// Puts the footer text together from the project. The front page count is always shown; the total
// of numbers appears only with more than one original numerator, and the output pages only when
// there is a back.
void SidePanel::_atualizar_contagem() {
    QString texto = t("rodape_folhas") + QStringLiteral(" ");
    try {
        const std::int64_t frentes = core::total_paginas_frente(*projeto);
        std::int64_t vias = 0;
        std::int64_t numeros = 0;
        bool transbordou = false;
        for (const auto& num : core::numeradores_colocados(*projeto)) {
            // Clones add neither to the numerators nor to the numbers counted.
            if (num->eh_clone()) continue;
            ++vias;
            const auto parcela = _produto(num->tamanho_range(), projeto->copias_por_numero);
            // The sum is tested by subtraction, so it cannot overflow either. Once a share does
            // not fit, the flag keeps the total out of the text, while the loop goes on.
            if (!parcela || *parcela > LIMITE_I64 - numeros) {
                transbordou = true;
                continue;
            }
            // Two ranges of 500 numbers with one copy each bring this to 1000.
            numeros += *parcela;
        }
        texto += QString::number(frentes);
        if (vias > 1 && !transbordou) {
            texto += _RotuloRodape::SEPARADOR + QString::number(numeros) + QStringLiteral(" ") +
                     t("rodape_numeros") + QStringLiteral(" · ") + QString::number(vias) +
                     QStringLiteral(" ") + t("rodape_vias");
        }
        if (projeto->tem_verso()) {
            texto += _RotuloRodape::SEPARADOR +
                     QString::number(core::total_paginas_saida(*projeto)) + QStringLiteral(" ") +
                     t("rodape_verso");
        }
    } catch (const core::ValidacaoError&) {
        // The exception may come after part of the text was assembled, so the text is started
        // afresh with the same dash the footer shows before its first count.
        texto = t("rodape_folhas") + QStringLiteral(" —");
    } catch (const core::PaiAusenteError&) {
        texto = t("rodape_folhas") + QStringLiteral(" —");
    }
    lbl_paginas->setText(texto);
}

}  // namespace gui
