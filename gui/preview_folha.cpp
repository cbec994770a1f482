// The sheet view: the sheet image, the texts with their hit boxes, the
// selection outline and the ghost of a numerator about to be placed.
#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "gui/preview_canvas.h"
#include "gui/tema.h"

namespace gui {

namespace {

// Nearest integer, halves to the even one (the FE_TONEAREST default).
int arredondar(double valor) { return static_cast<int>(std::nearbyint(valor)); }

// QColor treats a channel outside 0 to 255 as an invalid colour, so a stored 300 is drawn as 255
// and a -5 as 0.
QColor cor_opaca(const core::Cor& cor) {
    return QColor(std::clamp(cor[0], 0, 255), std::clamp(cor[1], 0, 255), std::clamp(cor[2], 0, 255));
}

// Gives the x, relative to the anchor, where the text starts. For a text 40 px wide, "centro"
// gives -20 and "direita" -40; other values start at the anchor.
double deslocamento_alinhamento(const std::string& alinhamento, double largura) {
    if (alinhamento == "centro") return -largura / 2.0;
    if (alinhamento == "direita") return -largura;
    return 0.0;
}

}  // namespace

_Folha::_Folha(PreviewCanvas* canvas) : QWidget(canvas), _canvas(canvas) {
    // Moves with no button held drive the crosshair and the insertion ghost.
    setMouseTracking(true);
    setAcceptDrops(true);
    resize(sizeHint());
}

void _Folha::set_pagina(const std::optional<QImage>& imagem, double escala, double largura_pt,
                        double altura_pt) {
    if (imagem && !imagem->isNull())
        _imagem = *imagem;
    else
        _imagem.reset();
    _escala_imagem = escala;
    _largura_pt = largura_pt;
    _altura_pt = altura_pt;
    _ajustar_tamanho();
}

void _Folha::set_textos(const std::vector<core::TextoPlanejado>& textos) {
    _textos = textos;
    // Hit boxes are rebuilt at once and not in paintEvent, because a mouse press may arrive before
    // the next paint.
    _reconstruir_geometrias();
    update();
}

void _Folha::set_selecionado(const std::optional<QString>& id_elemento) {
    if (id_elemento && !id_elemento->isEmpty())
        _selecionado = *id_elemento;
    else
        _selecionado.reset();
    update();
}

// Reads through numerador and not from _geometrias, whose transforms keep the position from the
// last rebuild.
std::optional<QPointF> _Folha::posicao_de(const QString& id_elemento) const {
    const std::string id = id_elemento.toStdString();
    for (const auto& tp : _textos) {
        if (tp.numerador && tp.numerador->id == id)
            return QPointF(tp.numerador->posicao_x_mm, tp.numerador->posicao_y_mm);
    }
    return std::nullopt;
}

void _Folha::set_zoom(double zoom) {
    _zoom = zoom;
    // The size and the hit boxes both depend on _zoom, so it is set first. The repaint asked for
    // here is only scheduled, and the boxes are rebuilt before it runs.
    _ajustar_tamanho();
    _reconstruir_geometrias();
}

void _Folha::set_fantasma(const core::TextoPlanejado& tp) {
    _fantasma_tp = tp;
    // Without a position the ghost is not drawn, so it stays hidden until the mouse or a drag
    // moves over the view.
    _fantasma_pos.reset();
    update();
}

void _Folha::limpar_fantasma() {
    _fantasma_tp.reset();
    _fantasma_pos.reset();
    update();
}

QSize _Folha::sizeHint() const {
    // A hand-edited sheet can be larger than any widget may be.
    const auto lado = [](double pixels) {
        // The two margins are taken off the upper limit because they are added again below, which
        // keeps the total within QWIDGETSIZE_MAX. A 595 x 842 sheet at zoom 1 gives 655 x 902.
        return static_cast<int>(std::clamp(std::nearbyint(pixels), 1.0, double(QWIDGETSIZE_MAX - 2 * MARGEM)));
    };
    return QSize(lado(_largura_pt * _zoom) + 2 * MARGEM, lado(_altura_pt * _zoom) + 2 * MARGEM);
}

void _Folha::_ajustar_tamanho() {
    resize(sizeHint());
    update();
}

QRectF _Folha::_retangulo_pagina() const {
    // Kept in fractions of a pixel, unlike the widget size, so that sheet and texts scale by the
    // same factor.
    return QRectF(MARGEM, MARGEM, _largura_pt * _zoom, _altura_pt * _zoom);
}

QFont _Folha::_fonte_qt(const core::ElementoTexto& elemento) const {
    QFont fonte;
    fonte.setFamily(QString::fromStdString(elemento.fonte));
    // One point is one pixel at zoom 1, so 12 pt at zoom 1.5 gives 18 px. Qt needs a size above
    // zero, hence the minimum of 1 for tiny zooms.
    fonte.setPixelSize(std::max(1, arredondar(elemento.tamanho_pt * _zoom)));
    fonte.setBold(elemento.negrito);
    fonte.setItalic(elemento.italico);
    return fonte;
}

QTransform _Folha::_transform_baseline(const core::ElementoTexto& elemento) const {
    const double f = core::MM_PARA_PT * _zoom;
    QTransform t;
    // Moving to the anchor before rotating makes the text turn about its anchor and not about the
    // widget's corner.
    t.translate(MARGEM + elemento.posicao_x_mm * f, MARGEM + elemento.posicao_y_mm * f);
    // Qt's y grows downwards, so a negative angle turns counter-clockwise on screen.
    t.rotate(-static_cast<double>(elemento.rotacao));
    return t;
}

void _Folha::_reconstruir_geometrias() {
    ++_reconstrucoes;
    _geometrias.clear();
    _geometrias.reserve(_textos.size());
    for (const auto& tp : _textos) {
        // Entries without a numerator get no record, so an index into _textos does not fit
        // _geometrias; records are matched by id instead.
        if (!tp.numerador) continue;
        const core::Numerador& n = *tp.numerador;
        _GeometriaTexto g;
        g.id = QString::fromStdString(n.id);
        g.fonte = _fonte_qt(n);
        g.texto = QString::fromStdString(tp.texto);
        const QFontMetricsF metricas(g.fonte);
        // An empty text still gets a box one pixel wide, so its polygon keeps an area.
        const double largura = std::max(1.0, metricas.horizontalAdvance(g.texto));
        g.dx = deslocamento_alinhamento(n.alinhamento, largura);
        // y = 0 is the baseline: the box reaches up by the ascent and down by the descent. The
        // transform then turns it with the text, so hit testing follows the rotation.
        const QRectF local(g.dx, -metricas.ascent(), largura, metricas.ascent() + metricas.descent());
        g.transform = _transform_baseline(n);
        g.poligono = g.transform.map(QPolygonF(local));
        g.cor = cor_opaca(n.cor);
        _geometrias.push_back(std::move(g));
    }
}

void _Folha::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    // With the rulers on, the right and bottom margins are left unpainted and show the desk colour
    // of the viewport behind.
    if (!_regua_ativa) p.fillRect(rect(), CORES.value(QStringLiteral("desk")));

