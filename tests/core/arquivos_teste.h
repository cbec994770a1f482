// Test fixtures that only touch files and the environment: a temporary
// folder removed with its contents, whole-file reads and writes.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace teste {

namespace fs = std::filesystem;

inline void definir_ambiente(const char* nome, const std::optional<std::string>& valor) {
#ifdef _WIN32
    _putenv_s(nome, valor ? valor->c_str() : "");
#else
    // The final 1 lets setenv replace a value that is already set.
    if (valor) setenv(nome, valor->c_str(), 1);
    else unsetenv(nome);
#endif
}

// Owns its folder: paths from operator/ are good only while the object lives, and a copy would
// delete the same folder when destroyed.
struct PastaTemporaria {
    fs::path caminho;
    PastaTemporaria() {
        std::random_device rd;
        caminho = fs::temp_directory_path() / ("velmora-teste-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(caminho);
    }
    ~PastaTemporaria() {
        // With an error_code, remove_all reports failure without throwing, which would end the
        // program from a destructor; the folder then simply stays behind.
        std::error_code e;
        fs::remove_all(caminho, e);
    }
    std::string operator/(const std::string& nome) const { return (caminho / nome).string(); }
    std::vector<std::string> arquivos() const {
        std::vector<std::string> r;
        // Lists the top level only, subfolders included; the iterator's order is unspecified,
        // hence the sort.
        for (const auto& e : fs::directory_iterator(caminho)) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }
};

inline void escrever_arquivo(const std::string& caminho, const std::string& bytes) {
    std::ofstream(caminho, std::ios::binary) << bytes;
}

inline std::string ler_arquivo(const fs::path& caminho) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace teste
