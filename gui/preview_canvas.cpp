// The preview's frame: a scroll area around the sheet view that keeps the
// zoom and turns keys and the wheel into requests.
#include "gui/preview_canvas.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QWheelEvent>

#include "gui/tema.h"

namespace gui {

const QHash<int, QPoint> PreviewCanvas::_SETAS{
    {Qt::Key_Left, QPoint(-1, 0)},
    {Qt::Key_Right, QPoint(1, 0)},
    {Qt::Key_Up, QPoint(0, -1)},
    {Qt::Key_Down, QPoint(0, 1)},
};

namespace {

// One step in and one step out cancel, except at the limits: from 7.0 a step in asks for 8.75 and
// gets 8.0, and the step out then gives 6.4.
constexpr double FATOR_ZOOM = 1.25;
constexpr double OCUPACAO_AJUSTE = 0.97;

// Rounding to a thousandth of a millimetre keeps repeated 0.1 steps from gathering binary error:
// 0.1 + 0.2 gives 0.3 and not 0.30000000000000004.
double arredondar_3(double valor) { return std::nearbyint(valor * 1000.0) / 1000.0; }

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QScrollArea(parent), _folha(new _Folha(this)) {
    // The view's size comes from its own size hint, which is the scrollable extent.
    setWidgetResizable(false);
    setWidget(_folha);
    // setWidget turns background filling on; the margins beside the rulers
    // must show the desk colour behind the view instead.
    _folha->setAutoFillBackground(false);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    const QString desk = CORES.value(QStringLiteral("desk")).name();
    setStyleSheet(QStringLiteral("QScrollArea { background: %1; border: none; }").arg(desk));
    // A selector keeps the colour off the sheet view, which paints itself.
    viewport()->setObjectName(QStringLiteral("preview_viewport"));
    viewport()->setStyleSheet(QStringLiteral("#preview_viewport { background: %1; }").arg(desk));
}

void PreviewCanvas::set_pagina(const std::optional<QImage>& imagem, double escala,
                               double largura_pt, double altura_pt) {
    _folha->set_pagina(imagem, escala, largura_pt, altura_pt);
}

void PreviewCanvas::set_textos(const std::vector<core::TextoPlanejado>& textos) {
    _folha->set_textos(textos);
}

void PreviewCanvas::set_selecionado(const std::optional<QString>& id_elemento) {
    _folha->set_selecionado(id_elemento);
}

void PreviewCanvas::definir_fantasma(const core::TextoPlanejado& tp) { _folha->set_fantasma(tp); }

void PreviewCanvas::limpar_fantasma() { _folha->limpar_fantasma(); }

void PreviewCanvas::set_regua(bool ativa) { _folha->set_regua(ativa); }

void PreviewCanvas::set_mira(bool ativa) { _folha->set_mira(ativa); }

void PreviewCanvas::set_zoom(double zoom) {
    const double novo = std::clamp(zoom, ZOOM_MIN, ZOOM_MAX);
    // The comparison comes after the clamp, so a step in at ZOOM_MAX ends here without a rebuild
    // or a signal.
    if (novo == _zoom) return;
    _zoom = novo;
    // The view takes the new zoom before the signal goes out, so a slot that reads the view finds
    // matching sizes and hit boxes.
    _folha->set_zoom(novo);
    emit zoom_alterado(novo);
}

void PreviewCanvas::zoom_mais() { set_zoom(_zoom * FATOR_ZOOM); }

void PreviewCanvas::zoom_menos() { set_zoom(_zoom / FATOR_ZOOM); }

// Fits the whole sheet by the tighter of its two sides. A viewport of 860 x 902 leaves 800 x 842
// inside the margins; for a 595 x 842 sheet the ratios are about 1.34 and 1.0, so the zoom becomes
// 0.97.
void PreviewCanvas::ajustar_na_janela() {
    const QSize visivel = viewport()->size();
    const double largura = std::max(1, visivel.width() - 2 * MARGEM);
    const double altura = std::max(1, visivel.height() - 2 * MARGEM);
    const double largura_pt = _folha->_largura_pt;
    const double altura_pt = _folha->_altura_pt;
    // A sheet without width or height has no fitting zoom, and the division below needs both.
    if (largura_pt == 0.0 || altura_pt == 0.0) return;
    set_zoom(OCUPACAO_AJUSTE * std::min(largura / largura_pt, altura / altura_pt));
}

void PreviewCanvas::keyPressEvent(QKeyEvent* event) {
    // This is a copy because slots may change the selection while the signals below are still
    // using the id.
    const std::optional<QString> selecao = _folha->_selecionado;
    const int tecla = event->key();
    if ((tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace) && selecao) {
        emit tecla_remover(*selecao);
        return;
    }
    if (tecla == Qt::Key_Escape) {
        emit cancelar_insercao();
        return;
    }
    if (_SETAS.contains(tecla) && selecao) {
        // If no text on show has the selected id, the key falls through to the scroll area and
        // scrolls as usual.
        const auto inicio = _folha->posicao_de(*selecao);
        if (inicio) {
            const double passo =
                (event->modifiers() & Qt::ShiftModifier) ? PASSO_GROSSO_MM : PASSO_FINO_MM;
            const QPoint direcao = _SETAS.value(tecla);
            const double x = arredondar_3(inicio->x() + direcao.x() * passo);
            const double y = arredondar_3(inicio->y() + direcao.y() * passo);
            // The same order of signals as a mouse drag: the start is announced before the move.
            // The target was worked out beforehand, so a slot answering the first signal cannot
            // shift it.
            emit arrasto_iniciado(*selecao);
            emit elemento_movido(*selecao, x, y);
            return;
        }
    }
    QScrollArea::keyPressEvent(event);
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
    // Only Ctrl turns the wheel into zoom; that event is consumed here, so the sheet does not
    // scroll as well.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() > 0)
        zoom_mais();
    else
        zoom_menos();
    event->accept();
}

}  // namespace gui
