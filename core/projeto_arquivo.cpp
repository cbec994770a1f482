/*
 * Converts a project to the bytes of its file and back, and carries those bytes to and from the
 * disk. A save serializes first, writes and flushes a temporary file, and only then lets it take
 * the target's place, so a failure at an early step never reaches the target. A load gathers the
 * whole file in memory and passes it through checks that each rely on the one before: byte-order
 * mark, UTF-8, JSON syntax, an object at the top, and last the member types in Projeto::from_dict.
 * Input and disk failures detected here are thrown as ErroArquivoProjeto.
 */
#include "core/projeto_arquivo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#ifdef _WIN32
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <system_error>
#else
#include <unistd.h>
#endif

#include "core/caminho_utf8.h"
#include "core/json_saida.h"
#include "core/substituir_arquivo.h"

namespace core {

namespace {

#ifdef _WIN32
const char* const FIM_LINHA = "\r\n";
#else
const char* const FIM_LINHA = "\n";
#endif

// Real project files hold kilobytes; anything this large is not one, and
// parsing it would only exhaust memory.
constexpr std::size_t MAX_BYTES_PROJETO = 64u * 1024u * 1024u;

// The result of fclose is lost here, which is fine for reading; _gravar closes its file by hand
// because a failed close there means a failed save.
struct _FecharArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using _Arquivo = std::unique_ptr<std::FILE, _FecharArquivo>;

_Arquivo _abrir(const std::filesystem::path& p, const char* modo) {
#ifdef _WIN32
    // Widening char by char is exact only for ASCII, which the mode strings are.
    std::wstring m(modo, modo + std::strlen(modo));
    return _Arquivo(_wfopen(p.c_str(), m.c_str()));
#else
    return _Arquivo(std::fopen(p.c_str(), modo));
#endif
}

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and
// values past U+10FFFF included), or npos.
std::size_t _erro_utf8(std::string_view s) {
    std::size_t i = 0;
    // On each turn `i` stands on the first byte of a character, so the offset returned is where
    // the broken character starts, not the byte inside it that failed.
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        // Only the second byte has a range that depends on the first: E0 80 would open an overlong
        // form, ED A0 a surrogate, and F4 90 a value past U+10FFFF. Later bytes are always 80 to
        // BF.
        unsigned char min2 = 0x80, max2 = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) min2 = 0xA0;
            if (c == 0xED) max2 = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) min2 = 0x90;
            if (c == 0xF4) max2 = 0x8F;
        } else {
            // Lands here for a stray continuation byte (80 to BF), for C0 and C1, which could only
            // open overlong forms, and for F5 and above.
            return i;
        }
        // The remaining size includes the first byte, so E2 82 at the end of the text gives 2 <= 2
        // and is refused as cut short, before the loop can read past the end.
        if (s.size() - i <= extra) return i;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            const unsigned char lo = k == 1 ? min2 : 0x80;
            const unsigned char hi = k == 1 ? max2 : 0xBF;
            if (b < lo || b > hi) return i;
        }
        i += extra + 1;
    }
    return std::string_view::npos;
}

std::string _linha_coluna(std::string_view s, std::size_t byte) {
    std::size_t linha = 1, coluna = 1;
    for (std::size_t i = 0; i < byte && i < s.size(); ++i) {
        if (s[i] == '\n') {
            ++linha;
            coluna = 1;
        } else if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            ++coluna;
        }
    }
    return "linha " + std::to_string(linha) + ", coluna " + std::to_string(coluna);
}

std::string _erro_sistema(int codigo) { return std::strerror(codigo); }

bool _um_de(const std::string& chave, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes) {
        if (chave == n) return true;
    }
    return false;
}

// Keeps only the members the reader looks at: the top level's (depth 1) and
// the elements' (depth 3). The ordered object finds a key by a linear
// search, so a hand-made file with a million unknown keys would otherwise
// take hours to parse; dropped members are never stored.
bool _so_membros_conhecidos(int profundidade, Json::parse_event_t evento, Json& valor) {
    if (evento != Json::parse_event_t::key) return true;
    const std::string& chave = valor.get_ref<const std::string&>();
    // These names must match what from_dict and _ler_base read. A member added there but not here
    // is dropped during parsing, and the project silently keeps its default.
    if (profundidade == 1) {
        return _um_de(chave, {"arte_frente", "arte_verso", "pagina_arte_frente", "pagina_arte_verso",
                              "rotacao_arte_frente", "rotacao_arte_verso", "largura_folha_mm", "altura_folha_mm",
                              "arte_frente_x_mm", "arte_frente_y_mm", "escala_arte_frente", "arte_verso_x_mm",
                              "arte_verso_y_mm", "escala_arte_verso", "largura_pagina_mm", "altura_pagina_mm",
                              "copias_por_numero", "numeradores", "campos_variaveis"});
    }
    if (profundidade == 3) {
        return _um_de(chave, {"nome", "prefixo", "sufixo", "digitos", "fonte", "negrito", "italico", "tamanho_pt",
                              "cor", "rotacao", "alinhamento", "posicao_x_mm", "posicao_y_mm", "id", "clone_de",
                              "colocado", "numero_inicial", "numero_final", "coluna"});
    }
    // Keys at other depths belong to objects where the reader expects something else. The object
    // itself still arrives, emptied, so the reader can refuse it by its type.
    return false;
}

}  // namespace

