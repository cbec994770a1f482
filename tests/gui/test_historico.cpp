/*
 * Tests the undo and redo history with a clock under the test's control. marcar() records the
 * state from before a change; desfazer() and refazer() take the present state, return the stored
 * one and put the present on the opposite stack. Marks that share a non-empty key and follow each
 * other closely form one step, and the tests pin down what ends such a run. They also cover the
 * size limit, the labels and the skipping of snapshots equal to the present.
 */
#include <gtest/gtest.h>

#include "gui/historico.h"

using gui::Historico;
using core::Json;

namespace {

Json estado(int n) { return Json{{"versao", 1}, {"n", n}}; }

// The clock is the test's: time moves only when a test says so.
class Hist : public ::testing::Test {
protected:
    // Declared before the history, so it has a value even if the constructor reads the clock. The
    // lambda reads it anew on each call.
    double agora = 100.0;
    Historico h{gui::LIMITE, [this] { return agora; }};
};

}  // namespace

TEST_F(Hist, ComecaVazio) {
    EXPECT_FALSE(h.pode_desfazer());
    EXPECT_FALSE(h.pode_refazer());
    EXPECT_FALSE(h.desfazer(estado(0)).has_value());
    EXPECT_FALSE(h.refazer(estado(0)).has_value());
}

TEST_F(Hist, SessentaPassosPorDirecao) {
    // Makes 61 marks, one more than fits, so estado(0) falls off and 1 to 60 remain.
    for (int i = 0; i <= 60; ++i) {
        h.marcar(estado(i), "hist_novo");
        agora += 1.0;
    }
    Json atual = estado(61);
    for (int i = 60; i >= 1; --i) {
        auto passo = h.desfazer(atual);
        ASSERT_TRUE(passo.has_value()) << i;
        EXPECT_EQ(passo->estado, estado(i));
        atual = passo->estado;
    }
    EXPECT_FALSE(h.desfazer(atual).has_value());
    EXPECT_EQ(h.pilha_refazer().size(), 60u);
    // Each undo stored the state it left: 61 went in first and 2 last, so redo returns 2 first and
    // ends at 61.
    for (int i = 2; i <= 61; ++i) {
        auto passo = h.refazer(atual);
        ASSERT_TRUE(passo.has_value()) << i;
        EXPECT_EQ(passo->estado, estado(i));
        atual = passo->estado;
    }
    EXPECT_FALSE(h.pode_refazer());
}

TEST(Historico, LimiteValeParaAsDuasPilhas) {
    Historico h(3, [] { return 0.0; });
    for (int i = 0; i < 5; ++i) h.marcar(estado(i));
    EXPECT_EQ(h.pilha_desfazer().size(), 3u);
    // The front is the oldest step: of the marks 0 to 4, the limit of 3 keeps 2, 3 and 4.
    EXPECT_EQ(h.pilha_desfazer().front().estado, estado(2));
}

TEST(Historico, MesmaChaveDentroDaJanelaEhUmPasso) {
    struct Caso {
        const char* nome;
        std::vector<double> tempos;  // clock reading at each request
        size_t passos;
    };
    // Times chosen so that the differences are exact in binary.
    const std::vector<Caso> casos{
        {"cinco toques rapidos", {1.0, 1.25, 1.5, 1.75, 2.0}, 1},
        {"corrida longa sem pausa", {1.0, 1.75, 2.5, 3.25, 4.0, 4.75}, 1},
        {"pausa de 0,8 s abre passo", {1.0, 1.8, 2.0}, 2},
        {"pausa longa abre passo", {1.0, 1.25, 3.0}, 2},
    };
    for (const auto& c : casos) {
        size_t i = 0;
        // The clock reads through i, which the loop below advances; i must stay outside the loop
        // and be a valid index already here.
        Historico hist(gui::LIMITE, [&] { return c.tempos[i]; });
        // The gap is measured from the previous mark, not from the start of the run. Gaps of 0.75
        // s join even over 3.75 s in total, while 0.8 s opens a new step.
        for (i = 0; i < c.tempos.size(); ++i) hist.marcar(estado(static_cast<int>(i)), "hist_mover", "mover:abc");
        ASSERT_EQ(hist.pilha_desfazer().size(), c.passos) << c.nome;
        // The step keeps the state from before the first change of its run.
        EXPECT_EQ(hist.pilha_desfazer().front().estado, estado(0)) << c.nome;
    }
}

