// The window's side of the preview on an ordinary job: refreshing the sheet
// image of an A4 vector-and-image artwork (assembled, rendered at 2 pixels
// per point, handed to the canvas) and one drag step with 100 placed
// numerators (position stored, panel fields, values of the first page, new
// texts for the canvas, title and page count).
//
//   build/bin/bench_gui_janela            (run from the repository root)
#include <chrono>
#include <cstdio>
#include <memory>

#include <QApplication>

#include "core/models.h"
#include "gui/main_window.h"

namespace {

using Relogio = std::chrono::steady_clock;

double ms_por_vez(Relogio::time_point inicio, int vezes) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count() / vezes;
}

std::shared_ptr<core::Projeto> projeto_com_100_numeradores(const char* arte) {
    auto p = std::make_shared<core::Projeto>();
    p->arte_frente = arte;
    for (int i = 0; i < 100; ++i) {
        auto n = std::make_shared<core::Numerador>();
        n->nome = "N" + std::to_string(i + 1);
        n->numero_inicial = 1 + 1000 * i;
        n->numero_final = 1000 * (i + 1);
        n->digitos = 6;
        n->posicao_x_mm = 10.0 + (i % 10) * 19.0;
        n->posicao_y_mm = 20.0 + (i / 10) * 27.0;
        p->numeradores.push_back(n);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* arte = argc > 1 ? argv[1] : "examples/bilhetes.pdf";

    gui::JanelaPrincipal janela;
    janela.resize(1200, 850);
    janela.show();
    janela._carregar_projeto(projeto_com_100_numeradores(arte), std::nullopt);
    QApplication::processEvents();

    constexpr int VEZES_PREVIEW = 20;
    auto inicio = Relogio::now();
    for (int i = 0; i < VEZES_PREVIEW; ++i) {
        janela.atualizar_preview();
        QApplication::processEvents();
    }
    std::printf("preview refresh (A4, %s): %.1f ms\n", arte, ms_por_vez(inicio, VEZES_PREVIEW));

    const QString id = QString::fromStdString(janela.projeto->numeradores.front()->id);
    constexpr int PASSOS = 200;
    inicio = Relogio::now();
    for (int i = 0; i < PASSOS; ++i) {
        janela._ao_mover_elemento(id, 30.0 + i * 0.1, 40.0 + i * 0.05);
        QApplication::processEvents();
    }
    std::printf("drag step, 100 numerators: %.2f ms\n", ms_por_vez(inicio, PASSOS));
    return 0;
}