std::string serializar_projeto(const Projeto& projeto) { return _escrever_json(projeto.to_dict(), FIM_LINHA); }

Projeto projeto_de_texto(std::string_view bytes) {
    // Must be tested on its own: EF BB BF is valid UTF-8, so _erro_utf8 would let it through.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        throw ErroArquivoProjeto(
            "O arquivo começa com uma marca de ordem de bytes (BOM); um projeto é UTF-8 sem BOM.");
    }
    if (const std::size_t erro = _erro_utf8(bytes); erro != std::string_view::npos) {
        throw ErroArquivoProjeto("O arquivo não está em UTF-8 válido (" + _linha_coluna(bytes, erro) + ").");
    }
    Json dados;
    try {
        dados = Json::parse(bytes.begin(), bytes.end(), _so_membros_conhecidos);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points just past the offending character.
        const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        throw ErroArquivoProjeto("O arquivo não é um JSON válido (" + _linha_coluna(bytes, byte) + ").");
    } catch (const nlohmann::json::out_of_range&) {
        // A literal such as 1e999 is valid JSON syntax but overflows a double, and the parser
        // reports that with this other exception type.
        throw ErroArquivoProjeto("O arquivo tem um número grande demais para ser lido.");
    }
    if (!dados.is_object()) {
        throw ErroArquivoProjeto("O arquivo não contém um objeto JSON no nível principal.");
    }
    return Projeto::from_dict(dados);
}

namespace {

// Writes every byte and forces it to the disk; returns the system's error
// text, empty on success. The file is closed on every way out.
std::string _gravar(const std::filesystem::path& destino, const std::string& bytes, bool& criado) {
    // Cleared so that a code left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    _Arquivo arquivo = _abrir(destino, "wbx");  // never reuses an existing name
    if (!arquivo) return _erro_sistema(errno);
    // Set only once the open has succeeded. If it failed because the name was taken, the caller
    // must not delete a file that this call did not create.
    criado = true;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), arquivo.get()) != bytes.size()) {
        return _erro_sistema(errno);
    }
    // fflush hands the stdio buffer to the system and the sync below pushes it to the disk; in the
    // other order the sync would miss the buffered bytes.
    if (std::fflush(arquivo.get()) != 0) return _erro_sistema(errno);
#ifdef _WIN32
    if (_commit(_fileno(arquivo.get())) != 0) return _erro_sistema(errno);
#else
    if (fsync(fileno(arquivo.get())) != 0) return _erro_sistema(errno);
#endif
    // release() gives up ownership before the close, so the deleter cannot close the same file
    // twice.
    if (std::fclose(arquivo.release()) != 0) return _erro_sistema(errno);
    return {};
}

}  // namespace

void escrever_arquivo_projeto(const std::string& caminho, const Projeto& projeto) {
    const std::string bytes = serializar_projeto(projeto);  // refuses before touching the disk
    const std::filesystem::path alvo = caminho_utf8(caminho);
    const std::filesystem::path temporario = _caminho_temporario(alvo, ".velmo-");

    bool criado = false;
    std::string motivo = _gravar(temporario, bytes, criado);
    // Reached with the temporary file complete, synced and closed; an empty `motivo` means success
    // at both steps.
    if (motivo.empty()) motivo = _substituir_arquivo(temporario, alvo);
    if (!motivo.empty()) {
        if (criado) {
            // A failed removal is ignored so that the message keeps the reason the save itself
            // failed.
            std::error_code ignorado;
            std::filesystem::remove(temporario, ignorado);
        }
        throw ErroArquivoProjeto("Não foi possível salvar '" + caminho + "': " + motivo);
    }
}

Projeto ler_arquivo_projeto(const std::string& caminho) {
    errno = 0;
    _Arquivo arquivo = _abrir(caminho_utf8(caminho), "rb");
    if (!arquivo) {
        throw ErroArquivoProjeto("Não foi possível abrir '" + caminho + "': " + _erro_sistema(errno));
    }
    std::string bytes;
    char bloco[65536];
    for (;;) {
        const std::size_t lidos = std::fread(bloco, 1, sizeof bloco, arquivo.get());
        bytes.append(bloco, lidos);
        // Checked after each block, so an oversized file costs at most one block beyond the limit.
        // Exactly 64 MB still passes.
        if (bytes.size() > MAX_BYTES_PROJETO) {
            throw ErroArquivoProjeto("Não foi possível abrir '" + caminho +
                                     "': o arquivo é grande demais para ser um projeto (mais de 64 MB).");
        }
        // A short block means either the end or a read error; ferror below tells them apart. A
        // file of exactly 65536 bytes takes a second read, which returns 0.
        if (lidos < sizeof bloco) break;
    }
    if (std::ferror(arquivo.get())) {
        throw ErroArquivoProjeto("Não foi possível abrir '" + caminho + "': " + _erro_sistema(errno));
    }
    return projeto_de_texto(bytes);
}

}  // namespace core
