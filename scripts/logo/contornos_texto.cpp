// Turns a line of text into the outline of its glyphs as SVG path data, so
// the logo looks the same on machines that lack its typeface.
// Usage: contornos_texto FONTE.ttf TAMANHO_PX ESPACAMENTO_PX TEXTO
// Prints one JSON object {"d": ..., "x": ..., "y": ..., "w": ..., "h": ...}
// whose origin is on the baseline at the start of the text.
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

QString numero(double v) {
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString ponto(QPointF p) { return numero(p.x()) + ' ' + numero(p.y()); }

QString dados_svg(const QPainterPath& caminho) {
    QString d;
    for (int i = 0; i < caminho.elementCount(); ++i) {
        const QPainterPath::Element e = caminho.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0) d += 'Z';
            d += 'M' + ponto(e);
        } else if (e.isLineTo()) {
            d += 'L' + ponto(e);
        } else if (e.isCurveTo()) {
            d += 'C' + ponto(e) + ' ' + ponto(caminho.elementAt(i + 1)) + ' ' + ponto(caminho.elementAt(i + 2));
            i += 2;
        }
    }
    if (!d.isEmpty()) d += 'Z';
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s FONTE.ttf TAMANHO_PX ESPACAMENTO_PX TEXTO\n", argv[0]);
        return 2;
    }
    // The file itself, not a family name, so no other installed face is used.
    const QRawFont fonte(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]).toDouble(),
                         QFont::PreferNoHinting);
    if (!fonte.isValid()) {
        std::fprintf(stderr, "fonte ilegível: %s\n", argv[1]);
        return 1;
    }
    const double espacamento = QString::fromLocal8Bit(argv[3]).toDouble();
    const QList<quint32> glifos = fonte.glyphIndexesForString(QString::fromUtf8(argv[4]));
    const QList<QPointF> avancos = fonte.advancesForGlyphIndexes(glifos, QRawFont::KernedAdvances);

    QPainterPath caminho;
    double x = 0.0;
    for (qsizetype i = 0; i < glifos.size(); ++i) {
        caminho.addPath(fonte.pathForGlyph(glifos[i]).translated(x, 0.0));
        x += avancos[i].x() + espacamento;
    }
    const QRectF r = caminho.boundingRect();
    QTextStream saida(stdout);
    saida << "{\"d\": \"" << dados_svg(caminho) << "\", \"x\": " << r.x() << ", \"y\": " << r.y()
          << ", \"w\": " << r.width() << ", \"h\": " << r.height() << "}\n";
    return 0;
}
