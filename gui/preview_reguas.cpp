// Placing aids of the sheet view: millimetre rulers, the crosshair, the
// smart guides and the snapping that feeds them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include <QApplication>
#include <QPainter>

#include "gui/preview_canvas.h"

namespace gui {

namespace {

// Must stay in ascending order, because _passo_regua_mm takes the first step that is wide enough.
constexpr std::array<int, 10> PASSOS_MAIORES_MM{1, 2, 5, 10, 20, 25, 50, 100, 200, 500};
constexpr int PASSO_MAIOR_EXTREMO_MM = 1000;
// Least distance on screen between labelled marks, which leaves room for their numbers.
constexpr double MAIOR_MINIMO_PX = 26.0;
constexpr double MENOR_MINIMO_PX = 2.7;

}  // namespace

void _Folha::set_regua(bool ativa) {
    _regua_ativa = ativa;
    update();
}

void _Folha::set_mira(bool ativa) {
    _mira_ativa = ativa;
    // Forgetting the position keeps the cross from reappearing at an old place when it is switched
    // on again; it waits for the next mouse move.
    if (!ativa) _mira_pos.reset();
    update();
}

void _Folha::leaveEvent(QEvent* event) {
    if (_mira_pos) {
        _mira_pos.reset();
        update();
    }
    QWidget::leaveEvent(event);
}

// Undoes the shift and scale of _transform_baseline. It divides by the zoom, which must not be
// zero; the canvas keeps it at ZOOM_MIN or above.
QPointF _Folha::_px_para_mm(const QPointF& pos) const {
    const double f = _zoom * core::MM_PARA_PT;
    return QPointF((pos.x() - MARGEM) / f, (pos.y() - MARGEM) / f);
}

// Picks the smallest step whose marks stand at least MAIOR_MINIMO_PX apart. At 3 px per
// millimetre, 5 mm is 15 px and too tight, while 10 mm is 30 px and is chosen.
int _Folha::_passo_regua_mm() const {
    for (int passo : PASSOS_MAIORES_MM) {
        if (passo * core::MM_PARA_PT * _zoom >= MAIOR_MINIMO_PX) return passo;
    }
    return PASSO_MAIOR_EXTREMO_MM;
}

double _Folha::_passo_menor_mm(int maior, double fator) {
    for (int divisor : {10, 5, 2}) {
        const double menor = static_cast<double>(maior) / divisor;
        if (menor * fator >= MENOR_MINIMO_PX) return menor;
    }
    return maior;
}

void _Folha::_desenhar_regua(QPainter& painter, const QRectF& destino) const {
    Q_UNUSED(destino);
    const double f = _zoom * core::MM_PARA_PT;
    const double largura_mm = _largura_pt / core::MM_PARA_PT;
    const double altura_mm = _altura_pt / core::MM_PARA_PT;
    const int maior = _passo_regua_mm();
    const double menor = _passo_menor_mm(maior, f);

    painter.save();
    // Marks sit on whole pixels, and without antialiasing they stay one sharp pixel wide.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor faixa(238, 238, 238);
    painter.fillRect(QRect(0, 0, width(), MARGEM), faixa);
    painter.fillRect(QRect(0, 0, MARGEM, height()), faixa);

    // Only the marks inside the repainted area: a hand-edited sheet may be
    // kilometres long, and walking all of its ticks would freeze the view.
    // Labels reach 20 px beyond their mark, so the area is widened by that.
    const QRectF area = (painter.hasClipping() ? painter.clipBoundingRect() : QRectF(rect())).adjusted(-20, -20, 20, 20);
    // Turns a stretch of pixels into the first and last mark to draw, rounded outwards and held
    // within the sheet. At 3 px per millimetre with a 1 mm step, pixels 120 to 180 give marks 30
    // to 50.
    const auto indices = [&](double inicio_px, double fim_px, double passo_mm, double limite_mm) {
        const double passo_px = passo_mm * f;
        const double primeiro = std::max(0.0, std::floor((inicio_px - MARGEM) / passo_px));
        // The small term keeps the sheet's last mark when the division lands just below a whole
        // number.
        const double ultimo = std::min(std::floor(limite_mm / passo_mm + 1e-9), std::ceil((fim_px - MARGEM) / passo_px));
        // When the area lies past the end of the sheet the last index becomes one less than the
        // first, so the loops do not run: 250 and 210 give 250 and 249.
        return std::pair<std::int64_t, std::int64_t>(static_cast<std::int64_t>(primeiro),
                                                     static_cast<std::int64_t>(std::max(primeiro - 1, ultimo)));
    };

    painter.setPen(QPen(QColor(155, 155, 155), 1));
    const auto [x0, x1] = indices(area.left(), area.right(), menor, largura_mm);
    for (std::int64_t i = x0; i <= x1; ++i) {
        // Computed from the index and not by adding steps up, so rounding does not build up along
        // the ruler.
        const int x = static_cast<int>(MARGEM + i * menor * f);
        painter.drawLine(x, MARGEM - 4, x, MARGEM);
    }
    const auto [y0, y1] = indices(area.top(), area.bottom(), menor, altura_mm);
    for (std::int64_t i = y0; i <= y1; ++i) {
        const int y = static_cast<int>(MARGEM + i * menor * f);
        painter.drawLine(MARGEM - 4, y, MARGEM, y);
    }

    // Large marks come after the small ones because they share positions, and the longer, darker
    // line has to end on top.
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    QFont fonte(QApplication::font().family());
    fonte.setPixelSize(8);
    painter.setFont(fonte);
    const auto [rx0, rx1] = indices(area.left(), area.right(), maior, largura_mm);
    for (std::int64_t k = rx0; k <= rx1; ++k) {
        const std::int64_t v = k * maior;
        const double x = MARGEM + v * f;
        const int xi = static_cast<int>(x);
        painter.drawLine(xi, MARGEM - 8, xi, MARGEM);
        // The box is 40 px wide and centred on the mark, which is the 20 px reach that the repaint
        // area allows for.
        painter.drawText(QRectF(x - 20, 1, 40, 21), Qt::AlignHCenter | Qt::AlignBottom,
                         QString::number(v));
    }
    const auto [ry0, ry1] = indices(area.top(), area.bottom(), maior, altura_mm);
    for (std::int64_t k = ry0; k <= ry1; ++k) {
        const std::int64_t v = k * maior;
        const double y = MARGEM + v * f;
        const int yi = static_cast<int>(y);
        painter.drawLine(MARGEM - 8, yi, MARGEM, yi);
        painter.drawText(QRectF(1, y - 6, 21, 12), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(v));
    }
    painter.restore();
}

void _Folha::_desenhar_mira(QPainter& painter, const QRectF& destino) const {
    // Over the margins there is no cross. _regiao_mira makes the same test, and the two must agree
    // or parts of the cross would be left behind.
    if (!_mira_ativa || !_mira_pos || !destino.contains(*_mira_pos)) return;
    painter.save();
    painter.setPen(QPen(QColor(30, 120, 255, 130), 1));
    painter.drawLine(QPointF(destino.left(), _mira_pos->y()), QPointF(destino.right(), _mira_pos->y()));
    painter.drawLine(QPointF(_mira_pos->x(), destino.top()), QPointF(_mira_pos->x(), destino.bottom()));
    painter.restore();
}

QRegion _Folha::_regiao_mira(const std::optional<QPointF>& pos) const {
    const QRectF pagina = _retangulo_pagina();
    if (!pos || !pagina.contains(*pos)) return {};
    const QRect area = pagina.toAlignedRect();
    const int x = static_cast<int>(std::floor(pos->x())), y = static_cast<int>(std::floor(pos->y()));
    // Three pixels per strip hold a line one pixel wide that falls between pixels: at y = 10.7 it
    // covers 10.2 to 11.2, and the strip spans rows 9 to 11.
    return QRegion(area.left(), y - 1, area.width(), 3) + QRegion(x - 1, area.top(), 3, area.height());
}

void _Folha::_desenhar_guias(QPainter& painter, const QRectF& destino) const {
    const auto& [guia_x, guia_y] = _guias;
    if (!guia_x && !guia_y) return;
    const double f = _zoom * core::MM_PARA_PT;
    painter.save();
    painter.setPen(QPen(COR_GUIA, 1, Qt::DashLine));
    if (guia_x) {
        const double x = MARGEM + *guia_x * f;
        // Guides are stored in millimetres and converted here, so they stay on their anchor if the
        // zoom changes.
        painter.drawLine(QPointF(x, MARGEM), QPointF(x, destino.bottom()));
    }
    if (guia_y) {
        const double y = MARGEM + *guia_y * f;
        painter.drawLine(QPointF(MARGEM, y), QPointF(destino.right(), y));
    }
    painter.restore();
}

// The axes are searched separately, so x and y may come from different texts. With a tolerance of
// 2 mm, a raw point (49, 80) and anchors at (50, 10) and (120, 81), the result is (50, 81) with
// both guides set.
_Snap _Folha::_calcular_snap(double raw_x_mm, double raw_y_mm, const QString& id_arrasto) const {
    // The reach is fixed in screen pixels: at 3 px per millimetre it is 2 mm, and at twice that
    // zoom 1 mm, so zooming in allows finer placing.
    const double tolerancia_mm = TOL_SNAP_PX / (_zoom * core::MM_PARA_PT);
    const std::string arrastado = id_arrasto.toStdString();
    _Snap snap;
    double dist_x = tolerancia_mm;
    double dist_y = tolerancia_mm;
    for (const auto& tp : _textos) {
        // The dragged text is left out, since it would otherwise snap to its own position and
        // resist small moves.
        if (!tp.numerador || tp.numerador->id == arrastado) continue;
        // Live positions: the project may have moved since the texts came.
        const double x = tp.numerador->posicao_x_mm;
        const double y = tp.numerador->posicao_y_mm;
        // An equal distance replaces the best so far: the later text wins ties.
        if (std::abs(x - raw_x_mm) <= dist_x) {
            dist_x = std::abs(x - raw_x_mm);
            snap.guia_x_mm = x;
        }
        if (std::abs(y - raw_y_mm) <= dist_y) {
            dist_y = std::abs(y - raw_y_mm);
            snap.guia_y_mm = y;
        }
    }
    // An axis with no anchor in reach keeps its raw value and gets no guide.
    snap.x_mm = snap.guia_x_mm.value_or(raw_x_mm);
    snap.y_mm = snap.guia_y_mm.value_or(raw_y_mm);
    return snap;
}

}  // namespace gui
