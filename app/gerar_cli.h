// Pieces of the command-line generator: exit codes, the interrupt flag and
// the progress bar.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velmora_gerar {

enum CodigoSaida : int {
    SAIDA_OK = 0,
    SAIDA_RECUSA = 1,       // the engine refused the project
    SAIDA_USO = 2,          // bad command line
    SAIDA_FALHA = 3,        // unreadable project, damaged artwork, unwritable target...
    SAIDA_INTERROMPIDO = 130,  // Ctrl+C: the shells' 128 + SIGINT
};

extern const char* const USO;

// The arguments as UTF-8 (on Windows from the wide command line, since the
// narrow argv is in the ANSI code page), and a console that shows UTF-8.
std::vector<std::string> argumentos_utf8(int argc, char** argv);

// Ctrl+C only raises a flag that the generation reads between pages; a
// second Ctrl+C ends the program at once.
void instalar_interrupcao();
bool interrompido();

// One redrawn line on a terminal: pages done of total and pages per second.
class BarraProgresso {
public:
    explicit BarraProgresso(std::FILE* destino);
    void atualizar(std::int64_t atual, std::int64_t total);
    // Ends the line so that later messages start on their own.
    void terminar();

private:
    void desenhar(std::int64_t atual, std::int64_t total);

    std::FILE* destino_;
    bool ativa_;
    bool desenhou_ = false;
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point ultimo_desenho_;
};

}  // namespace velmora_gerar
