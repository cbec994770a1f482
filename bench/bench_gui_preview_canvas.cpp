// The canvas's share of a move-drag step with 100 placed numerators: the
// mouse move with snapping, the new texts the window hands back (hit boxes
// rebuilt) and the repaint of the sheet image at 2 pixels per point.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include "gui/preview_canvas.h"

namespace {

using Relogio = std::chrono::steady_clock;

double ms_desde(Relogio::time_point inicio, int vezes) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count() / vezes;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double largura_pt = 210 * core::MM_PARA_PT, altura_pt = 297 * core::MM_PARA_PT;

    std::vector<core::TextoPlanejado> textos;
    for (int i = 0; i < 100; ++i) {
        auto n = std::make_shared<core::Numerador>();
        n->fonte = "DejaVu Sans";
        n->rotacao = (i % 4) * 90;
        n->alinhamento = i % 3 == 0 ? "centro" : "esquerda";
        n->posicao_x_mm = 10 + (i % 10) * 19;
        n->posicao_y_mm = 15 + (i / 10) * 28;
        textos.push_back({n, "N° 000123"});
    }

    gui::PreviewCanvas canvas;
    canvas.resize(1100, 900);
    QImage folha_img(static_cast<int>(largura_pt * 2), static_cast<int>(altura_pt * 2), QImage::Format_RGB888);
    folha_img.fill(QColor(250, 240, 220));
    canvas.set_pagina(folha_img, 2.0, largura_pt, altura_pt);
    canvas.set_textos(textos);
    canvas.show();
    canvas.ajustar_na_janela();
    gui::_Folha* folha = canvas.folha();

    // What the window does with each reported position, minus the engine.
    const auto arrastado = textos[55].numerador;
    QObject::connect(&canvas, &gui::PreviewCanvas::elemento_movido, [&](const QString&, double x, double y) {
        arrastado->posicao_x_mm = x;
        arrastado->posicao_y_mm = y;
        canvas.set_textos(textos);
    });
    const QPointF inicio = folha->_geometrias[55].transform.map(QPointF(folha->_geometrias[55].dx + 2, -2));
    QMouseEvent pressao(QEvent::MouseButtonPress, inicio, inicio, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folha, &pressao);

    // Painting into an image of our own: an offscreen window may skip repaints.
    QImage tela(folha->size(), QImage::Format_ARGB32_Premultiplied);
    constexpr int PASSOS = 300;
    const auto t0 = Relogio::now();
    for (int i = 0; i < PASSOS; ++i) {
        const QPointF p = inicio + QPointF(i % 150, (i * 7) % 120);
        QMouseEvent mv(QEvent::MouseMove, p, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(folha, &mv);
        folha->render(&tela);
    }
    std::printf("drag step, 100 numerators, zoom %.3f: %.3f ms\n", canvas.zoom(), ms_desde(t0, PASSOS));

    for (double zoom : {1.0, 2.0, 4.0}) {
        canvas.set_zoom(zoom);
        QImage grande(folha->size(), QImage::Format_ARGB32_Premultiplied);
        const auto t1 = Relogio::now();
        for (int i = 0; i < 50; ++i) folha->render(&grande);
        std::printf("repaint of the whole view at zoom %.1f: %.3f ms\n", zoom, ms_desde(t1, 50));
    }
    return 0;
}
