// velmora-gerar PROJETO.velmo SAIDA.pdf: the production PDF without the window.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/gerar_cli.h"
#include "core/projeto_arquivo.h"
#include "core/render.h"
#include "core/sequencing.h"

using namespace velmora_gerar;

namespace {

struct Argumentos {
    std::string projeto;
    std::string saida;
};

// Exactly two paths; "--" lets a path start with a dash.
bool ler_argumentos(const std::vector<std::string>& args, Argumentos& argumentos, bool& ajuda) {
    std::vector<std::string> caminhos;
    // Stays true until the first "--"; from there on each argument, even another "--", is a path.
    bool opcoes = true;
    for (const std::string& arg : args) {
        if (opcoes && arg == "--") {
            opcoes = false;
        } else if (opcoes && (arg == "--help" || arg == "-h")) {
            ajuda = true;
        } else if (opcoes && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "velmora-gerar: opção desconhecida: %s\n", arg.c_str());
            return false;
        } else {
            caminhos.push_back(arg);
        }
    }
    // Help wins over the number of paths, but an unknown option anywhere on the line has already
    // returned false above.
    if (ajuda) return true;
    if (caminhos.size() != 2) return false;
    argumentos = {caminhos[0], caminhos[1]};
    return true;
}

int gerar(const Argumentos& argumentos) {
    // Read before the bar exists, so a project that fails to load leaves no half-drawn line.
    const core::Projeto projeto = core::ler_arquivo_projeto(argumentos.projeto);
    BarraProgresso barra(stderr);
    core::ResultadoGeracao resultado;
    // The bar's line must end before main() prints the error, or the message would be appended to
    // the bar. The exception goes on unchanged because main() picks the exit code from its type.
    try {
        resultado = core::gerar_pdf(
            projeto, argumentos.saida,
            [&barra](std::int64_t atual, std::int64_t total) { barra.atualizar(atual, total); },
            [] { return interrompido(); });
    } catch (...) {
        barra.terminar();
        throw;
    }
    barra.terminar();
    // Warnings come out for a cancelled run too. They go to stderr, which leaves stdout with just
    // the success line.
    for (const std::string& aviso : resultado.avisos) std::fprintf(stderr, "Aviso: %s\n", aviso.c_str());
    if (resultado.cancelado) {
        std::fprintf(stderr, "Geração cancelada (%lld páginas concluídas); nenhum arquivo foi gravado.\n",
                     static_cast<long long>(resultado.total_paginas));
        return SAIDA_INTERROMPIDO;
    }
    std::printf("PDF gerado com %lld páginas: %s\n", static_cast<long long>(resultado.total_paginas),
                resultado.caminho.value_or(argumentos.saida).c_str());
    return SAIDA_OK;
}

}  // namespace

int main(int argc, char** argv) {
    Argumentos argumentos;
    bool ajuda = false;
    if (!ler_argumentos(argumentos_utf8(argc, argv), argumentos, ajuda)) {
        std::fputs(USO, stderr);
        return SAIDA_USO;
    }
    if (ajuda) {
        std::fputs(USO, stdout);
        return SAIDA_OK;
    }
    // Until the arguments are accepted, Ctrl+C keeps its default action.
    instalar_interrupcao();
    try {
        // The two refusal types are caught ahead of std::exception, because a general handler
        // placed first would also take any type derived from it and report SAIDA_FALHA instead of
        // SAIDA_RECUSA.
        return gerar(argumentos);
    } catch (const core::ValidacaoError& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return SAIDA_RECUSA;
    } catch (const core::PaiAusenteError& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return SAIDA_RECUSA;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "velmora-gerar: %s\n", erro.what());
        return SAIDA_FALHA;
    } catch (...) {
        std::fprintf(stderr, "velmora-gerar: falha desconhecida\n");
        return SAIDA_FALHA;
    }
}
