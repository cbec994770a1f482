// Which font a numerator's family and style become in the PDF, and how wide
// a text set in it is.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <mutex>

extern "C" {
#include <mupdf/ucdn.h>
}

#include "core/caminho_utf8.h"
#include "core/fontes.h"
#include "core/fontes_interno.h"
#include "core/render_interno.h"

namespace core {

// Turns a font name with its bold and italic flags into a page resource name plus an optional font
// file, and measures text set in the result. _resolver_fonte tries the standard families first,
// then font files, and falls back to Helvetica with a warning. The pair it returns is what
// _largura_texto takes: with a file it loads that path, without one it maps the resource name back
// to a standard font. Loaded fonts stay in _CACHE_FONTES, which has one lock for its map and
// another for reading glyphs.
const std::map<std::string, std::string> FONTES_EMBUTIDAS{
    {"helv", "helv"}, {"helvetica", "helv"},       {"tiro", "tiro"},    {"times", "tiro"},
    {"times new roman", "tiro"}, {"cour", "cour"}, {"courier", "cour"}, {"courier new", "cour"},
};

// The inner key is (negrito, italico). Every family code that FONTES_EMBUTIDAS yields needs a row
// here with all four styles, because _resolver_fonte reads both levels with at(), which throws on
// a missing key.
const std::map<std::string, std::map<std::pair<bool, bool>, _VarianteBase14>> _BASE14_VARIANTES{
    {"helv",
     {{{false, false}, {"helv", "Helvetica"}},
      {{true, false}, {"hebo", "Helvetica-Bold"}},
      {{false, true}, {"heit", "Helvetica-Oblique"}},
      {{true, true}, {"hebi", "Helvetica-BoldOblique"}}}},
    {"cour",
     {{{false, false}, {"cour", "Courier"}},
      {{true, false}, {"cobo", "Courier-Bold"}},
      {{false, true}, {"coit", "Courier-Oblique"}},
      {{true, true}, {"cobi", "Courier-BoldOblique"}}}},
    {"tiro",
     {{{false, false}, {"tiro", "Times-Roman"}},
      {{true, false}, {"tibo", "Times-Bold"}},
      {{false, true}, {"tiit", "Times-Italic"}},
      {{true, true}, {"tibi", "Times-BoldItalic"}}}},
};

// With y growing downwards, 90 reads up the sheet, so its y step is -1.
const std::map<std::int64_t, std::pair<double, double>> _DIRECAO_TEXTO{
    {0, {1.0, 0.0}}, {90, {0.0, -1.0}}, {180, {-1.0, 0.0}}, {270, {0.0, 1.0}}};

// Angles are not normalised: 360, -90 or 45 are not keys and read left to right like 0.
std::pair<double, double> _direcao_texto(std::int64_t rotacao) {
    auto it = _DIRECAO_TEXTO.find(rotacao);
    return it == _DIRECAO_TEXTO.end() ? std::pair{1.0, 0.0} : it->second;
}

// Searches the style table backwards: "hebo" gives "Helvetica-Bold", while a name built for a font
// file, such as "F_OpenSans", gives nothing.
std::optional<std::string> _fonte_padrao_do_recurso(const std::string& recurso) {
    for (const auto& [familia, variantes] : _BASE14_VARIANTES)
        for (const auto& [estilo, v] : variantes)
            if (v.recurso == recurso) return v.fonte_padrao;
    return std::nullopt;
}

_CacheFontes _CACHE_FONTES;

fz_font* _CacheFontes::obter(const std::string& caminho) {
    // Held through the load as well, so two threads asking for the same path cannot both load it
    // and leave one font without an owner. A failed load throws before emplace, so nothing is
    // remembered and the next call tries again.
    std::lock_guard<std::mutex> guarda(trava_);
    auto it = fontes_.find(caminho);
    if (it != fontes_.end()) return it->second;
    fz_context* ctx = contexto_mupdf();
    fz_font* fonte = nullptr;
    executar_mupdf(ctx, [&] { fonte = fz_new_font_from_file(ctx, nullptr, caminho.c_str(), 0, 0); });
    fontes_.emplace(caminho, fonte);
    return fonte;
}

fz_font* _CacheFontes::obter_padrao(const std::string& fonte_padrao) {
    // Files and standard fonts share one map; the prefix keeps a standard "Courier" apart from a
    // relative file path spelled the same.
    const std::string chave = "\n" + fonte_padrao;  // no file path starts with a line break
    std::lock_guard<std::mutex> guarda(trava_);
    auto it = fontes_.find(chave);
    if (it != fontes_.end()) return it->second;
    fz_context* ctx = contexto_mupdf();
    fz_font* fonte = nullptr;
    executar_mupdf(ctx, [&] { fonte = fz_new_base14_font(ctx, fonte_padrao.c_str()); });
    fontes_.emplace(chave, fonte);
    return fonte;
}

namespace {

std::string minusculo_ascii(std::string s) {
    // The cast matters: tolower is undefined for negative values, which bytes of accented letters
    // become where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ASCII is answered directly and the rest by Unicode category, letters and numbers alone. Spaces,
// punctuation and combining marks are dropped from resource names.
bool letra_ou_digito(char32_t cp) {
    if (cp < 0x80) return std::isalnum(static_cast<int>(cp)) != 0;
    switch (ucdn_get_general_category(static_cast<uint32_t>(cp))) {
        case UCDN_GENERAL_CATEGORY_LL:
        case UCDN_GENERAL_CATEGORY_LM:
        case UCDN_GENERAL_CATEGORY_LO:
        case UCDN_GENERAL_CATEGORY_LT:
        case UCDN_GENERAL_CATEGORY_LU:
        case UCDN_GENERAL_CATEGORY_ND:
        case UCDN_GENERAL_CATEGORY_NL:
        case UCDN_GENERAL_CATEGORY_NO:
            return true;
        default:
            return false;
    }
}


// "Open Sans" in bold italic becomes "F_OpenSansBI". The style letters keep the styles of one
// family under different resource names.
std::string recurso_de_arquivo(const std::string& nome, bool negrito, bool italico) {
    std::string r = "F_";
    for (char32_t cp : _codigos_utf8(nome))
        if (letra_ou_digito(cp)) _acrescentar_utf8(r, cp);
    if (negrito) r += 'B';
    if (italico) r += 'I';
    return r;
}

std::optional<std::filesystem::path> pasta_fontes_sistema() {
#ifndef _WIN32
    // Off Windows there is no system fonts folder named after WINDIR; a set
    // WINDIR (a Windows tree mounted here) is still honoured.
    const char* windir = std::getenv("WINDIR");
    if (!windir || !*windir) return std::nullopt;
#endif
    return caminho_utf8(_pasta_fontes());
}

}  // namespace

// The ranges follow the UTF-8 lengths of one to four bytes. U+00E9 takes the second branch: 0xC0 |
// 3 and 0x80 | 0x29 give C3 A9.
void _acrescentar_utf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The explicit length 4 makes the NUL byte part of the refused set; without it the literal would
// end before that byte.
std::optional<std::string> _caminho_fonte_windows(const std::string& nome) {
    // The name comes from the project file: it may only name a file inside
    // the fonts folder, never a path leading elsewhere.
    if (nome.empty() || nome == "." || nome == ".." ||
        nome.find_first_of(std::string("/\\:\0", 4)) != std::string::npos)
        return std::nullopt;
    auto pasta = pasta_fontes_sistema();
    if (!pasta) return std::nullopt;
    std::string sem_espacos;
    for (char c : nome)
        if (c != ' ') sem_espacos += c;
    // "Open Sans" gives "Open Sans", "OpenSans", "open sans" and "opensans", in that order of
    // preference. Repeats are dropped, so "arial" costs four file tests instead of sixteen.
    std::vector<std::string> formas;
    for (const std::string& f : {nome, sem_espacos, minusculo_ascii(nome), minusculo_ascii(sem_espacos)})
        if (!f.empty() && std::find(formas.begin(), formas.end(), f) == formas.end()) formas.push_back(f);
    for (const std::string& forma : formas) {
        for (const char* ext : {".ttf", ".otf", ".TTF", ".OTF"}) {
            std::string arquivo = forma + ext;
            const std::filesystem::path p = *pasta / caminho_utf8(arquivo);
            // With an error code, a path that cannot be examined counts as no match instead of
            // throwing, and the search goes on.
            std::error_code erro;
            if (std::filesystem::is_regular_file(p, erro)) return texto_utf8(p);
        }
    }
    return std::nullopt;
}

namespace {

// The fonts folder is looked at once per name and run, not for every text of
// every page: up to sixteen file tests each time would dominate long jobs.
std::optional<std::string> caminho_fonte_windows_lembrado(const std::string& nome) {
    static std::mutex trava;
    // Misses are remembered too, so a font installed during the run is not found until the program
    // restarts.
    static std::unordered_map<std::string, std::optional<std::string>> vistos;
    {
        std::lock_guard<std::mutex> guarda(trava);
        if (auto it = vistos.find(nome); it != vistos.end()) return it->second;
    }
    // Searched without the lock, so a slow disk does not hold up other names. Two threads may
    // search for the same name; emplace keeps the first result and both return it.
    std::optional<std::string> achado = _caminho_fonte_windows(nome);
    std::lock_guard<std::mutex> guarda(trava);
    return vistos.emplace(nome, std::move(achado)).first->second;
}

}  // namespace

std::pair<std::string, std::optional<std::string>> _resolver_fonte(const std::string& nome,
                                                                   std::vector<std::string>& avisos,
                                                                   bool negrito, bool italico) {
    // Only an empty name means Helvetica; one made of spaces is a name that
    // resolves to nothing and earns its warning.
    const std::string chave = nome.empty() ? std::string("helv") : minusculas(aparar(nome));
    // The trimmed lower-case key serves this table alone; the file lookups below get the name as
    // it was given.
    auto embutida = FONTES_EMBUTIDAS.find(chave);
    if (embutida != FONTES_EMBUTIDAS.end())
        return {_BASE14_VARIANTES.at(embutida->second).at({negrito, italico}).recurso, std::nullopt};

    // This lookup knows the style and so goes first; the fonts folder is searched by name alone.
    std::optional<std::string> arquivo = resolver_arquivo(nome, negrito, italico);
    if (!arquivo) arquivo = caminho_fonte_windows_lembrado(nome);
    if (arquivo) return {recurso_de_arquivo(nome, negrito, italico), arquivo};

    std::string aviso = "Fonte '" + nome + "' não encontrada no sistema — usando Helvetica no lugar.";
    // The same missing font in many texts adds one warning as long as the caller passes the same
    // list.
    if (std::find(avisos.begin(), avisos.end(), aviso) == avisos.end()) avisos.push_back(aviso);
    // The style survives the fallback: an unknown family in bold becomes "hebo".
    return {_BASE14_VARIANTES.at("helv").at({negrito, italico}).recurso, std::nullopt};
}

// Advances are fractions of the font size, summed without kerning: 0.5 and 0.25 at size 12 give 9.
// A resource name outside the standard table, with no file, is measured as Helvetica.
double _largura_texto(const std::string& texto, const std::string& fontname,
                      const std::optional<std::string>& fontfile, double fontsize) {
    fz_font* fonte = fontfile ? _CACHE_FONTES.obter(*fontfile)
                              : _CACHE_FONTES.obter_padrao(_fonte_padrao_do_recurso(fontname).value_or("Helvetica"));
    fz_context* ctx = contexto_mupdf();
    // Decoded before the usage lock is taken, so malformed text throws without holding up other
    // threads.
    std::vector<char32_t> codigos = _codigos_utf8(texto);
    double largura = 0.0;
    auto uso = _CACHE_FONTES.travar_uso();
    executar_mupdf(ctx, [&] {
        for (char32_t cp : codigos) {
            // A character the font lacks encodes as glyph 0, whose advance still counts.
            int gid = fz_encode_character(ctx, fonte, static_cast<int>(cp));
            largura += fz_advance_glyph(ctx, fonte, gid, 0);
        }
    });
    return largura * fontsize;
}

std::vector<char32_t> _codigos_utf8(std::string_view texto) {
    std::vector<char32_t> r;
    r.reserve(texto.size());
    std::size_t i = 0;
    while (i < texto.size()) {
        unsigned char c = static_cast<unsigned char>(texto[i]);
        // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0xA9 matches no pattern and gives 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length test must precede the inner loop, which would otherwise read past the end of
        // a cut sequence.
        if (n == 0 || i + n > texto.size())
            throw ValidacaoError("Texto com codificação UTF-8 inválida.");
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(texto[i + k]);
            if ((d >> 6) != 0x2) throw ValidacaoError("Texto com codificação UTF-8 inválida.");
            // Each continuation byte adds six bits: C3 A9 starts as 3, and (3 << 6) | 0x29 is
            // 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        r.push_back(cp);
        i += n;
    }
    return r;
}

}  // namespace core
