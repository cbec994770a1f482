// The properties form of the current numerator, the colour choice and
// "apply formatting to all".
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

#include "gui/i18n.h"
#include "gui/side_panel.h"
#include "gui/side_panel_encaixe.h"

namespace gui {

namespace {

// Used for the form's labels; numbers, names and other fields keep the theme's colour.
const QString COR_ROTULO = QStringLiteral("color: #64748B;");

// A project file may hold any integer; a widget shows it clamped to its own
// range (QSpinBox takes int, so the clamp must come before the narrowing).
int _limitado(std::int64_t valor, int minimo, int maximo) {
    // A stored 5000000000 shown in a box that ends at 100000000 becomes 100000000. Narrowed first,
    // it would wrap to 705032704, which also ends at the limit, but other values would wrap to
    // something inside the range and look genuine.
    return static_cast<int>(std::clamp<std::int64_t>(valor, minimo, maximo));
}

// One line of the form: texts become grey labels, labels stay as they are,
// other widgets share the width. A line of two label-and-field pairs stacks
// them when the narrow panel cannot show both fields' contents side by side.
QWidget* _linha_form(std::initializer_list<std::variant<const char*, QWidget*>> itens) {
    // Items must alternate, text first: a text opens a pair with an empty field and the widget
    // after it fills that field. A line that starts with a widget would have no pair to write to,
    // and a single text without a widget would leave a null field below.
    QList<_LinhaPares::Par> pares;
    for (const auto& item : itens) {
        if (const auto* texto = std::get_if<const char*>(&item)) {
            // "X:" and "Y:" read the same in every language.
            const QString chave = QString::fromUtf8(*texto);
            const bool eixo = chave == QLatin1String("X:") || chave == QLatin1String("Y:");
            auto* label = new QLabel(eixo ? chave : t(chave));
            label->setStyleSheet(COR_ROTULO);
            pares.append({label, nullptr});
            continue;
        }
        QWidget* widget = std::get<QWidget*>(item);
        // Labels passed in as fields keep their own size policy; other widgets may grow sideways
        // but keep their height.
        if (!qobject_cast<QLabel*>(widget)) widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pares.last().campo = widget;
    }
    if (pares.size() > 1) return new _LinhaPares(pares);

    auto* linha = new QWidget;
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(pares.first().rotulo);
    QWidget* campo = pares.first().campo;
    // A capped widget (the digits box) keeps to the left of its share.
    const bool limitado = campo->maximumWidth() < QWIDGETSIZE_MAX;
    layout->addWidget(campo, 1, limitado ? Qt::AlignLeft : Qt::Alignment());
    return linha;
}

}  // namespace

// Connects the spin box to _aplicar_campos() itself, so sp_x and sp_y need no connection in the
// section builder. The image tab uses _spin_pos() directly because its boxes have another handler.
QDoubleSpinBox* SidePanel::_spin_mm() {
    auto* spin = _spin_pos();
    spin->setMinimumWidth(50);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { _aplicar_campos(); });
    return spin;
}

