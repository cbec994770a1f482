// The panel's texts fit its narrowest width in every language: captions
// wrap instead of being cut, the footer breaks between its groups, form
// lines stack, and nothing reaches past the panel's scroll areas.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

#include "core/models.h"
#include "gui/i18n.h"
#include "gui/side_panel.h"
#include "gui/side_panel_encaixe.h"
#include "gui/tema.h"

using namespace gui;

namespace {

// The program's own look: the theme's fonts and paddings decide what fits.
class ComTema : public ::testing::Test {
protected:
    // The current font is read before the look is applied, so TearDown can hand back the one this
    // test found.
    void SetUp() override {
        fonte_anterior = QApplication::font();
        aplicar_aparencia();
    }
    // Style sheet, font and language belong to the whole process, so without this the tests that
    // run later would measure with this theme and in the last language set. The sheet is cleared
    // rather than restored; the language goes back to "en".
    void TearDown() override {
        qApp->setStyleSheet(QString());
        QApplication::setFont(fonte_anterior);
        definir_idioma(QStringLiteral("en"));
    }
    QFont fonte_anterior;
};

// Geometry changes travel as posted events, and handling one can queue another, as when a child's
// new height makes its parent lay out again. Call this after a resize or tab change and before
// reading positions.
void assentar() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The longest word of the caption's font metrics, for the tests' widths.
int largura(const QWidget& w, const QString& texto) { return w.fontMetrics().horizontalAdvance(texto); }

}  // namespace

