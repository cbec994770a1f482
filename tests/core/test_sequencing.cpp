/*
 * Exercises the path from a numbering project to its printed pages: the rules that accept or
 * refuse it, the page counts, the numbers of a given page, their formatted texts and the full plan
 * of pages. Small builders make numerators and clones, which are joined by id and shared by
 * pointer between the test and the project. Error messages are compared word for word, so changing
 * their wording, or the order in which rules are checked, breaks these tests. The counting and
 * per-page functions are also called on projects that have not been validated, and must refuse bad
 * input themselves.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/sequencing.h"

using namespace core;

namespace {

constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();

// Returns a shared pointer so that a test can keep changing the numerator after adding it to a
// project, and can compare identity in the results. The range is taken as given, inverted ones
// included.
std::shared_ptr<Numerador> numerador(const std::string& nome, std::int64_t inicial, std::int64_t final_,
                                     bool colocado = true) {
    auto n = std::make_shared<Numerador>();
    n->nome = nome;
    n->numero_inicial = inicial;
    n->numero_final = final_;
    n->colocado = colocado;
    return n;
}

// The link is the parent's id, not a pointer, so the parent may come later in the list or be
// absent altogether.
std::shared_ptr<Numerador> clone(const std::string& nome, const std::string& pai, bool colocado = true) {
    auto n = numerador(nome, 0, -5, colocado);  // a clone's own range is never looked at
    n->clone_de = pai;
    return n;
}

// An empty string means the project was accepted. Other exception types are not caught and fail
// the test.
std::string mensagem_de_validacao(const Projeto& p) {
    try {
        validar_projeto(p);
    } catch (const ValidacaoError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Validacao, CadaRegraComSuaMensagem) {
    struct Caso {
        const char* descricao;
        std::function<void(Projeto&)> montar;
        const char* mensagem;
    };
    // Several entries break more than one rule, which fixes the precedence: the number of copies
    // is checked before the presence of numerators, and rotation before range. The entry from 0 to
    // MAX64 holds one number more than 64 signed bits can count, so it needs its own message
    // instead of a wrapped size.
    const Caso casos[] = {
        {"cópias 0", [](Projeto& p) { p.copias_por_numero = 0; p.numeradores = {numerador("N1", 1, 10)}; },
         "'Cópias por número' deve ser 1 ou maior."},
        {"cópias negativas antes de tudo", [](Projeto& p) { p.copias_por_numero = -3; },
         "'Cópias por número' deve ser 1 ou maior."},
        {"sem numeradores", [](Projeto&) {}, "Nenhum numerador foi colocado na página."},
        {"só um não colocado", [](Projeto& p) { p.numeradores = {numerador("N1", 1, 10, false)}; },
         "Nenhum numerador foi colocado na página."},
        {"só clones",
         [](Projeto& p) {
             // The parent is not placed, so the one element on the page is a clone, and no
             // independent range is left to drive the page count.
             auto pai = numerador("Pai", 1, 10, false);
             p.numeradores = {pai, clone("C1", pai->id)};
         },
         "Só há clones na página — coloque ao menos um numerador com range próprio."},
        {"rotação 45 antes do range",
         [](Projeto& p) {
             // Wrong in two ways, a rotation of 45 and a range from 10 down to 1; the rotation is
             // reported.
             auto n = numerador("Topo", 10, 1);
             n->rotacao = 45;
             p.numeradores = {n};
         },
         "Numerador 'Topo': rotação 45 inválida (use 0, 90, 180 ou 270)."},
        {"rotação de clone",
         [](Projeto& p) {
             auto pai = numerador("Pai", 1, 10);
             auto c = clone("Canhoto", pai->id);
             // Rotations are matched against the listed values and not normalised, so -90 is
             // refused although it would turn the text the same way as 270. Clones are checked
             // like the others.
             c->rotacao = -90;
             p.numeradores = {pai, c};
         },
         "Numerador 'Canhoto': rotação -90 inválida (use 0, 90, 180 ou 270)."},
        {"pai ausente",
         [](Projeto& p) { p.numeradores = {numerador("N1", 1, 10), clone("Canhoto", "sumiu")}; },
         "Clone 'Canhoto': o numerador pai não existe mais."},
        {"clone de clone",
         [](Projeto& p) {
             // C1 is not placed, yet C2 is still refused: what counts is that the parent is a
             // clone, not whether it is on the page.
             auto pai = numerador("Pai", 1, 10);
             auto c1 = clone("C1", pai->id, false);
             p.numeradores = {pai, c1, clone("C2", c1->id)};
         },
         "Clone 'C2': não é permitido clonar outro clone (clone o numerador original)."},
        {"range invertido",
         [](Projeto& p) { p.numeradores = {numerador("N1", 10, 9)}; },
         "Numerador 'N1': número final (9) é menor que o inicial (10)."},
        {"ranges de tamanhos diferentes",
         [](Projeto& p) { p.numeradores = {numerador("N1", 1, 250), numerador("N2", 251, 499)}; },
         "Todos os numeradores independentes devem ter ranges do MESMO tamanho, pois avançam juntos a cada "
         "página. Encontrado: 'N1' = 250 números (1–250); 'N2' = 249 números (251–499)."},
        {"o detalhe lista só os independentes colocados",
         [](Projeto& p) {
             // The draft of 99 numbers and the clone must stay out of the message. Sizes include
             // both ends: -2 to 5 is 5 - (-2) + 1 = 8 numbers.
             auto a = numerador("A", 1, 3);
             p.numeradores = {a, numerador("Rascunho", 1, 99, false), clone("C", a->id), numerador("B", -2, 5)};
         },
         "Todos os numeradores independentes devem ter ranges do MESMO tamanho, pois avançam juntos a cada "
         "página. Encontrado: 'A' = 3 números (1–3); 'B' = 8 números (-2–5)."},
        {"range grande demais para contar",
         [](Projeto& p) { p.numeradores = {numerador("N1", 0, MAX64)}; },
         "Numerador 'N1': o range 0–9223372036854775807 é grande demais para ser contado."},
        {"a primeira falha na ordem da lista vence",
         [](Projeto& p) {
             // A has a bad range and B a bad rotation. Although rotation precedes range within one
             // numerator, A stands first in the list and is fully checked before B.
             auto a = numerador("A", 5, 1);
             auto b = numerador("B", 1, 5);
             b->rotacao = 1;
             p.numeradores = {a, b};
         },
         "Numerador 'A': número final (1) é menor que o inicial (5)."},
    };
    for (const auto& c : casos) {
        Projeto p;
        c.montar(p);
        EXPECT_EQ(mensagem_de_validacao(p), c.mensagem) << c.descricao;
    }
}

TEST(Validacao, ProjetosValidos) {
    struct Caso {
        const char* descricao;
        std::function<void(Projeto&)> montar;
    };
    const Caso casos[] = {
        {"dois ranges do mesmo tamanho",
         [](Projeto& p) { p.numeradores = {numerador("N1", 1, 250), numerador("N2", 251, 500)}; }},
        {"range invertido não colocado",
         [](Projeto& p) { p.numeradores = {numerador("N1", 1, 5), numerador("R", 10, 9, false)}; }},
        {"clone de pai não colocado",
         [](Projeto& p) {
             // Ten numbers against a hundred is accepted here, because neither an unplaced parent
             // nor its clone takes part in the comparison of sizes.
             auto pai = numerador("Pai", 1, 10, false);
             p.numeradores = {pai, clone("C", pai->id), numerador("N", 1, 100)};
         }},
        {"clone não colocado com pai ausente",
         [](Projeto& p) { p.numeradores = {numerador("N", 1, 5), clone("C", "x", false)}; }},
        {"rotações válidas", [](Projeto& p) {
             // The numerators added here share the name "N", so names need not be unique; the id
             // is what identifies a numerator.
             for (auto r : ROTACOES_VALIDAS) {
                 auto n = numerador("N", 1, 5);
                 n->rotacao = r;
                 p.numeradores.push_back(n);
             }
         }},
    };
    for (const auto& c : casos) {
        Projeto p;
        c.montar(p);
        EXPECT_EQ(mensagem_de_validacao(p), "") << c.descricao;
    }
}

TEST(ContagemDePaginas, FrenteESaida) {
    Projeto p;
    p.numeradores = {numerador("N1", 1, 1000)};
    EXPECT_EQ(total_paginas_frente(p), 1000);
    EXPECT_EQ(total_paginas_saida(p), 1000);
    // Having back artwork doubles the output but leaves the front count alone. With 3 copies the
    // 1000 numbers give 3000 fronts and 6000 output pages.
    p.arte_verso = "/tmp/verso.pdf";
    EXPECT_EQ(total_paginas_saida(p), 2000);
    p.copias_por_numero = 3;
    EXPECT_EQ(total_paginas_frente(p), 3000);
    EXPECT_EQ(total_paginas_saida(p), 6000);

    // The first independent numerator stands for all, unplaced ones ignored.
    Projeto q;
    q.numeradores = {numerador("R", 1, 7, false), numerador("A", 11, 20), numerador("B", 21, 30)};
    EXPECT_EQ(total_paginas_frente(q), 10);
}

TEST(ContagemDePaginas, EstourosSaoRecusadosComMensagem) {
    Projeto p;
    // The range has 2^62 numbers, and two copies of each would make 2^63 pages, one more than
    // MAX64. The product must be refused before it wraps to a negative count.
    p.numeradores = {numerador("N1", 1, MAX64 / 2 + 1)};
    p.copias_por_numero = 2;
    try {
        total_paginas_frente(p);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(),
                     "O trabalho teria páginas demais para serem contadas (4611686018427387904 números × 2 "
                     "cópias por número).");
    }
    // With a single copy the front count fits again, so the overflow now arises in the doubling
    // for the back and has its own message.
    p.copias_por_numero = 1;
    p.arte_verso = "v.pdf";
    EXPECT_EQ(total_paginas_frente(p), MAX64 / 2 + 1);
    try {
        total_paginas_saida(p);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(),
                     "O trabalho teria páginas demais para serem contadas (4611686018427387904 páginas de "
                     "frente, cada uma com verso).");
    }
}

TEST(ValoresDaPagina, CopiasPorNumeroRepetemCadaPasso) {
    Projeto p;
    auto n = numerador("N1", 5, 7);
    p.numeradores = {n};
    p.copias_por_numero = 2;
    EXPECT_EQ(total_paginas_frente(p), 6);
    // The step is the page index divided by the copies, rounded down, and is added to the first
    // number: page 3 gives 5 + 3 / 2 = 6.
    const std::int64_t esperados[] = {5, 5, 6, 6, 7, 7};
    for (std::int64_t i = 0; i < 6; ++i) EXPECT_EQ(valores_da_pagina(p, i).at(n->id), esperados[i]) << i;
    // Page 6 is step 3, hence 5 + 3 = 8 although the range ends at 7. The caller has to keep the
    // index below the page count.
    EXPECT_EQ(valores_da_pagina(p, 6).at(n->id), 8) << "além do range, sem limite";
}

TEST(ValoresDaPagina, ClonesENaoColocados) {
    Projeto p;
    auto pai = numerador("Pai", 1, 10, false);
    auto c = clone("C", pai->id);
    auto n = numerador("N", 1, 100);
    auto c_n = clone("CN", n->id, false);
    p.numeradores = {c, pai, n, c_n};  // a clone before its parent still finds it
    // Index 50 is far past the parent's range of 1 to 10 and still yields 1 + 50 = 51 for it and
    // its clone. Unplaced numerators get a value too, which is why four entries come back.
    const auto v = valores_da_pagina(p, 50);
    EXPECT_EQ(v.size(), 4u);
    EXPECT_EQ(v.at(pai->id), 51);
    EXPECT_EQ(v.at(c->id), 51) << "passa do range do pai";
    EXPECT_EQ(v.at(n->id), 51);
    EXPECT_EQ(v.at(c_n->id), 51);
}

TEST(ValoresDaPagina, CopiasAbaixoDeUmSaoRecusadas) {
    Projeto p;
    p.numeradores = {numerador("N1", 1, 5)};
    // The copies are the divisor of the page index, so 0 has no valid step. Both per-page
    // functions must refuse it on their own, since neither call here follows a validation.
    for (std::int64_t copias : {std::int64_t{0}, std::int64_t{-1}}) {
        p.copias_por_numero = copias;
        try {
            valores_da_pagina(p, 0);
            FAIL();
        } catch (const ValidacaoError& e) {
            EXPECT_STREQ(e.what(), "'Cópias por número' deve ser 1 ou maior.");
        }
        EXPECT_THROW(textos_da_pagina(p, 0), ValidacaoError);
    }
}

TEST(ValoresDaPagina, PaiAusenteNomeiaCloneEPai) {
    Projeto p;
    // The orphan clone is not placed. The values cover every numerator and therefore fail on it,
    // while the texts cover placed ones and still succeed.
    p.numeradores = {numerador("N1", 1, 5), clone("Canhoto", "abc123", false)};
    const char* esperado = "Clone 'Canhoto': o numerador pai (id 'abc123') não existe no projeto.";
    try {
        valores_da_pagina(p, 0);
        FAIL();
    } catch (const PaiAusenteError& e) {
        EXPECT_STREQ(e.what(), esperado);
    }
    // Unplaced: the texts of a page do not need it.
    EXPECT_EQ(textos_da_pagina(p, 0).size(), 1u);
    // Placing the clone through the shared pointer is enough to make the texts need the missing
    // parent, and they then fail with the same message as the values.
    p.numeradores[1]->colocado = true;
    try {
        textos_da_pagina(p, 0);
        FAIL();
    } catch (const PaiAusenteError& e) {
        EXPECT_STREQ(e.what(), esperado);
    }
}

TEST(ValoresDaPagina, CicloDeClonesERecusado) {
    Projeto p;
    // Both clones start with an empty parent because an id is not known until its numerator
    // exists; the two lines after them close the circle.
    auto a = clone("A", "");
    auto b = clone("B", "");
    a->clone_de = b->id;
    b->clone_de = a->id;
    p.numeradores = {numerador("N", 1, 5), a, b};
    try {
        valores_da_pagina(p, 0);
        FAIL();
    } catch (const ValidacaoError& e) {
        // The lookup stops as soon as the parent turns out to be a clone, so a circle ends in an
        // error and not in endless following. A is named because it comes before B in the list.
        EXPECT_STREQ(e.what(), "Clone 'A': não é permitido clonar outro clone (clone o numerador original).");
    }
}

TEST(ValoresDaPagina, EstouroDoMaiorNumeroERecusado) {
    Projeto p;
    p.numeradores = {numerador("Fim", MAX64, MAX64)};
    // The largest number itself is still usable; the failure starts on the next page, where one
    // more would overflow.
    EXPECT_EQ(valores_da_pagina(p, 0).at(p.numeradores[0]->id), MAX64);
    try {
        valores_da_pagina(p, 1);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(), "Numerador 'Fim': o número desta página passaria do maior número possível.");
    }
}

TEST(TextosDaPagina, IguaisAosDoPlano) {
    Projeto p;
    auto a = numerador("A", 1, 4);
    a->digitos = 2;
    auto c = clone("C", a->id);
    c->prefixo = "#";
    p.numeradores = {a, numerador("B", 11, 14), c};
    // Four numbers with two copies each make the 8 pages compared below, so the comparison also
    // crosses pages that repeat a number.
    p.copias_por_numero = 2;
    const auto plano = plano_de_paginas(p);
    ASSERT_EQ(plano.size(), 8u);
    for (std::int64_t i = 0; i < 8; ++i) {
        const auto textos = textos_da_pagina(p, i);
        // The sizes have to agree before the loop indexes both lists with k.
        ASSERT_EQ(textos.size(), plano[static_cast<std::size_t>(i)].textos.size());
        for (std::size_t k = 0; k < textos.size(); ++k) {
            EXPECT_EQ(textos[k].texto, plano[static_cast<std::size_t>(i)].textos[k].texto);
            // Compares pointers: both ways of getting a page must refer to the project's own
            // numerators, in the same order.
            EXPECT_EQ(textos[k].numerador, plano[static_cast<std::size_t>(i)].textos[k].numerador);
        }
    }
}

namespace {

// Reduces a planned page to its strings, in order, so that a whole page can be compared in one
// expectation.
std::vector<std::string> textos(const PaginaPlanejada& pagina) {
    std::vector<std::string> t;
    for (const auto& texto : pagina.textos) t.push_back(texto.texto);
    return t;
}

}  // namespace

TEST(PlanoDePaginas, SoFrentes) {
    Projeto p;
    auto n = numerador("N1", 1, 3);
    // Three digits pad with zeros on the left, so 1 prints as "001".
    n->digitos = 3;
    p.numeradores = {n};
    const auto plano = plano_de_paginas(p);
    ASSERT_EQ(plano.size(), 3u);
    const char* esperados[] = {"001", "002", "003"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plano[i].tipo, "frente");
        EXPECT_EQ(plano[i].indice_frente, static_cast<std::int64_t>(i));
        ASSERT_EQ(plano[i].textos.size(), 1u);
        EXPECT_EQ(plano[i].textos[0].texto, esperados[i]);
        EXPECT_EQ(plano[i].textos[0].numerador, n) << "o elemento vivo, não uma cópia";
    }
}

TEST(PlanoDePaginas, ComVersoAlterna) {
    Projeto p;
    auto n = numerador("N1", 1, 3);
    n->digitos = 3;
    p.numeradores = {n};
    p.arte_verso = "/tmp/verso.pdf";
    const auto plano = plano_de_paginas(p);
    ASSERT_EQ(plano.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Fronts fall on even positions and backs on odd ones, so position 4 is front 2 and
        // carries the third number, "003". A back has neither a front index nor texts.
        if (i % 2 == 0) {
            EXPECT_EQ(plano[i].tipo, "frente");
            EXPECT_EQ(plano[i].indice_frente, static_cast<std::int64_t>(i / 2));
            EXPECT_EQ(plano[i].textos.size(), 1u);
        } else {
            EXPECT_EQ(plano[i].tipo, "verso");
            EXPECT_FALSE(plano[i].indice_frente.has_value());
            EXPECT_TRUE(plano[i].textos.empty());
        }
    }
    EXPECT_EQ(plano[4].textos[0].texto, "003");
}

TEST(PlanoDePaginas, CloneUsaSeuProprioFormato) {
    Projeto p;
    auto a = numerador("A", 1, 2);
    a->prefixo = "A";
    auto b = clone("B", a->id);
    // A clone takes just the number from its parent. Prefix and digits are its own, so step 0
    // prints "A1" beside "B001". The draft is not placed and adds no text.
    b->prefixo = "B";
    b->digitos = 3;
    p.numeradores = {a, b, numerador("Rascunho", 1, 2, false)};
    const auto plano = plano_de_paginas(p);
    ASSERT_EQ(plano.size(), 2u);
    EXPECT_EQ(textos(plano[0]), (std::vector<std::string>{"A1", "B001"}));
    EXPECT_EQ(textos(plano[1]), (std::vector<std::string>{"A2", "B002"}));
    EXPECT_EQ(plano[0].textos[1].numerador, b);
}

TEST(PlanoDePaginas, VariosNumeradoresECopias) {
    Projeto p;
    // The parent is unplaced and its range has a single number, while the others have two. The
    // clone simply goes on counting past it, to 101 on the second step.
    auto pai = numerador("Pai", 100, 100, false);
    p.numeradores = {numerador("N1", 1, 2), numerador("N2", 3, 4), clone("C", pai->id), pai};
    p.copias_por_numero = 2;
    const auto plano = plano_de_paginas(p);
    ASSERT_EQ(plano.size(), 4u);
    EXPECT_EQ(textos(plano[0]), (std::vector<std::string>{"1", "3", "100"}));
    EXPECT_EQ(textos(plano[1]), (std::vector<std::string>{"1", "3", "100"}));
    // Page 3 with two copies is step 3 / 2 = 1, the second number of each range. The texts follow
    // the order of the project's list.
    EXPECT_EQ(textos(plano[3]), (std::vector<std::string>{"2", "4", "101"}));
}

TEST(PlanoDePaginas, ProjetoInvalidoNaoTemPlano) {
    Projeto p;
    // 250 numbers against 249: planning applies the validation rules itself, so a caller cannot
    // obtain a plan for a project they refuse.
    p.numeradores = {numerador("N1", 1, 250), numerador("N2", 251, 499)};
    EXPECT_THROW(plano_de_paginas(p), ValidacaoError);
    Projeto vazio;
    try {
        plano_de_paginas(vazio);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(), "Nenhum numerador foi colocado na página.");
    }
}

TEST(PlanoDePaginas, LimitesDoTrabalho) {
    struct Caso {
        std::int64_t fim;
        bool verso;
        std::int64_t copias;
        int numeradores;
        const char* mensagem;  // nullptr: accepted (checked by size only)
    };
    // The limit applies to output pages, after copies and backs: 400000 x 3 = 1200000 and 500001 x
    // 2 = 1000002. Doubling MAX64 / 2 gives MAX64 - 1, which still fits, so the exact count can be
    // shown. The last case is within the page limit but would hold 100000 x 1000 = 100 million
    // texts, so memory is what refuses it.
    const Caso casos[] = {
        {1'000'001, false, 1, 1,
         "O trabalho teria 1000001 páginas; o limite é 1000000 páginas por PDF — divida o range em partes."},
        {500'001, true, 1, 1,
         "O trabalho teria 1000002 páginas; o limite é 1000000 páginas por PDF — divida o range em partes."},
        {400'000, false, 3, 1,
         "O trabalho teria 1200000 páginas; o limite é 1000000 páginas por PDF — divida o range em partes."},
        {MAX64 / 2, true, 1, 1,
         "O trabalho teria 9223372036854775806 páginas; o limite é 1000000 páginas por PDF — divida o range em "
         "partes."},
        {100'000, false, 1, 1000,
         "Os textos das 100000 páginas não cabem na memória (o limite é 1024 MB) — divida o range em partes ou "
         "encurte prefixos e sufixos."},
    };
    for (const auto& c : casos) {
        Projeto p;
        for (int k = 0; k < c.numeradores; ++k) p.numeradores.push_back(numerador("N", 1, c.fim));
        if (c.verso) p.arte_verso = "v.pdf";
        p.copias_por_numero = c.copias;
        try {
            plano_de_paginas(p);
            FAIL() << c.fim;
        } catch (const ValidacaoError& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
        // The counts themselves still answer.
        EXPECT_NO_THROW(total_paginas_saida(p));
    }

    Projeto no_limite;
    // Exactly one million pages, 500000 fronts with their backs, is accepted: the limit is
    // inclusive.
    no_limite.numeradores = {numerador("N", 1, 500'000)};
    no_limite.arte_verso = "v.pdf";
    EXPECT_EQ(plano_de_paginas(no_limite).size(), 1'000'000u);
}

TEST(PlanoDePaginas, PrefixosLongosEmMuitasPaginas) {
    Projeto p;
    auto n = numerador("Longo", 1, 1000);
    // 1000 pages with two million characters each come to about 1900 MB, over the limit of 1024
    // MB. The estimate therefore has to count the length of the text and not just the number of
    // texts.
    n->prefixo = std::string(2'000'000, 'x');
    p.numeradores = {n};
    try {
        plano_de_paginas(p);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(),
                     "Os textos das 1000 páginas não cabem na memória (o limite é 1024 MB) — divida o range em "
                     "partes ou encurte prefixos e sufixos.");
    }
    // The project holds the same numerator, so shortening the prefix here changes the project:
    // 1000 pages of about 1000 characters need roughly 1 MB and are accepted.
    n->prefixo.resize(1000);
    EXPECT_EQ(plano_de_paginas(p).size(), 1000u);
}

TEST(PlanoDePaginas, CloneDePaiNaoColocadoPertoDoLimite) {
    Projeto p;
    // The parent is already at the largest number and is not placed, so its range is not compared
    // with that of N. The first page works; the second would need MAX64 + 1 for the clone, and the
    // message names the clone because it is the element on the page.
    auto pai = numerador("Pai", MAX64, MAX64, false);
    p.numeradores = {numerador("N", 1, 2), pai, clone("Canhoto", pai->id)};
    try {
        plano_de_paginas(p);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(), "Numerador 'Canhoto': o número desta página passaria do maior número possível.");
    }
}

TEST(PlanoDePaginas, DigitosDemaisRecusados) {
    Projeto p;
    auto n = numerador("Grande", 1, 2);
    // The width is limited to 100 digits, and the refusal must come before any text is padded to a
    // billion characters.
    n->digitos = 1'000'000'000;
    p.numeradores = {n};
    try {
        plano_de_paginas(p);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(), "Numerador 'Grande': 1000000000 dígitos é demais (o máximo é 100).");
    }
}

TEST(PlanoDePaginas, MuitosClonesDeUmSoPai) {
    // Every clone finds its parent by id; a search per clone would make this
    // project take minutes.
    Projeto p;
    auto pai = numerador("Pai", 1, 2);
    p.numeradores.push_back(pai);
    for (int i = 0; i < 100000; ++i) p.numeradores.push_back(numerador("R" + std::to_string(i), 1, 1, false));
    // All clones share one parent and one name, and take no part in the comparison of sizes.
    for (int i = 0; i < 100000; ++i) p.numeradores.push_back(clone("C", pai->id));
    EXPECT_NO_THROW(validar_projeto(p));
    const auto plano = plano_de_paginas(p);
    ASSERT_EQ(plano.size(), 2u);
    // The parent and its 100000 clones are placed, giving 100001 texts; the R numerators are not.
    EXPECT_EQ(plano[1].textos.size(), 100001u);
    EXPECT_EQ(plano[1].textos.back().texto, "2");
    EXPECT_EQ(textos_da_pagina(p, 1).back().texto, "2");
    // Values also cover the unplaced numerators: 1 + 100000 + 100000 = 200001 entries, one per id.
    EXPECT_EQ(valores_da_pagina(p, 1).size(), 200001u);
}
