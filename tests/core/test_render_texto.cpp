// Number text: font resolution, placement by rotation and alignment, colour
// and embedding, checked on the output read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/render_interno.h"
#include "render_teste_util.h"

using namespace core;

namespace {

// A one-page document to draw on and read back. The member order matters: pagina is created from
// doc, so doc has to be declared, and therefore initialised, before it. Warnings from successive
// drawings gather in avisos.
struct Folha {
    teste::PastaTemporaria pasta;
    DocumentoPdf doc = novo_documento_pdf();
    pdf_obj* pagina = _acrescentar_pagina(doc.get(), 400, 400);
    std::vector<std::string> avisos;

    void desenhar(const std::shared_ptr<Numerador>& n, const std::string& texto) {
        _inserir_texto(pagina, TextoPlanejado{n, texto}, avisos);
    }
    // Writes the document to disk and parses that file, so the tests judge the output itself and
    // not the state in memory. Drawing has to be finished before this is called.
    std::vector<teste::PaginaLida> ler() {
        _salvar_documento(doc.get(), pasta / "t.pdf");
        return teste::ler_pdf(pasta / "t.pdf");
    }
};

// WINDIR pointed at a folder of our own for the duration of a test.
struct WindirTemporario {
    // The environment belongs to the whole process, so two of these must not overlap in different
    // threads, and an instance has to outlive the font lookups that depend on it.
    teste::PastaTemporaria pasta;
    std::optional<std::string> antigo;
    WindirTemporario() {
        // The value is copied into a string because the pointer from getenv may stop being valid
        // once the environment is changed below. If the variable is not set, antigo stays empty.
        if (const char* v = std::getenv("WINDIR")) antigo = v;
        std::filesystem::create_directories(pasta.caminho / "Fonts");
        teste::definir_ambiente("WINDIR", pasta.caminho.string());
    }
    // Runs on a failed assertion or an exception too, so later tests find the earlier WINDIR
    // again.
    ~WindirTemporario() {
        teste::definir_ambiente("WINDIR", antigo);
    }
    // Puts a copy of the DejaVu file under the wanted name and returns its full path. As the
    // contents are the same for all names, tests tell fonts apart by path. copy_file throws if the
    // target exists, so a name can be used once per instance.
    std::string fonte(const std::string& nome) {
        auto p = pasta.caminho / "Fonts" / nome;
        std::filesystem::copy_file(teste::DEJAVU, p);
        return p.string();
    }
};

}  // namespace

struct CasoFonte {
    std::string nome;
    bool negrito, italico;
    std::string recurso;
};

TEST(ResolverFonte, FontesPadraoPorNomeSemArquivoNemAviso) {
    // Names match whatever their letter case and surrounding blanks, as "COURIER NEW" and "
    // Courier  " show. Bold and italic then choose the variant within the family: "tiro" with bold
    // becomes "tibo", and "Times" with both becomes "tibi".
    const std::vector<CasoFonte> casos{
        {"helvetica", true, false, "hebo"},      {"", false, false, "helv"},
        {"Times New Roman", false, true, "tiit"},
        {"  Courier  ", false, false, "cour"},   {"COURIER NEW", true, true, "cobi"},
        {"tiro", true, false, "tibo"},           {"Times", true, true, "tibi"},
    };
    for (const CasoFonte& c : casos) {
        // A fresh list for each case, so a warning is blamed on the name that caused it.
        std::vector<std::string> avisos;
        auto [recurso, arquivo] = _resolver_fonte(c.nome, avisos, c.negrito, c.italico);
        EXPECT_EQ(recurso, c.recurso) << c.nome;
        EXPECT_FALSE(arquivo) << c.nome;
        EXPECT_TRUE(avisos.empty()) << c.nome;
    }
}

TEST(ResolverFonte, NomeSoDeEspacosNaoEhONomeVazio) {
    // Only an empty name stands for Helvetica; blanks are a name that
    // resolves to nothing, so the operator is told.
    std::vector<std::string> avisos;
    auto [recurso, arquivo] = _resolver_fonte("   ", avisos, false, true);
    // The requested style survives the fallback: italic gives "heit", not plain "helv".
    EXPECT_EQ(recurso, "heit");
    EXPECT_FALSE(arquivo);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0], "Fonte '   ' não encontrada no sistema — usando Helvetica no lugar.");
}

TEST(ResolverFonte, FonteInstaladaPeloIndiceComNomeDeRecursoDaFamiliaEEstilo) {
    std::vector<std::string> avisos;
    auto [recurso, arquivo] = _resolver_fonte("DejaVu Sans", avisos, true, false);
    EXPECT_EQ(recurso, "F_DejaVuSansB");
    ASSERT_TRUE(arquivo);
    EXPECT_NE(arquivo->find("DejaVuSans-Bold"), std::string::npos);
    auto [r2, a2] = _resolver_fonte("DejaVu Sans", avisos, true, true);
    EXPECT_EQ(r2, "F_DejaVuSansBI");
    EXPECT_TRUE(avisos.empty());
}

