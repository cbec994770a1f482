// Fitting the panel's texts into its narrow width: wrapping captions, the
// footer that breaks between its groups, and form lines that stack.
#include "gui/side_panel_encaixe.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

namespace gui {

// Fills each line greedily with whole words and keeps the text's own line breaks. With words 30,
// 45 and 40 px wide, spaces of 4 and a width of 80, the first two fit (79), the third would reach
// 123, and the result has two lines. Runs of spaces collapse to one, and empty text still gives
// one empty line.
QString _quebrar_palavras(const QString& texto, const QFontMetrics& metricas, int largura) {
    QStringList linhas;
    for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
        QString atual;
        for (const QString& palavra : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidata = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
            // The first word of a line is accepted whatever its width. A word wider than the line
            // therefore overflows instead of being split or leaving an empty line before it.
            if (atual.isEmpty() || metricas.horizontalAdvance(candidata) <= largura) {
                atual = candidata;
            } else {
                linhas << atual;
                atual = palavra;
            }
        }
        linhas << atual;
    }
    return linhas.join(QLatin1Char('\n'));
}

namespace {

// Gives the narrowest width at which no word overflows, which both minimum size hints rely on; 0
// for text without words.
int _palavra_mais_larga(const QString& texto, const QFontMetrics& metricas) {
    int maior = 0;
    for (const QString& palavra : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        maior = std::max(maior, metricas.horizontalAdvance(palavra));
    return maior;
}

}  // namespace

// --- _BotaoQuebra -------------------------------------------------------------

_BotaoQuebra::_BotaoQuebra(const QString& texto, QWidget* parent) : QPushButton(texto, parent) {
    // A push button's default policy refuses to go below the full caption's width and has no
    // height-for-width flag. Preferred lets it shrink, and the flag makes layouts call
    // heightForWidth.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

QSize _BotaoQuebra::_moldura() const {
    // The button's own hint is the caption's size plus everything the style
    // puts around it; what is left over is the frame.
    const QSize texto = fontMetrics().size(Qt::TextShowMnemonic, text());
    const QSize dica = QPushButton::sizeHint();
    // For a hint of 120 x 32 and a caption of 84 x 17 the frame is 36 x 15. The floor at zero
    // covers styles whose hint is smaller than the caption.
    return {std::max(0, dica.width() - texto.width()), std::max(0, dica.height() - texto.height())};
}

QString _BotaoQuebra::_texto_para(int largura) const {
    // Only the room inside the frame counts: a 100 px button with a 36 px frame wraps at 64.
    // Measuring and painting both come through here, so they break the caption at the same words.
    return _quebrar_palavras(text(), fontMetrics(), largura - _moldura().width());
}

QString _BotaoQuebra::texto_exibido() const { return _texto_para(width()); }

QSize _BotaoQuebra::minimumSizeHint() const {
    // The height is that of a single line; the extra lines are claimed through heightForWidth once
    // the width is known.
    return {_moldura().width() + _palavra_mais_larga(text(), fontMetrics()), QPushButton::sizeHint().height()};
}

int _BotaoQuebra::heightForWidth(int largura) const {
    const int linhas = static_cast<int>(_texto_para(largura).count(QLatin1Char('\n'))) + 1;
    // The base hint already holds one line, so only the others are added: 32 px with three lines
    // of 17 gives 32 + 2 * 17 = 66.
    return QPushButton::sizeHint().height() + (linhas - 1) * fontMetrics().lineSpacing();
}

void _BotaoQuebra::paintEvent(QPaintEvent*) {
    QStylePainter pintor(this);
    QStyleOptionButton opcao;
    initStyleOption(&opcao);
    // Only the style option receives the wrapped caption. text() stays unbroken, so every new
    // width is wrapped from the original.
    opcao.text = texto_exibido();
    pintor.drawControl(QStyle::CE_PushButton, opcao);
}

// --- _RotuloRodape ------------------------------------------------------------

const QString _RotuloRodape::SEPARADOR = QStringLiteral("   ·   ");

_RotuloRodape::_RotuloRodape(const QString& texto, QWidget* parent) : QLabel(texto, parent) {
    // Besides wrapping, this makes QLabel set the height-for-width flag in its size policy, which
    // the override below needs to be asked at all.
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Works like _quebrar_palavras but with whole groups as the unit. With groups of 90, 80 and 100
// px, a separator of 20 and a width of 200, the first two share a line (190) and the third starts
// another. The separator at a break is dropped. A group too wide for a line stays whole here and
// is left to the word wrap used when measuring and drawing.
QString _RotuloRodape::texto_exibido(int largura) const {
    const QFontMetrics metricas = fontMetrics();
    const QStringList grupos = text().split(SEPARADOR);
    QStringList linhas;
    QString atual;
    for (const QString& grupo : grupos) {
        const QString candidata = atual.isEmpty() ? grupo : atual + SEPARADOR + grupo;
        if (atual.isEmpty() || metricas.horizontalAdvance(candidata) <= largura) {
            atual = candidata;
        } else {
            linhas << atual;
            atual = grupo;
        }
    }
    linhas << atual;
    return linhas.join(QLatin1Char('\n'));
}

int _RotuloRodape::_altura_texto(int largura) const {
    // The large height keeps the box from limiting the result, and the width is at least 1 so that
    // margins wider than the label still give a valid box. The flags must match those in
    // paintEvent, or the reserved height would not fit the drawn text.
    const QRect caixa(0, 0, std::max(1, largura), 100000);
    return fontMetrics()
        .boundingRect(caixa, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto_exibido(largura))
        .height();
}

int _RotuloRodape::heightForWidth(int largura) const {
    const QMargins m = contentsMargins();
    // The margins come off before wrapping and are added back to the height, since paintEvent
    // draws inside contentsRect.
    return _altura_texto(largura - m.left() - m.right()) + m.top() + m.bottom();
}

QSize _RotuloRodape::sizeHint() const {
    const QMargins m = contentsMargins();
    // The preferred width holds all the groups on one line; breaking starts only when the layout
    // grants less.
    const int largura = fontMetrics().horizontalAdvance(text()) + m.left() + m.right();
    return {largura, heightForWidth(largura)};
}

QSize _RotuloRodape::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    // The widest word sets the limit, not the widest group, because a group can itself wrap
    // between words.
    return {_palavra_mais_larga(text(), fontMetrics()) + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

void _RotuloRodape::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    const QRect area = contentsRect();
    style()->drawItemText(&pintor, area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, palette(),
                          isEnabled(), texto_exibido(area.width()), foregroundRole());
}

// --- _LinhaPares --------------------------------------------------------------

namespace {

// The width sums below use this same spacing as the grid; if the two differed, the line would
// stack too early or too late.
constexpr int ESPACO_H = 6;
constexpr int ESPACO_V = 5;
// The cursor and the editor's own inner margins.
constexpr int FOLGA_EDITOR = 6;

int _moldura_spin(const QAbstractSpinBox* spin) {
    QStyleOptionSpinBox opcao;
    opcao.initFrom(spin);
    // The 200 is only a trial width: whatever the edit field does not get of it is borders and
    // buttons. A field of 170 means a frame of 30. The return line must subtract from the same
    // number.
    opcao.rect = QRect(0, 0, 200, spin->sizeHint().height());
    opcao.subControls = QStyle::SC_All;
    // initFrom copies only the general widget state, so the settings that change the field's size
    // are passed by hand.
    opcao.frame = spin->hasFrame();
    opcao.buttonSymbols = spin->buttonSymbols();
    const QRect campo = spin->style()->subControlRect(QStyle::CC_SpinBox, &opcao,
                                                      QStyle::SC_SpinBoxEditField, spin);
    return 200 - campo.width();
}

int _moldura_combo(const QComboBox* combo) {
    QStyleOptionComboBox opcao;
    opcao.initFrom(combo);
    opcao.rect = QRect(0, 0, 200, combo->sizeHint().height());
    // An editable combo can have a different field rectangle, so the style has to know which kind
    // it is measuring.
    opcao.editable = combo->isEditable();
    opcao.frame = combo->hasFrame();
    opcao.subControls = QStyle::SC_All;
    const QRect campo = combo->style()->subControlRect(QStyle::CC_ComboBox, &opcao,
                                                       QStyle::SC_ComboBoxEditField, combo);
    return 200 - campo.width();
}

}  // namespace

// Measures the room for what the field shows now, not for the longest value it could hold, so that
// a line stacks only when it must. A spin box text of 58 px with a frame of 30 needs 58 + 30 + 6 =
// 94. The final clamp respects the field's own limits: with a maximum width of 80 the answer is
// 80.
int _largura_para_conteudo(const QWidget* campo) {
    const QFontMetrics metricas = campo->fontMetrics();
    int largura = campo->minimumSizeHint().width();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(campo)) {
        // text() includes the prefix and suffix, so a unit such as " mm" is counted.
        largura = metricas.horizontalAdvance(spin->text()) + _moldura_spin(spin) + FOLGA_EDITOR;
    } else if (const auto* combo = qobject_cast<const QComboBox*>(campo)) {
        largura = metricas.horizontalAdvance(combo->currentText()) + _moldura_combo(combo) + FOLGA_EDITOR;
    } else if (qobject_cast<const QLineEdit*>(campo)) {
        // Free text scrolls inside its field; the field only needs room for
        // a few characters.
        largura = campo->minimumWidth();
    } else if (qobject_cast<const QPushButton*>(campo)) {
        largura = campo->sizeHint().width();
    }
    return std::clamp(largura, campo->minimumWidth(), campo->maximumWidth());
}

// The labels and fields become children of this widget and are destroyed with it. The first
// arrangement is side by side; resizeEvent corrects it once a real width is known. _dispor is
// called directly because _reorganizar does nothing when the arrangement would not change.
_LinhaPares::_LinhaPares(const QList<Par>& pares, QWidget* parent) : QWidget(parent), _pares(pares) {
    for (const Par& par : _pares) {
        par.rotulo->setParent(this);
        par.campo->setParent(this);
        // A new content may need more room than the current line gives it.
        if (auto* combo = qobject_cast<QComboBox*>(par.campo))
            connect(combo, &QComboBox::currentTextChanged, this, [this] { _reorganizar(); });
        else if (auto* spin = qobject_cast<QSpinBox*>(par.campo))
            connect(spin, &QSpinBox::textChanged, this, [this] { _reorganizar(); });
        else if (auto* spin_d = qobject_cast<QDoubleSpinBox*>(par.campo))
            connect(spin_d, &QDoubleSpinBox::textChanged, this, [this] { _reorganizar(); });
    }
    _dispor(false);
}

int _LinhaPares::largura_lado_a_lado() const {
    int total = 0;
    for (const Par& par : _pares)
        total += par.rotulo->sizeHint().width() + ESPACO_H + _largura_para_conteudo(par.campo);
    // Adds the gaps between pairs: pairs of 136 and 126 px need 136 + 126 + 6 = 268. The floor at
    // zero keeps an empty list from subtracting a gap.
    return total + ESPACO_H * static_cast<int>(std::max<qsizetype>(0, _pares.size() - 1));
}

QSize _LinhaPares::minimumSizeHint() const {
    // Stacked, the line is as narrow as its widest pair; it never asks its
    // parent for the side-by-side width.
    int largura = 0;
    for (const Par& par : _pares)
        largura = std::max(largura, par.rotulo->sizeHint().width() + ESPACO_H +
                                        std::max(par.campo->minimumWidth(),
                                                 std::min(par.campo->minimumSizeHint().width(),
                                                          par.campo->maximumWidth())));
    // The height comes from the installed grid, so it follows the current arrangement.
    return {largura, QWidget::minimumSizeHint().height()};
}

void _LinhaPares::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    _reorganizar();
}

void _LinhaPares::_reorganizar() {
    // If 268 px are needed, a width of 268 stays side by side and 267 stacks.
    const bool empilhar = width() < largura_lado_a_lado();
    // Without this check every resize step and every typed character would rebuild the grid.
    if (empilhar == _empilhada) return;
    _dispor(empilhar);
}

void _LinhaPares::_dispor(bool empilhar) {
    _empilhada = empilhar;
    // A fresh grid: the other arrangement's column stretches and spacing
    // must not linger.
    delete _grade;
    // A widget accepts one layout only, so the old grid must be deleted before this line. The
    // fields survive that, being children of the widget and not of the grid.
    _grade = new QGridLayout(this);
    _grade->setContentsMargins(0, 0, 0, 0);
    _grade->setHorizontalSpacing(ESPACO_H);
    _grade->setVerticalSpacing(ESPACO_V);
    for (int i = 0; i < _pares.size(); ++i) {
        const Par& par = _pares[i];
        // The second pair (i = 1) goes to row 1, columns 0 and 1 when stacked, and to row 0,
        // columns 2 and 3 when side by side.
        const int linha = empilhar ? i : 0;
        const int coluna = empilhar ? 0 : 2 * i;
        // A capped field (the size box, the rotation) keeps to the left and
        // leaves the spare width to the other field of the line.
        const bool limitado = par.campo->maximumWidth() < QWIDGETSIZE_MAX;
        _grade->addWidget(par.rotulo, linha, coluna);
        _grade->addWidget(par.campo, linha, coluna + 1, limitado ? Qt::AlignLeft : Qt::Alignment());
        // When stacked, the fields share column 1, which must stretch even for a capped field so
        // that the labels keep their own width.
        if (!limitado || empilhar) _grade->setColumnStretch(coluna + 1, 1);
    }
    // The minimum height has changed with the number of rows, so the parent layout must ask for it
    // again.
    updateGeometry();
}

}  // namespace gui
