// The Image tab: front and back artwork, each opened, rotated, moved, aligned
// and fitted. Whatever needs the artwork file is asked of the window.
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/i18n.h"
#include "gui/side_panel.h"
#include "gui/side_panel_encaixe.h"

namespace gui {

namespace {

// These two strings are the side keys. The click handlers carry one of them, and the methods below
// compare it with FRENTE to pick the project's fields, so any other value is treated as the back.
const QString FRENTE = QStringLiteral("frente");
const QString VERSO = QStringLiteral("verso");

// The front needs a path that is both present and non-empty, so an optional holding an empty
// string counts as no artwork. The back is answered by the project's own tem_verso().
bool _tem_arte(const core::Projeto& projeto, const QString& lado) {
    if (lado != FRENTE) return projeto.tem_verso();
    return projeto.arte_frente.has_value() && !projeto.arte_frente->empty();
}

}  // namespace

// Both sides go through one builder, which fills the member pointers passed by reference.
// atualizar_arte() dereferences those members, so the tab has to be built before it is called.
void SidePanel::_montar_aba_imagem(QVBoxLayout* layout) {
    _montar_grupo_imagem(layout, FRENTE, &SidePanel::pedir_arte_frente, lbl_frente,
                         btn_abrir_frente, botoes_frente, sp_arte_fx, sp_arte_fy);
    layout->addWidget(_linha());
    _montar_grupo_imagem(layout, VERSO, &SidePanel::pedir_arte_verso, lbl_verso, btn_abrir_verso,
                         botoes_verso, sp_arte_vx, sp_arte_vy);
    auto* nota = new QLabel(t("nota_imagem"));
    nota->setStyleSheet(QStringLiteral("color: gray; font-size: 11px;"));
    nota->setWordWrap(true);
    layout->addWidget(nota);
}

// Builds one side's controls and returns the widgets through the reference parameters. The click
// lambdas copy lado because they run long after this call has returned.
void SidePanel::_montar_grupo_imagem(QVBoxLayout* layout, const QString& lado,
                                     void (SidePanel::*sinal)(), QLabel*& descricao,
                                     QPushButton*& abrir, QList<QPushButton*>& botoes,
                                     QDoubleSpinBox*& sp_x_arte, QDoubleSpinBox*& sp_y_arte) {
    layout->addWidget(_titulo(t(lado == FRENTE ? "lado_frente" : "lado_verso")));
    descricao = new QLabel(t("art_nenhuma"));
    descricao->setWordWrap(true);
    layout->addWidget(descricao);

    auto* linha_botoes = new QHBoxLayout;
    abrir = new QPushButton(t("btn_abrir"));
    auto* anti_horario = _botao_giro(t("dica_girar_ccw"));
    anti_horario->setText(QStringLiteral("↺"));
    auto* horario = _botao_giro(t("dica_girar_cw"));
    horario->setText(QStringLiteral("↻"));
    auto* apagar = new QPushButton(t("btn_apagar"));
    for (auto* b : {abrir, anti_horario, horario, apagar}) linha_botoes->addWidget(b);
    layout->addLayout(linha_botoes);
    connect(abrir, &QPushButton::clicked, this, sinal);
    connect(anti_horario, &QPushButton::clicked, this, [this, lado] { _girar_arte(lado, -90); });
    connect(horario, &QPushButton::clicked, this, [this, lado] { _girar_arte(lado, 90); });
    connect(apagar, &QPushButton::clicked, this, [this, lado] { _apagar_arte(lado); });

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    sp_x_arte = _spin_pos();
    sp_y_arte = _spin_pos();
    form->addRow(QStringLiteral("X:"), sp_x_arte);
    form->addRow(QStringLiteral("Y:"), sp_y_arte);
    layout->addLayout(form);
    connect(sp_x_arte, &QDoubleSpinBox::valueChanged, this,
            [this, lado](double v) { _mover_arte(lado, QStringLiteral("x"), v); });
    connect(sp_y_arte, &QDoubleSpinBox::valueChanged, this,
            [this, lado](double v) { _mover_arte(lado, QStringLiteral("y"), v); });

    // Holds the buttons that make sense only with artwork, which atualizar_arte() switches on and
    // off together. abrir is left out so that a first file can be opened. This assignment replaces
    // the whole list, so it must come before the appends below.
    botoes = {anti_horario, horario, apagar};
    // Builds one row of alignment buttons from pairs of caption key and target name. Capturing by
    // reference works because the helper is called only while this function runs. The click lambda
    // copies alvo instead, since the pair it comes from is gone by the time of a click.
    const auto linha_alinhar = [&](const char* rotulo,
                                   std::initializer_list<std::pair<const char*, QString>> alvos) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(t(rotulo)));
        for (const auto& [chave, alvo] : alvos) {
            auto* botao = new QPushButton(t(chave));
            botao->setMaximumWidth(58);
            // The theme's padding would leave no room for "Center" or "Bottom".
            botao->setStyleSheet(QStringLiteral("padding-left: 2px; padding-right: 2px;"));
            linha->addWidget(botao);
            botoes.append(botao);
            connect(botao, &QPushButton::clicked, this,
                    [this, lado, alvo] { emit pedir_alinhar_arte(lado, alvo); });
        }
        layout->addLayout(linha);
    };
    linha_alinhar("lbl_alinhar_h", {{"al_esq_curto", QStringLiteral("esquerda")},
                                    {"al_centro_curto", QStringLiteral("centro_h")},
                                    {"al_dir_curto", QStringLiteral("direita")}});
    linha_alinhar("lbl_alinhar_v", {{"al_topo", QStringLiteral("topo")},
                                    {"al_meio", QStringLiteral("centro_v")},
                                    {"al_base", QStringLiteral("baixo")}});

    auto* linha_ajuste = new QHBoxLayout;
    // Side by side they are wider than the narrowest panel with its scroll
    // bar in some languages; their captions wrap there.
    auto* ocupar = new _BotaoQuebra(t("btn_ocupar_folha"));
    ocupar->setToolTip(t("dica_ocupar_folha"));
    auto* original = new _BotaoQuebra(t("btn_tamanho_original"));
    linha_ajuste->addWidget(ocupar);
    linha_ajuste->addWidget(original);
    layout->addLayout(linha_ajuste);
    connect(ocupar, &QPushButton::clicked, this, [this, lado] { emit pedir_ocupar_folha(lado); });
    connect(original, &QPushButton::clicked, this, [this, lado] { emit pedir_original_arte(lado); });
    botoes.append(ocupar);
    botoes.append(original);
}