// Builds the form and connects it. Most fields share one handler that writes the whole form back;
// the name, the colour and the "apply to all" button have handlers of their own. The form starts
// disabled until a numerator is shown.
void SidePanel::_montar_secao_propriedades(QVBoxLayout* layout) {
    layout->addWidget(_titulo(t("prop_titulo")));
    form_widget = new QWidget;
    auto* form = new QVBoxLayout(form_widget);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(5);

    ed_nome = new QLineEdit;
    form->addWidget(_linha_form({"prop_nome", ed_nome}));
    lbl_clone = new QLabel;
    lbl_clone->setStyleSheet(QStringLiteral("color: #6366F1;"));
    // Shown only for a clone: an empty line between the name and the
    // position would read as a gap in the form.
    lbl_clone->hide();
    form->addWidget(lbl_clone);

    sp_x = _spin_mm();
    sp_y = _spin_mm();
    form->addWidget(_linha_form({"X:", sp_x, "Y:", sp_y}));

    grupo_de = new QSpinBox;
    grupo_ate = new QSpinBox;
    for (auto* spin : {grupo_de, grupo_ate}) {
        // The same limits are used when _mostrar_propriedades() clamps the stored range, so the
        // two places have to change together. The digits box has the same tie with its 1 to 12.
        spin->setRange(0, 100000000);
        spin->setMinimumWidth(50);
    }
    // Kept as a member so the whole line, labels included, can be hidden for clones.
    linha_range = _linha_form({"prop_de", grupo_de, "prop_ate", grupo_ate});
    form->addWidget(linha_range);

    sp_digitos = new QSpinBox;
    sp_digitos->setRange(1, 12);
    sp_digitos->setMaximumWidth(90);
    form->addWidget(_linha_form({"prop_digitos", sp_digitos}));

    ed_prefixo = new QLineEdit;
    ed_sufixo = new QLineEdit;
    ed_prefixo->setMinimumWidth(45);
    ed_sufixo->setMinimumWidth(45);
    form->addWidget(_linha_form({"prop_prefixo", ed_prefixo, "prop_sufixo", ed_sufixo}));

    cb_fonte = _combo_fonte();
    cb_fonte->setMinimumWidth(60);
    sp_tam = _spin_pt();
    sp_tam->setMinimumWidth(60);
    sp_tam->setMaximumWidth(92);
    form->addWidget(_linha_form({"prop_fonte", cb_fonte, "prop_tam", sp_tam}));

    btn_negrito = _botao_estilo(QStringLiteral("N"), true, false, t("dica_negrito"));
    btn_italico = _botao_estilo(QStringLiteral("I"), false, true, t("dica_italico"));
    auto* estilo = _grupo_botoes({btn_negrito, btn_italico});
    form->addWidget(_linha_form({"prop_estilo", estilo}));

    btn_cor = new QPushButton(t("btn_cor"));
    btn_cor->setMinimumWidth(50);
    cb_rot = new QComboBox;
    // Entries follow the order of ROTACOES, because the index in the box is used as the index in
    // that table in both directions.
    for (const auto rotacao : ROTACOES) cb_rot->addItem(QString::number(rotacao) + QStringLiteral("°"));
    cb_rot->setMinimumWidth(55);
    cb_rot->setMaximumWidth(70);
    form->addWidget(_linha_form({"prop_cor", btn_cor, "prop_rot", cb_rot}));

    grupo_alinhar = new QButtonGroup(this);
    grupo_alinhar->setExclusive(true);
    const char* dicas[] = {"dica_al_texto_esq", "dica_al_texto_centro", "dica_al_texto_dir"};
    // Button i stands for ALINHAMENTOS[i], and the tooltips follow the same order. The exclusive
    // group keeps one button checked, which _alinhamento_atual() reads back by position.
    for (int i = 0; i < 3; ++i) {
        auto* botao = _botao_estilo(QString(), false, false, t(dicas[i]));
        botao->setIcon(_icone_alinhar(ALINHAMENTOS[i]));
        botao->setIconSize(QSize(20, 16));
        grupo_alinhar->addButton(botao, i);
        botoes_alinhar[static_cast<std::size_t>(i)] = botao;
    }
    auto* alinhar = _grupo_botoes({botoes_alinhar[0], botoes_alinhar[1], botoes_alinhar[2]});
    form->addWidget(_linha_form({"prop_alinhar", alinhar}));

    btn_aplicar_todos = new QPushButton(t("prop_aplicar_todos"));
    btn_aplicar_todos->setToolTip(t("prop_aplicar_todos_dica"));
    form->addWidget(btn_aplicar_todos);

    form_widget->setEnabled(false);
    layout->addWidget(form_widget);

    // Spin boxes, line edits and combo boxes also emit these signals when the program sets them.
    // Filling the form is therefore told apart from an edit by _carregando, which the handler
    // tests first.
    const auto aplicar = [this] { _aplicar_campos(); };
    // Enter in an untouched name field is no edit: announcing it would open
    // an empty undo step and throw the redo stack away.
    connect(ed_nome, &QLineEdit::editingFinished, this, [this] {
        const auto num = _numerador_atual();
        if (num && ed_nome->text().toStdString() != num->nome) _aplicar_campos();
    });
    connect(grupo_de, &QSpinBox::valueChanged, this, aplicar);
    connect(grupo_ate, &QSpinBox::valueChanged, this, aplicar);
    connect(sp_digitos, &QSpinBox::valueChanged, this, aplicar);
    connect(ed_prefixo, &QLineEdit::textChanged, this, aplicar);
    connect(ed_sufixo, &QLineEdit::textChanged, this, aplicar);
    connect(cb_fonte, &QComboBox::currentTextChanged, this, aplicar);
    connect(sp_tam, &QDoubleSpinBox::valueChanged, this, aplicar);
    connect(btn_negrito, &QPushButton::clicked, this, aplicar);
    connect(btn_italico, &QPushButton::clicked, this, aplicar);
    connect(cb_rot, &QComboBox::currentIndexChanged, this, aplicar);
    connect(grupo_alinhar, &QButtonGroup::buttonClicked, this, aplicar);
    connect(btn_cor, &QPushButton::clicked, this, &SidePanel::_escolher_cor);
    connect(btn_aplicar_todos, &QPushButton::clicked, this, &SidePanel::_aplicar_a_todos);
}

