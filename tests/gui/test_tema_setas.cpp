// The theme draws its own arrows on combo boxes and spin boxes: every image
// the style sheet names must load, and the arrows must actually show.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSpinBox>
#include <QUrl>
#include <gtest/gtest.h>

#include "gui/tema.h"

using namespace gui;

namespace {

// Pixels of `area` in `img` close to the theme's muted text colour, the
// colour the arrows are drawn in.
int pixels_de_seta(const QImage& img, const QRect& area) {
    const QColor seta = CORES.value(QStringLiteral("text_muted"));
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(img.pixel(x, y));
            if (std::abs(c.red() - seta.red()) + std::abs(c.green() - seta.green()) +
                    std::abs(c.blue() - seta.blue()) < 90)
                ++n;
        }
    return n;
}

}  // namespace

TEST(TemaSetas, TodaImagemDaFolhaCarrega) {
    static const QRegularExpression url(QStringLiteral("url\\(\"([^\"]+)\"\\)"));
    int imagens = 0;
    for (auto it = url.globalMatch(qss()); it.hasNext(); ++imagens) {
        const QString caminho = it.next().captured(1);
        EXPECT_FALSE(QPixmap(caminho).isNull()) << caminho.toStdString();
    }
    EXPECT_GT(imagens, 0);
}

TEST(TemaSetas, SpinEComboMostramSetas) {
    QWidget janela;
    janela.setStyleSheet(qss());
    auto* spin = new QSpinBox(&janela);
    spin->setGeometry(10, 10, 120, 32);
    spin->setValue(5);  // neither end of the range: both arrows active
    auto* combo = new QComboBox(&janela);
    combo->addItem(QStringLiteral("A4"));
    combo->setGeometry(10, 60, 120, 32);
    janela.resize(160, 110);
    janela.show();
    QApplication::processEvents();

    const QImage img_spin = spin->grab().toImage();
    const int w = img_spin.width();
    const int h = img_spin.height();
    EXPECT_GT(pixels_de_seta(img_spin, QRect(w - 18, 2, 16, h / 2 - 2)), 3) << "up arrow";
    EXPECT_GT(pixels_de_seta(img_spin, QRect(w - 18, h / 2, 16, h / 2 - 2)), 3) << "down arrow";

    const QImage img_combo = combo->grab().toImage();
    EXPECT_GT(pixels_de_seta(img_combo, QRect(img_combo.width() - 22, 2, 20, img_combo.height() - 4)), 3)
        << "drop-down arrow";
}
