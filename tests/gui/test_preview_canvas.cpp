// The preview canvas driven as the operator drives it: mouse, keys, wheel
// and drops, with every request read off its signals.
#include <cmath>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "gui/preview_canvas.h"
#include "gui/tema.h"

using gui::_Folha;
using gui::PreviewCanvas;

namespace {

// Page sizes are given in points. At zoom 1 one point is one pixel, so the same factor turns
// millimetres into view pixels throughout these tests.
constexpr double A4_L_PT = 210.0 * core::MM_PARA_PT;
constexpr double A4_A_PT = 297.0 * core::MM_PARA_PT;

// Builds a numerator that belongs to no project. The canvas receives it by shared pointer, so a
// test can change it after handing it over.
std::shared_ptr<core::Numerador> numerador(double x_mm, double y_mm, std::int64_t rotacao = 0,
                                           const std::string& alinhamento = "esquerda",
                                           double tamanho_pt = 12.0) {
    auto n = std::make_shared<core::Numerador>();
    n->fonte = "DejaVu Sans";
    n->posicao_x_mm = x_mm;
    n->posicao_y_mm = y_mm;
    n->rotacao = rotacao;
    n->alinhamento = alinhamento;
    n->tamanho_pt = tamanho_pt;
    return n;
}

QString id_de(const std::shared_ptr<core::Numerador>& n) { return QString::fromStdString(n->id); }

// Every canvas signal in the order it arrived, with its arguments.
struct Registro {
    QStringList eventos;
    explicit Registro(PreviewCanvas& c) {
        // Four fixed decimals hide rounding noise from the pixel conversions but still show a
        // shift of a thousandth of a millimetre.
        auto xy = [](double x, double y) { return QString(" %1 %2").arg(x, 0, 'f', 4).arg(y, 0, 'f', 4); };
        QObject::connect(&c, &PreviewCanvas::clique_posicionar,
                         [=, this](double x, double y) { eventos << "clique" + xy(x, y); });
        QObject::connect(&c, &PreviewCanvas::elemento_selecionado,
                         [this](const QString& id) { eventos << "selecionado " + id; });
        QObject::connect(&c, &PreviewCanvas::elemento_movido, [=, this](const QString& id, double x, double y) {
            eventos << "movido " + id + xy(x, y);
        });
        QObject::connect(&c, &PreviewCanvas::arrasto_iniciado,
                         [this](const QString& id) { eventos << "iniciado " + id; });
        QObject::connect(&c, &PreviewCanvas::tecla_remover,
                         [this](const QString& id) { eventos << "remover " + id; });
        QObject::connect(&c, &PreviewCanvas::cancelar_insercao, [this] { eventos << "cancelar"; });
        QObject::connect(&c, &PreviewCanvas::arrasto_entrou,
                         [this](const QString& id) { eventos << "entrou " + id; });
        QObject::connect(&c, &PreviewCanvas::soltou_numerador, [=, this](const QString& id, double x, double y) {
            eventos << "soltou " + id + xy(x, y);
        });
    }
};

// Delivers the event directly to the widget, with no real pointer involved. In Qt the button is
// the one that caused the event and the set of buttons is what is still held, so the two differ
// for moves and releases.
void enviar_mouse(QWidget* w, QEvent::Type tipo, QPointF pos, Qt::MouseButton botao,
                  Qt::MouseButtons botoes, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent ev(tipo, pos, w->mapToGlobal(pos), botao, botoes, mods);
    QApplication::sendEvent(w, &ev);
}
void pressionar(QWidget* w, QPointF pos, Qt::MouseButton botao = Qt::LeftButton) {
    enviar_mouse(w, QEvent::MouseButtonPress, pos, botao, botao);
}
// A move has no causing button. By default the left one is held, which makes it a drag; a plain
// hover has to pass Qt::NoButton for the held buttons.
void mover(QWidget* w, QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier,
           Qt::MouseButtons botoes = Qt::LeftButton) {
    enviar_mouse(w, QEvent::MouseMove, pos, Qt::NoButton, botoes, mods);
}
void soltar(QWidget* w, QPointF pos) {
    enviar_mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

class CanvasTeste : public ::testing::Test {
protected:
    // The next two members are initialised from the canvas, so it has to be declared first.
    PreviewCanvas canvas;
    _Folha* folha = canvas.folha();
    Registro registro{canvas};

    // Sets an A4 page without artwork at zoom 1. A page position then lies at 30 + mm * MM_PARA_PT
    // pixels in the view, 30 being the margin on each side, and the tests below compute their
    // points that way.
    void SetUp() override { canvas.set_pagina(std::nullopt, 1.0, A4_L_PT, A4_A_PT); }

    // A point well inside a text's hit box, near its start.
    static QPointF dentro(const gui::_GeometriaTexto& g) {
        return g.transform.map(QPointF(g.dx + 2.0, -2.0));
    }
    // The origin of the text's frame is its anchor, whatever the alignment; alignment only moves
    // the start, through dx. An index out of range throws instead of reading past the list.
    QPointF ancora(int i) const { return folha->_geometrias.at(i).transform.map(QPointF(0, 0)); }
};

// The view is the page in whole pixels plus two margins of 30: 595.28 by 841.89 gives 595 + 60 and
// 842 + 60.
TEST_F(CanvasTeste, TamanhoDaVistaSegueAFolhaEOZoom) {
    EXPECT_EQ(folha->sizeHint(), QSize(655, 902));
    EXPECT_EQ(folha->size(), QSize(655, 902));
    canvas.set_zoom(2.0);
    EXPECT_EQ(folha->size(), QSize(1251, 1744));  // 1190.55 and 1683.78 rounded, + 60
    canvas.set_pagina(std::nullopt, 1.0, 0.0, 0.0);
    EXPECT_EQ(folha->size(), QSize(61, 61));  // never below one pixel of sheet
}

TEST_F(CanvasTeste, FolhaDesmedidaDeUmArquivoEditadoNaoTravaNemEstoura) {
    // A hand-edited sheet of a million kilometres: the view stays within the
    // widget size limit and paints only the ruler marks in sight.
    const double enorme_pt = 1e12 * core::MM_PARA_PT;
    canvas.set_pagina(std::nullopt, 1.0, enorme_pt, enorme_pt);
    EXPECT_EQ(folha->sizeHint(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    canvas.resize(400, 300);
    const QPixmap quadro = canvas.grab();
    EXPECT_FALSE(quadro.isNull());
}

// At zoom 2 the anchor is at 30 + 10 * 2 * 2.83465 = 86.693 across and 30 + 20 * 2 * 2.83465 =
// 143.386 down. The margin does not scale with the zoom. The way back to millimetres is not
// clamped, so the view's corner gives a negative position.
TEST_F(CanvasTeste, AncoraEmPixelsNoZoom2) {
    auto n = numerador(10, 20);
    canvas.set_zoom(2.0);
    canvas.set_textos({{n, "1"}});
    EXPECT_NEAR(ancora(0).x(), 86.693, 1e-3);
    EXPECT_NEAR(ancora(0).y(), 143.386, 1e-3);
    EXPECT_NEAR(folha->_px_para_mm(ancora(0)).x(), 10.0, 1e-9);
    EXPECT_NEAR(folha->_px_para_mm(QPointF(0, 0)).y(), -30.0 / (2.0 * core::MM_PARA_PT), 1e-12);
}

TEST_F(CanvasTeste, TamanhoDaFonteEmPixelsArredondaMetadesAoPar) {
    struct Caso {
        double tamanho_pt, zoom;
        int pixels;
    };
    // The size is points times zoom, with halves going to the even side: 10 * 0.25 = 2.5 gives 2,
    // while 14 * 0.25 = 3.5 gives 4. The result never drops below 1, as 3 * 0.1 = 0.3 shows.
    for (const Caso& c : {Caso{12, 1.0, 12}, Caso{12, 0.1, 1}, Caso{10, 0.25, 2}, Caso{14, 0.25, 4},
                          Caso{10, 0.35, 4}, Caso{3, 0.1, 1}, Caso{12, 8.0, 96}}) {
        SCOPED_TRACE(testing::Message() << c.tamanho_pt << " pt at " << c.zoom);
        folha->set_zoom(c.zoom);
        auto n = numerador(0, 0, 0, "esquerda", c.tamanho_pt);
        n->negrito = true;
        const QFont f = folha->_fonte_qt(*n);
        EXPECT_EQ(f.pixelSize(), c.pixels);
        EXPECT_TRUE(f.bold());
        EXPECT_FALSE(f.italic());
    }
}

// For every rotation and alignment, the start of the text in widget pixels
// and the direction it reads in.
TEST_F(CanvasTeste, InicioEDirecaoPorRotacaoEAlinhamento) {
    struct Caso {
        std::int64_t rotacao;
        QPointF direcao;
    };
    // The y axis points down in the view, so a rotation of 90 that reads towards negative y runs
    // up the screen.
    const Caso casos[] = {{0, {1, 0}}, {90, {0, -1}}, {180, {-1, 0}}, {270, {0, 1}}};
    // The fraction is how much of the text's width lies before the anchor. An unknown alignment
    // name behaves as the left one.
    const struct {
        const char* nome;
        double fracao;
    } alinhamentos[] = {{"esquerda", 0.0}, {"centro", 0.5}, {"direita", 1.0}, {"outro", 0.0}};
    for (const Caso& c : casos) {
        for (const auto& a : alinhamentos) {
            SCOPED_TRACE(testing::Message() << c.rotacao << " " << a.nome);
            auto n = numerador(50, 60, c.rotacao, a.nome, 20);
            canvas.set_textos({{n, "12345"}});
            const auto& g = folha->_geometrias.at(0);
            const double largura = QFontMetricsF(g.fonte).horizontalAdvance(g.texto);
            const QPointF inicio = g.transform.map(QPointF(g.dx, 0));
            // For "centro" at rotation 90 the start lies half the width below the anchor, because
            // the text reads upwards from there.
            const QPointF esperado = ancora(0) - c.direcao * (a.fracao * largura);
            EXPECT_NEAR(inicio.x(), esperado.x(), 1e-6);
            EXPECT_NEAR(inicio.y(), esperado.y(), 1e-6);
            const QPointF passo = g.transform.map(QPointF(g.dx + 1, 0)) - inicio;
            EXPECT_NEAR(passo.x(), c.direcao.x(), 1e-9);
            EXPECT_NEAR(passo.y(), c.direcao.y(), 1e-9);
            // The hit box turns with the text and covers its whole advance.
            EXPECT_TRUE(g.poligono.containsPoint(inicio + c.direcao * (largura - 1) +
                                                     (QPointF(c.direcao.y(), -c.direcao.x()) * 2),
                                                 Qt::OddEvenFill));
        }
    }
}

// Without a minimum width an empty text would have a box of zero area. The height still comes from
// the font.
TEST_F(CanvasTeste, TextoVazioTemCaixaDeUmPixel) {
    canvas.set_textos({{numerador(10, 10), ""}});
    const QRectF caixa = folha->_geometrias.at(0).poligono.boundingRect();
    EXPECT_NEAR(caixa.width(), 1.0, 1e-9);
    EXPECT_GT(caixa.height(), 10.0);
}

// Rebuilding the boxes means measuring fonts, so it must happen only when texts or zoom change.
// Page, selection, ghost, ruler, crosshair, hovering and painting all have to leave the counter
// alone, as does setting the zoom it already has.
TEST_F(CanvasTeste, CaixasSoSaoRefeitasComTextosNovosOuZoom) {
    auto n = numerador(10, 10);
    canvas.set_textos({{n, "1"}});
    const int depois_textos = folha->_reconstrucoes;
    canvas.set_pagina(QImage(10, 10, QImage::Format_RGB888), 2.0, 300, 300);
    canvas.set_selecionado(id_de(n));
    canvas.definir_fantasma({n, "1"});
    canvas.set_regua(false);
    canvas.set_mira(true);
    mover(folha, QPointF(100, 100), Qt::NoModifier, Qt::NoButton);
    folha->grab();
    canvas.set_zoom(1.0);  // unchanged: nothing applied
    EXPECT_EQ(folha->_reconstrucoes, depois_textos);
    canvas.set_zoom(1.5);
    EXPECT_EQ(folha->_reconstrucoes, depois_textos + 1);
    canvas.set_textos({{n, "2"}});
    EXPECT_EQ(folha->_reconstrucoes, depois_textos + 2);
}

// The position is read from the shared numerator at the time of the call, so a change made after
// set_textos() shows without handing the texts over again. An id that is not on show gives no
// value instead of a default position.
TEST_F(CanvasTeste, PosicaoDeLeONumeradorVivo) {
    auto a = numerador(10, 20);
    canvas.set_textos({{a, "1"}});
    a->posicao_x_mm = 33.0;
    EXPECT_EQ(folha->posicao_de(id_de(a)), QPointF(33.0, 20.0));
    EXPECT_FALSE(folha->posicao_de("ninguem").has_value());
}

// Texts later in the list lie on top, so the hit goes to the last match. The press reports the
// start of a drag before the selection, and listeners may rely on that order. It also gives the
// canvas the keyboard focus, which the arrow and delete keys need.
TEST_F(CanvasTeste, PressaoNaSobreposicaoEscolheODeCima) {
    auto baixo = numerador(20, 20), cima = numerador(20, 20);
    canvas.set_textos({{baixo, "8888"}, {cima, "8888"}});
    pressionar(folha, dentro(folha->_geometrias[0]));
    EXPECT_EQ(registro.eventos, QStringList({"iniciado " + id_de(cima), "selecionado " + id_de(cima)}));
    EXPECT_EQ(canvas.window()->focusWidget(), &canvas);
}

TEST_F(CanvasTeste, ArrastoMantemODeslocamentoDaPressaoESoltarNaoEmite) {
    auto n = numerador(20, 40);
    canvas.set_textos({{n, "8888"}});
    // The press is off the anchor on purpose. If the offset were dropped, the text would jump to
    // the cursor on the first move.
    const QPointF press = ancora(0) + QPointF(5, -3);
    pressionar(folha, press);
    EXPECT_EQ(registro.eventos.size(), 2);
    const double f = core::MM_PARA_PT;
    mover(folha, press + QPointF(10 * f, 5 * f));
    // Both moves are measured from the press and not from the previous move: 20 + 20 = 40 and 40 -
    // 4 = 36. With a single text there is nothing to snap to, so the numbers are the raw ones.
    mover(folha, press + QPointF(20 * f, -4 * f));
    soltar(folha, press + QPointF(20 * f, -4 * f));
    ASSERT_EQ(registro.eventos.size(), 4);
    EXPECT_EQ(registro.eventos[2], "movido " + id_de(n) + " 30.0000 45.0000");
    EXPECT_EQ(registro.eventos[3], "movido " + id_de(n) + " 40.0000 36.0000");
    EXPECT_FALSE(folha->_arrasto.has_value());
    mover(folha, press, Qt::NoModifier, Qt::NoButton);  // no drag any more
    EXPECT_EQ(registro.eventos.size(), 4);
}

TEST_F(CanvasTeste, CliqueForaDosTextosEOutrosBotoes) {
    auto n = numerador(50, 50);
    canvas.set_textos({{n, "1"}});
    canvas.set_selecionado(id_de(n));
    // A press on empty page reports its position in millimetres. One in the margin is reported
    // too, unclamped: (10 - 30) / 2.83465 = -7.0556. The right button, even on a text, reports
    // nothing, and none of the three presses changes the selection.
    pressionar(folha, QPointF(30, 30) + QPointF(10, 20) * core::MM_PARA_PT);
    pressionar(folha, QPointF(10, 10));  // in the margin
    pressionar(folha, dentro(folha->_geometrias[0]), Qt::RightButton);
    const double m = -20.0 / core::MM_PARA_PT;
    EXPECT_EQ(registro.eventos, QStringList({"clique 10.0000 20.0000",
                                             QString("clique %1 %1").arg(m, 0, 'f', 4)}));
    EXPECT_EQ(folha->_selecionado, id_de(n));
}

TEST(Snap, CasosDeTolerancia) {
    PreviewCanvas canvas;
    _Folha* folha = canvas.folha();
    struct Caso {
        const char* nome;
        double zoom;
        std::vector<std::pair<double, double>> outros;  // x, y of the others, in order
        double raw_x, raw_y;
        std::optional<double> guia_x, guia_y;
    };
    const Caso casos[] = {
        {"2.0 mm snaps at zoom 1", 1.0, {{50, 500}}, 52.0, 0, 50.0, std::nullopt},
        {"2.2 mm does not", 1.0, {{50, 500}}, 52.2, 0, std::nullopt, std::nullopt},
        {"exactly the tolerance snaps", 1.0, {{6 / core::MM_PARA_PT, 500}}, 0, 0,
         6 / core::MM_PARA_PT, std::nullopt},
        {"tie goes to the later text", 1.0, {{50, 500}, {54, 500}}, 52, 0, 54.0, std::nullopt},
        {"nearer wins over later", 1.0, {{51, 500}, {53.5, 500}}, 52, 0, 51.0, std::nullopt},
        {"x and y from different numerators", 1.0, {{50, 500}, {500, 80}}, 51, 81, 50.0, 80.0},
        {"wide tolerance at zoom 0.1", 0.1, {{50, 500}}, 70, 0, 50.0, std::nullopt},
        {"narrow tolerance at zoom 8", 8.0, {{50, 500}}, 50.3, 0, std::nullopt, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        folha->set_zoom(c.zoom);
        // The dragged text sits exactly at the raw position, so if it were not excluded by its id
        // it would win each case at distance zero. The cases put 500 on the axis that should stay
        // free, far beyond reach.
        auto arrastado = numerador(c.raw_x, c.raw_y);
        std::vector<core::TextoPlanejado> textos{{arrastado, "0"}};
        for (auto [x, y] : c.outros) textos.push_back({numerador(x, y), "1"});
        folha->set_textos(textos);
        const gui::_Snap s = folha->_calcular_snap(c.raw_x, c.raw_y, id_de(arrastado));
        // The guide is the other text's own coordinate and not a converted pixel, so an exact
        // comparison holds. Without a guide the raw value passes through unchanged.
        EXPECT_EQ(s.guia_x_mm, c.guia_x);
        EXPECT_EQ(s.guia_y_mm, c.guia_y);
        EXPECT_DOUBLE_EQ(s.x_mm, c.guia_x.value_or(c.raw_x));
        EXPECT_DOUBLE_EQ(s.y_mm, c.guia_y.value_or(c.raw_y));
    }
}

TEST(Snap, NuncaASiMesmoMesmoSozinho) {
    PreviewCanvas canvas;
    auto n = numerador(10, 10);
    canvas.set_textos({{n, "1"}});
    const gui::_Snap s = canvas.folha()->_calcular_snap(10.5, 10.5, id_de(n));
    EXPECT_FALSE(s.guia_x_mm || s.guia_y_mm);
    EXPECT_DOUBLE_EQ(s.x_mm, 10.5);
}

TEST_F(CanvasTeste, ArrastoEncaixaEAltSolta) {
    auto arrastado = numerador(20, 20), outro = numerador(80, 150);
    canvas.set_textos({{arrastado, "8888"}, {outro, "1"}});
    const QPointF press = dentro(folha->_geometrias[0]);
    // The canvas subtracts the press offset from each cursor position. Adding it to the target
    // puts the raw anchor exactly where the test wants it.
    const QPointF offset = press - ancora(0);
    pressionar(folha, press);
    const double f = core::MM_PARA_PT;
    // Raw anchor 1.5 mm right of the other's x and far from its y.
    const QPointF alvo = QPointF(30, 30) + QPointF(81.5, 60) * f + offset;
    mover(folha, alvo);
    EXPECT_EQ(registro.eventos.last(), "movido " + id_de(arrastado) + " 80.0000 60.0000");
    EXPECT_EQ(folha->_guias.first, 80.0);
    EXPECT_FALSE(folha->_guias.second.has_value());
    // Alt is read from each move event and not stored at the press, so the same cursor position
    // gives 81.5 with it and 80 without it. 1.5 mm is 4.25 px, inside the tolerance.
    mover(folha, alvo, Qt::AltModifier);
    EXPECT_EQ(registro.eventos.last(), "movido " + id_de(arrastado) + " 81.5000 60.0000");
    EXPECT_FALSE(folha->_guias.first || folha->_guias.second);
    mover(folha, alvo);  // Alt released mid-drag: snaps again
    EXPECT_EQ(registro.eventos.last(), "movido " + id_de(arrastado) + " 80.0000 60.0000");
    soltar(folha, alvo);
    EXPECT_FALSE(folha->_guias.first || folha->_guias.second);
}

// A plain arrow moves 0.1 mm and Shift makes it 1 mm. The canvas only reports the wanted position
// and leaves the numerator alone, so each case starts again from 10.15 and 20. Each press first
// reports a drag start, as the mouse does.
TEST_F(CanvasTeste, TeclasDeSetaEmpurram) {
    auto n = numerador(10.15, 20);
    canvas.set_textos({{n, "1"}});
    canvas.set_selecionado(id_de(n));
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        const char* posicao;
    };
    for (const Caso& c : {Caso{Qt::Key_Right, Qt::NoModifier, "10.2500 20.0000"},
                          Caso{Qt::Key_Right, Qt::ShiftModifier, "11.1500 20.0000"},
                          Caso{Qt::Key_Up, Qt::ShiftModifier, "10.1500 19.0000"},
                          Caso{Qt::Key_Left, Qt::NoModifier, "10.0500 20.0000"},
                          Caso{Qt::Key_Down, Qt::NoModifier, "10.1500 20.1000"}}) {
        registro.eventos.clear();
        QTest::keyClick(&canvas, c.tecla, c.mods);
        EXPECT_EQ(registro.eventos,
                  QStringList({"iniciado " + id_de(n), "movido " + id_de(n) + " " + c.posicao}));
    }
    // Rounded to three decimals, not left with binary noise.
    double x = 0;
    QObject::connect(&canvas, &PreviewCanvas::elemento_movido, [&](const QString&, double nx, double) { x = nx; });
    // 0.1 + 0.2 is slightly more than 0.3 in binary, so adding the step without rounding would not
    // compare equal to 0.4.
    n->posicao_x_mm = 0.1 + 0.2;
    QTest::keyClick(&canvas, Qt::Key_Right);
    EXPECT_EQ(x, 0.4);
}

// An arrow with no selected text on show has to reach the scroll area instead of being swallowed.
// Zoom 4 makes the page about 2381 px wide in a 300 px view, so there is room to scroll.
TEST_F(CanvasTeste, SetasSemSelecaoNaVistaRolam) {
    canvas.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    canvas.resize(300, 300);
    canvas.show();
    canvas.set_zoom(4.0);
    auto n = numerador(10, 10);
    canvas.set_selecionado(id_de(n));  // selected but not on show
    const int antes = canvas.horizontalScrollBar()->value();
    QTest::keyClick(&canvas, Qt::Key_Right);
    EXPECT_GT(canvas.horizontalScrollBar()->value(), antes);
    EXPECT_TRUE(registro.eventos.isEmpty());
}

TEST_F(CanvasTeste, RemoverEEscape) {
    QTest::keyClick(&canvas, Qt::Key_Delete);
    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_EQ(registro.eventos, QStringList({"cancelar"}));
    // No text with this id is on show, yet removal is still reported, unlike the arrows, which
    // need the text's position. Escape reports a cancel with or without a selection.
    canvas.set_selecionado(QString("abc"));
    QTest::keyClick(&canvas, Qt::Key_Delete);
    QTest::keyClick(&canvas, Qt::Key_Backspace);
    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_EQ(registro.eventos, QStringList({"cancelar", "remover abc", "remover abc", "cancelar"}));
    canvas.set_selecionado(std::nullopt);
    QTest::keyClick(&canvas, Qt::Key_Backspace);
    EXPECT_EQ(registro.eventos.size(), 4);
}

// A step multiplies or divides by 1.25: three steps give 1.25 cubed, which is 1.953125. Nine give
// about 7.45 and the tenth would pass 8, so it is clamped but still signalled. Once at the limit
// nothing changes and nothing is signalled.
TEST_F(CanvasTeste, PassosDeZoomELimites) {
    QSignalSpy zooms(&canvas, &PreviewCanvas::zoom_alterado);
    canvas.zoom_mais();
    canvas.zoom_mais();
    canvas.zoom_mais();
    EXPECT_EQ(canvas.zoom(), 1.953125);
    for (int i = 0; i < 7; ++i) canvas.zoom_mais();
    EXPECT_EQ(canvas.zoom(), 8.0);
    EXPECT_EQ(zooms.count(), 10);
    canvas.zoom_mais();
    EXPECT_EQ(zooms.count(), 10);
    EXPECT_EQ(folha->_zoom, 8.0);

    canvas.set_zoom(1.0);
    zooms.clear();
    // Ten steps down from 1 give about 0.107 and the eleventh would be 0.086, so it stops at 0.1.
    for (int i = 0; i < 11; ++i) canvas.zoom_menos();
    EXPECT_EQ(canvas.zoom(), 0.1);
    EXPECT_EQ(zooms.count(), 11);
    EXPECT_EQ(zooms.last().at(0).toDouble(), 0.1);
    canvas.zoom_menos();
    // A request below the limit is clamped to 0.1, which is the current zoom, so it emits nothing.
    canvas.set_zoom(0.01);
    EXPECT_EQ(zooms.count(), 11);
    EXPECT_EQ(canvas.property("zoom").toDouble(), 0.1);
}

TEST_F(CanvasTeste, CtrlRodaAmplia) {
    auto roda = [&](QPoint delta, Qt::KeyboardModifiers mods) {
        const QPointF pos(100, 100);
        QWheelEvent ev(pos, folha->mapToGlobal(pos), QPoint(), delta, Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
        // Synthetic wheel events do not travel up from the view as real ones do.
        QApplication::sendEvent(canvas.viewport(), &ev);
    };
    // With Ctrl held, only the sign of the vertical delta decides. Anything not above zero zooms
    // out, which is why the horizontal-only turn brings 1.25 back to 1. Without Ctrl the zoom
    // stays as it is.
    roda(QPoint(0, 120), Qt::ControlModifier);
    EXPECT_EQ(canvas.zoom(), 1.25);
    roda(QPoint(120, 0), Qt::ControlModifier);  // horizontal only: out
    EXPECT_EQ(canvas.zoom(), 1.0);
    roda(QPoint(0, -120), Qt::ControlModifier);
    EXPECT_EQ(canvas.zoom(), 0.8);
    roda(QPoint(0, 120), Qt::NoModifier);
    EXPECT_EQ(canvas.zoom(), 0.8);
}

TEST_F(CanvasTeste, AjustarNaJanela) {
    // Scroll bars would take room from the viewport and change the fitted zoom, so they are
    // switched off and the size is checked first.
    canvas.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas.resize(880, 700);
    canvas.show();
    ASSERT_EQ(canvas.viewport()->size(), QSize(880, 700));
    canvas.ajustar_na_janela();
    // Height is the tighter side: 700 less the two margins leaves 640 px, and the fitted page
    // takes about 97 percent of that, 620.8 px. Divided by 841.89 this gives 0.7374, and the view
    // becomes 439 + 60 by 621 + 60.
    EXPECT_NEAR(canvas.zoom(), 0.7374, 1e-4);
    EXPECT_EQ(folha->size(), QSize(499, 681));

    // A page without width has no fitting zoom, so the call has to leave the zoom alone and stay
    // silent.
    canvas.set_pagina(std::nullopt, 1.0, 0.0, 500.0);
    QSignalSpy zooms(&canvas, &PreviewCanvas::zoom_alterado);
    canvas.ajustar_na_janela();
    EXPECT_EQ(zooms.count(), 0);
}

TEST_F(CanvasTeste, EstadosDoFantasma) {
    // The centred alignment matters here. A ghost drawn like a placed text would spread to both
    // sides of the cursor, and the scan left of x = 200 would find its ink.
    auto n = numerador(40, 40, 0, "centro", 20);
    auto alvo = numerador(80, 80);
    canvas.set_textos({{alvo, "8888"}});
    canvas.set_regua(false);
    const QImage sem_fantasma = folha->grab().toImage();
    canvas.definir_fantasma({n, "777"});
    EXPECT_TRUE(folha->_fantasma_tp.has_value());
    EXPECT_FALSE(folha->_fantasma_pos.has_value());
    EXPECT_EQ(folha->grab().toImage(), sem_fantasma);  // armed: nothing drawn yet
    mover(folha, QPointF(200, 300), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(folha->_fantasma_pos, QPointF(200, 300));
    EXPECT_NE(folha->grab().toImage(), sem_fantasma);
    // The ghost starts at the cursor: its ink lies right of it, not around it.
    const QImage com = folha->grab().toImage();
    bool tinta_a_esquerda = false;
    for (int x = 150; x < 199; ++x)
        for (int y = 280; y < 300; ++y) tinta_a_esquerda |= com.pixelColor(x, y) != sem_fantasma.pixelColor(x, y);
    EXPECT_FALSE(tinta_a_esquerda);

    // While armed a press on a text places rather than selects.
    pressionar(folha, dentro(folha->_geometrias[0]));
    ASSERT_EQ(registro.eventos.size(), 1);
    EXPECT_TRUE(registro.eventos[0].startsWith("clique "));
    EXPECT_FALSE(folha->_arrasto.has_value());
    canvas.limpar_fantasma();
    EXPECT_FALSE(folha->_fantasma_tp || folha->_fantasma_pos);
    EXPECT_EQ(folha->grab().toImage(), sem_fantasma);
}

TEST_F(CanvasTeste, ArrastarESoltarDaLista) {
    auto n = numerador(0, 0);
    // The test plays the listener that knows the numerator behind the id. It arms the ghost from
    // inside the signal, so the ghost is ready before the first move event gives it a position.
    QObject::connect(&canvas, &PreviewCanvas::arrasto_entrou,
                     [&](const QString&) { canvas.definir_fantasma({n, "1"}); });
    QMimeData dados;
    // The last two bytes are a single letter in UTF-8, so reading the id with another encoding
    // would give a different string in the signals.
    dados.setData(gui::MIME_NUMERADOR, QByteArray("c0ffee\xc3\xa9"));
    QDragEnterEvent entrar(QPoint(100, 100), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folha, &entrar);
    EXPECT_TRUE(entrar.isAccepted());
    QDragMoveEvent mexer(QPoint(15, 20), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folha, &mexer);
    EXPECT_TRUE(mexer.isAccepted());
    EXPECT_EQ(folha->_fantasma_pos, QPointF(15, 20));
    // The drop reports its position in millimetres and removes the ghost. The point lies in the
    // margin, so both values are negative: 15 - 30 and 20 - 30 pixels, divided by the scale.
    QDropEvent soltar_ev(QPointF(15, 20), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folha, &soltar_ev);
    EXPECT_TRUE(soltar_ev.isAccepted());
    EXPECT_FALSE(folha->_fantasma_tp || folha->_fantasma_pos);
    const QString id = QString::fromUtf8("c0ffee\xc3\xa9");
    EXPECT_EQ(registro.eventos,
              QStringList({"entrou " + id, QString("soltou %1 %2 %3")
                                                .arg(id)
                                                .arg(-15 / core::MM_PARA_PT, 0, 'f', 4)
                                                .arg(-10 / core::MM_PARA_PT, 0, 'f', 4)}));

    // A drag that enters and leaves again takes its ghost with it.
    QDragEnterEvent de_novo(QPoint(100, 100), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    // The listener arms the ghost again on this second entry, so the check after leaving has
    // something to lose.
    QApplication::sendEvent(folha, &de_novo);
    QDragMoveEvent mexer2(QPoint(50, 60), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folha, &mexer2);
    ASSERT_TRUE(folha->_fantasma_tp && folha->_fantasma_pos);
    QDragLeaveEvent sair;
    QApplication::sendEvent(folha, &sair);
    EXPECT_FALSE(folha->_fantasma_tp || folha->_fantasma_pos);
}

TEST_F(CanvasTeste, ArrastoDeOutroFormatoERecusado) {
    QMimeData dados;
    dados.setText("nao sou numerador");
    QDragEnterEvent entrar(QPoint(100, 100), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folha, &entrar);
    EXPECT_FALSE(entrar.isAccepted());
    // The drop is sent although the entry was refused, so the format has to be checked in both
    // handlers.
    QDropEvent soltar_ev(QPointF(100, 100), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folha, &soltar_ev);
    EXPECT_TRUE(registro.eventos.isEmpty());
}

TEST(Regua, PassosPorZoom) {
    PreviewCanvas canvas;
    _Folha* folha = canvas.folha();
    struct Caso {
        double zoom;
        int maior;
        double menor;
    };
    // The major step is the smallest one that covers at least 26 px: 50 mm is 25.998 px at zoom
    // 0.18343, so 100 is used, and 26.001 px at 0.18345. The minor step is a tenth of it if long
    // enough, otherwise a fifth: at zoom 0.92 a tenth of 10 mm is just 2.6 px, so 2 mm is taken,
    // while 2.83 px at zoom 1 passes.
    for (const Caso& c : {Caso{1.0, 10, 1.0}, Caso{0.1, 100, 10.0}, Caso{8.0, 2, 0.2}, Caso{0.92, 10, 2.0},
                          Caso{0.18343, 100, 10}, Caso{0.18345, 50, 10}, Caso{0.36688, 50, 5},
                          Caso{0.3669, 25, 5}, Caso{0.4586, 25, 2.5}, Caso{0.45862, 20, 4},
                          Caso{0.9172, 20, 2}, Caso{0.91723, 10, 2}, Caso{1.8344, 10, 1},
                          Caso{1.83445, 5, 1}, Caso{4.5861, 5, 0.5}, Caso{4.58612, 2, 0.4}}) {
        SCOPED_TRACE(c.zoom);
        folha->set_zoom(c.zoom);
        EXPECT_EQ(folha->_passo_regua_mm(), c.maior);
        EXPECT_DOUBLE_EQ(_Folha::_passo_menor_mm(c.maior, c.zoom * core::MM_PARA_PT), c.menor);
    }
    EXPECT_EQ(_Folha::_passo_menor_mm(10, 0.1), 10.0);  // no divisor is long enough
}

// Pixels of the painted view: ruler bands and ticks, page, outline and hint.
TEST_F(CanvasTeste, PinturaDaReguaEDaPagina) {
    const QImage com_regua = folha->grab().toImage();
    const QColor faixa(238, 238, 238), maior(60, 60, 60), menor(155, 155, 155);
    const double f = core::MM_PARA_PT;
    EXPECT_EQ(com_regua.pixelColor(5, 600), faixa);
    EXPECT_EQ(com_regua.pixelColor(600, 5), faixa);
    // Tick positions are cut to whole pixels: 30 + 290 * 2.83465 = 852.05 gives 852. On the 297 mm
    // side 290 is the last major mark. Column 24 is reached only by major ticks, column 28 by
    // minor ones as well, so the two columns tell them apart.
    const int y290 = static_cast<int>(30 + 290 * f), y295 = static_cast<int>(30 + 295 * f);
    EXPECT_EQ(com_regua.pixelColor(24, y290), maior);  // last left label's tick
    EXPECT_EQ(com_regua.pixelColor(28, y295), menor);  // minor ticks go on past it
    EXPECT_EQ(com_regua.pixelColor(24, y295), faixa);
    const int x210 = static_cast<int>(30 + 210 * f), x207 = static_cast<int>(30 + 207 * f);
    EXPECT_EQ(com_regua.pixelColor(x210, 24), maior);
    EXPECT_EQ(com_regua.pixelColor(x207, 28), menor);
    EXPECT_EQ(com_regua.pixelColor(x207, 24), faixa);
    EXPECT_EQ(com_regua.pixelColor(200, 200), QColor(Qt::white));

    canvas.set_regua(false);
    const QImage sem_regua = folha->grab().toImage();
    EXPECT_EQ(sem_regua.pixelColor(5, 5), gui::CORES.value("desk"));
    EXPECT_EQ(sem_regua.pixelColor(5, 600), gui::CORES.value("desk"));
    // The outline runs one pixel inside the page's right edge (antialiased).
    const int direita = static_cast<int>(30 + A4_L_PT - 1);
    EXPECT_LT(sem_regua.pixelColor(direita, 400).red(), 200);
    EXPECT_EQ(sem_regua.pixelColor(direita - 2, 400), QColor(Qt::white));
    bool dica = false;  // the grey hint in the middle of an empty page
    // The exact glyph pixels depend on the font, so the scan only looks for something dark along
    // the middle row of the page.
    for (int x = 250; x < 400; ++x) dica |= sem_regua.pixelColor(x, 30 + A4_A_PT / 2).red() < 200;
    EXPECT_TRUE(dica);

    QImage arte(20, 20, QImage::Format_RGB888);
    arte.fill(QColor(0, 200, 0));
    // Once there is artwork it covers the page whatever its own size: 20 by 20 pixels fill the
    // whole A4 area.
    canvas.set_pagina(arte, 2.0, A4_L_PT, A4_A_PT);
    const QImage com_arte = folha->grab().toImage();
    EXPECT_EQ(com_arte.pixelColor(320, 450), QColor(0, 200, 0));  // stretched over the page
    EXPECT_EQ(com_arte.pixelColor(5, 5), gui::CORES.value("desk"));
}

// With the ruler on, the right and bottom margins are the desk behind the view.
TEST_F(CanvasTeste, MargensMostramAMesa) {
    // The canvas is larger than the 655 by 902 view, so the view is centred and desk shows around
    // it. The whole canvas is grabbed because the view alone would not show what lies behind its
    // margins.
    canvas.resize(900, 1000);
    canvas.show();
    const QImage tela = canvas.grab().toImage();
    const QPoint origem = folha->mapTo(&canvas, QPoint(0, 0));
    const QColor mesa = gui::CORES.value("desk");
    EXPECT_EQ(tela.pixelColor(origem + QPoint(folha->width() - 5, 400)), mesa);
    EXPECT_EQ(tela.pixelColor(origem + QPoint(300, folha->height() - 5)), mesa);
    EXPECT_EQ(tela.pixelColor(origem + QPoint(5, 400)), QColor(238, 238, 238));
    EXPECT_EQ(tela.pixelColor(origem.x() / 2, 400), mesa);  // beside the centred view
}

TEST_F(CanvasTeste, MiraSoSobreAFolha) {
    canvas.set_regua(false);
    const QImage limpo = folha->grab().toImage();
    canvas.set_mira(true);
    // The position is stored even over the margin, but nothing is painted until the cursor is over
    // the page.
    mover(folha, QPointF(10, 10), Qt::NoModifier, Qt::NoButton);  // margin
    EXPECT_TRUE(folha->_mira_pos.has_value());
    EXPECT_EQ(folha->grab().toImage(), limpo);
    mover(folha, QPointF(200, 300), Qt::NoModifier, Qt::NoButton);
    const QImage com_mira = folha->grab().toImage();
    // The first point is on the horizontal line and the second on the vertical one, both far from
    // the cursor, so the lines must run across the page and not form a small mark.
    EXPECT_NE(com_mira.pixelColor(400, 300), limpo.pixelColor(400, 300));
    EXPECT_NE(com_mira.pixelColor(200, 700), limpo.pixelColor(200, 700));
    EXPECT_EQ(com_mira.pixelColor(10, 300), limpo.pixelColor(10, 300));  // stays on the page
    QEvent sair(QEvent::Leave);
    QApplication::sendEvent(folha, &sair);
    EXPECT_FALSE(folha->_mira_pos.has_value());
    // Another hover puts a position back, so switching the crosshair off has something to clear.
    mover(folha, QPointF(200, 300), Qt::NoModifier, Qt::NoButton);
    canvas.set_mira(false);
    EXPECT_FALSE(folha->_mira_pos.has_value());
    EXPECT_EQ(folha->grab().toImage(), limpo);
}

TEST_F(CanvasTeste, ContornoDaSelecaoEGuiasPintados) {
    auto n = numerador(50, 50, 0, "esquerda", 30), outro = numerador(100, 200);
    canvas.set_regua(false);
    canvas.set_textos({{n, "888"}, {outro, "1"}});
    const QImage sem = folha->grab().toImage();
    // An id without a text on show must not draw anything, not even a stray outline.
    canvas.set_selecionado(QString("nao-esta"));
    EXPECT_EQ(folha->grab().toImage(), sem);
    canvas.set_selecionado(id_de(n));
    const QImage com = folha->grab().toImage();
    const QRect caixa = folha->_geometrias[0].poligono.boundingRect().toAlignedRect();
    // Counts bluish pixels along the top edge of the box. Colour ranges and a low count allow for
    // antialiasing and for a broken line.
    int azuis = 0;
    for (int x = caixa.left(); x <= caixa.right(); ++x) {
        const QColor c = com.pixelColor(x, caixa.top());
        azuis += c.blue() > 200 && c.red() < 150;
    }
    EXPECT_GT(azuis, 3);

    // A snapped drag draws the magenta guide down the page at the other's x.
    pressionar(folha, dentro(folha->_geometrias[0]));
    const QPointF offset = dentro(folha->_geometrias[0]) - ancora(0);
    // The raw anchor is 1 mm, or 2.83 px, right of the other's x and 80 mm above its y, so only
    // the vertical guide may appear.
    mover(folha, QPointF(30, 30) + QPointF(101, 120) * core::MM_PARA_PT + offset);
    const QImage guia = folha->grab().toImage();
    const int xg = static_cast<int>(30 + 100 * core::MM_PARA_PT);
    int magentas = 0;
    for (int y = 40; y < 800; ++y) {
        // Three columns are scanned because the line may fall on either side of the cut-off pixel
        // position.
        for (int x = xg - 1; x <= xg + 1; ++x) {
            const QColor c = guia.pixelColor(x, y);
            magentas += c.red() > 200 && c.green() < 150 && c.blue() > 120;
        }
    }
    EXPECT_GT(magentas, 100);
    soltar(folha, QPointF(0, 0));
    // Dragging has only sent requests; the numerator never moved. After the release the view must
    // match the earlier image exactly, with the selection outline and no guide.
    EXPECT_EQ(folha->grab().toImage(), com);
}

}  // namespace