// The clock stands still, so only the keys decide. Two empty keys do not join, and the last
// "mover:b" does not rejoin the earlier one because other marks lie between.
TEST_F(Hist, ChaveDiferenteOuVaziaAbrePasso) {
    h.marcar(estado(0), "hist_mover", "mover:a");
    h.marcar(estado(1), "hist_mover", "mover:b");
    h.marcar(estado(2), "hist_colocar");
    h.marcar(estado(3), "hist_colocar");
    h.marcar(estado(4), "hist_mover", "mover:b");
    EXPECT_EQ(h.pilha_desfazer().size(), 5u);
}

TEST_F(Hist, DesfazerQuebraACorrida) {
    h.marcar(estado(0), "hist_propriedades", "campos:x");
    ASSERT_TRUE(h.desfazer(estado(1)).has_value());
    agora += 0.1;
    // If the undone run were still open, this mark would join a step no longer on the stack and
    // nothing would be recorded. It opens a step instead, and the next mark joins it, giving 1.
    h.marcar(estado(0), "hist_propriedades", "campos:x");
    h.marcar(estado(5), "hist_propriedades", "campos:x");
    EXPECT_EQ(h.pilha_desfazer().size(), 1u);
    EXPECT_FALSE(h.pode_refazer());
}

TEST_F(Hist, SepararEZerarQuebramACorrida) {
    h.marcar(estado(0), "", "folha");
    // Without this call the two marks, made at the same instant with the same key, would be one
    // step.
    h.separar();
    h.marcar(estado(1), "", "folha");
    EXPECT_EQ(h.pilha_desfazer().size(), 2u);
    h.zerar();
    EXPECT_FALSE(h.pode_desfazer());
    h.marcar(estado(2), "", "folha");
    EXPECT_EQ(h.pilha_desfazer().size(), 1u);
}

TEST_F(Hist, NovoPassoLimpaORefazer) {
    h.marcar(estado(0), "hist_novo");
    agora += 2;
    h.marcar(estado(1), "hist_clonar");
    ASSERT_TRUE(h.desfazer(estado(2)).has_value());
    ASSERT_TRUE(h.pode_refazer());
    // A new change starts another branch, so state 2, waiting on the redo stack, can no longer be
    // reached.
    h.marcar(estado(1), "hist_excluir");
    EXPECT_FALSE(h.pode_refazer());
}

TEST_F(Hist, RotuloViajaComOPasso) {
    h.marcar(estado(0), "hist_mover", "mover:a");
    auto desfeito = h.desfazer(estado(1));
    ASSERT_TRUE(desfeito.has_value());
    EXPECT_EQ(desfeito->rotulo, "hist_mover");
    auto refeito = h.refazer(desfeito->estado);
    ASSERT_TRUE(refeito.has_value());
    EXPECT_EQ(refeito->estado, estado(1));
    EXPECT_EQ(refeito->rotulo, "hist_mover");
}

// A press on a number without moving it leaves a snapshot equal to the
// present; undo passes over it to the last real change.
TEST_F(Hist, InstantaneosIguaisAoAtualSaoPulados) {
    h.marcar(estado(0), "hist_novo");
    agora += 2;
    h.marcar(estado(1), "hist_mover", "mover:a");
    // The top snapshot, 1, equals the present and is dropped. The step returned is 0, with its own
    // label and not that of the dropped one.
    auto passo = h.desfazer(estado(1));
    ASSERT_TRUE(passo.has_value());
    EXPECT_EQ(passo->estado, estado(0));
    EXPECT_EQ(passo->rotulo, "hist_novo");

    Historico so_toque(gui::LIMITE, [] { return 0.0; });
    so_toque.marcar(estado(7), "hist_mover", "mover:a");
    // With nothing else on the stack the undo finds no step, and the equal snapshot is gone
    // afterwards.
    EXPECT_FALSE(so_toque.desfazer(estado(7)).has_value());
    EXPECT_FALSE(so_toque.pode_desfazer());
}

TEST_F(Hist, IgualdadeIgnoraOrdemDosMembros) {
    h.marcar(Json{{"a", 1}, {"b", Json{{"x", 1}, {"y", 2}}}});
    EXPECT_FALSE(h.desfazer(Json{{"b", Json{{"y", 2}, {"x", 1}}}, {"a", 1}}).has_value());
}

TEST_F(Hist, DesfazerSemNadaAindaQuebraACorrida) {
    // A press that moved nothing, an undo that finds nothing, then a real
    // drag within the window: the drag must still be its own step.
    h.marcar(estado(0), "hist_mover", "mover:a");
    // Discards the snapshot equal to the present, so the stack is empty when the drag is marked.
    EXPECT_FALSE(h.desfazer(estado(0)).has_value());
    agora += 0.1;
    h.marcar(estado(0), "hist_mover", "mover:a");
    auto passo = h.desfazer(estado(3));
    ASSERT_TRUE(passo.has_value());
    EXPECT_EQ(passo->estado, estado(0));
}