// --- filling and applying the form ----------------------------------------

void SidePanel::_mostrar_range(bool visivel) { linha_range->setVisible(visivel); }

// Fills the form from a numerator, or empties its clone line and disables it for null. Setting the
// values fires the same signals as typing, so the flag is up until the last field is set. It is a
// plain switch and not a counter: a caller that had set it finds it cleared afterwards.
void SidePanel::_mostrar_propriedades(const std::shared_ptr<core::Numerador>& num) {
    _carregando = true;
    form_widget->setEnabled(num != nullptr);
    // Inserting needs a numerator that is not on the sheet and removing needs one that is, so at
    // most one of the two is enabled.
    btn_inserir->setEnabled(num && !num->colocado);
    btn_tirar->setEnabled(num && num->colocado);
    // The other fields keep their old contents, but the form is disabled and _aplicar_campos()
    // stops without a current numerator. The flag has to be cleared here too, because of the early
    // return.
    if (!num) {
        lbl_clone->clear();
        lbl_clone->hide();
        _carregando = false;
        return;
    }

    ed_nome->setText(QString::fromStdString(num->nome));
    sp_x->setValue(num->posicao_x_mm);
    sp_y->setValue(num->posicao_y_mm);
    sp_digitos->setValue(_limitado(num->digitos, 1, 12));
    ed_prefixo->setText(QString::fromStdString(num->prefixo));
    ed_sufixo->setText(QString::fromStdString(num->sufixo));
    cb_fonte->setCurrentText(QString::fromStdString(num->fonte));
    // A name longer than the field shows its beginning, not its end.
    cb_fonte->lineEdit()->setCursorPosition(0);
    btn_negrito->setChecked(num->negrito);
    btn_italico->setChecked(num->italico);
    sp_tam->setValue(num->tamanho_pt);

    const auto rot = std::find(ROTACOES.begin(), ROTACOES.end(), num->rotacao);
    // A rotation that is not in the table shows the first entry, since the box has no entry for
    // it.
    cb_rot->setCurrentIndex(rot == ROTACOES.end() ? 0 : static_cast<int>(rot - ROTACOES.begin()));
    // indexOf gives -1 for an unknown code, and the maximum with 0 then checks the first button.
    // The exclusive group unchecks the others.
    const int alinhamento = ALINHAMENTOS.indexOf(QString::fromStdString(num->alinhamento));
    botoes_alinhar[static_cast<std::size_t>(std::max(alinhamento, 0))]->setChecked(true);
    _pintar_botao_cor(num->cor);

    if (num->eh_clone()) {
        _mostrar_range(false);
        // The parent is looked up by id and may be gone from the project; the line then shows
        // "(?)" in place of its name.
        const auto pai = projeto->numerador_por_id(*num->clone_de);
        const QString nome_pai = pai ? QString::fromStdString(pai->nome) : QStringLiteral("(?)");
        lbl_clone->setText(t("prop_clone_de", {{QStringLiteral("nome"), nome_pai}}));
        lbl_clone->show();
    } else {
        _mostrar_range(true);
        lbl_clone->clear();
        lbl_clone->hide();
        // Set only for originals. For a clone these two hidden boxes keep the values of whichever
        // numerator was shown before.
        grupo_de->setValue(_limitado(num->numero_inicial, 0, 100000000));
        grupo_ate->setValue(_limitado(num->numero_final, 0, 100000000));
    }
    _carregando = false;
}

