/*
 * Tests how a Projeto becomes JSON text, comes back from it, and is saved to and loaded from disk.
 * serializar_projeto and projeto_de_texto are checked byte by byte and message by message,
 * including number text, field order, encoding errors and wrong types. The disk tests then run
 * escrever_arquivo_projeto and ler_arquivo_projeto in a temporary folder of their own. There a
 * failed save must leave the earlier file intact and no temporary file behind, and failures are
 * reported as ErroArquivoProjeto.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/json_saida.h"
#include "core/projeto_arquivo.h"
#include "core/sequencing.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Saved text uses the platform's line ends, so expected bytes have to be built with the same ones.
const std::string NL = "\r\n";
#else
const std::string NL = "\n";
#endif

// Lines joined by the platform's line end, without a final one.
std::string linhas(std::initializer_list<const char*> ls) {
    std::string s;
    for (const char* l : ls) {
        // The separator goes before each line but the first, which is what leaves the end of the
        // text bare.
        if (!s.empty()) s += NL;
        s += l;
    }
    return s;
}

// Returns the error message, or an empty string when the text is accepted. A case that should be
// refused but isn't therefore shows up as a mismatch. Exceptions of other types pass through and
// fail the test.
std::string erro_ao_ler(const std::string& bytes) {
    try {
        projeto_de_texto(bytes);
    } catch (const ErroArquivoProjeto& e) {
        return e.what();
    }
    return "";
}

// Builds a project full of values that are easy to damage on the way to text and back: accents,
// quotes, backslashes, control characters, reals that need an exponent or 17 digits, and both ends
// of the 64-bit range. It is used for round trips in memory and on disk.
Projeto projeto_completo() {
    Projeto p;
    p.arte_frente = "/home/gráfica/artes/frente.pdf";
    p.arte_verso = "C:\\Trabalhos\\verso \"final\".png";
    p.pagina_arte_frente = 2;
    p.pagina_arte_verso = 1;
    p.rotacao_arte_frente = 90;
    p.rotacao_arte_verso = 270;
    p.largura_folha_mm = 320.5;
    p.altura_folha_mm = 450.0;
    p.arte_frente_x_mm = -3.25;
    p.arte_frente_y_mm = 0.1 + 0.2;
    p.escala_arte_frente = 1e-05;
    p.arte_verso_x_mm = 1e16;
    // Negative zero compares equal to zero, so its sign needs a check of its own after reading.
    p.arte_verso_y_mm = -0.0;
    p.escala_arte_verso = 2.834645669291339;
    p.largura_pagina_mm = 100.0;
    p.altura_pagina_mm = 123456789012345.6;
    p.copias_por_numero = 3;
    auto n = std::make_shared<Numerador>();
    n->nome = "Numeração ção\tç";
    n->prefixo = "Nº ";
    n->sufixo = "\x01/";
    n->digitos = 6;
    n->fonte = "DejaVu Sans";
    n->negrito = true;
    n->italico = true;
    n->tamanho_pt = 14.5;
    n->cor = {255, 128, 0};
    n->rotacao = 180;
    n->alinhamento = "direita";
    n->posicao_x_mm = 12.34;
    n->posicao_y_mm = 56.78;
    // The smallest 64-bit integer can't be written as a single literal, because the minus is
    // applied to a number that is already too large.
    n->numero_inicial = -9223372036854775807 - 1;
    n->numero_final = 9223372036854775807;
    auto c = std::make_shared<Numerador>();
    // The link is by id, so it survives saving only if the id of n is written and read back
    // unchanged.
    c->clone_de = n->id;
    c->colocado = false;
    auto vazio = std::make_shared<Numerador>();
    // A clone_de that holds an empty text is not the same as none, and the two must stay distinct
    // in the file.
    vazio->clone_de = "";
    p.numeradores = {n, c, vazio};
    auto v = std::make_shared<CampoVariavel>();
    v->coluna = "Cliente";
    v->nome = "Nome do cliente";
    p.campos_variaveis = {v};
    return p;
}

}  // namespace

TEST(TextoReal, MaisCurtoComFracaoEExpoente) {
    struct Caso {
        double valor;
        const char* texto;
    };
    // The text is the shortest that reads back to the same double. Plain notation runs from 0.0001
    // to just below 1e16 and carries a fraction even for whole numbers, as in 210.0. Outside that
    // range an exponent of at least two digits is used, as in 9.9999e-05 and 1e+16. Near 1.2e16
    // doubles are 2 apart, so the literal ending in 567 is stored, and printed, as 568.
    const Caso casos[] = {
        {0.1, "0.1"},
        {210.0, "210.0"},
        {1e-05, "1e-05"},
        {1e16, "1e+16"},
        {123456789012345.6, "123456789012345.6"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {1e15, "1000000000000000.0"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.000099999, "9.9999e-05"},
        {1.5e-7, "1.5e-07"},
        {1e100, "1e+100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {2.834645669291339, "2.834645669291339"},
        {9999999999999998.0, "9999999999999998.0"},
        {1.2345678901234567e16, "1.2345678901234568e+16"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-1.5, "-1.5"},
        {1e22, "1e+22"},
        {-123.456e-10, "-1.23456e-08"},
        {9223372036854775808.0, "9.223372036854776e+18"},
    };
    for (const auto& c : casos) {
        const std::string texto = _texto_real(c.valor);
        EXPECT_EQ(texto, c.texto);
        // And it reads back to the very same value.
        EXPECT_EQ(std::strtod(texto.c_str(), nullptr), c.valor) << texto;
    }
}

TEST(Bytes, ProjetoVazio) {
    // Fixes the whole layout: two spaces of indent, members in this order, null for absent values,
    // empty lists on one line and versao at the end. A change in any of them would alter the bytes
    // of saved projects.
    const std::string esperado = linhas({
        "{",
        "  \"arte_frente\": null,",
        "  \"arte_verso\": null,",
        "  \"pagina_arte_frente\": 0,",
        "  \"pagina_arte_verso\": 0,",
        "  \"rotacao_arte_frente\": 0,",
        "  \"rotacao_arte_verso\": 0,",
        "  \"largura_folha_mm\": 210.0,",
        "  \"altura_folha_mm\": 297.0,",
        "  \"arte_frente_x_mm\": 0.0,",
        "  \"arte_frente_y_mm\": 0.0,",
        "  \"escala_arte_frente\": 1.0,",
        "  \"arte_verso_x_mm\": 0.0,",
        "  \"arte_verso_y_mm\": 0.0,",
        "  \"escala_arte_verso\": 1.0,",
        "  \"largura_pagina_mm\": null,",
        "  \"altura_pagina_mm\": null,",
        "  \"copias_por_numero\": 1,",
        "  \"numeradores\": [],",
        "  \"campos_variaveis\": [],",
        "  \"versao\": 1",
        "}",
    });
    const Projeto p;
    EXPECT_EQ(serializar_projeto(p), esperado);
    // Both lists are empty, so no generated id gets in the way of comparing with a fresh Projeto.
    EXPECT_TRUE(projeto_de_texto(esperado) == p);
}

TEST(Bytes, NumeradorComAcentosECor) {
    Projeto p;
    auto n = std::make_shared<Numerador>();
    n->nome = "Bilhete nº 1 – ação";
    n->prefixo = "\"A\"\\";
    n->sufixo = "\n\t\x1f";
    n->cor = {10, 20, 30};
    // The id is set by hand because a new element gets a random one, which would make the expected
    // bytes impossible to write down.
    n->id = "0123456789abcdef0123456789abcdef";
    n->numero_final = 500;
    p.numeradores = {n};
    auto c = std::make_shared<CampoVariavel>();
    c->id = "fedcba9876543210fedcba9876543210";
    c->clone_de = n->id;
    c->coluna = "Coluna é";
    p.campos_variaveis = {c};
    const std::string esperado = linhas({
        "  \"numeradores\": [",
        "    {",
        "      \"nome\": \"Bilhete nº 1 – ação\",",
        "      \"prefixo\": \"\\\"A\\\"\\\\\",",
        "      \"sufixo\": \"\\n\\t\\u001f\",",
        "      \"digitos\": 1,",
        "      \"fonte\": \"Arial\",",
        "      \"negrito\": false,",
        "      \"italico\": false,",
        "      \"tamanho_pt\": 12.0,",
        "      \"cor\": [",
        "        10,",
        "        20,",
        "        30",
        "      ],",
        "      \"rotacao\": 0,",
        "      \"alinhamento\": \"esquerda\",",
        "      \"posicao_x_mm\": 0.0,",
        "      \"posicao_y_mm\": 0.0,",
        "      \"id\": \"0123456789abcdef0123456789abcdef\",",
        "      \"clone_de\": null,",
        "      \"colocado\": true,",
        "      \"numero_inicial\": 1,",
        "      \"numero_final\": 500",
        "    }",
        "  ],",
        "  \"campos_variaveis\": [",
        "    {",
        "      \"nome\": \"\",",
        "      \"prefixo\": \"\",",
        "      \"sufixo\": \"\",",
        "      \"digitos\": 1,",
        "      \"fonte\": \"Arial\",",
        "      \"negrito\": false,",
        "      \"italico\": false,",
        "      \"tamanho_pt\": 12.0,",
        "      \"cor\": [",
        "        0,",
        "        0,",
        "        0",
        "      ],",
        "      \"rotacao\": 0,",
        "      \"alinhamento\": \"esquerda\",",
        "      \"posicao_x_mm\": 0.0,",
        "      \"posicao_y_mm\": 0.0,",
        "      \"id\": \"fedcba9876543210fedcba9876543210\",",
        "      \"clone_de\": \"0123456789abcdef0123456789abcdef\",",
        "      \"colocado\": true,",
        "      \"coluna\": \"Coluna é\"",
        "    }",
        "  ],",
        "  \"versao\": 1",
        "}",
    });
    const std::string bytes = serializar_projeto(p);
    // Without this check the subtraction below would wrap around for a short text, and substr
    // would throw instead of giving a readable failure.
    ASSERT_GE(bytes.size(), esperado.size());
    // Just the tail is compared, from numeradores on. The members before it are covered by the
    // empty project.
    EXPECT_EQ(bytes.substr(bytes.size() - esperado.size()), esperado);
    EXPECT_NE(bytes.back(), '\n');
}

TEST(IdaEVolta, ProjetoCompletoVoltaIgual) {
    const Projeto p = projeto_completo();
    const std::string bytes = serializar_projeto(p);
    const Projeto lido = projeto_de_texto(bytes);
    EXPECT_TRUE(lido == p);
    ASSERT_EQ(lido.numeradores.size(), 3u);
    EXPECT_EQ(lido.numeradores[0]->id, p.numeradores[0]->id);
    // The clone must still point at the id its parent has after reading, so neither may be
    // generated again.
    EXPECT_EQ(lido.numeradores[1]->clone_de, p.numeradores[0]->id);
    EXPECT_EQ(lido.numeradores[2]->clone_de, std::string());
    EXPECT_EQ(lido.numeradores[0]->nome, p.numeradores[0]->nome);
    EXPECT_EQ(lido.numeradores[0]->numero_inicial, p.numeradores[0]->numero_inicial);
    EXPECT_EQ(lido.campos_variaveis[0]->coluna, "Cliente");
    // Project equality treats -0.0 and 0.0 as the same, so the sign is looked at directly.
    EXPECT_TRUE(std::signbit(lido.arte_verso_y_mm));
    // Also catches losses that equality can't see, and means that opening and saving a project
    // without changes leaves its bytes alone.
    EXPECT_EQ(serializar_projeto(lido), bytes) << "salvar de novo dá os mesmos bytes";
}

TEST(Leitura, ArquivoEscritoAMao) {
    // Other layout, CRLF, tabs, integers where reals belong, 3.0 in an
    // integer field, members out of order, unknown members, no versao.
    const std::string texto =
        "{\"numeradores\":[{\"numero_final\":20,\"numero_inicial\":11,\"nome\":\"A\",\"extra\":{\"x\":[1,2]},"
        "\"cor\":[1,2.0,3],\"digitos\":3.0,\"numero_final\":-0.0,\"numero_final\":2e1}],\r\n\t\"largura_folha_mm\" : 210 ,\r\n"
        "\"altura_folha_mm\": 2.97e2, \"copias_por_numero\": 2, \"arte_verso\": \"v.pdf\",\r\n"
        "\"desconhecido\": true}\r\n";
    const Projeto p = projeto_de_texto(texto);
    EXPECT_DOUBLE_EQ(p.largura_folha_mm, 210.0);
    EXPECT_DOUBLE_EQ(p.altura_folha_mm, 297.0);
    EXPECT_EQ(p.copias_por_numero, 2);
    ASSERT_EQ(p.numeradores.size(), 1u);
    const auto& n = *p.numeradores[0];
    EXPECT_EQ(n.nome, "A");
    EXPECT_EQ(n.digitos, 3);
    EXPECT_EQ(n.cor, (Cor{1, 2, 3}));
    EXPECT_EQ(n.numero_inicial, 11);
    EXPECT_EQ(n.numero_final, 20);
    EXPECT_TRUE(n.colocado) << "sem colocado: colocado";
    EXPECT_EQ(n.id.size(), 32u) << "sem id: um novo";
    // 11 to 20 is 10 numbers, times 2 copies, times 2 sides because arte_verso is set: 40 pages.
    EXPECT_EQ(total_paginas_saida(p), 40);

    // Unknown members are ignored on reading and not kept, so saving the project again drops them.
    const std::string de_novo = serializar_projeto(p);
    EXPECT_EQ(de_novo.find("extra"), std::string::npos);
    EXPECT_EQ(de_novo.find("desconhecido"), std::string::npos);
}

TEST(Leitura, VersaoEIgnorada) {
    // Neither another version number nor a value of the wrong type causes an error, unlike the
    // known fields. The projects have no elements, whose new ids would make them differ.
    const Projeto a = projeto_de_texto(R"({"versao": 2, "copias_por_numero": 4})");
    const Projeto b = projeto_de_texto(R"({"copias_por_numero": 4})");
    const Projeto c = projeto_de_texto(R"({"versao": "qualquer coisa", "copias_por_numero": 4})");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == c);
    EXPECT_EQ(a.copias_por_numero, 4);
}

TEST(Leitura, SemIdOClonePerdeOPai) {
    // N1 gets a new id because the file gives none, so no numerador matches antigo. Reading
    // accepts this, since it checks types and not links. The broken link is reported by
    // validar_projeto.
    const Projeto p = projeto_de_texto(
        R"({"numeradores": [{"nome": "N1", "numero_final": 5}, {"nome": "C", "clone_de": "antigo"}]})");
    try {
        validar_projeto(p);
        FAIL();
    } catch (const ValidacaoError& e) {
        EXPECT_STREQ(e.what(), "Clone 'C': o numerador pai não existe mais.");
    }
}

TEST(Leitura, EntradasRecusadas) {
    struct Caso {
        std::string bytes;
        const char* mensagem;
    };
    // The checks run in order: byte order mark, UTF-8 over the whole text, JSON syntax, an object
    // at the top, then each field. That is why a stray byte after a complete object is an encoding
    // error and not a syntax one. Lines and columns start at 1 and mark the first byte of the bad
    // sequence: in the second case the byte after caf is the 21st. The path in a message gives the
    // place in the list from 0, as in numeradores[2].digitos.
    const Caso casos[] = {
        {"\xEF\xBB\xBF{}", "O arquivo começa com uma marca de ordem de bytes (BOM); um projeto é UTF-8 sem BOM."},
        {"{\"arte_frente\": \"caf\xE9\"}", "O arquivo não está em UTF-8 válido (linha 1, coluna 21)."},
        {"{\n  \"nome\": \"\xC0\xAF\"}", "O arquivo não está em UTF-8 válido (linha 2, coluna 12)."},
        {"{\"a\": \"\xED\xA0\x80\"}", "O arquivo não está em UTF-8 válido (linha 1, coluna 8)."},
        {"{\"a\": \"\xF4\x90\x80\x80\"}", "O arquivo não está em UTF-8 válido (linha 1, coluna 8)."},
        {"{\"a\": \"\xE2\x82\"}", "O arquivo não está em UTF-8 válido (linha 1, coluna 8)."},
        {"{\"a\": 1} \xFF", "O arquivo não está em UTF-8 válido (linha 1, coluna 10)."},
        {"", "O arquivo não é um JSON válido (linha 1, coluna 1)."},
        {"{\n  \"a\": 1,\n}", "O arquivo não é um JSON válido (linha 3, coluna 1)."},
        {"{\"a\": NaN}", "O arquivo não é um JSON válido (linha 1, coluna 7)."},
        {"{} {}", "O arquivo não é um JSON válido (linha 1, coluna 4)."},
        {"[]", "O arquivo não contém um objeto JSON no nível principal."},
        {"\"texto\"", "O arquivo não contém um objeto JSON no nível principal."},
        {"null", "O arquivo não contém um objeto JSON no nível principal."},
        {R"({"numeradores": {}})", "O campo 'numeradores' deveria ser uma lista."},
        {R"({"campos_variaveis": null})", "O campo 'campos_variaveis' deveria ser uma lista."},
        {R"({"numeradores": [{}, 3]})", "O campo 'numeradores[1]' deveria ser um objeto."},
        {R"({"campos_variaveis": [[]]})", "O campo 'campos_variaveis[0]' deveria ser um objeto."},
        {R"({"arte_frente": 3})", "O campo 'arte_frente' deveria ser um texto ou null."},
        {R"({"pagina_arte_frente": "0"})", "O campo 'pagina_arte_frente' deveria ser um número inteiro."},
        {R"({"rotacao_arte_verso": 90.5})", "O campo 'rotacao_arte_verso' deveria ser um número inteiro."},
        {R"({"copias_por_numero": true})", "O campo 'copias_por_numero' deveria ser um número inteiro."},
        {R"({"copias_por_numero": null})", "O campo 'copias_por_numero' deveria ser um número inteiro."},
        {R"({"copias_por_numero": 9223372036854775808})", "O campo 'copias_por_numero' tem um número grande demais."},
        {R"({"copias_por_numero": 1e19})", "O campo 'copias_por_numero' tem um número grande demais."},
        {R"({"largura_folha_mm": "210"})", "O campo 'largura_folha_mm' deveria ser um número."},
        {R"({"largura_folha_mm": 1e400})", "O arquivo tem um número grande demais para ser lido."},
        {R"({"largura_pagina_mm": false})", "O campo 'largura_pagina_mm' deveria ser um número ou null."},
        {R"({"numeradores": [{}, {}, {"digitos": 3.5}]})", "O campo 'numeradores[2].digitos' deveria ser um número inteiro."},
        {R"({"numeradores": [{"nome": 1}]})", "O campo 'numeradores[0].nome' deveria ser um texto."},
        {R"({"numeradores": [{"negrito": 1}]})", "O campo 'numeradores[0].negrito' deveria ser true ou false."},
        {R"({"numeradores": [{"colocado": "sim"}]})", "O campo 'numeradores[0].colocado' deveria ser true ou false."},
        {R"({"numeradores": [{"tamanho_pt": []}]})", "O campo 'numeradores[0].tamanho_pt' deveria ser um número."},
        {R"({"numeradores": [{"id": null}]})", "O campo 'numeradores[0].id' deveria ser um texto."},
        {R"({"numeradores": [{"clone_de": 7}]})", "O campo 'numeradores[0].clone_de' deveria ser um texto ou null."},
        {R"({"numeradores": [{"numero_final": -9223372036854775809}]})",
         "O campo 'numeradores[0].numero_final' tem um número grande demais."},
        {R"({"numeradores": [{"numero_final": 9007199254740993.0}]})",
         "O campo 'numeradores[0].numero_final' tem um número grande demais."},
        {R"({"campos_variaveis": [{"coluna": 2}]})", "O campo 'campos_variaveis[0].coluna' deveria ser um texto."},
        {R"({"numeradores": [{"cor": [0, 0]}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
        {R"({"numeradores": [{"cor": [0, 0, 0, 0]}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
        {R"({"numeradores": [{"cor": [0, 256, 0]}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
        {R"({"numeradores": [{"cor": [-1, 0, 0]}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
        {R"({"numeradores": [{"cor": [0, 0.5, 0]}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
        {R"({"numeradores": [{"cor": ["0", 0, 0]}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
        {R"({"numeradores": [{"cor": "#000000"}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
        {R"({"numeradores": [{"cor": {"r": 0}}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
        {R"({"numeradores": [{"cor": [0, 0, 1e300]}]})",
         "O campo 'numeradores[0].cor' deveria ser uma lista de três inteiros de 0 a 255."},
    };
    // The bytes are added to the failure output because many of the cases expect the same message.
    for (const auto& c : casos) EXPECT_EQ(erro_ao_ler(c.bytes), c.mensagem) << c.bytes;
}

TEST(Leitura, AninhamentoProfundoNaoDerruba) {
    // 100000 nested lists would exhaust the stack of a reader that calls itself for each level.
    // Under an unknown member they must be skipped without an error, and inside numeradores they
    // must be refused for their type.
    const std::string fundo = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(erro_ao_ler("{\"desconhecido\": " + fundo + "}"), "");
    EXPECT_EQ(erro_ao_ler("{\"numeradores\": [" + fundo + "]}"), "O campo 'numeradores[0]' deveria ser um objeto.");
}

TEST(Escrita, ValoresQueOJsonNaoGuardaSaoRecusados) {
    struct Caso {
        std::function<void(Projeto&)> estragar;
        const char* mensagem;
    };
    // JSON has no NaN or infinity, and its text must be UTF-8, so such values are stopped before
    // they make a file that can't be read again. Both infinities share one wording, and the
    // message uses the same field paths as the reading errors.
    const Caso casos[] = {
        {[](Projeto& p) { p.largura_folha_mm = std::nan(""); },
         "O campo 'largura_folha_mm' não tem um número finito (NaN), que um arquivo de projeto não pode guardar."},
        {[](Projeto& p) { p.altura_pagina_mm = -std::numeric_limits<double>::infinity(); },
         "O campo 'altura_pagina_mm' não tem um número finito (infinito), que um arquivo de projeto não pode "
         "guardar."},
        {[](Projeto& p) { p.numeradores[0]->tamanho_pt = std::numeric_limits<double>::infinity(); },
         "O campo 'numeradores[0].tamanho_pt' não tem um número finito (infinito), que um arquivo de projeto não "
         "pode guardar."},
        {[](Projeto& p) { p.numeradores[0]->nome = "caf\xE9"; },
         "O campo 'numeradores[0].nome' tem um texto que não é UTF-8 válido."},
        {[](Projeto& p) { p.arte_frente = "\xFF"; }, "O campo 'arte_frente' tem um texto que não é UTF-8 válido."},
    };
    for (const auto& c : casos) {
        // A new project for each case, with one numerador so that the changes to numeradores[0]
        // have something to act on.
        Projeto p;
        p.numeradores.push_back(std::make_shared<Numerador>());
        c.estragar(p);
        try {
            serializar_projeto(p);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.mensagem;
        } catch (const ErroArquivoProjeto& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}

// Gives each disk test an empty folder of its own, plus helpers to build paths in it, list it and
// read raw bytes. Listing the folder is how the tests notice leftover temporary files.
class ArquivoEmDisco : public ::testing::Test {
protected:
    void SetUp() override {
        // The new id keeps tests that run at the same time out of each other's folders.
        pasta_ = fs::temp_directory_path() / ("velmora-teste-" + novo_id());
        fs::create_directories(pasta_);
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes away write permission, and without giving it back the contents couldn't
        // be deleted. The error code versions are used so that a failed cleanup doesn't throw.
        fs::permissions(pasta_, fs::perms::owner_all, ec);
        fs::remove_all(pasta_, ec);
    }
    std::string caminho(const std::string& nome) const {
        // Going through u8string makes the name count as UTF-8 on each platform. A plain string
        // would be read in the local code page on Windows and spoil the accents.
        const auto u = (pasta_ / fs::path(std::u8string(nome.begin(), nome.end()))).u8string();
        return std::string(u.begin(), u.end());
    }
    std::vector<std::string> conteudo_da_pasta() const {
        std::vector<std::string> nomes;
        for (const auto& e : fs::directory_iterator(pasta_)) nomes.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted before they are compared with a
        // fixed list.
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }
    static std::string ler_bytes(const std::string& c) {
        // Binary mode stops Windows from turning CRLF into LF, which would hide the real bytes
        // from the comparison.
        std::ifstream f(fs::path(std::u8string(c.begin(), c.end())), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path pasta_;
};

TEST_F(ArquivoEmDisco, NomeLongoEPermissoesDoArquivoSobrevivem) {
    // A target name near the system's limit still leaves room for the
    // temporary file, and a file the operator made private stays private.
    const std::string alvo = caminho(std::string(240, 'a') + ".velmo");
    escrever_arquivo_projeto(alvo, Projeto{});
    const fs::path caminho_alvo(std::u8string(alvo.begin(), alvo.end()));
    fs::permissions(caminho_alvo, fs::perms::owner_read | fs::perms::owner_write);
    Projeto outro;
    outro.copias_por_numero = 3;
    // Saving puts a new file in place of the old one, so the permissions set above survive only if
    // they are carried over to it.
    escrever_arquivo_projeto(alvo, outro);
    EXPECT_EQ(ler_arquivo_projeto(alvo).copias_por_numero, 3);
    EXPECT_EQ(fs::status(caminho_alvo).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(conteudo_da_pasta().size(), 1u);
}

TEST_F(ArquivoEmDisco, SalvarELerDeVolta) {
    const Projeto p = projeto_completo();
    const std::string alvo = caminho("Pasta – ação.velmo");
    escrever_arquivo_projeto(alvo, p);
    // The file holds exactly the serialized text, with no line end added or changed on the way to
    // disk.
    EXPECT_EQ(ler_bytes(alvo), serializar_projeto(p));
    EXPECT_TRUE(ler_arquivo_projeto(alvo) == p);
    EXPECT_EQ(conteudo_da_pasta(), std::vector<std::string>{"Pasta – ação.velmo"}) << "sem sobras temporárias";

    // Saving again replaces the earlier file.
    Projeto outro;
    escrever_arquivo_projeto(alvo, outro);
    EXPECT_TRUE(ler_arquivo_projeto(alvo) == outro);
    EXPECT_EQ(conteudo_da_pasta().size(), 1u);
}

TEST_F(ArquivoEmDisco, FalhaDeGravacaoPreservaOAnteriorENaoDeixaTemporario) {
    // The target is a folder: the temporary file is written, the replace fails.
    const std::string alvo = caminho("e_uma_pasta.velmo");
    fs::create_directory(fs::path(alvo));
    // A file inside makes the folder non-empty, and it also shows afterwards that the failed save
    // left the contents alone.
    fs::path dentro = fs::path(alvo) / "dentro.txt";
    std::ofstream(dentro) << "x";
    try {
        escrever_arquivo_projeto(alvo, Projeto{});
        FAIL();
    } catch (const ErroArquivoProjeto& e) {
        // A search from position 0 tests the start of the message. The rest is the system's own
        // reason, which varies between platforms.
        EXPECT_EQ(std::string(e.what()).rfind("Não foi possível salvar '" + alvo + "': ", 0), 0u) << e.what();
    }
    EXPECT_EQ(conteudo_da_pasta(), std::vector<std::string>{"e_uma_pasta.velmo"});
    EXPECT_TRUE(fs::exists(dentro));

    // An invalid project never reaches the disk, and the earlier file stays.
    const std::string existente = caminho("bom.velmo");
    escrever_arquivo_projeto(existente, projeto_completo());
    const std::string antes = ler_bytes(existente);
    Projeto ruim;
    ruim.escala_arte_frente = std::nan("");
    // The NaN is refused while the text is being made, before the existing file is touched.
    // Opening the target first would already have emptied it.
    EXPECT_THROW(escrever_arquivo_projeto(existente, ruim), ErroArquivoProjeto);
    EXPECT_EQ(ler_bytes(existente), antes);
    // The two entries are the folder from the first half and bom.velmo, so no temporary file was
    // left by either failure.
    EXPECT_EQ(conteudo_da_pasta().size(), 2u);
}

TEST_F(ArquivoEmDisco, PastaInexistenteOuSemPermissao) {
    const std::string sem_pasta = caminho("nao/existe/p.velmo");
    try {
        escrever_arquivo_projeto(sem_pasta, Projeto{});
        FAIL();
    } catch (const ErroArquivoProjeto& e) {
        // Missing parent folders are not created: the save fails with the system's message for a
        // path that doesn't exist.
        EXPECT_EQ(std::string(e.what()), "Não foi possível salvar '" + sem_pasta + "': " + std::strerror(ENOENT));
    }
#ifndef _WIN32
    if (geteuid() != 0) {  // root writes anywhere
        const std::string alvo = caminho("p.velmo");
        escrever_arquivo_projeto(alvo, Projeto{});
        // The folder can be read and entered but takes no new entries, so the temporary file can't
        // be created. p.velmo itself is still writable, and the save must fail instead of falling
        // back to overwriting it in place.
        fs::permissions(pasta_, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(escrever_arquivo_projeto(alvo, projeto_completo()), ErroArquivoProjeto);
        fs::permissions(pasta_, fs::perms::owner_all);
        // The default project saved first is still there, so the refused save changed nothing.
        EXPECT_TRUE(ler_arquivo_projeto(alvo) == Projeto{});
        EXPECT_EQ(conteudo_da_pasta(), std::vector<std::string>{"p.velmo"});
    }
#endif
}

TEST_F(ArquivoEmDisco, ErrosDeLeitura) {
    const std::string faltando = caminho("faltando.velmo");
    try {
        ler_arquivo_projeto(faltando);
        FAIL();
    } catch (const ErroArquivoProjeto& e) {
        EXPECT_EQ(std::string(e.what()), "Não foi possível abrir '" + faltando + "': " + std::strerror(ENOENT));
    }
    const std::string pasta = caminho("pasta.velmo");
    fs::create_directory(fs::path(pasta));
    // Some systems let a folder be opened and fail at the first read, so both steps have to report
    // an error. The message is left open for that reason.
    EXPECT_THROW(ler_arquivo_projeto(pasta), ErroArquivoProjeto);

    const std::string com_bom = caminho("bom.velmo");
    std::ofstream(fs::path(com_bom), std::ios::binary) << "\xEF\xBB\xBF{}";
    try {
        ler_arquivo_projeto(com_bom);
        FAIL();
    } catch (const ErroArquivoProjeto& e) {
        // Errors about the content keep the wording of projeto_de_texto, without the path that
        // errors about opening the file carry.
        EXPECT_STREQ(e.what(), "O arquivo começa com uma marca de ordem de bytes (BOM); um projeto é UTF-8 sem BOM.");
    }
}

TEST(Leitura, MuitosMembrosDesconhecidosSaoDescartados) {
    // A linear search per key would make this file take minutes.
    std::string texto = "{";
    // Unknown members are piled up at the top level and again inside a numerador, since each
    // object is searched on its own. The known members come last, behind all of them.
    for (int i = 0; i < 200000; ++i) texto += "\"k" + std::to_string(i) + "\": {\"nome\": 1},";
    texto += "\"numeradores\": [{";
    for (int i = 0; i < 200000; ++i) texto += "\"x" + std::to_string(i) + "\": [1],";
    texto += "\"nome\": \"N\"}], \"copias_por_numero\": 2}";
    const Projeto p = projeto_de_texto(texto);
    EXPECT_EQ(p.copias_por_numero, 2);
    ASSERT_EQ(p.numeradores.size(), 1u);
    EXPECT_EQ(p.numeradores[0]->nome, "N");
    // A numerador has 18 members, from nome to numero_final. The count shows that none of the
    // 200000 extra ones was kept.
    EXPECT_EQ(p.to_dict()["numeradores"][0].size(), 18u);
}
