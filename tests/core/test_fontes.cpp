/*
 * Tests the font index in two layers. Most tests feed hand-made registry entries and a temporary
 * folder to core::_construir, then ask _resolver_no_indice which file serves a family and style,
 * so they don't depend on the fonts installed. Others check the name parsing that groups entries
 * into families, and the choice of the system fonts folder. The last ones use the real
 * process-wide index through familias_disponiveis and resolver_arquivo, which is built once and
 * shared between threads.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/fontes.h"
#include "core/fontes_interno.h"
#include "core/fontes_registro.h"
#include "arquivos_teste.h"

namespace fs = std::filesystem;
using core::RegistroFonte;
using core::RegistrosFontes;
using ::testing::ElementsAre;

namespace {

// A fonts folder of empty files: the index only tests that files exist.
class PastaFontes : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is closed and on disk before the path is returned.
    // The full path is what the resolver gives back, which lets tests compare it directly.
    std::string criar(const std::string& nome) {
        std::ofstream(pasta_ / nome) << "x";
        return (pasta_ / nome).string();
    }
    std::string caminho(const std::string& nome) const { return (pasta_ / nome).string(); }
    // Relative file names in the entries are looked up in this test's folder instead of the system
    // one.
    core::IndiceFontes construir(const RegistrosFontes& registros) const {
        return core::_construir(registros, pasta_.string());
    }

    // Must stay declared before pasta_, which is a reference into it: members are initialised in
    // declaration order and destroyed in reverse.
    teste::PastaTemporaria temporaria_;
    const fs::path& pasta_ = temporaria_.caminho;
};

TEST_F(PastaFontes, QuatroEstilosFormamUmaFamilia) {
    for (const char* arquivo : {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"}) criar(arquivo);
    // The style words are taken off each name, so the four entries share the family Arial and
    // differ in the bold and italic flags. The index key is the lower-case name, hence at("arial")
    // below.
    const auto indice = construir({{"Arial (TrueType)", "arial.ttf"},
                                   {"Arial Bold (TrueType)", "arialbd.ttf"},
                                   {"Arial Italic (TrueType)", "ariali.ttf"},
                                   {"Arial Bold Italic (TrueType)", "arialbi.ttf"}});
    EXPECT_THAT(core::_familias_do_indice(indice), ElementsAre("Arial"));
    ASSERT_EQ(indice.at("arial").faces.size(), 4u);
    EXPECT_EQ(core::_resolver_no_indice(indice, "Arial", true, true), caminho("arialbi.ttf"));
    EXPECT_EQ(core::_resolver_no_indice(indice, "Arial", true, false), caminho("arialbd.ttf"));
    EXPECT_EQ(core::_resolver_no_indice(indice, "Arial", false, true), caminho("ariali.ttf"));
    EXPECT_EQ(core::_resolver_no_indice(indice, "Arial", false, false), caminho("arial.ttf"));
}

TEST_F(PastaFontes, RegistrosQueNaoEntramNoIndice) {
    criar("presente.ttf");
    criar("serife.fon");
    criar("semext");
    criar("MAIUSC.TTF");
    // An entry that can't be used is left out without an error and without stopping the ones after
    // it. Of these eight, just the last two reach the index.
    const auto indice = construir({
        {"Ausente (TrueType)", "ausente.ttf"},           // file missing from the folder
        {"Bitmap (All res)", "serife.fon"},              // not an outline font type
        {"Sem Extensao (TrueType)", "semext"},
        {"Valor Binario (TrueType)", std::nullopt},      // not a string value
        {"Vazio (TrueType)", ""},
        {"Variavel (TrueType)", "%WINDIR%\\Fonts\\presente.ttf"},  // never expanded
        {"Presente (TrueType)", "presente.ttf"},
        {"Maiusculas (TrueType)", "MAIUSC.TTF"},         // extension compared in lower case
    });
    EXPECT_THAT(core::_familias_do_indice(indice), ElementsAre("Maiusculas", "Presente"));
}

TEST_F(PastaFontes, ColecaoDaDuasFamiliasNoMesmoArquivo) {
    const std::string ttc = criar("cambria.ttc");
    // One entry can name several families joined by an ampersand, as a font collection does. Each
    // gets its own place in the index, and both lead to the same file.
    const auto indice = construir({{"Cambria & Cambria Math (TrueType)", "cambria.ttc"}});
    EXPECT_THAT(core::_familias_do_indice(indice), ElementsAre("Cambria", "Cambria Math"));
    EXPECT_EQ(core::_resolver_no_indice(indice, "Cambria", false, false), ttc);
    EXPECT_EQ(core::_resolver_no_indice(indice, "cambria math", false, false), ttc);
}

TEST_F(PastaFontes, EstiloAusenteCaiNaOrdemCerta) {
    for (const char* arquivo : {"so_negrito.ttf", "n.ttf", "ni.ttf", "i.ttf", "r.ttf"}) criar(arquivo);
    const auto indice = construir({{"SoNegrito Bold (TrueType)", "so_negrito.ttf"},
                                   {"Duas Bold (TrueType)", "n.ttf"},
                                   {"Duas Italic (TrueType)", "i.ttf"},
                                   {"Tres Italic (TrueType)", "i.ttf"},
                                   {"Tres (TrueType)", "r.ttf"}});
    struct Caso {
        const char* familia;
        bool negrito, italico;
        const char* esperado;
    };
    // An exact style match wins. Failing that, bold italic tries bold, then italic, and a regular
    // face comes before whichever face was registered first. Tres asked for bold shows the last
    // step: its italic was registered earlier, yet r.ttf is chosen.
    const Caso casos[] = {
        {"SoNegrito", false, false, "so_negrito.ttf"},  // only face, whatever its style
        {"SoNegrito", false, true, "so_negrito.ttf"},
        {"Duas", true, true, "n.ttf"},                  // bold italic -> bold first
        {"Duas", false, true, "i.ttf"},
        {"Duas", false, false, "n.ttf"},                // no regular: first face met
        {"Tres", true, true, "i.ttf"},                  // bold italic -> italic before regular
        {"Tres", true, false, "r.ttf"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(core::_resolver_no_indice(indice, caso.familia, caso.negrito, caso.italico),
                  caminho(caso.esperado))
            << caso.familia << " " << caso.negrito << caso.italico;
}

TEST_F(PastaFontes, BuscaIgnoraCaixaEEspacosEmVolta) {
    criar("arial.ttf");
    const auto indice = construir({{"Arial (TrueType)", "arial.ttf"}});
    EXPECT_EQ(core::_resolver_no_indice(indice, "  arial  ", false, false), caminho("arial.ttf"));
    // Tabs and line breaks are trimmed like spaces. The family has a regular face alone, so the
    // bold italic request falls back to it.
    EXPECT_EQ(core::_resolver_no_indice(indice, "\tARIAL\n", true, true), caminho("arial.ttf"));
    EXPECT_EQ(core::_resolver_no_indice(indice, "", false, false), std::nullopt);
    // The whole name has to match: a known family that is a prefix of the request is not enough.
    EXPECT_EQ(core::_resolver_no_indice(indice, "Arial Black", false, false), std::nullopt);
}

TEST_F(PastaFontes, PrimeiroRegistroGanhaEstiloENomeDeExibicao) {
    criar("a.ttf");
    criar("b.ttf");
    // The three names share one lower-case key. The first entry fixes the spelling shown and the
    // bold face, so b.ttf doesn't replace a.ttf for bold, but the third entry can still add the
    // missing regular face.
    const auto indice = construir({{"FAMILIA Bold (TrueType)", "a.ttf"},
                                   {"Familia Bold (OpenType)", "b.ttf"},
                                   {"Familia (TrueType)", "b.ttf"}});
    EXPECT_THAT(core::_familias_do_indice(indice), ElementsAre("FAMILIA"));
    EXPECT_EQ(core::_resolver_no_indice(indice, "familia", true, false), caminho("a.ttf"));
    EXPECT_EQ(core::_resolver_no_indice(indice, "familia", false, false), caminho("b.ttf"));
}

TEST_F(PastaFontes, ListaOrdenadaPelaFormaMinusculaByteAByte) {
    for (const char* arquivo : {"z.ttf", "a.ttf", "b.ttf", "e.ttf"}) criar(arquivo);
    const auto indice = construir({{"Zeta (TrueType)", "z.ttf"},
                                   {"alpha (TrueType)", "a.ttf"},
                                   {"Beta (TrueType)", "b.ttf"},
                                   {"\xC3\x89psilon (TrueType)", "e.ttf"}});  // "Épsilon"
    // Comparing lower-case forms puts alpha before Beta, which plain byte order would reverse. The
    // accented name comes last because its first byte, C3, is greater than the byte of z.
    EXPECT_THAT(core::_familias_do_indice(indice),
                ElementsAre("alpha", "Beta", "Zeta", "\xC3\x89psilon"));
    // Finding the capital É by its small form shows that lower-casing covers letters outside ASCII
    // too.
    EXPECT_EQ(core::_resolver_no_indice(indice, "\xC3\xA9psilon", false, false), caminho("e.ttf"));
}

TEST_F(PastaFontes, CaminhoAbsolutoUsadoComoEsta) {
    const fs::path outra = pasta_ / "usuario";
    fs::create_directories(outra);
    std::ofstream(outra / "minha.otf") << "x";
    // The file lives outside the folder given to the index, so it is found through its absolute
    // path. The same kind of path to a file that doesn't exist gives nullopt.
    const auto indice = construir({{"Minha Fonte (OpenType)", (outra / "minha.otf").string()}});
    EXPECT_EQ(core::_resolver_no_indice(indice, "Minha Fonte", false, false), (outra / "minha.otf").string());
    EXPECT_EQ(core::_resolver_caminho((outra / "falta.otf").string(), pasta_.string()), std::nullopt);
}

TEST_F(PastaFontes, MesmoNomeNasDuasColmeiasFicaComODadoDoUsuario) {
    criar("todos.ttf");
    const std::string do_usuario = criar("usuario.ttf");
    criar("outra.ttf");
    RegistrosFontes registros;
    core::_registrar(registros, "Comum (TrueType)", "todos.ttf");
    core::_registrar(registros, "Outra (TrueType)", "outra.ttf");
    // A repeated name overwrites the data of the earlier entry in place. The list keeps two
    // entries and Comum stays first, so the order of families is not disturbed while the file
    // becomes the user's.
    core::_registrar(registros, "Comum (TrueType)", do_usuario);  // read from the per-user hive later
    ASSERT_EQ(registros.size(), 2u);
    EXPECT_EQ(registros[0].nome, "Comum (TrueType)");
    EXPECT_EQ(core::_resolver_no_indice(construir(registros), "Comum", false, false), do_usuario);
}

TEST(NomesDeRegistro, LimparSufixo) {
    const std::pair<const char*, const char*> casos[] = {
        {"Arial Bold (TrueType)", "Arial Bold"},
        {"  Arial  (TrueType)", "Arial"},
        {"Fonte (v2) (OpenType)", "Fonte (v2)"},    // only the last bracket
        {"(TrueType)", "(TrueType)"},               // a bracket in first place stays
        {"Sem Sufixo ", "Sem Sufixo"},
    };
    for (const auto& [nome, esperado] : casos) EXPECT_EQ(core::_limpar_sufixo(nome), esperado) << nome;
}

TEST(NomesDeRegistro, SepararEstilo) {
    struct Caso {
        const char* face;
        const char* familia;
        bool negrito, italico;
    };
    // Style words are removed from the end until another word is met, in either order, and runs of
    // spaces shrink to one. If nothing would be left, as with Bold, the full name stays as the
    // family but the flags are still set. Semibold is a different word, so it remains part of the
    // family.
    const Caso casos[] = {
        {"Arial Bold Italic", "Arial", true, true},
        {"Arial Italic Bold", "Arial", true, true},
        {"Arial Narrow Bold", "Arial Narrow", true, false},
        {"DejaVu Sans Oblique", "DejaVu Sans", false, true},
        {"Segoe UI Semibold", "Segoe UI Semibold", false, false},
        {"Bold", "Bold", true, false},
        {"Bold Italic", "Bold Italic", true, true},
        {"Bold Arial", "Bold Arial", false, false},  // only trailing words count
        {"Times   New  Roman  BOLD", "Times New Roman", true, false},
    };
    for (const Caso& caso : casos) {
        const core::FaceSeparada face = core::_separar_estilo(caso.face);
        EXPECT_EQ(face.familia, caso.familia) << caso.face;
        EXPECT_EQ(face.negrito, caso.negrito) << caso.face;
        EXPECT_EQ(face.italico, caso.italico) << caso.face;
    }
}

TEST(PastaDoSistema, SegueWindir) {
    const char* antes = std::getenv("WINDIR");
    // The value is copied because the pointer from getenv may stop being valid once the
    // environment changes.
    const std::optional<std::string> guardado = antes ? std::optional<std::string>(antes) : std::nullopt;
    teste::definir_ambiente("WINDIR", "/tmp/win");
    EXPECT_EQ(core::_pasta_fontes(), (fs::path("/tmp/win") / "Fonts").string());
    teste::definir_ambiente("WINDIR", std::nullopt);
    EXPECT_EQ(core::_pasta_fontes(), (fs::path("C:\\Windows") / "Fonts").string());
    // Puts the process environment back for later tests. The checks above use EXPECT, which
    // doesn't return early, so this line is reached even when they fail.
    teste::definir_ambiente("WINDIR", guardado);
}

#ifndef _WIN32
// This machine's fontconfig stands in for the registry.
TEST(FontesDoSistema, FontconfigEncontraDejaVuSans) {
    const std::string pasta = "/usr/share/fonts/truetype/dejavu/";
    if (!fs::exists(pasta + "DejaVuSans.ttf")) GTEST_SKIP() << "DejaVu fonts not installed";

    bool achou_registro = false;
    // fontconfig results are given in the registry's form, a name ending in (TrueType) plus a
    // file, so the same parsing serves both sources. Here the file is an absolute path.
    for (const RegistroFonte& registro : core::_ler_registro())
        if (registro.nome == "DejaVu Sans (TrueType)") {
            achou_registro = true;
            EXPECT_EQ(registro.dado, pasta + "DejaVuSans.ttf");
        }
    EXPECT_TRUE(achou_registro);

    const auto& familias = core::familias_disponiveis();
    EXPECT_THAT(familias, ::testing::Contains("DejaVu Sans"));
    EXPECT_THAT(familias, ::testing::Contains("DejaVu Sans Condensed"));
    // Bold is a style of DejaVu Sans and must not be listed as a family, whereas Condensed is not
    // a style word and makes a family of its own.
    EXPECT_THAT(familias, ::testing::Not(::testing::Contains("DejaVu Sans Bold")));
    EXPECT_EQ(core::resolver_arquivo(" dejavu sans "), pasta + "DejaVuSans.ttf");
    EXPECT_EQ(core::resolver_arquivo("DejaVu Sans", true), pasta + "DejaVuSans-Bold.ttf");
    EXPECT_EQ(core::resolver_arquivo("DejaVu Sans", true, true), pasta + "DejaVuSans-BoldOblique.ttf");
    EXPECT_EQ(core::resolver_arquivo("DejaVu Sans", false, true), pasta + "DejaVuSans-Oblique.ttf");
    EXPECT_EQ(core::resolver_arquivo("Nenhuma Fonte Assim"), std::nullopt);
    // Whatever the list offers must resolve to a file even with no style asked for, including
    // families that have no regular face.
    for (const std::string& familia : familias) EXPECT_TRUE(core::resolver_arquivo(familia)) << familia;
    std::set<std::string> vistas(familias.begin(), familias.end());
    EXPECT_EQ(vistas.size(), familias.size());
}
#endif

TEST(FontesDoSistema, IndiceConstruidoUmaSoVezEntreThreads) {
    // Sized before the threads start, so each one writes to its own slot and the vector doesn't
    // move under them.
    std::vector<const std::vector<std::string>*> listas(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < listas.size(); ++i)
        threads.emplace_back([&listas, i] { listas[i] = &core::familias_disponiveis(); });
    // Joining before the comparison makes the pointers written by the threads visible here.
    for (auto& thread : threads) thread.join();
    // Addresses are compared, not contents: equal lists built separately would still fail.
    for (const auto* lista : listas) EXPECT_EQ(lista, listas.front());
    EXPECT_EQ(&core::_obter_indice(), &core::_obter_indice());
}

}  // namespace