// Finds the checked button by position; if none is checked, the first alignment is used.
QString SidePanel::_alinhamento_atual() const {
    for (std::size_t i = 0; i < botoes_alinhar.size(); ++i)
        if (botoes_alinhar[i]->isChecked()) return ALINHAMENTOS[static_cast<int>(i)];
    return ALINHAMENTOS[0];
}

// Writes the whole form into the current numerator, whichever field changed, then refreshes its
// row and the footer. A name still being typed is therefore stored too when another field changes.
void SidePanel::_aplicar_campos() {
    if (_carregando) return;
    const auto num = _numerador_atual();
    if (!num) return;
    // The key holds the numerator's id but not the field, so edits to different fields of one
    // numerator share a key, and edits to another numerator get a new one.
    emit vai_mudar(QStringLiteral("hist_propriedades"),
                   QStringLiteral("campos:") + QString::fromStdString(num->id));

    num->nome = ed_nome->text().toStdString();
    num->posicao_x_mm = sp_x->value();
    num->posicao_y_mm = sp_y->value();
    num->digitos = sp_digitos->value();
    num->prefixo = ed_prefixo->text().toStdString();
    num->sufixo = ed_sufixo->text().toStdString();
    num->fonte = cb_fonte->currentText().toStdString();
    num->negrito = btn_negrito->isChecked();
    num->italico = btn_italico->isChecked();
    num->tamanho_pt = sp_tam->value();
    num->rotacao = ROTACOES[static_cast<std::size_t>(std::max(cb_rot->currentIndex(), 0))];
    num->alinhamento = _alinhamento_atual().toStdString();
    // For a clone the range boxes are hidden and may still hold another numerator's range, so they
    // must not be written.
    if (!num->eh_clone()) {
        num->numero_inicial = grupo_de->value();
        num->numero_final = grupo_ate->value();
    }

    // The row's text is changed in place. Rebuilding the list here would drop the selection and
    // refill the form while the user is still typing in it.
    if (auto* item = lista->currentItem()) item->setText(_rotulo_item(*num));
    _atualizar_contagem();
    emit projeto_mudou();
}

// Brings the position boxes up to date after the element was moved elsewhere. Other numerators are
// ignored, because the form shows only the current one and reads the rest when they are selected.
// The flag keeps the new position from being announced as a second edit.
void SidePanel::atualizar_apos_mover(const QString& id_elemento) {
    const auto num = _numerador_atual();
    if (!num || QString::fromStdString(num->id) != id_elemento) return;
    _carregando = true;
    sp_x->setValue(num->posicao_x_mm);
    sp_y->setValue(num->posicao_y_mm);
    _carregando = false;
}

// --- commands -----------------------------------------------------------------

namespace {

// Copies the one property named by campo. A name that is not in this chain is ignored without a
// message, so a new entry in CAMPOS_APARENCIA also needs a branch here.
void _copiar_campo(const core::Numerador& de, core::Numerador& para, const QString& campo) {
    if (campo == QLatin1String("fonte")) para.fonte = de.fonte;
    else if (campo == QLatin1String("negrito")) para.negrito = de.negrito;
    else if (campo == QLatin1String("italico")) para.italico = de.italico;
    else if (campo == QLatin1String("tamanho_pt")) para.tamanho_pt = de.tamanho_pt;
    else if (campo == QLatin1String("cor")) para.cor = de.cor;
    else if (campo == QLatin1String("rotacao")) para.rotacao = de.rotacao;
    else if (campo == QLatin1String("alinhamento")) para.alinhamento = de.alinhamento;
    else if (campo == QLatin1String("digitos")) para.digitos = de.digitos;
    else if (campo == QLatin1String("prefixo")) para.prefixo = de.prefixo;
    else if (campo == QLatin1String("sufixo")) para.sufixo = de.sufixo;
}

}  // namespace