TEST(ResolverFonte, SemArquivoCaiParaHelveticaNoEstiloComUmAvisoPorNome) {
    std::vector<std::string> avisos;
    // All nine calls share one warning list. A name already reported is not reported again, even
    // when the style differs, so two unknown names leave two messages, in the order they were
    // first met.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(_resolver_fonte("Fonte Inexistente", avisos, true, true).first, "hebi");
        EXPECT_EQ(_resolver_fonte("Fonte Inexistente", avisos, false, false).first, "helv");
        EXPECT_EQ(_resolver_fonte("Outra", avisos, false, true).first, "heit");
    }
    EXPECT_EQ(avisos, (std::vector<std::string>{
                          "Fonte 'Fonte Inexistente' não encontrada no sistema — usando Helvetica no lugar.",
                          "Fonte 'Outra' não encontrada no sistema — usando Helvetica no lugar."}));
}

TEST(CaminhoFonteWindows, FormasDoNomeNaPastaDeFontes) {
    WindirTemporario windir;
    // The three files differ in how their names are written: spaces removed, all lower case, and
    // an upper-case extension. The lookups below use the name with its spaces and capitals and
    // must arrive at these paths.
    std::string sem_espacos = windir.fonte("MinhaFonte.ttf");
    std::string minusculo = windir.fonte("outra fonte.otf");
    std::string maiusculo = windir.fonte("Grande.TTF");
    EXPECT_EQ(_caminho_fonte_windows("Minha Fonte"), sem_espacos);
    EXPECT_EQ(_caminho_fonte_windows("Outra Fonte"), minusculo);
    EXPECT_EQ(_caminho_fonte_windows("Grande"), maiusculo);
    EXPECT_FALSE(_caminho_fonte_windows("Nenhuma"));
    // A name never leads out of the fonts folder.
    windir.fonte("../fora.ttf");
    EXPECT_FALSE(_caminho_fonte_windows("../fora"));
    EXPECT_FALSE(_caminho_fonte_windows(""));
}

TEST(ResolverFonte, ArquivoPeloNomeGuardaLetrasDeQualquerAlfabetoNoRecurso) {
    // Declared for the whole test because the font is looked up again by name when the text is
    // drawn further down.
    WindirTemporario windir;
    std::string caminho = windir.fonte("Fonte Ção-2.ttf");
    std::vector<std::string> avisos;
    auto [recurso, arquivo] = _resolver_fonte("Fonte Ção-2", avisos, false, true);
    EXPECT_EQ(recurso, "F_FonteÇão2I");
    EXPECT_EQ(arquivo, caminho);

    // The escaped name still finds its font: the text comes back.
    Folha f;
    auto n = teste::numerador("n", 1, 1);
    n->fonte = "Fonte Ção-2";
    n->italico = true;
    f.desenhar(n, "0042");
    EXPECT_EQ(f.ler().at(0).texto(), "0042");
}

TEST(LarguraTexto, MetricasDaFontePadraoEDoArquivo) {
    // A width is the sum of the advances times the size: 2 x 0.556 x 10 = 11.12.
    EXPECT_NEAR(_largura_texto("00", "helv", std::nullopt, 10), 11.12, 0.01);    // 556/1000 em
    EXPECT_NEAR(_largura_texto("1", "cour", std::nullopt, 20), 12.0, 0.01);      // 600/1000 em
    // With a file given, the metrics come from that file, so the name "x" need not be a known
    // font: 1303 / 2048 x 10 = 6.362.
    EXPECT_NEAR(_largura_texto("0", "x", std::string(teste::DEJAVU), 10), 6.362, 0.01);  // 1303/2048 em
}

// Placement by rotation and alignment: the start, middle or end of the text
// lands on the anchor (100, 200) points, and it reads in the rotation's way.
struct CasoTexto {
    std::int64_t rotacao;
    std::string alinhamento;
    double dx, dy;
};

