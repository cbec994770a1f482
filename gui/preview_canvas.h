// The sheet preview: a zoomable view of the sheet that draws the numbers it
// is handed and reports the operator's mouse and keyboard actions, in sheet
// millimetres, as signals. It never changes the project itself.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QRegion>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QWidget>

#include "core/models.h"
#include "core/sequencing.h"

class QPainter;

namespace gui {

inline constexpr double ZOOM_MIN = 0.1;
inline constexpr double ZOOM_MAX = 8.0;
inline const QColor COR_SELECAO{30, 120, 255};
inline const QColor COR_GUIA{255, 40, 190};
// Pixels from the view's corner to the sheet's corner; also the ruler bands' thickness.
inline constexpr int MARGEM = 30;
inline constexpr int TOL_SNAP_PX = 6;
// Drag payload: the numerator's id as UTF-8, nothing else.
inline const QString MIME_NUMERADOR = QStringLiteral("application/x-numerador-id");

class PreviewCanvas;

// What the view keeps of one text on show, built once per change of texts
// or zoom and then only read by painting and hit testing.
struct _GeometriaTexto {
    QString id;
    QFont fonte;
    QTransform transform;   // text frame -> widget pixels
    QPolygonF poligono;     // hit box in widget pixels, turned with the text
    QColor cor;
    QString texto;
    double dx = 0.0;        // start of the text in its own frame (alignment)
};

// Result of snapping a dragged anchor to the other anchors on show.
struct _Snap {
    double x_mm = 0.0;
    double y_mm = 0.0;
    std::optional<double> guia_x_mm;
    std::optional<double> guia_y_mm;
};

// The inner drawing surface. Its state is public so that tests can read
// it; only this class and its canvas write it.
class _Folha : public QWidget {
    Q_OBJECT
public:
    explicit _Folha(PreviewCanvas* canvas);

    // --- calls forwarded by the canvas -------------------------------------
    // An absent or null image gives a white sheet with a hint. Hit boxes are
    // left alone: they depend on texts and zoom only.
    void set_pagina(const std::optional<QImage>& imagem, double escala, double largura_pt,
                    double altura_pt);
    void set_textos(const std::vector<core::TextoPlanejado>& textos);
    // Absent (or empty) clears the selection.
    void set_selecionado(const std::optional<QString>& id_elemento);
    // Live position (x mm, y mm) of the first text on show with that id.
    std::optional<QPointF> posicao_de(const QString& id_elemento) const;
    // Stored as given; the canvas clamps.
    void set_zoom(double zoom);
    void set_fantasma(const core::TextoPlanejado& tp);
    void limpar_fantasma();
    void set_regua(bool ativa);
    void set_mira(bool ativa);

    QSize sizeHint() const override;
    void _ajustar_tamanho();

    // --- geometry -----------------------------------------------------------
    QFont _fonte_qt(const core::ElementoTexto& elemento) const;
    QTransform _transform_baseline(const core::ElementoTexto& elemento) const;
    void _reconstruir_geometrias();
    QRectF _retangulo_pagina() const;
    QPointF _px_para_mm(const QPointF& pos) const;
    _Snap _calcular_snap(double raw_x_mm, double raw_y_mm, const QString& id_arrasto) const;
    int _passo_regua_mm() const;
    static double _passo_menor_mm(int maior, double fator);

    // --- painting -----------------------------------------------------------
    void _desenhar_regua(QPainter& painter, const QRectF& destino) const;
    void _desenhar_mira(QPainter& painter, const QRectF& destino) const;
    void _desenhar_guias(QPainter& painter, const QRectF& destino) const;
    void _desenhar_fantasma(QPainter& painter) const;
    // What a crosshair or a ghost at `pos` covers, so that following the
    // mouse repaints only that and not the whole sheet image.
    QRegion _regiao_mira(const std::optional<QPointF>& pos) const;
    QRegion _regiao_fantasma(const std::optional<QPointF>& pos) const;

    // --- state (read-only outside this class) -------------------------------
    PreviewCanvas* _canvas;
    std::optional<QImage> _imagem;
    double _escala_imagem = 1.0;
    double _largura_pt = 595.0;
    double _altura_pt = 842.0;
    double _zoom = 1.0;
    std::vector<core::TextoPlanejado> _textos;
    std::vector<_GeometriaTexto> _geometrias;
    std::optional<QString> _selecionado;
    std::optional<std::pair<QString, QPointF>> _arrasto;  // id, press offset in pixels
    std::pair<std::optional<double>, std::optional<double>> _guias;  // x mm, y mm
    std::optional<core::TextoPlanejado> _fantasma_tp;
    std::optional<QPointF> _fantasma_pos;
    bool _regua_ativa = true;
    bool _mira_ativa = false;
    std::optional<QPointF> _mira_pos;
    // How many times the hit boxes were rebuilt, so that tests can see that
    // painting and new images do not rebuild them.
    int _reconstrucoes = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The preview as the rest of the program sees it.
class PreviewCanvas : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(double zoom READ zoom NOTIFY zoom_alterado)
public:
    static constexpr double PASSO_FINO_MM = 0.1;
    static constexpr double PASSO_GROSSO_MM = 1.0;
    // Arrow key -> direction in sheet millimetres (y grows downwards).
    static const QHash<int, QPoint> _SETAS;

    explicit PreviewCanvas(QWidget* parent = nullptr);

    void set_pagina(const std::optional<QImage>& imagem, double escala, double largura_pt,
                    double altura_pt);
    void set_textos(const std::vector<core::TextoPlanejado>& textos);
    void set_selecionado(const std::optional<QString>& id_elemento);
    void definir_fantasma(const core::TextoPlanejado& tp);
    void limpar_fantasma();
    void set_regua(bool ativa);
    void set_mira(bool ativa);

    double zoom() const { return _zoom; }
    // Clamped to [ZOOM_MIN, ZOOM_MAX]; emits zoom_alterado only on a real change.
    void set_zoom(double zoom);
    void zoom_mais();
    void zoom_menos();
    void ajustar_na_janela();

    _Folha* folha() const { return _folha; }

signals:
    void clique_posicionar(double x_mm, double y_mm);
    void elemento_selecionado(const QString& id);
    void elemento_movido(const QString& id, double x_mm, double y_mm);
    void arrasto_iniciado(const QString& id);
    void zoom_alterado(double zoom);
    void tecla_remover(const QString& id);
    void cancelar_insercao();
    void arrasto_entrou(const QString& id);
    void soltou_numerador(const QString& id, double x_mm, double y_mm);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double _zoom = 1.0;
    _Folha* _folha;
};

}  // namespace gui
