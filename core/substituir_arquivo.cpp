/*
 * Names a temporary file beside its target, then moves the finished file over that target. A
 * caller writes the file between the two calls; sharing a folder lets the last step be a plain
 * rename.
 */
#include "core/substituir_arquivo.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/caminho_utf8.h"
#include "core/models.h"

namespace core {

std::filesystem::path _caminho_temporario(const std::filesystem::path& alvo, const std::string& prefixo) {
    const std::string nome = prefixo + novo_id().substr(0, 16) + ".tmp";
    return alvo.parent_path() / caminho_utf8(nome);
}

std::string _substituir_arquivo(const std::filesystem::path& origem, const std::filesystem::path& alvo) {
#ifdef _WIN32
    // Without the replace flag, an existing target would make the move fail.
    if (!MoveFileExW(origem.c_str(), alvo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return std::system_category().message(static_cast<int>(GetLastError()));
    }
    return {};
#else
    std::error_code erro;
    // A file the operator had made private (or shared) stays so after a save.
    const auto antes = std::filesystem::status(alvo, erro);
    if (!erro && std::filesystem::exists(antes))
        std::filesystem::permissions(origem, antes.permissions(), erro);
    // Errors from reading or setting permissions are dropped, so the rename alone decides the
    // result.
    erro.clear();
    std::filesystem::rename(origem, alvo, erro);
    return erro ? erro.message() : std::string();
#endif
}

}  // namespace core
