// The panel's frame: construction, the shared widget builders, the dialog
// hooks and the rebinding to a new project.
#include "gui/side_panel.h"

#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/fontes.h"
#include "gui/botoes.h"
#include "gui/i18n.h"

namespace gui {

// Sides are listed shorter first. INDICE_PERSONALIZADO is 9, the length of this array, so adding
// or removing a preset means changing that constant and the array's declared size together.
const std::array<FolhaPadrao, 9> SidePanel::FOLHAS{{
    {QStringLiteral("A6"), 105.0, 148.0},
    {QStringLiteral("A5"), 148.0, 210.0},
    {QStringLiteral("A4"), 210.0, 297.0},
    {QStringLiteral("A3"), 297.0, 420.0},
    {QStringLiteral("A2"), 420.0, 594.0},
    {QStringLiteral("B5"), 176.0, 250.0},
    {QStringLiteral("B4"), 250.0, 353.0},
    {QStringLiteral("Carta"), 216.0, 279.0},
    {QStringLiteral("Ofício"), 216.0, 330.0},
}};

// Name, position and number range are absent, so copying these fields leaves what sets one
// numerator apart from another.
const QStringList SidePanel::CAMPOS_APARENCIA{
    QStringLiteral("fonte"),   QStringLiteral("negrito"),     QStringLiteral("italico"),
    QStringLiteral("tamanho_pt"), QStringLiteral("cor"),      QStringLiteral("rotacao"),
    QStringLiteral("alinhamento"), QStringLiteral("digitos"), QStringLiteral("prefixo"),
    QStringLiteral("sufixo")};

namespace {

// A tab page that scrolls vertically only, so that the narrow panel never
// needs a horizontal bar.
QVBoxLayout* _aba_rolavel(QTabWidget* abas, const QString& titulo) {
    auto* rolagem = new QScrollArea;
    // The page must follow the viewport's width: with the horizontal bar off, anything wider than
    // the panel could not be reached.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = new QWidget;
    auto* layout = new QVBoxLayout(conteudo);
    layout->setContentsMargins(4, 4, 4, 4);
    // The layout has to be on the page before this call, since QScrollArea does not show a widget
    // whose layout is added later. The page then belongs to the scroll area, and addTab hands that
    // to the tab widget, so the caller only keeps the layout to fill.
    rolagem->setWidget(conteudo);
    abas->addTab(rolagem, titulo);
    return layout;
}

}  // namespace

// The hooks are installed before any widget exists, the sections are built next, and the three
// refresh calls come last, when the widget pointers that start as nullptr have been through the
// builders.
SidePanel::SidePanel(std::shared_ptr<core::Projeto> projeto_inicial, QWidget* parent)
    : QWidget(parent), projeto(std::move(projeto_inicial)) {
    _instalar_ganchos_padrao();
    setMinimumWidth(288);
    setMaximumWidth(420);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);
    raiz->setSpacing(6);

    abas = new QTabWidget;
    // Stretch 1 gives the spare height to the tabs, so the footer keeps its own height at the
    // bottom.
    raiz->addWidget(abas, 1);

    // Unlike the other two tabs, this page has no scroll area, so its full content counts towards
    // the panel's minimum height.
    auto* pagina = new QWidget;
    auto* layout_pagina = new QVBoxLayout(pagina);
    layout_pagina->setContentsMargins(4, 4, 4, 4);
    _montar_aba_pagina(layout_pagina);
    layout_pagina->addStretch();
    abas->addTab(pagina, t("aba_pagina"));

    auto* layout_imagem = _aba_rolavel(abas, t("aba_imagem"));
    _montar_aba_imagem(layout_imagem);
    layout_imagem->addStretch();

    auto* layout_numeradores = _aba_rolavel(abas, t("aba_numeradores"));
    _montar_secao_lista(layout_numeradores);
    layout_numeradores->addWidget(_linha());
    _montar_secao_propriedades(layout_numeradores);
    layout_numeradores->addStretch();

    raiz->addWidget(_linha());
    _montar_rodape(raiz);

    recarregar_lista();
    atualizar_folha();
    atualizar_arte();
}

