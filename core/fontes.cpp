#include "core/fontes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/caminho_utf8.h"
#include "core/fontes_interno.h"
#include "core/fontes_registro.h"

namespace fs = std::filesystem;

namespace core {

const std::vector<std::string> _TOKENS_ITALICO = {"italic", "oblique"};
const std::vector<std::string> _TOKENS_NEGRITO = {"bold"};
const std::vector<std::string> _EXTENSOES = {".ttf", ".otf", ".ttc"};

namespace {

bool eh_espaco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool contem(const std::vector<std::string>& lista, const std::string& valor) {
    return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

std::vector<std::string> palavras(const std::string& texto) {
    std::vector<std::string> saida;
    std::string atual;
    for (char c : texto) {
        if (eh_espaco(c)) {
            if (!atual.empty()) saida.push_back(std::move(atual));
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.empty()) saida.push_back(std::move(atual));
    return saida;
}

std::vector<std::string> separar_faces(const std::string& nome) {
    static const std::string separador = " & ";
    std::vector<std::string> faces;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t achado = nome.find(separador, inicio);
        if (achado == std::string::npos) {
            faces.push_back(nome.substr(inicio));
            return faces;
        }
        faces.push_back(nome.substr(inicio, achado - inicio));
        inicio = achado + separador.size();
    }
}

bool arquivo_existe(const fs::path& caminho) {
    std::error_code erro;
    return fs::is_regular_file(caminho, erro);
}

const std::string* face_do_estilo(const EntradaFonte& entrada, EstiloFonte estilo) {
    for (const auto& [chave, caminho] : entrada.faces)
        if (chave == estilo) return &caminho;
    return nullptr;
}

void registrar_face(IndiceFontes& indice, const std::string& face, const std::string& caminho) {
    const FaceSeparada separada = _separar_estilo(face);
    auto [it, novo] = indice.try_emplace(minusculas(separada.familia));
    EntradaFonte& entrada = it->second;
    if (novo) entrada.exibicao = separada.familia;
    const EstiloFonte estilo{separada.negrito, separada.italico};
    if (!face_do_estilo(entrada, estilo)) entrada.faces.emplace_back(estilo, caminho);
}

}  // namespace

// ASCII and the Latin-1 capitals; font family names beyond that have no
// case worth folding for a lookup.
std::string minusculas(const std::string& texto) {
    std::string saida = texto;
    for (std::size_t i = 0; i < saida.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(saida[i]);
        if (c >= 'A' && c <= 'Z') {
            saida[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < saida.size()) {
            unsigned char s = static_cast<unsigned char>(saida[i + 1]);
            if (s >= 0x80 && s <= 0x9E && s != 0x97) saida[i + 1] = static_cast<char>(s + 32);
            ++i;
        }
    }
    return saida;
}

std::string aparar(const std::string& texto) {
    std::size_t inicio = 0, fim = texto.size();
    while (inicio < fim && eh_espaco(texto[inicio])) ++inicio;
    while (fim > inicio && eh_espaco(texto[fim - 1])) --fim;
    return texto.substr(inicio, fim - inicio);
}

std::string _pasta_fontes() {
    const char* windir = std::getenv("WINDIR");
    const fs::path base = (windir && *windir) ? fs::path(windir) : fs::path("C:\\Windows");
    return texto_utf8(base / "Fonts");
}

std::optional<std::string> _resolver_caminho(const std::string& dado, const std::string& pasta) {
    if (dado.empty()) return std::nullopt;
    const fs::path dado_caminho = caminho_utf8(dado);
    const fs::path caminho = dado_caminho.is_absolute() ? dado_caminho : caminho_utf8(pasta) / dado_caminho;
    if (!arquivo_existe(caminho)) return std::nullopt;
    return texto_utf8(caminho);
}

std::optional<std::string> _resolver_caminho(const std::string& dado) {
    return _resolver_caminho(dado, _pasta_fontes());
}

std::string _limpar_sufixo(const std::string& nome) {
    const std::size_t parentese = nome.rfind('(');
    if (parentese != std::string::npos && parentese > 0) return aparar(nome.substr(0, parentese));
    return aparar(nome);
}

FaceSeparada _separar_estilo(const std::string& face) {
    FaceSeparada saida;
    std::vector<std::string> resto = palavras(face);
    while (!resto.empty()) {
        const std::string ultima = minusculas(resto.back());
        if (contem(_TOKENS_ITALICO, ultima)) {
            saida.italico = true;
        } else if (contem(_TOKENS_NEGRITO, ultima)) {
            saida.negrito = true;
        } else {
            break;
        }
        resto.pop_back();
    }
    if (resto.empty()) {
        saida.familia = face;
        return saida;
    }
    for (std::size_t i = 0; i < resto.size(); ++i) {
        if (i) saida.familia += ' ';
        saida.familia += resto[i];
    }
    return saida;
}

IndiceFontes _construir(const RegistrosFontes& registros, const std::string& pasta) {
    IndiceFontes indice;
    for (const RegistroFonte& registro : registros) {
        if (!registro.dado) continue;
        const std::string& dado = *registro.dado;
        if (!contem(_EXTENSOES, minusculas(texto_utf8(caminho_utf8(dado).extension())))) continue;
        const std::optional<std::string> caminho = _resolver_caminho(dado, pasta);
        if (!caminho) continue;
        for (const std::string& bruta : separar_faces(_limpar_sufixo(registro.nome))) {
            const std::string face = aparar(bruta);
            if (!face.empty()) registrar_face(indice, face, *caminho);
        }
    }
    return indice;
}

IndiceFontes _construir(const RegistrosFontes& registros) {
    return _construir(registros, _pasta_fontes());
}

const IndiceFontes& _obter_indice() {
    static std::once_flag construido;
    static IndiceFontes indice;
    std::call_once(construido, [] { indice = _construir(_ler_registro()); });
    return indice;
}

std::vector<std::string> _familias_do_indice(const IndiceFontes& indice) {
    // The map's keys are the lower-case forms, so its order is the byte
    // order of those forms: no locale rules.
    std::vector<std::string> familias;
    familias.reserve(indice.size());
    for (const auto& [chave, entrada] : indice) familias.push_back(entrada.exibicao);
    return familias;
}

std::optional<std::string> _resolver_no_indice(const IndiceFontes& indice, const std::string& familia,
                                               bool negrito, bool italico) {
    if (familia.empty()) return std::nullopt;
    const auto it = indice.find(minusculas(aparar(familia)));
    if (it == indice.end()) return std::nullopt;
    const EntradaFonte& entrada = it->second;
    const EstiloFonte ordem[] = {{negrito, italico}, {negrito, false}, {false, italico}, {false, false}};
    for (const EstiloFonte& estilo : ordem)
        if (const std::string* caminho = face_do_estilo(entrada, estilo)) return *caminho;
    if (entrada.faces.empty()) return std::nullopt;
    return entrada.faces.front().second;
}

const std::vector<std::string>& familias_disponiveis() {
    static std::once_flag calculada;
    static std::vector<std::string> familias;
    std::call_once(calculada, [] { familias = _familias_do_indice(_obter_indice()); });
    return familias;
}

std::optional<std::string> resolver_arquivo(const std::string& familia, bool negrito, bool italico) {
    return _resolver_no_indice(_obter_indice(), familia, negrito, italico);
}

}  // namespace core