// Copies the appearance fields of the current numerator to the others, clones included, after a
// confirmation. Names, ranges and positions have no branch in _copiar_campo() and so stay as they
// are.
void SidePanel::_aplicar_a_todos() {
    const auto atual = _numerador_atual();
    if (!atual) return;
    std::vector<std::shared_ptr<core::Numerador>> outros;
    for (const auto& num : projeto->numeradores)
        if (num->id != atual->id) outros.push_back(num);

    const QString titulo = t("prop_aplicar_todos");
    // With no other numerator there is nothing to confirm, so a message replaces the question and
    // no change is announced.
    if (outros.empty()) {
        _perguntar(QMessageBox::Information, titulo, t("prop_aplicar_todos_sozinho"),
                   QMessageBox::Ok);
        return;
    }
    const QString pergunta =
        t("prop_aplicar_todos_confirma", {{QStringLiteral("nome"), QString::fromStdString(atual->nome)},
                                          {QStringLiteral("n"), QString::number(outros.size())}});
    if (_perguntar(QMessageBox::Question, titulo, pergunta, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;

    emit vai_mudar(QStringLiteral("hist_aplicar_todos"), QString());
    for (const auto& outro : outros)
        for (const auto& campo : CAMPOS_APARENCIA) _copiar_campo(*atual, *outro, campo);
    // The reload clears the selection, so the id is passed along to make the same numerator
    // current again.
    recarregar_lista(QString::fromStdString(atual->id));
    emit projeto_mudou();
}

// Asks for a colour through the hook in ganchos, starting from the current one. The local shared
// pointer keeps the numerator alive while the choice is open.
void SidePanel::_escolher_cor() {
    const auto num = _numerador_atual();
    if (!num) return;
    const auto escolhida = ganchos.pedir_cor(this, num->cor, t("cor_numerador_titulo"));
    // No colour returned means no change, so this leaves before vai_mudar.
    if (!escolhida) return;
    emit vai_mudar(QStringLiteral("hist_cor"), QString());
    num->cor = *escolhida;
    // The colour has no field that _aplicar_campos() reads: it lives in the numerator, and the
    // button only displays it.
    _pintar_botao_cor(num->cor);
    emit projeto_mudou();
}

void SidePanel::_pintar_botao_cor(const core::Cor& cor) { _pintar_botao_com_cor(btn_cor, cor); }

// Draws a small picture of four text lines, 15, 9, 13 and 7 pixels long, placed as the alignment
// code says. The left margin is at 2 and the right one at 18 of the 20 pixels.
QIcon SidePanel::_icone_alinhar(const QString& codigo) {
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter pintor(&pixmap);
    pintor.setPen(QPen(QColor(QStringLiteral("#334155")), 2));
    const int comprimentos[] = {15, 9, 13, 7};
    const int alturas[] = {2, 6, 10, 14};
    for (int i = 0; i < 4; ++i) {
        const double w = comprimentos[i];
        // Right alignment is the default, used for any code that is neither left nor centre. For
        // the 9 pixel line it starts at 18 - 9 = 9, on the left at 2, and centred at (20 - 9) / 2
        // = 5.5, which the cast below cuts to 5.
        double inicio = 18.0 - w;
        if (codigo == QLatin1String("esquerda")) inicio = 2.0;
        else if (codigo == QLatin1String("centro")) inicio = (20.0 - w) / 2.0;
        pintor.drawLine(static_cast<int>(inicio), alturas[i], static_cast<int>(inicio + w),
                        alturas[i]);
    }
    // Painting is ended before the pixmap is handed to the icon, because a pixmap should not be
    // copied while a painter is active on it.
    pintor.end();
    return QIcon(pixmap);
}

}  // namespace gui
