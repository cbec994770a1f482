/*
 * Checks how criar_cut_and_stack splits a range of numbers into equal consecutive blocks, one per
 * numerador, and returns them with an optional notice. Accepted inputs have their blocks and
 * notice compared word for word, one test looks at the fields given to new numeradores, and
 * refused inputs must throw ValidacaoError with an exact message. Cases near the 64-bit limit
 * require overflow to be detected instead of wrapping.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/sequencing.h"

using namespace core;

namespace {

constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();

// The defaulted comparison lets EXPECT_EQ compare whole vectors of blocks, so a wrong count or
// order fails as well as a wrong bound.
struct Faixa {
    std::int64_t inicial, final_;
    bool operator==(const Faixa&) const = default;
};

std::vector<Faixa> faixas(const ResultadoCutAndStack& r) {
    std::vector<Faixa> f;
    for (const auto& n : r.first) f.push_back({n->numero_inicial, n->numero_final});
    return f;
}

}  // namespace

TEST(CutAndStack, Divisoes) {
    struct Caso {
        std::int64_t inicial, final_, vias, jogos;
        std::vector<Faixa> esperadas;
        std::optional<std::string> aviso;
    };
    // The block size is the count divided by vias, rounded up, then raised to a multiple of jogos.
    // For 1 to 1000 with 3 vias and jogos of 50, 334 becomes 350, so the end moves to 1050 and the
    // notice says +50. In the last case two blocks of MAX64 / 2 end at MAX64 - 1, one short of the
    // limit, and must still be accepted.
    const Caso casos[] = {
        {1, 1000, 4, 1, {{1, 250}, {251, 500}, {501, 750}, {751, 1000}}, std::nullopt},
        {1, 1000, 3, 1, {{1, 334}, {335, 668}, {669, 1002}},
         "O range 1–1000 (1000 números) não fecha exatamente em 3 numeradores. O range foi estendido até 1002 "
         "(+2) — 334 números por numerador. Os números extras podem ser descartados."},
        {1, 1000, 3, 50, {{1, 350}, {351, 700}, {701, 1050}},
         "O range 1–1000 (1000 números) não fecha exatamente em 3 numeradores com jogos de 50. O range foi "
         "estendido até 1050 (+50) — 350 números por numerador = 7 jogo(s) de 50. Os números extras podem ser "
         "descartados."},
        {1, 1000, 4, 50, {{1, 250}, {251, 500}, {501, 750}, {751, 1000}}, std::nullopt},
        {1, 2, 4, 1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
         "O range 1–2 (2 números) não fecha exatamente em 4 numeradores. O range foi estendido até 4 (+2) — 1 "
         "números por numerador. Os números extras podem ser descartados."},
        {5, 5, 1, 1, {{5, 5}}, std::nullopt},
        {-10, -1, 2, 1, {{-10, -6}, {-5, -1}}, std::nullopt},
        {1, 10, 1, 1000, {{1, 1000}},
         "O range 1–10 (10 números) não fecha exatamente em 1 numeradores com jogos de 1000. O range foi "
         "estendido até 1000 (+990) — 1000 números por numerador = 1 jogo(s) de 1000. Os números extras podem "
         "ser descartados."},
        {1, 3, 2, MAX64 / 2, {{1, MAX64 / 2}, {MAX64 / 2 + 1, MAX64 - 1}},
         "O range 1–3 (3 números) não fecha exatamente em 2 numeradores com jogos de 4611686018427387903. O "
         "range foi estendido até 9223372036854775806 (+9223372036854775803) — 4611686018427387903 números por "
         "numerador = 1 jogo(s) de 4611686018427387903. Os números extras podem ser descartados."},
    };
    for (const auto& c : casos) {
        const auto r = criar_cut_and_stack(c.inicial, c.final_, c.vias, "", "", 1, c.jogos);
        EXPECT_EQ(faixas(r), c.esperadas) << c.inicial << ".." << c.final_ << " em " << c.vias;
        EXPECT_EQ(r.second, c.aviso) << c.inicial << ".." << c.final_ << " em " << c.vias;
    }
}

TEST(CutAndStack, NumeradoresNovosComPadroes) {
    // 30 numbers in 3 blocks of 10 make the third start at 21, which 4 digits and the affixes turn
    // into A-0021/B at the end.
    const auto [numeradores, aviso] = criar_cut_and_stack(1, 30, 3, "A-", "/B", 4);
    ASSERT_EQ(numeradores.size(), 3u);
    EXPECT_FALSE(aviso.has_value());
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& n = *numeradores[i];
        EXPECT_EQ(n.nome, "N" + std::to_string(i + 1));
        EXPECT_EQ(n.prefixo, "A-");
        EXPECT_EQ(n.sufixo, "/B");
        EXPECT_EQ(n.digitos, 4);
        EXPECT_TRUE(n.colocado);
        EXPECT_FALSE(n.eh_clone());
        EXPECT_EQ(n.fonte, "Arial");
        EXPECT_EQ(n.id.size(), 32u);
    }
    EXPECT_NE(numeradores[0]->id, numeradores[1]->id);
    EXPECT_EQ(numeradores[2]->formatar(numeradores[2]->numero_inicial), "A-0021/B");
}

TEST(CutAndStack, EntradasRecusadas) {
    struct Caso {
        std::int64_t inicial, final_, vias, jogos;
        const char* mensagem;
    };
    // Some cases break two rules at once to fix the order of the checks: vias below 1, jogos below
    // 1, final below inicial, then vias above 1000. The size cases overflow at different steps: 0
    // to MAX64 holds MAX64 + 1 numbers, while the 11 numbers from MAX64 - 10 in 3 blocks need 12
    // and would end past MAX64.
    const Caso casos[] = {
        {1, 10, 0, 1, "A quantidade de numeradores deve ser 1 ou maior."},
        {1, 10, -4, 0, "A quantidade de numeradores deve ser 1 ou maior."},
        {1, 10, 1001, 1, "A quantidade de numeradores deve ser 1000 ou menor."},
        {1, 10, MAX64, 1, "A quantidade de numeradores deve ser 1000 ou menor."},
        {1, 10, 2, 0, "A quantidade de números por jogo deve ser 1 ou maior."},
        {1, 10, 2000, 0, "A quantidade de números por jogo deve ser 1 ou maior."},  // the input rules first
        {10, 9, 2000, 1, "Número final (9) é menor que o inicial (10)."},
        {10, 9, 2, 0, "A quantidade de números por jogo deve ser 1 ou maior."},
        {10, 9, 2, 1, "Número final (9) é menor que o inicial (10)."},
        {0, MAX64, 1, 1, "O range 0–9223372036854775807 é grande demais para ser dividido."},
        {MAX64 - 10, MAX64, 3, 1, "O range 9223372036854775797–9223372036854775807 é grande demais para ser dividido."},
        {1, 3, 3, MAX64, "O range 1–3 é grande demais para ser dividido."},
        {1, MAX64 - 1, 1000, 1, "O range 1–9223372036854775806 é grande demais para ser dividido."},
    };
    for (const auto& c : casos) {
        try {
            criar_cut_and_stack(c.inicial, c.final_, c.vias, "", "", 1, c.jogos);
            // FAIL returns from the test, so a case accepted by mistake also stops the later ones.
            FAIL() << c.mensagem;
        } catch (const ValidacaoError& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}