TEST(InserirTexto, AncoraDirecaoEAlinhamentoPorRotacao) {
    std::vector<CasoTexto> casos;
    // Unit vectors of the reading direction, in the coordinates of the text read back. Quarter
    // turns leave one component at 0, so the advance later moves a point along a single axis.
    const std::vector<std::tuple<std::int64_t, double, double>> direcoes{
        {0, 1, 0}, {90, 0, -1}, {180, -1, 0}, {270, 0, 1}};
    // Four rotations times four alignments give 16 cases, run for a standard font and for one
    // loaded from a file. The code "qualquer" is not a known alignment and must act like
    // "esquerda".
    for (auto [rot, dx, dy] : direcoes)
        for (std::string al : {"esquerda", "centro", "direita", "qualquer"}) casos.push_back({rot, al, dx, dy});
    const double ax = 100, ay = 200;
    for (const std::string fonte : {"Helvetica", "DejaVu Sans"}) {
        for (const CasoTexto& c : casos) {
            SCOPED_TRACE(fonte + " " + std::to_string(c.rotacao) + " " + c.alinhamento);
            Folha f;
            // Numerator positions are in millimetres, so the anchor in points is converted back:
            // 100 pt is about 35.28 mm and 200 pt about 70.56 mm.
            auto n = teste::numerador("n", 1, 1, ax / MM_PARA_PT, ay / MM_PARA_PT);
            n->fonte = fonte;
            n->tamanho_pt = 20;
            n->rotacao = c.rotacao;
            n->alinhamento = c.alinhamento;
            f.desenhar(n, "N-0071");
            auto linha = f.ler().at(0).linha_com("N-0071");
            // Six characters make up "N-0071". The assertion has to stop the test here, since
            // front and back on an empty line would be undefined.
            ASSERT_EQ(linha.size(), 6u);
            const auto& primeiro = linha.front();
            const auto& ultimo = linha.back();
            EXPECT_NEAR(primeiro.dx, c.dx, 1e-3);
            EXPECT_NEAR(primeiro.dy, c.dy, 1e-3);
            // The last character's position is its origin, so the end of the text lies one advance
            // further in the reading direction; at 180 degrees that means subtracting the advance
            // from x.
            const double fim_x = ultimo.x + c.dx * ultimo.avanco, fim_y = ultimo.y + c.dy * ultimo.avanco;
            double px = primeiro.x, py = primeiro.y;  // esquerda and any other code: the start
            if (c.alinhamento == "centro") px = (primeiro.x + fim_x) / 2, py = (primeiro.y + fim_y) / 2;
            if (c.alinhamento == "direita") px = fim_x, py = fim_y;
            EXPECT_NEAR(px, ax, 0.05);
            EXPECT_NEAR(py, ay, 0.05);
        }
    }
}

TEST(InserirTexto, CorDePreenchimentoEFonte) {
    Folha f;
    auto n = teste::numerador("n", 1, 1);
    n->cor = {255, 128, 0};
    n->fonte = "times";
    n->negrito = true;
    f.desenhar(n, "7");
    auto c = f.ler().at(0).caracteres.at(0);
    // The components are packed as red, green, blue: 255, 128, 0 is FF, 80, 00.
    EXPECT_EQ(c.cor, 0xFF8000);
    EXPECT_NE(c.fonte.find("Bold"), std::string::npos) << c.fonte;
}

TEST(InserirTexto, TextoEmFontePadraoSaiComoEscritoInclusiveForaDoAscii) {
    Folha f;
    auto n = teste::numerador("n", 1, 1);
    f.desenhar(n, "Nº 0001 – €");
    auto chars = f.ler().at(0).caracteres;
    std::u32string lido;
    // Compared as code points, because º, – and € take two or three bytes in UTF-8 and a byte
    // count would not match the characters read.
    for (auto& c : chars) lido += c.c;
    EXPECT_EQ(lido, U"Nº 0001 – €");
}

TEST(InserirTexto, FonteEmbutidaDevolveOTextoExatoEFicaUmaVezPorDocumento) {
    teste::PastaTemporaria pasta;
    DocumentoPdf doc = novo_documento_pdf();
    std::vector<std::string> avisos;
    auto a = teste::numerador("a", 1, 1, 10, 10);
    auto b = teste::numerador("b", 1, 1, 10, 50);
    a->fonte = b->fonte = "DejaVu Sans";
    for (int i = 0; i < 20; ++i) {
        // Twenty pages with two texts each make 40 uses of the same font in one document, yet a
        // single embedded copy is expected.
        pdf_obj* p = _acrescentar_pagina(doc.get(), 300, 300);
        _inserir_texto(p, {a, "Nº " + std::to_string(1000 + i) + " ção"}, avisos);
        _inserir_texto(p, {b, std::to_string(i)}, avisos);
    }
    _salvar_documento(doc.get(), pasta / "e.pdf");
    auto paginas = teste::ler_pdf(pasta / "e.pdf");
    ASSERT_EQ(paginas.size(), 20u);
    std::u32string lido;
    for (auto& c : paginas[7].caracteres) lido += c.c;
    // Page index 7 holds "Nº 1007 ção" from the first numerator, directly followed by "7" from the
    // second, in drawing order.
    EXPECT_EQ(lido, U"Nº 1007 ção7");
    EXPECT_EQ(teste::contar_fontes_embutidas(pasta / "e.pdf"), 1);
    EXPECT_TRUE(avisos.empty());
}

TEST(InserirTexto, CaractereQueAFonteNaoTemEErroClaro) {
    struct Caso {
        std::string fonte, texto, trecho;
    };
    // Neither font has its character, and drawing must refuse instead of leaving a gap in the
    // number. The message has to name both the character and its code point, so the operator can
    // find it.
    for (const Caso& c : std::vector<Caso>{{"helv", "Ω12", "'Ω' (U+03A9)"},
                                           {"DejaVu Sans", "12漢", "'漢' (U+6F22)"}}) {
        Folha f;
        auto n = teste::numerador("n", 1, 1);
        n->fonte = c.fonte;
        try {
            f.desenhar(n, c.texto);
            // Records the failure without leaving the test, so the second font is still tried.
            ADD_FAILURE() << c.fonte;
        } catch (const ValidacaoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
        }
    }
}
