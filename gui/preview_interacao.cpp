// Mouse and drag-and-drop on the sheet view, turned into the canvas's
// requests. Handlers copy what they need before emitting: the window answers
// synchronously with new texts, which rebuilds the records being read.
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "gui/preview_canvas.h"

namespace gui {

namespace {

// Other kinds of drag give no value, and the handlers pass those on to QWidget.
std::optional<QString> id_do_arrasto(const QMimeData* dados) {
    if (!dados || !dados->hasFormat(MIME_NUMERADOR)) return std::nullopt;
    return QString::fromUtf8(dados->data(MIME_NUMERADOR));
}

}  // namespace

// A left press is tried in three steps: place the waiting ghost, else grab the topmost text under
// the pointer, else report a click on the bare sheet.
void _Folha::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The canvas handles the delete, escape and arrow keys, so it needs the focus and not this
    // view.
    _canvas->setFocus(Qt::MouseFocusReason);
    const QPointF ponto = event->position();
    if (_fantasma_tp) {
        // During an insertion a click places, even on top of another text.
        const QPointF mm = _px_para_mm(ponto);
        emit _canvas->clique_posicionar(mm.x(), mm.y());
        return;
    }
    // Texts are painted from first to last, so searching backwards finds the one seen on top.
    for (auto it = _geometrias.rbegin(); it != _geometrias.rend(); ++it) {
        if (!it->poligono.containsPoint(ponto, Qt::OddEvenFill)) continue;
        const QString id = it->id;
        const QPointF ancora = it->transform.map(QPointF(0.0, 0.0));
        // Keeps the distance from anchor to pointer so that the text does not jump on the first
        // move. With the anchor at (100, 50) and a press at (112, 46) the offset is (12, -4);
        // moving to (122, 46) then puts the anchor at (110, 50).
        _arrasto = std::make_pair(id, ponto - ancora);
        emit _canvas->arrasto_iniciado(id);
        emit _canvas->elemento_selecionado(id);
        return;
    }
    // The point is not limited to the sheet: a click in the left or top margin gives negative
    // millimetres.
    const QPointF mm = _px_para_mm(ponto);
    emit _canvas->clique_posicionar(mm.x(), mm.y());
}

void _Folha::mouseMoveEvent(QMouseEvent* event) {
    const QPointF ponto = event->position();
    if (_mira_ativa) {
        // Both the old and the new cross are repainted, so this must run before _mira_pos is
        // overwritten.
        update(_regiao_mira(_mira_pos) + _regiao_mira(ponto));
        _mira_pos = ponto;
    }
    // A drag in progress takes precedence over a waiting ghost.
    if (_fantasma_tp && !_arrasto) {
        update(_regiao_fantasma(_fantasma_pos) + _regiao_fantasma(ponto));
        _fantasma_pos = ponto;
        return;
    }
    if (!_arrasto) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QString id = _arrasto->first;
    const QPointF bruto = _px_para_mm(ponto - _arrasto->second);
    double x = bruto.x();
    double y = bruto.y();
    // Alt places freely: snapping is skipped and guides from an earlier move are cleared.
    if (event->modifiers() & Qt::AltModifier) {
        _guias = {std::nullopt, std::nullopt};
    } else {
        const _Snap snap = _calcular_snap(x, y, id);
        x = snap.x_mm;
        y = snap.y_mm;
        _guias = {snap.guia_x_mm, snap.guia_y_mm};
    }
    // The view only reports the wanted position; it does not move the text itself.
    emit _canvas->elemento_movido(id, x, y);
    update();
}

void _Folha::mouseReleaseEvent(QMouseEvent* event) {
    // The last elemento_movido already carried the final position, so ending the drag sends no
    // signal.
    _arrasto.reset();
    _guias = {std::nullopt, std::nullopt};
    update();
    QWidget::mouseReleaseEvent(event);
}

void _Folha::dragEnterEvent(QDragEnterEvent* event) {
    const auto id = id_do_arrasto(event->mimeData());
    if (!id) {
        QWidget::dragEnterEvent(event);
        return;
    }
    // The payload is only an id, so a listener has to supply the ghost's text through
    // definir_fantasma; dragMoveEvent then gives it a position.
    emit _canvas->arrasto_entrou(*id);
    event->acceptProposedAction();
}

void _Folha::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData() || !event->mimeData()->hasFormat(MIME_NUMERADOR)) {
        QWidget::dragMoveEvent(event);
        return;
    }
    _fantasma_pos = event->position();
    update();
    event->acceptProposedAction();
}

void _Folha::dragLeaveEvent(QDragLeaveEvent* event) {
    limpar_fantasma();
    QWidget::dragLeaveEvent(event);
}

void _Folha::dropEvent(QDropEvent* event) {
    const auto id = id_do_arrasto(event->mimeData());
    if (!id) {
        QWidget::dropEvent(event);
        return;
    }
    // The drop point itself becomes the anchor: no snapping, no offset.
    const QPointF mm = _px_para_mm(event->position());
    // The ghost is cleared before the signal, so a ghost set by a slot in answer to the drop is
    // kept.
    limpar_fantasma();
    emit _canvas->soltou_numerador(*id, mm.x(), mm.y());
    event->acceptProposedAction();
}

}  // namespace gui