TEST(QuebrarPalavras, QuebraEntrePalavrasSemPartirNenhuma) {
    QLabel medida;
    const QFontMetrics m = medida.fontMetrics();
    const QString texto = QStringLiteral("Split range across numerators…");
    struct Caso {
        int largura;
        QString esperado;
    };
    // Widths are measured with the label's own font, so the cases hold whatever font is installed.
    // A line exactly as wide as the limit still fits. In the third case "across numerators…" is
    // wider than "Split range", so those two words part as well.
    const std::vector<Caso> casos{
        {m.horizontalAdvance(texto), texto},
        {m.horizontalAdvance(QStringLiteral("Split range across")),
         QStringLiteral("Split range across\nnumerators…")},
        {m.horizontalAdvance(QStringLiteral("Split range")), QStringLiteral("Split range\nacross\nnumerators…")},
        // Narrower than any word: each word on its own line, none cut.
        {1, QStringLiteral("Split\nrange\nacross\nnumerators…")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(_quebrar_palavras(texto, m, c.largura), c.esperado) << c.largura;
}

TEST(BotaoQuebra, LegendaQuebraQuandoEstreitoEGuardaOTexto) {
    const QString legenda = QStringLiteral("Insertar en la página");
    _BotaoQuebra botao(legenda);
    const int uma_linha = botao.sizeHint().height();

    botao.resize(botao.sizeHint().width(), uma_linha);
    EXPECT_EQ(botao.texto_exibido(), legenda);
    EXPECT_EQ(botao.heightForWidth(botao.width()), uma_linha);

    // Taking the width of " página" off the one-line hint leaves room for "Insertar en la" but not
    // for the last word, which gives exactly two lines and one extra line spacing of height.
    const int estreito = botao.sizeHint().width() - largura(botao, QStringLiteral(" página"));
    botao.resize(estreito, uma_linha);
    EXPECT_EQ(botao.texto_exibido(), QStringLiteral("Insertar en la\npágina"));
    EXPECT_EQ(botao.heightForWidth(estreito), uma_linha + botao.fontMetrics().lineSpacing());
    // The line break exists only in the displayed text; text() still returns the caption without
    // it.
    EXPECT_EQ(botao.text(), legenda);
    // It may be as narrow as its longest word, never narrower.
    EXPECT_LT(botao.minimumSizeHint().width(), estreito);
    EXPECT_GE(botao.minimumSizeHint().width(), largura(botao, QStringLiteral("Insertar")));
}

// A break may replace only the wide separator, a dot with three spaces on each side. The dot with
// single spaces in "1000 numbers · 4 numerators" is inside a group and must stay on its line.
TEST(RotuloRodape, QuebraSoEntreOsGrupos) {
    const QString texto = QString::fromUtf8("Sheets: 250   ·   1000 numbers · 4 numerators   ·   500 pages (w/ back)");
    _RotuloRodape rotulo(texto);
    // The widest group sets this width, so no neighbour can join it and each of the three groups
    // gets a line.
    const int grupo_maior = largura(rotulo, QString::fromUtf8("1000 numbers · 4 numerators"));

    EXPECT_EQ(rotulo.texto_exibido(largura(rotulo, texto)), texto);
    EXPECT_EQ(rotulo.texto_exibido(grupo_maior),
              QString::fromUtf8("Sheets: 250\n1000 numbers · 4 numerators\n500 pages (w/ back)"));
    EXPECT_EQ(rotulo.texto_exibido(largura(rotulo, QString::fromUtf8("Sheets: 250   ·   1000 numbers · 4 numerators"))),
              QString::fromUtf8("Sheets: 250   ·   1000 numbers · 4 numerators\n500 pages (w/ back)"));
    EXPECT_EQ(rotulo.text(), texto);
    // Line spacing includes the leading, which is not needed after the last line. With a height of
    // 14 and a leading of 2, three lines take 3 * 16 - 2 = 46.
    EXPECT_EQ(rotulo.heightForWidth(grupo_maior), 3 * rotulo.fontMetrics().lineSpacing() -
                                                      rotulo.fontMetrics().leading());
    // A text without groups is one line, as any label's.
    _RotuloRodape vazio(QString::fromUtf8("Sheets: —"));
    EXPECT_EQ(vazio.texto_exibido(10), QString::fromUtf8("Sheets: —"));
}

TEST(LinhaPares, EmpilhaQuandoOConteudoNaoCabeEVoltaQuandoCabe) {
    auto* rotulo_fonte = new QLabel(QStringLiteral("Font:"));
    auto* fonte = new QComboBox;
    fonte->setEditable(true);
    fonte->setMinimumWidth(60);
    fonte->setCurrentText(QStringLiteral("Arial"));
    auto* rotulo_tam = new QLabel(QStringLiteral("Size:"));
    auto* tam = new QDoubleSpinBox;
    tam->setSuffix(QStringLiteral(" pt"));
    tam->setRange(1.0, 500.0);
    tam->setMaximumWidth(92);
    // Inside a window, as in the panel: a window of its own would keep the
    // line at least as wide as both pairs.
    QWidget janela;
    // The window has no layout, so the sizes given to the line below stay as set. It also owns the
    // line as its child.
    auto* linha_p = new _LinhaPares({{rotulo_fonte, fonte}, {rotulo_tam, tam}}, &janela);
    _LinhaPares& linha = *linha_p;
    janela.resize(600, 200);
    janela.show();

    // This threshold is measured with "Arial" in the box. It is the smallest width that keeps the
    // pairs side by side: at exactly this width they do, and one pixel less stacks them.
    const int lado_a_lado = linha.largura_lado_a_lado();
    linha.resize(lado_a_lado, 40);
    assentar();
    EXPECT_FALSE(linha.empilhada());
    EXPECT_EQ(fonte->y(), tam->y());

    linha.resize(lado_a_lado - 1, 80);
    assentar();
    EXPECT_TRUE(linha.empilhada());
    EXPECT_GT(tam->y(), fonte->y());
    EXPECT_EQ(rotulo_fonte->x(), rotulo_tam->x());
    // Its own minimum is the widest pair, not both pairs side by side.
    EXPECT_LT(linha.minimumSizeHint().width(), lado_a_lado);

    // A longer name needs more room: the same width now stacks, and a
    // shorter one brings the pairs back side by side.
    linha.resize(lado_a_lado, 80);
    assentar();
    // The next check proves something only if the line starts out side by side, hence the
    // assertion that stops the test.
    ASSERT_FALSE(linha.empilhada());
    fonte->setCurrentText(QStringLiteral("DejaVu Sans Condensed Bold"));
    // No events are processed between the text change and this check, so the line has to rearrange
    // as part of the change itself, without waiting for a resize.
    EXPECT_TRUE(linha.empilhada());
    fonte->setCurrentText(QStringLiteral("Arial"));
    EXPECT_FALSE(linha.empilhada());
}

// --- the whole panel, in each language, at its narrowest and starting widths

namespace {

// Identifies a widget in failure messages by class and text; kinds not listed here show an empty
// text.
QString nome(const QWidget* w) {
    QString texto;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
    else if (const auto* c = qobject_cast<const QComboBox*>(w)) texto = c->currentText();
    else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) texto = s->text();
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + texto + QStringLiteral("\"");
}

// Every visible text of `pagina` whole inside its widget, and every widget
// inside the page's visible width.
void conferir_pagina(QWidget* pagina, const QString& onde) {
    // A page may be a scroll area or a plain widget. For the former the limit is the viewport,
    // which leaves out the space taken by a vertical scroll bar.
    auto* rolagem = qobject_cast<QScrollArea*>(pagina);
    QWidget* vista = rolagem ? rolagem->viewport() : pagina;
    if (rolagem) {
        EXPECT_LE(rolagem->widget()->minimumSizeHint().width(), vista->width())
            << onde.toStdString() << ": the page is wider than its scroll area";
    }
    for (QWidget* w : pagina->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(pagina) || w->parentWidget() == nullptr) continue;
        // The editor inside a combo or spin box is skipped because its owner is measured as a
        // whole further down.
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                             qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        const std::string quem = (onde + QStringLiteral(": ") + nome(w)).toStdString();
        // Widgets outside the viewport, such as the scroll bars, are not page content.
        if (w != vista && !vista->isAncestorOf(w)) continue;
        if (w != vista && w->parentWidget() != nullptr && vista->isAncestorOf(w)) {
            // Nested widgets have positions relative to their parents, so the corner is mapped to
            // the viewport first. At x = 10 with width 250, a widget needs a viewport of at least
            // 260. Only the right edge is checked, since a page may scroll vertically.
            const QPoint canto = w->mapTo(vista, QPoint(0, 0));
            EXPECT_LE(canto.x() + w->width(), vista->width()) << quem << " reaches past the page";
        }
        // This branch comes before the general button one: a wrapping caption may be narrower than
        // its one-line hint, so what counts is its minimum width and the height its lines need.
        if (const auto* quebra = dynamic_cast<const _BotaoQuebra*>(w)) {
            EXPECT_LE(quebra->minimumSizeHint().width(), quebra->width()) << quem;
            EXPECT_LE(quebra->heightForWidth(quebra->width()), quebra->height()) << quem;
        } else if (const auto* botao = qobject_cast<const QAbstractButton*>(w)) {
            // One pixel of tolerance is allowed. Tool buttons and buttons without text are left
            // out.
            if (!botao->text().isEmpty() && !qobject_cast<const QToolButton*>(w))
                EXPECT_LE(botao->sizeHint().width(), botao->width() + 1) << quem;
        } else if (const auto* rotulo = qobject_cast<const QLabel*>(w)) {
            if (rotulo->text().isEmpty()) continue;
            // A wrapping label is judged by height at its present width, any other by the width of
            // its hint.
            if (rotulo->hasHeightForWidth())
                EXPECT_LE(rotulo->heightForWidth(rotulo->width()), rotulo->height()) << quem;
            else
                EXPECT_LE(rotulo->sizeHint().width(), rotulo->width() + 1) << quem;
        } else if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)) {
            EXPECT_LE(_largura_para_conteudo(w), w->width()) << quem;
        }
    }
}

}  // namespace

