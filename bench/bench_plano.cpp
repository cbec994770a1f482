// Builds the plan of 100,000 front pages with 4 numerators and reports the
// time and the process's peak memory. Goal: under 0.3 s and under 64 MB.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "core/sequencing.h"

namespace {

// Zero stands for "not measured", and main() then judges the time alone.
double pico_memoria_mb() {
#ifndef _WIN32
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;  // kilobytes on Linux
#else
    return 0.0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t paginas = argc > 1 ? std::atoll(argv[1]) : 100'000;
    core::Projeto projeto;
    for (int i = 0; i < 4; ++i) {
        auto n = std::make_shared<core::Numerador>();
        n->nome = "N" + std::to_string(i + 1);
        n->prefixo = "Nº ";
        n->digitos = 6;
        // For 100,000 pages the ranges are 1–100000, 100001–200000 and so on, so each numerator
        // has one number for each page.
        n->numero_inicial = 1 + i * paginas;
        n->numero_final = n->numero_inicial + paginas - 1;
        projeto.numeradores.push_back(n);
    }

    // Only the plan is timed; building the project and counting the texts stay outside.
    const auto inicio = std::chrono::steady_clock::now();
    const auto plano = core::plano_de_paginas(projeto);
    const auto fim = std::chrono::steady_clock::now();
    const double segundos = std::chrono::duration<double>(fim - inicio).count();

    std::size_t textos = 0;
    for (const auto& p : plano) textos += p.textos.size();
    std::printf("plano_de_paginas: %zu paginas, %zu textos, %.3f s, pico de memoria %.1f MB\n", plano.size(),
                textos, segundos, pico_memoria_mb());
    std::printf("ultimo texto: %s\n", plano.back().textos.back().texto.c_str());
    // The peak is that of the whole process since its start, so the project and the plan, still
    // held here, both count towards the 64 MB.
    const bool ok = segundos < 0.3 && (pico_memoria_mb() == 0.0 || pico_memoria_mb() < 64.0);
    std::printf("%s\n", ok ? "dentro da meta (0.3 s, 64 MB)" : "FORA DA META (0.3 s, 64 MB)");
    // A missed goal gives a nonzero exit code that a script can test.
    return ok ? 0 : 1;
}
