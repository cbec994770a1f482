/*
 * Supplies the command-line generator with its usage text, its arguments, an interrupt flag and a
 * progress line. The Ctrl+C handler and the generation meet in one atomic flag: the handler raises
 * it, interrompido() reads it, and nothing here lowers it again. The progress line is drawn only
 * when its stream is a terminal, so redirected output gets no redraws, and terminar() has to
 * follow the last atualizar().
 */
#include "app/gerar_cli.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
// windows.h first: shellapi.h builds on its definitions.
#include <windows.h>
#include <io.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace velmora_gerar {

const char* const USO =
    "Uso: velmora-gerar PROJETO.velmo SAIDA.pdf\n"
    "\n"
    "Gera o PDF de produção do projeto PROJETO.velmo em SAIDA.pdf.\n"
    "Ctrl+C cancela entre páginas, sem gravar nada.\n"
    "\n"
    "Códigos de saída: 0 gerado, 1 projeto recusado, 2 uso incorreto,\n"
    "3 outra falha, 130 interrompido.\n";

namespace {

std::atomic<bool> g_interrompido{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is written from a signal handler");

#ifdef _WIN32
// Windows calls this on a separate thread. TRUE marks the event as handled and keeps the process
// alive until the generation sees the flag.
BOOL WINAPI ao_controle(DWORD evento) {
    if (evento != CTRL_C_EVENT && evento != CTRL_BREAK_EVENT) return FALSE;
    // A second press falls through to the default handler, which ends the process.
    if (g_interrompido.exchange(true)) return FALSE;
    return TRUE;
}
#else
void ao_sinal(int) { g_interrompido.store(true); }
#endif

bool eh_terminal(std::FILE* arquivo) {
#ifdef _WIN32
    return _isatty(_fileno(arquivo)) != 0;
#else
    return ::isatty(::fileno(arquivo)) != 0;
#endif
}

}  // namespace

std::vector<std::string> argumentos_utf8(int argc, char** argv) {
    std::vector<std::string> argumentos;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    SetConsoleOutputCP(CP_UTF8);
    int total = 0;
    wchar_t** largos = CommandLineToArgvW(GetCommandLineW(), &total);
    for (int i = 1; largos && i < total; ++i) {
        // With length -1 the count includes the terminating zero: "abc" gives 4 bytes and a string
        // of 3. An empty argument gives 1 and a failed conversion 0, and both become an empty
        // string, so later arguments keep their positions.
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, largos[i], -1, nullptr, 0, nullptr, nullptr);
        std::string texto(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
        if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, largos[i], -1, texto.data(), bytes, nullptr, nullptr);
        argumentos.push_back(std::move(texto));
    }
    if (largos) LocalFree(largos);
#else
    for (int i = 1; i < argc; ++i) argumentos.emplace_back(argv[i]);
#endif
    return argumentos;
}

void instalar_interrupcao() {
#ifdef _WIN32
    SetConsoleCtrlHandler(ao_controle, TRUE);
#else
    struct sigaction acao {};
    acao.sa_handler = ao_sinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESETHAND;  // the next Ctrl+C gets the default action
    sigaction(SIGINT, &acao, nullptr);
#endif
}

bool interrompido() { return g_interrompido.load(); }

BarraProgresso::BarraProgresso(std::FILE* destino)
    : destino_(destino), ativa_(eh_terminal(destino)), inicio_(std::chrono::steady_clock::now()) {}

void BarraProgresso::atualizar(std::int64_t atual, std::int64_t total) {
    if (!ativa_) return;
    // Pages come by the thousand per second; a terminal needs a few frames.
    const auto agora = std::chrono::steady_clock::now();
    // The first draw and the one at the full count skip the 100 ms limit, so the bar ends
    // complete.
    if (desenhou_ && atual < total && agora - ultimo_desenho_ < std::chrono::milliseconds(100)) return;
    ultimo_desenho_ = agora;
    desenhar(atual, total);
}

void BarraProgresso::desenhar(std::int64_t atual, std::int64_t total) {
    constexpr int LARGURA = 30;
    // A total of zero counts as finished, which avoids dividing by zero. For 50 of 200 pages, 0.25
    // * 30 = 7.5 truncates to 7 marks and 23 dots.
    const double fracao = total > 0 ? static_cast<double>(atual) / static_cast<double>(total) : 1.0;
    const int cheios = static_cast<int>(fracao * LARGURA);
    std::string barra(static_cast<std::size_t>(cheios), '#');
    barra.append(static_cast<std::size_t>(LARGURA - cheios), '.');
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_).count();
    const double por_segundo = segundos > 0 ? static_cast<double>(atual) / segundos : 0.0;
    std::fprintf(destino_, "\r[%s] %lld/%lld páginas  %.0f pág/s ", barra.c_str(),
                 static_cast<long long>(atual), static_cast<long long>(total), por_segundo);
    std::fflush(destino_);
    desenhou_ = true;
}

void BarraProgresso::terminar() {
    if (ativa_ && desenhou_) std::fputc('\n', destino_);
    // A second call then writes no extra newline.
    desenhou_ = false;
}

}  // namespace velmora_gerar
