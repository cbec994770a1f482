// Replacing a file by a finished temporary one, for every save of the engine.
#pragma once

#include <filesystem>
#include <string>

namespace core {

// A short hidden name in the target's folder, so that even a target name
// near the system's length limit leaves room for it.
std::filesystem::path _caminho_temporario(const std::filesystem::path& alvo, const std::string& prefixo);

// Puts `origem` in the place of `alvo` in one step, keeping the permissions
// that an existing `alvo` had; returns the system's error text, or empty.
std::string _substituir_arquivo(const std::filesystem::path& origem, const std::filesystem::path& alvo);

}  // namespace core