// The parameter comes through WithParamInterface because ComTema already derives from Test;
// TestWithParam would bring in a second Test base.
class PainelEmCadaIdioma : public ComTema, public ::testing::WithParamInterface<const char*> {};

TEST_P(PainelEmCadaIdioma, TextosCabemNaLarguraMinimaENaInicial) {
    // Set before the panel is built, so that its texts are created in this language.
    definir_idioma(QString::fromLatin1(GetParam()));
    auto projeto = std::make_shared<core::Projeto>();
    projeto->arte_verso = "verso.pdf";
    std::shared_ptr<core::Numerador> primeiro;
    for (int i = 0; i < 4; ++i) {
        auto num = std::make_shared<core::Numerador>();
        num->nome = "N" + std::to_string(i + 1);
        // The four ranges follow on without gaps: 1–250, 251–500, 501–750 and 751–1000.
        num->numero_inicial = 1 + 250 * i;
        num->numero_final = 250 * (i + 1);
        num->fonte = "Helvetica";
        num->tamanho_pt = 20.0;
        num->colocado = true;
        projeto->numeradores.push_back(num);
        if (!primeiro) primeiro = num;
    }
    SidePanel painel(projeto);
    painel.show();
    painel.selecionar(QString::fromStdString(primeiro->id));

    for (const int largura_painel : {painel.minimumWidth(), 320}) {
        painel.resize(largura_painel, 850);
        for (int aba = 0; aba < painel.abas->count(); ++aba) {
            // A tab widget shows only its current page, so each tab is selected and left to settle
            // before its widgets are measured.
            painel.abas->setCurrentIndex(aba);
            assentar();
            const QString onde = QStringLiteral("%1 %2px tab %3").arg(GetParam()).arg(largura_painel).arg(aba);
            QTabBar* barra = painel.abas->tabBar();
            int abas_largura = 0;
            // When the tabs together are wider than the bar, it has to scroll them, so their
            // summed widths must fit.
            for (int i = 0; i < barra->count(); ++i) abas_largura += barra->tabRect(i).width();
            EXPECT_LE(abas_largura, barra->width()) << onde.toStdString() << ": tabs scroll";
            conferir_pagina(painel.abas->currentWidget(), onde);
        }
        const QString onde = QStringLiteral("%1 %2px footer").arg(GetParam()).arg(largura_painel);
        // The footer lies outside the tabs and is checked once per width, relying on the events
        // already processed in the loop above.
        EXPECT_LE(painel.lbl_paginas->heightForWidth(painel.lbl_paginas->width()), painel.lbl_paginas->height())
            << onde.toStdString();
        EXPECT_LE(painel.btn_gerar->sizeHint().width(), painel.btn_gerar->width()) << onde.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Idiomas, PainelEmCadaIdioma, ::testing::Values("pt", "en", "es"));
