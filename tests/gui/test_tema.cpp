/*
 * Checks the application's look at three levels: the palette values, the text of the style sheet
 * built from them, and the pixels Qt paints with it. The sheet is split into a map from selector
 * to declarations, and the expected colours are read back from the palette, so only the palette
 * test and a few literals fix actual values. The remaining tests render logos, from files written
 * to a temporary folder and from the packaged one, and resolve resource paths. Those on packaged
 * files need the assets folder beside the test executable.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>

#include "gui/recursos.h"
#include "gui/tema.h"

using namespace gui;

namespace {

// Selector -> declarations, so a check looks at the one rule it means.
std::map<QString, QString> regras(const QString& folha) {
    // A selector list such as "QMainWindow, QDialog" stays one key, exactly as written in the
    // sheet, so a lookup must use the whole list.
    std::map<QString, QString> saida;
    // Neither part may contain a brace, which fits a style sheet because its rules do not nest.
    static const QRegularExpression regra(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    for (auto it = regra.globalMatch(folha); it.hasNext();) {
        const auto m = it.next();
        // Appending joins the bodies of a selector that occurs more than once. Collapsing the
        // whitespace lets the expected declarations be written with single spaces, however the
        // sheet is laid out.
        saida[m.captured(1).trimmed()] += m.captured(2).simplified();
    }
    return saida;
}

// QColor::name() gives lower-case #rrggbb. Upper case matches both the literals here and the
// spelling searched for in the sheet.
QString hex(const char* nome) { return CORES.value(QLatin1String(nome)).name().toUpper(); }

}  // namespace

TEST(Tema, PaletaTemOsValoresDaIdentidade) {
    const std::map<QString, QString> esperado{
        {"primary", "#6366F1"},     {"primary_hover", "#4F46E5"}, {"primary_active", "#4338CA"},
        {"secondary", "#8B5CF6"},   {"accent", "#06B6D4"},        {"bg", "#EEF2F7"},
        {"surface", "#FFFFFF"},     {"surface_alt", "#F8FAFC"},   {"text", "#1E293B"},
        {"text_muted", "#64748B"},  {"border", "#E2E8F0"},        {"success", "#10B981"},
        {"warning", "#F59E0B"},     {"error", "#EF4444"},         {"sidebar", "#1E1B4B"},
        {"desk", "#AEB7C6"}};
    // The loop finds missing or changed colours; the size check finds added ones.
    EXPECT_EQ(CORES.size(), static_cast<qsizetype>(esperado.size()));
    for (const auto& [nome, cor] : esperado) {
        // Looking up an absent name would quietly give a default colour, so presence is checked
        // first.
        ASSERT_TRUE(CORES.contains(nome)) << nome.toStdString();
        EXPECT_EQ(CORES.value(nome).name().toUpper(), cor) << nome.toStdString();
        // name() leaves out the alpha channel, so opacity needs a check of its own.
        EXPECT_EQ(CORES.value(nome).alpha(), 255) << nome.toStdString();
    }
}

TEST(Tema, FolhaTemAsRegrasDeCadaTipoDeWidget) {
    const auto r = regras(qss());
    struct Caso {
        const char* seletor;
        QString declaracao;
    };
    // The primary colour in decimal: #6366F1 is 99, 102, 241. The placeholder takes the opacity,
    // so p.arg(0.12) ends in 0.12. Changing the primary colour means changing this line too.
    const QString p = QStringLiteral("rgba(99, 102, 241, %1)");
    // One entry per declaration, so a selector may appear several times. Each text only has to
    // occur within the rule, which may hold others besides.
    const std::vector<Caso> casos{
        {"*", "font-family: \"Inter\", \"Segoe UI\", \"system-ui\", \"sans-serif\""},
        {"*", "font-size: 13px"},
        {"QWidget", "background: " + hex("bg")},
        {"QWidget", "color: " + hex("text")},
        {"QMainWindow, QDialog", "background: " + hex("bg")},
        {"QLabel", "background: transparent"},
        {"QToolTip", "background: " + hex("sidebar")},
        {"QToolTip", "padding: 5px 8px"},
        {"QMenuBar::item:selected", "background: " + p.arg(0.12)},
        {"QMenu::item:selected", "background: " + hex("primary")},
        {"QMenu::separator", "margin: 4px 8px"},
        {"QToolBar QToolButton:hover", "background: " + p.arg(0.12)},
        {"QStatusBar", "border-top: 1px solid " + hex("border")},
        {"QStatusBar QLabel", "color: " + hex("text_muted")},
        {"QTabWidget::pane", "top: -1px"},
        {"QTabBar::tab", "font-weight: 600"},
        {"QTabBar::tab:selected", "border-bottom: 2px solid " + hex("primary")},
        {"QTabBar::tab:hover:!selected", "color: " + hex("primary")},
        {"QPushButton:hover", "background: " + hex("surface_alt")},
        {"QPushButton:pressed", "background: " + p.arg(0.14)},
        {"QPushButton:checked", "background: " + p.arg(0.16)},
        {"QPushButton:disabled", "color: #B6BECC"},
        {"QPushButton#primario", "padding: 8px 14px"},
        {"QPushButton#primario:hover", "background: " + hex("primary_hover")},
        {"QPushButton#primario:pressed", "background: " + hex("primary_active")},
        {"QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus",
         "border: 1px solid " + hex("primary")},
        {"QComboBox::drop-down", "width: 20px"},
        {"QComboBox QAbstractItemView", "selection-color: #fff"},
        {"QListWidget::item:hover", "background: " + p.arg(0.08)},
        {"QListWidget::item:selected", "background: " + hex("primary")},
        {"QSplitter::handle", "background: " + hex("border")},
        {"QScrollBar::handle", "background: " + p.arg(0.35)},
        {"QScrollBar::handle:hover", "background: " + p.arg(0.6)},
        {"QScrollBar::handle:vertical", "min-height: 26px"},
        {"QProgressBar", "height: 18px"},
        {"QProgressBar::chunk", "border-radius: 7px"},
    };
    for (const auto& c : casos) {
        const auto it = r.find(QString::fromLatin1(c.seletor));
        // This has to be fatal, because the next line dereferences the iterator.
        ASSERT_NE(it, r.end()) << c.seletor;
        EXPECT_TRUE(it->second.contains(c.declaracao))
            << c.seletor << " lacks " << c.declaracao.toStdString() << " in " << it->second.toStdString();
    }
}

TEST(Tema, FolhaUsaSoAsCoresQueLheCabem) {
    const QString folha = qss();
    for (const char* usada : {"primary", "primary_hover", "primary_active", "bg", "surface", "surface_alt",
                              "text", "text_muted", "border", "sidebar"})
        EXPECT_TRUE(folha.contains(hex(usada))) << usada;
    // With the list above this covers all 16 palette entries, so a new colour belongs in one of
    // the two. The search is for upper-case hex and does not see a colour written as rgba().
    for (const char* fora : {"secondary", "accent", "success", "warning", "error", "desk"})
        EXPECT_FALSE(folha.contains(hex(fora))) << fora;
}

// Qt drops a sheet it cannot parse with only a warning; painting widgets
// through it shows whether the rules really take.
TEST(Tema, QtAplicaAFolhaAosWidgets) {
    // Qt takes the message handler as a plain function pointer, so the lambda cannot capture. A
    // static list is reachable without a capture, but it outlives the test and is cleared for
    // repeated runs.
    static QStringList avisos;
    avisos.clear();
    const auto anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        avisos << m;
    });
    QWidget janela;
    janela.setStyleSheet(qss());
    auto* layout = new QVBoxLayout(&janela);
    // Blanks give the button a text without glyphs, so the centre pixel sampled below shows its
    // background.
    auto* comum = new QPushButton(QStringLiteral("   "), &janela);
    auto* primario = new QPushButton(QStringLiteral("   "), &janela);
    // The #primario rules match on the object name. It is set before the window is shown, so the
    // first styling already sees it.
    primario->setObjectName(QStringLiteral("primario"));
    layout->addWidget(comum);
    layout->addWidget(primario);
    janela.resize(200, 120);
    janela.show();
    QApplication::processEvents();
    const QImage fundo = janela.grab().toImage();
    const QImage img_comum = comum->grab().toImage();
    const QImage img_primario = primario->grab().toImage();
    // The earlier handler goes back before any check runs, so later messages are no longer
    // swallowed.
    qInstallMessageHandler(anterior);

    // Only messages about parsing fail the test; other Qt warnings, which may depend on the
    // platform, are let through.
    for (const QString& m : avisos) EXPECT_FALSE(m.contains(QStringLiteral("parse"), Qt::CaseInsensitive)) << m.toStdString();
    // Pixel (1, 1) lies in the layout's margin, where no button covers the window.
    EXPECT_EQ(QColor(fundo.pixel(1, 1)).name().toUpper(), hex("bg"));
    // Taken from the image, not the widget, so it is still the centre when the screen scale makes
    // the image larger.
    const QPoint meio(img_primario.width() / 2, img_primario.height() / 2);
    EXPECT_EQ(QColor(img_primario.pixel(meio)).name().toUpper(), hex("primary"));
    EXPECT_EQ(QColor(img_comum.pixel(meio)).name().toUpper(), hex("surface"));
}

// Each test gets its own fixture and therefore its own folder, which is deleted with its files at
// the end.
class Logo : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    // The file is closed when f goes out of scope, so the content is on disk before the caller
    // uses the path. The check is EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    QString escrever(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
};

TEST_F(Logo, SvgNaAlturaPedidaComFundoTransparente) {
    const QString svg = escrever("l.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='100'>"
        "<rect x='100' y='0' width='100' height='100' fill='#ff0000'/></svg>");
    const QPixmap p = pixmap_logo(52, svg);
    ASSERT_FALSE(p.isNull());
    // The width follows the drawing's ratio: 300 × 52 / 100 = 156. The red square scales from
    // 100–200 to 52–104, so x = 78 is its middle and x = 5 is outside it.
    EXPECT_EQ(p.size(), QSize(156, 52));
    EXPECT_EQ(p.devicePixelRatio(), 1.0);
    const QImage img = p.toImage();
    EXPECT_EQ(qAlpha(img.pixel(5, 26)), 0);
    EXPECT_EQ(QColor(img.pixel(78, 26)), QColor(255, 0, 0));
}

// A height of 0 gives no ratio to scale by, so the width falls back to three times the requested
// height: 20 gives 60.
TEST_F(Logo, SvgSemAlturaFicaTresVezesMaisLargo) {
    const QString svg = escrever("zero.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='0' viewBox='0 0 80 0'/>");
    const QPixmap p = pixmap_logo(20, svg);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.size(), QSize(60, 20));
}

TEST_F(Logo, PngEmMaiusculasEhEscalonadoPelaAltura) {
    QImage origem(40, 20, QImage::Format_ARGB32);
    origem.fill(Qt::blue);
    // The upper-case extension checks that the file type is recognised regardless of case. 40 × 20
    // scaled to height 10 gives 20 × 10.
    const QString caminho = pasta.filePath("LOGO.PNG");
    ASSERT_TRUE(origem.save(caminho, "PNG"));
    const QPixmap p = pixmap_logo(10, caminho);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.size(), QSize(20, 10));
}

// A missing file and unreadable content end the same way for both formats: a null pixmap, which
// callers have to test for.
TEST_F(Logo, ArquivoAusenteOuIlegivelDaPixmapVazio) {
    const QString lixo = escrever("lixo.svg", "isto nao e svg <<<");
    const QString png_falso = escrever("falso.png", "nada");
    for (const QString& nome : {pasta.filePath("nao_existe.svg"), lixo, png_falso, pasta.filePath("nao.png")})
        EXPECT_TRUE(pixmap_logo(40, nome).isNull()) << nome.toStdString();
}

TEST(Recursos, CaminhoFicaNaPastaAssetsDoExecutavel) {
    const QString esperado = QDir(QCoreApplication::applicationDirPath()).filePath("assets/icone.ico");
    EXPECT_EQ(caminho_recurso(QStringLiteral("icone.ico")), QDir::cleanPath(esperado));
    // The path is built without looking at the disk, so a name that does not exist still gets one.
    // Finding out is left to whoever opens it.
    EXPECT_EQ(caminho_recurso(QStringLiteral("nao_existe.bin")),
              QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath("assets/nao_existe.bin")));
}

// The packaged files themselves: the logo must render with Qt's own SVG
// support and hold no text that depends on an installed typeface.
TEST(Recursos, LogoEIconeEmpacotadosCarregam) {
    QFile svg(caminho_recurso(LOGO));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_FALSE(svg.readAll().contains("<text"));

    // Without a path the function falls back to its default logo.
    const QPixmap logo = pixmap_logo(52);
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.height(), 52);
    EXPECT_GT(logo.width(), 2 * logo.height());
    const QImage img = logo.toImage();
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    // A point an eighth of the way in, at half height, must be opaque. This shows that something
    // was really drawn, since a blank image would pass the size and corner checks.
    EXPECT_EQ(qAlpha(img.pixel(img.width() / 8, img.height() / 2)), 255);

    const QIcon icone(caminho_recurso(QStringLiteral("icone.ico")));
    // An icon that fails to load raises no error; it shows up here as missing sizes.
    const QList<QSize> tamanhos = icone.availableSizes();
    for (int lado : {16, 24, 32, 48, 64, 128, 256}) EXPECT_TRUE(tamanhos.contains(QSize(lado, lado))) << lado;
}
