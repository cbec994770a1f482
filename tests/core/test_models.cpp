/*
 * Tests the data model: ids, default values, number formatting, range sizes and the copying and
 * lookup of a Projeto. The tables walk each calculation up to the edges of a signed 64-bit
 * integer, where it must give the exact result or throw ValidacaoError with a fixed message. The
 * Projeto tests check ownership: its elements sit behind shared pointers, so a copy or an exported
 * Json has to be cut off from the original.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <thread>

#include "core/models.h"
#include "core/sequencing.h"

using namespace core;

namespace {

constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN64 = std::numeric_limits<std::int64_t>::min();

// Accepts a UUID written as 32 lower-case hex digits without hyphens. The length is checked first,
// so the fixed positions read below exist. Dropping the hyphens moves the version digit from
// position 14 to 12 and the variant digit from 19 to 16.
bool eh_id_valido(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    // Version nibble 4, variant 8..b.
    return id[12] == '4' && std::string("89ab").find(id[16]) != std::string::npos;
}

}  // namespace

TEST(NovoId, SaoUuidsV4DistintosMesmoEntreThreads) {
    std::vector<std::vector<std::string>> por_thread(4);
    std::vector<std::thread> threads;
    // Each thread appends to its own list, so novo_id is the one thing they share and the test
    // needs no lock.
    for (auto& lista : por_thread) {
        threads.emplace_back([&lista] {
            for (int i = 0; i < 2000; ++i) lista.push_back(novo_id());
        });
    }
    for (auto& t : threads) t.join();
    std::set<std::string> todos;
    for (const auto& lista : por_thread) {
        for (const auto& id : lista) {
            // ASSERT can return from the test here because the threads are already joined.
            // Destroying a thread that is still joinable would end the process.
            ASSERT_TRUE(eh_id_valido(id)) << id;
            todos.insert(id);
        }
    }
    // The set drops repeated values, so 4 threads times 2000 ids give 8000 entries just when no id
    // came up twice.
    EXPECT_EQ(todos.size(), 8000u);
}

TEST(Elementos, ValoresPadrao) {
    Numerador n;
    EXPECT_EQ(n.numero_inicial, 1);
    EXPECT_EQ(n.numero_final, 1);
    // Both ends of the range count, so the default range from 1 to 1 has a size of 1, not 0.
    EXPECT_EQ(n.tamanho_range(), 1);
    EXPECT_TRUE(n.colocado);
    EXPECT_FALSE(n.eh_clone());
    EXPECT_TRUE(eh_id_valido(n.id));
    EXPECT_EQ(n.fonte, "Arial");
    EXPECT_EQ(n.alinhamento, "esquerda");
    EXPECT_EQ(n.digitos, 1);
    EXPECT_DOUBLE_EQ(n.tamanho_pt, 12.0);
    // The extra parentheses keep the commas inside the braces from being read as macro arguments.
    EXPECT_EQ(n.cor, (Cor{0, 0, 0}));
    Numerador outro;
    EXPECT_NE(n.id, outro.id);

    CampoVariavel c;
    EXPECT_TRUE(eh_id_valido(c.id));
    EXPECT_EQ(c.coluna, "");

    Projeto p;
    EXPECT_DOUBLE_EQ(p.largura_folha_mm, 210.0);
    EXPECT_DOUBLE_EQ(p.altura_folha_mm, 297.0);
    EXPECT_EQ(p.copias_por_numero, 1);
    EXPECT_FALSE(p.tem_verso());
    // Points per millimetre: 72 points to an inch divided by 25.4 mm.
    EXPECT_DOUBLE_EQ(MM_PARA_PT, 2.834645669291339);
    EXPECT_EQ(VERSAO_PROJETO, 1);
}

TEST(Elementos, CloneETemVerso) {
    Numerador n;
    // The two questions are answered differently: clone_de counts as soon as it holds a value,
    // whatever the text, while arte_verso must also have some text in it.
    n.clone_de = "";
    EXPECT_TRUE(n.eh_clone()) << "um clone_de vazio ainda é clone";
    Projeto p;
    p.arte_verso = "";
    EXPECT_FALSE(p.tem_verso());
    p.arte_verso = "/tmp/verso.pdf";
    EXPECT_TRUE(p.tem_verso());
}

TEST(Formatar, Tabela) {
    struct Caso {
        std::int64_t valor;
        std::int64_t digitos;
        const char* prefixo;
        const char* sufixo;
        const char* esperado;
    };
    // digitos is the least width of the number, sign included and affixes excluded: -5 with 4
    // becomes -005, and 5 with 3 becomes A005/24. Longer numbers are not cut, and a width of zero
    // or less adds nothing. MIN64 takes 20 characters with its sign, so a width of 21 adds one
    // zero, placed after the sign.
    const Caso casos[] = {
        {7, 4, "", "", "0007"},
        {123, 2, "", "", "123"},
        {-5, 4, "", "", "-005"},
        {0, 1, "", "", "0"},
        {42, 0, "", "", "42"},
        {42, -3, "", "", "42"},
        {-5, 2, "", "", "-5"},
        {5, 3, "A", "/24", "A005/24"},
        {MAX64, 1, "", "", "9223372036854775807"},
        {MIN64, 21, "", "", "-09223372036854775808"},
        {1, 100, "", "", nullptr},  // checked below: 99 zeros then 1
    };
    for (const auto& c : casos) {
        Numerador n;
        n.digitos = c.digitos;
        n.prefixo = c.prefixo;
        n.sufixo = c.sufixo;
        if (c.esperado) {
            EXPECT_EQ(n.formatar(c.valor), c.esperado) << c.valor << " com " << c.digitos;
        } else {
            EXPECT_EQ(n.formatar(c.valor), std::string(99, '0') + "1");
        }
    }
}

TEST(Formatar, DigitosDemaisSaoRecusadosSemAlocar) {
    // 101 is the first width past the limit, since 100 is accepted in the table above. The larger
    // ones would ask for gigantic strings if the padding were built before the check.
    for (std::int64_t digitos : {std::int64_t{101}, std::int64_t{1'000'000'000}, MAX64}) {
        Numerador n;
        n.nome = "Bilhete";
        n.digitos = digitos;
        try {
            n.formatar(1);
            FAIL() << digitos;
        } catch (const ValidacaoError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Numerador 'Bilhete': " + std::to_string(digitos) + " dígitos é demais (o máximo é 100).");
        }
    }
}

TEST(TamanhoRange, Tabela) {
    struct Caso {
        std::int64_t inicial, final_, tamanho;
    };
    // The size is final minus inicial plus 1 and may be zero or negative: 10 to 1 gives -8. The
    // last row gives -MAX64, which still fits, so an inverted range is not an error here.
    const Caso casos[] = {
        {5, 5, 1}, {5, 4, 0}, {10, 1, -8}, {1, 1000, 1000}, {-10, 10, 21},
        {0, MAX64 - 1, MAX64}, {MIN64 + 2, 0, MAX64}, {MAX64, MAX64, 1}, {MAX64, -1, MIN64 + 1},
    };
    for (const auto& c : casos) {
        Numerador n;
        n.numero_inicial = c.inicial;
        n.numero_final = c.final_;
        EXPECT_EQ(n.tamanho_range(), c.tamanho) << c.inicial << ".." << c.final_;
    }
}

TEST(TamanhoRange, ForaDos64BitsERecusado) {
    struct Caso {
        std::int64_t inicial, final_;
        const char* mensagem;
    };
    // 0 to MAX64 would give MAX64 + 1, one more than fits. The other two span the whole 64-bit
    // range, upwards and downwards, so overflow has to be caught in both directions.
    const Caso casos[] = {
        {0, MAX64, "Numerador 'N': o range 0–9223372036854775807 é grande demais para ser contado."},
        {MIN64, MAX64,
         "Numerador 'N': o range -9223372036854775808–9223372036854775807 é grande demais para ser contado."},
        {MAX64, MIN64,
         "Numerador 'N': o range 9223372036854775807–-9223372036854775808 é grande demais para ser contado."},
    };
    for (const auto& c : casos) {
        Numerador n;
        n.nome = "N";
        n.numero_inicial = c.inicial;
        n.numero_final = c.final_;
        try {
            n.tamanho_range();
            FAIL();
        } catch (const ValidacaoError& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}

TEST(Projeto, CopiaEIndependenteEIgual) {
    Projeto p;
    auto n = std::make_shared<Numerador>();
    n->nome = "N1";
    p.numeradores.push_back(n);
    p.campos_variaveis.push_back(std::make_shared<CampoVariavel>());

    // The copy makes new elements and keeps their ids, so links that use an id still hold within
    // it. Equality compares what the pointers lead to, which is why the projects are equal
    // although the pointers differ.
    Projeto c = p.copia();
    EXPECT_TRUE(c == p);
    ASSERT_EQ(c.numeradores.size(), 1u);
    EXPECT_NE(c.numeradores[0].get(), n.get());
    EXPECT_EQ(c.numeradores[0]->id, n->id);

    // A shallow copy would rename the original's numerador too, and the projects would still
    // compare equal.
    c.numeradores[0]->nome = "outro";
    EXPECT_EQ(n->nome, "N1");
    EXPECT_FALSE(c == p);
}

TEST(Projeto, NumeradorPorId) {
    Projeto p;
    auto a = std::make_shared<Numerador>();
    auto b = std::make_shared<Numerador>();
    p.numeradores = {a, b};
    EXPECT_EQ(p.numerador_por_id(b->id), b);
    // An unknown id gives a null pointer and no exception, so callers have to check the result.
    EXPECT_EQ(p.numerador_por_id("nao-existe"), nullptr);
}

TEST(Projeto, ToDictNaoCompartilhaNada) {
    Projeto p;
    p.numeradores.push_back(std::make_shared<Numerador>());
    // The Json is a snapshot. Changes to an element and to the project itself must both leave it
    // as it was.
    const Json antes = p.to_dict();
    p.numeradores[0]->nome = "mudou";
    p.largura_folha_mm = 100;
    EXPECT_EQ(antes["numeradores"][0]["nome"], "");
    EXPECT_EQ(antes["largura_folha_mm"], 210.0);
}