// Writes one coordinate of one side. The second argument of vai_mudar names side and axis, for
// example "arte_mover:frente:x", so that a listener can tell repeated steps of one spin box from a
// change elsewhere. The signal goes out before the write, while the project still holds the old
// position.
void SidePanel::_mover_arte(const QString& lado, const QString& eixo, double valor_mm) {
    if (_carregando) return;
    emit vai_mudar(QStringLiteral("hist_arte_mover"),
                   QStringLiteral("arte_mover:%1:%2").arg(lado, eixo));
    const bool x = eixo == QStringLiteral("x");
    if (lado == FRENTE)
        (x ? projeto->arte_frente_x_mm : projeto->arte_frente_y_mm) = valor_mm;
    else
        (x ? projeto->arte_verso_x_mm : projeto->arte_verso_y_mm) = valor_mm;
    emit arte_transformada();
}

void SidePanel::_girar_arte(const QString& lado, int passo) {
    // Tested before vai_mudar, so a click with nothing to rotate announces no change.
    if (!_tem_arte(*projeto, lado)) return;
    emit vai_mudar(QStringLiteral("hist_arte_girar"), QString());
    auto& rotacao = lado == FRENTE ? projeto->rotacao_arte_frente : projeto->rotacao_arte_verso;
    // In C++ the remainder keeps the sign of the dividend, hence the extra 360: from 0 a step of
    // -90 gives -90, then 270. From 270 a step of 90 gives 360, then 0. The stored angle stays
    // within 0 to 359.
    rotacao = ((rotacao + passo) % 360 + 360) % 360;
    emit arte_transformada();
}

void SidePanel::_apagar_arte(const QString& lado) {
    if (!_tem_arte(*projeto, lado)) return;
    emit vai_mudar(QStringLiteral("hist_arte_apagar"), QString());
    // The rotation is reset along with the path, so the next file opened on this side does not
    // inherit the old angle.
    if (lado == FRENTE) {
        projeto->arte_frente.reset();
        projeto->rotacao_arte_frente = 0;
    } else {
        projeto->arte_verso.reset();
        projeto->rotacao_arte_verso = 0;
    }
    emit arte_transformada();
}

QString SidePanel::_descr_arte(const std::optional<std::string>& caminho, std::int64_t rotacao) {
    if (!caminho || caminho->empty()) return t("art_nenhuma");
    // Both separators: a project written on Windows may be opened elsewhere.
    QString nome = QString::fromStdString(*caminho);
    // lastIndexOf gives -1 for a separator that does not occur, so the larger result is the last
    // separator of either kind. In "C:\art\front.pdf" that is index 6, and the name starts at 7. A
    // bare file name gives -1 + 1 = 0 and is kept whole.
    nome = nome.mid(std::max(nome.lastIndexOf('/'), nome.lastIndexOf('\\')) + 1);
    if (rotacao != 0) nome += QStringLiteral("   ·   girada %1°").arg(rotacao);
    return nome;
}

// Refreshes the tab from the project: descriptions, enabled state and positions.
void SidePanel::atualizar_arte() {
    lbl_frente->setText(_descr_arte(projeto->arte_frente, projeto->rotacao_arte_frente));
    lbl_verso->setText(_descr_arte(projeto->arte_verso, projeto->rotacao_arte_verso));
    const bool frente = _tem_arte(*projeto, FRENTE);
    const bool verso = _tem_arte(*projeto, VERSO);
    for (auto* b : botoes_frente) b->setEnabled(frente);
    for (auto* b : botoes_verso) b->setEnabled(verso);

    // setValue emits valueChanged, which leads to _mover_arte(). The flag makes that handler
    // return at once, so showing the stored positions is not announced as an edit.
    _carregando = true;
    sp_arte_fx->setValue(projeto->arte_frente_x_mm);
    sp_arte_fy->setValue(projeto->arte_frente_y_mm);
    sp_arte_vx->setValue(projeto->arte_verso_x_mm);
    sp_arte_vy->setValue(projeto->arte_verso_y_mm);
    _carregando = false;
    sp_arte_fx->setEnabled(frente);
    sp_arte_fy->setEnabled(frente);
    sp_arte_vx->setEnabled(verso);
    sp_arte_vy->setEnabled(verso);

    // The footer shows the output page count only when the project has a back, so a change of
    // artwork can alter its text.
    _atualizar_contagem();
}

}  // namespace gui