// The wizard hook reads ganchos.pedir_cor when it is called, not here, so replacing the colour
// hook later also changes the wizard's colour dialog. It captures this, so a copy of the hooks
// must not be called after the panel is gone.
void SidePanel::_instalar_ganchos_padrao() {
    ganchos.pedir_cor = &_pedir_cor_qt;
    ganchos.executar_caixa = [](QMessageBox& caixa) {
        caixa.exec();
        return caixa.standardButton(caixa.clickedButton());
    };
    ganchos.pedir_vias = [this](QWidget* pai) { return _DialogoVias::pegar(pai, ganchos.pedir_cor); };
}

// The pointer is swapped before the refreshes so that they work on the new project. They are the
// same three calls that end the constructor; a new refresh step belongs in both places.
void SidePanel::definir_projeto(std::shared_ptr<core::Projeto> novo) {
    projeto = std::move(novo);
    recarregar_lista();
    atualizar_folha();
    atualizar_arte();
}

QMessageBox::StandardButton SidePanel::_perguntar(QMessageBox::Icon icone, const QString& titulo,
                                                  const QString& texto,
                                                  QMessageBox::StandardButtons botoes) {
    // The box lives on the stack, so the hook must finish with it before returning. Its buttons
    // are translated first, so a replacement hook receives the box exactly as the operator would
    // see it.
    QMessageBox caixa(icone, titulo, texto, botoes, this);
    traduzir_botoes_padrao(&caixa);
    return ganchos.executar_caixa(caixa);
}

// --- builders -------------------------------------------------------------

QLabel* SidePanel::_titulo(const QString& texto) {
    // Like the other builders here, this returns a widget without a parent; the caller must place
    // it in a layout or give it an owner.
    auto* rotulo = new QLabel(texto);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    rotulo->setFont(fonte);
    return rotulo;
}

QWidget* SidePanel::_grupo_botoes(std::initializer_list<QPushButton*> botoes) {
    auto* grupo = new QWidget;
    auto* layout = new QHBoxLayout(grupo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    for (auto* b : botoes) layout->addWidget(b);
    layout->addStretch();
    return grupo;
}

QComboBox* SidePanel::_combo_fonte() {
    auto* combo = new QComboBox;
    combo->setEditable(true);
    // Inline completion would turn a typed "DejaVu" into some installed
    // "DejaVu …" family; a name is written as typed, and installed ones are
    // only offered in a popup.
    combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Without this, pressing Enter on a typed name would add it to the list of installed families.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& familia : core::familias_disponiveis()) combo->addItem(QString::fromStdString(familia));
    return combo;
}

QDoubleSpinBox* SidePanel::_spin_pt() {
    auto* spin = new QDoubleSpinBox;
    // The box clamps and rounds what it is given: 0.5 becomes 1.00, 600 becomes 500.00 and 10.567
    // becomes 10.57.
    spin->setRange(1.0, 500.0);
    spin->setDecimals(2);
    spin->setSuffix(QStringLiteral(" pt"));
    return spin;
}

QPushButton* SidePanel::_botao_estilo(const QString& rotulo, bool negrito, bool italico,
                                      const QString& dica) {
    auto* botao = new QPushButton(rotulo);
    // The button stays down while the style is on, and its caption is drawn in the style that it
    // toggles.
    botao->setCheckable(true);
    botao->setFixedWidth(40);
    botao->setToolTip(dica);
    QFont fonte = botao->font();
    fonte.setBold(negrito);
    fonte.setItalic(italico);
    botao->setFont(fonte);
    return botao;
}

QFrame* SidePanel::_linha() {
    auto* linha = new QFrame;
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    return linha;
}

QPushButton* SidePanel::_botao_giro(const QString& dica) {
    auto* botao = new QPushButton;
    botao->setToolTip(dica);
    botao->setMaximumWidth(36);
    return botao;
}

QDoubleSpinBox* SidePanel::_spin_dim() {
    auto* spin = new QDoubleSpinBox;
    // A side can never be zero or negative. With one decimal, 215.97 is held as 216.0.
    spin->setRange(1.0, 5000.0);
    spin->setDecimals(1);
    spin->setSuffix(QStringLiteral(" mm"));
    spin->setSingleStep(1.0);
    return spin;
}

QDoubleSpinBox* SidePanel::_spin_pos() {
    auto* spin = new QDoubleSpinBox;
    // Negative values are allowed, unlike in _spin_dim, because a position can lie on either side
    // of the origin. The arrows move by 1 mm, but tenths can still be typed.
    spin->setRange(-5000.0, 5000.0);
    spin->setDecimals(1);
    spin->setSingleStep(1.0);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}

}  // namespace gui
