#include "core/fontes_registro.h"

#include <algorithm>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace core {

void _registrar(RegistrosFontes& registros, std::string nome, std::optional<std::string> dado) {
    for (RegistroFonte& registro : registros) {
        if (registro.nome == nome) {
            registro.dado = std::move(dado);
            return;
        }
    }
    registros.push_back({std::move(nome), std::move(dado)});
}

#ifdef _WIN32

namespace {

std::string utf8(const wchar_t* texto, int tamanho) {
    if (tamanho <= 0) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, texto, tamanho, nullptr, 0, nullptr, nullptr);
    std::string saida(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texto, tamanho, saida.data(), bytes, nullptr, nullptr);
    return saida;
}

// A string value's bytes, without the terminating NUL that it may or may not carry.
std::string texto_do_valor(const std::vector<BYTE>& dados, DWORD tamanho) {
    const auto* largo = reinterpret_cast<const wchar_t*>(dados.data());
    std::size_t caracteres = tamanho / sizeof(wchar_t);
    while (caracteres > 0 && largo[caracteres - 1] == L'\0') --caracteres;
    return utf8(largo, static_cast<int>(caracteres));
}

void ler_colmeia(HKEY colmeia, RegistrosFontes& registros) {
    HKEY chave = nullptr;
    if (RegOpenKeyExW(colmeia, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                      &chave) != ERROR_SUCCESS)
        return;
    DWORD maior_nome = 0, maior_dado = 0;
    RegQueryInfoKeyW(chave, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maior_nome,
                     &maior_dado, nullptr, nullptr);
    std::vector<wchar_t> nome(maior_nome + 1);
    std::vector<BYTE> dados(maior_dado + sizeof(wchar_t));
    for (DWORD indice = 0;; ++indice) {
        DWORD tamanho_nome = static_cast<DWORD>(nome.size());
        DWORD tamanho_dado = static_cast<DWORD>(dados.size());
        DWORD tipo = 0;
        const LONG estado = RegEnumValueW(chave, indice, nome.data(), &tamanho_nome, nullptr, &tipo,
                                          dados.data(), &tamanho_dado);
        if (estado == ERROR_NO_MORE_ITEMS) break;
        if (estado == ERROR_MORE_DATA) {
            // A value grew since the key was measured: measure again and retry it.
            RegQueryInfoKeyW(chave, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &maior_nome, &maior_dado, nullptr, nullptr);
            nome.resize(maior_nome + 1);
            dados.resize(maior_dado + sizeof(wchar_t));
            --indice;
            continue;
        }
        if (estado != ERROR_SUCCESS) continue;
        // Expandable strings are text too; their %VARIABLES% stay as written.
        std::optional<std::string> dado;
        if (tipo == REG_SZ || tipo == REG_EXPAND_SZ) dado = texto_do_valor(dados, tamanho_dado);
        _registrar(registros, utf8(nome.data(), static_cast<int>(tamanho_nome)), std::move(dado));
    }
    RegCloseKey(chave);
}

}  // namespace

RegistrosFontes _ler_registro() {
    RegistrosFontes registros;
    ler_colmeia(HKEY_LOCAL_MACHINE, registros);
    ler_colmeia(HKEY_CURRENT_USER, registros);
    return registros;
}

#else

namespace {

std::string texto_fc(FcPattern* padrao, const char* objeto, int n) {
    FcChar8* valor = nullptr;
    if (FcPatternGetString(padrao, objeto, n, &valor) != FcResultMatch || !valor) return {};
    return reinterpret_cast<const char*>(valor);
}

// The family under its English name when the font carries several languages.
std::string familia_fc(FcPattern* padrao) {
    for (int n = 0;; ++n) {
        FcChar8* lingua = nullptr;
        if (FcPatternGetString(padrao, FC_FAMILYLANG, n, &lingua) != FcResultMatch) break;
        if (lingua && std::string(reinterpret_cast<const char*>(lingua)) == "en") return texto_fc(padrao, FC_FAMILY, n);
    }
    return texto_fc(padrao, FC_FAMILY, 0);
}

// Windows registers the regular face under the bare family name.
bool estilo_regular(std::string estilo) {
    std::transform(estilo.begin(), estilo.end(), estilo.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return estilo.empty() || estilo == "regular" || estilo == "book" || estilo == "normal" ||
           estilo == "roman" || estilo == "standard";
}

struct FonteListada {
    std::string nome;
    std::string arquivo;
};

std::vector<FonteListada> listar_fontconfig() {
    std::vector<FonteListada> fontes;
    if (!FcInit()) return fontes;
    FcPattern* padrao = FcPatternCreate();
    FcPatternAddBool(padrao, FC_OUTLINE, FcTrue);
    FcObjectSet* objetos = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* conjunto = (padrao && objetos) ? FcFontList(nullptr, padrao, objetos) : nullptr;
    for (int i = 0; conjunto && i < conjunto->nfont; ++i) {
        FcPattern* fonte = conjunto->fonts[i];
        // Named instances of a variable font share its file; Windows registers
        // the file once, and embedding it would show the default instance anyway.
        int indice = 0;
        if (FcPatternGetInteger(fonte, FC_INDEX, 0, &indice) == FcResultMatch && (indice >> 16) != 0) continue;
        const std::string familia = familia_fc(fonte);
        const std::string arquivo = texto_fc(fonte, FC_FILE, 0);
        if (familia.empty() || arquivo.empty()) continue;
        const std::string estilo = texto_fc(fonte, FC_STYLE, 0);
        std::string nome = familia;
        if (!estilo_regular(estilo)) nome += " " + estilo;
        fontes.push_back({nome + " (TrueType)", arquivo});
    }
    if (conjunto) FcFontSetDestroy(conjunto);
    if (objetos) FcObjectSetDestroy(objetos);
    if (padrao) FcPatternDestroy(padrao);
    return fontes;
}

}  // namespace

RegistrosFontes _ler_registro() {
    std::vector<FonteListada> fontes = listar_fontconfig();
    // fontconfig lists in no stable order; sorting keeps "first registration
    // wins" the same from run to run.
    std::sort(fontes.begin(), fontes.end(), [](const FonteListada& a, const FonteListada& b) {
        return std::tie(a.nome, a.arquivo) < std::tie(b.nome, b.arquivo);
    });
    RegistrosFontes registros;
    for (FonteListada& fonte : fontes) {
        // Two files under one name: the first keeps it, as a registry could
        // hold only one of them.
        // Sorted, so a repeated name stands right after its first.
        if (registros.empty() || registros.back().nome != fonte.nome) registros.push_back({std::move(fonte.nome), std::move(fonte.arquivo)});
    }
    return registros;
}

#endif

}  // namespace core
