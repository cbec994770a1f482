// Paths travel through the engine as UTF-8 text. std::filesystem would read
// a plain string in the Windows ANSI code page and lose a name with accents,
// so every conversion goes through these two.
#pragma once

#include <filesystem>
#include <string>

namespace core {

inline std::filesystem::path caminho_utf8(const std::string& texto) {
    return std::filesystem::path(std::u8string(texto.begin(), texto.end()));
}

inline std::string texto_utf8(const std::filesystem::path& caminho) {
    const std::u8string texto = caminho.u8string();
    return std::string(texto.begin(), texto.end());
}

}  // namespace core