    const QRectF pagina = _retangulo_pagina();
    p.fillRect(pagina, Qt::white);
    // The image is stretched to the sheet's rectangle, so its own pixel size affects sharpness but
    // not layout.
    if (_imagem) p.drawImage(pagina, *_imagem);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pagina.adjusted(0, 0, -1, -1));
    if (!_imagem) {
        p.setPen(QColor(120, 120, 120));
        p.setFont(font());
        p.drawText(pagina, Qt::AlignCenter, QStringLiteral("Abra uma arte (Ctrl+O)"));
    }

    // The order sets what covers what: rulers, guides and crosshair lie under the texts, and the
    // ghost comes last, above them all.
    if (_regua_ativa) _desenhar_regua(p, pagina);
    _desenhar_guias(p, pagina);
    _desenhar_mira(p, pagina);

    for (const auto& g : _geometrias) {
        p.save();
        // The false replaces the painter's transform instead of adding to it, since g.transform
        // already maps to widget pixels. restore must come before the outline, whose polygon is in
        // widget pixels too and would otherwise be transformed twice.
        p.setTransform(g.transform, false);
        p.setFont(g.fonte);
        p.setPen(g.cor);
        p.drawText(QPointF(g.dx, 0.0), g.texto);
        p.restore();
        if (_selecionado && g.id == *_selecionado) {
            QPen contorno(COR_SELECAO, 1, Qt::DashLine);
            p.setPen(contorno);
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(g.poligono);
        }
    }
    _desenhar_fantasma(p);
}

// The cursor position serves as the anchor here, already in widget pixels, so only the rotation is
// added. An alpha of 140 out of 255 lets the sheet show through.
void _Folha::_desenhar_fantasma(QPainter& painter) const {
    if (!_fantasma_tp || !_fantasma_pos || !_fantasma_tp->numerador) return;
    const core::Numerador& n = *_fantasma_tp->numerador;
    painter.save();
    QTransform t;
    t.translate(_fantasma_pos->x(), _fantasma_pos->y());
    t.rotate(-static_cast<double>(n.rotacao));
    painter.setTransform(t, false);
    painter.setFont(_fonte_qt(n));
    QColor cor = cor_opaca(n.cor);
    cor.setAlpha(140);
    painter.setPen(cor);
    painter.drawText(QPointF(0.0, 0.0), QString::fromStdString(_fantasma_tp->texto));
    painter.restore();
}

// Must use the same font, shift and rotation as _desenhar_fantasma; if the two differ, a moving
// ghost leaves old pixels behind. Without a ghost or a position the region is empty, which adds
// nothing to the repaint.
QRegion _Folha::_regiao_fantasma(const std::optional<QPointF>& pos) const {
    if (!_fantasma_tp || !pos || !_fantasma_tp->numerador) return {};
    const core::Numerador& n = *_fantasma_tp->numerador;
    QTransform t;
    t.translate(pos->x(), pos->y());
    t.rotate(-static_cast<double>(n.rotacao));
    const QRectF caixa = QFontMetricsF(_fonte_qt(n)).boundingRect(QString::fromStdString(_fantasma_tp->texto));
    // A margin for antialiased edges and for italics reaching past the box.
    return QRegion(t.mapRect(caixa).toAlignedRect().adjusted(-3, -3, 3, 3));
}

}  // namespace gui
