// Widgets that let the panel's texts fit its narrowest width in every
// interface language: a button whose caption wraps, the footer count that
// breaks between its groups, and a form line whose label-and-field pairs
// stack when they cannot stand side by side.
#pragma once

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QGridLayout;

namespace gui {

// Wraps a caption between words into as many lines as its width needs.
// Greedy: each line takes as many words as fit; a word wider than the
// width stays whole on its own line.
QString _quebrar_palavras(const QString& texto, const QFontMetrics& metricas, int largura);

// A push button whose caption wraps onto further lines instead of being
// cut when the button is narrower than its text. text() keeps the caption
// as set; only the drawing breaks it.
class _BotaoQuebra : public QPushButton {
public:
    explicit _BotaoQuebra(const QString& texto, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largura) const override;
    // The caption as drawn at the button's current width.
    QString texto_exibido() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    // Padding and border around the caption, as the style computes them.
    QSize _moldura() const;
    QString _texto_para(int largura) const;
};

// The footer's count: "Sheets: 250   ·   1000 numbers · 4 numerators …".
// When the whole text does not fit on one line it breaks only between the
// groups that "   ·   " separates, so no group is split across lines
// unless it is wider than the label on its own. text() is left as set.
class _RotuloRodape : public QLabel {
public:
    explicit _RotuloRodape(const QString& texto, QWidget* parent = nullptr);

    static const QString SEPARADOR;
    // The text as drawn at a given width, with line breaks between groups.
    QString texto_exibido(int largura) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largura) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int _altura_texto(int largura) const;
};

// One line of the properties form: label and field pairs side by side while
// the fields' contents fit, else one pair under the other with the labels
// in a column. Re-decided on every resize and whenever a field's text
// changes (another numerator shown, a font name typed).
class _LinhaPares : public QWidget {
public:
    struct Par {
        QWidget* rotulo;
        QWidget* campo;
    };
    explicit _LinhaPares(const QList<Par>& pares, QWidget* parent = nullptr);

    bool empilhada() const { return _empilhada; }
    // The width the pairs need to stand on one line without cutting a text.
    int largura_lado_a_lado() const;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _reorganizar();
    void _dispor(bool empilhar);

    QList<Par> _pares;
    QGridLayout* _grade = nullptr;
    bool _empilhada = false;
};

// The width a field needs to show its current content whole (at least its
// own minimum width, at most its maximum width).
int _largura_para_conteudo(const QWidget* campo);

}  // namespace gui
