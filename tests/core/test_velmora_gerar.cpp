// Runs the real velmora-gerar, built beside this test, and checks what a
// script sees: exit code, standard output and standard error, files left.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/models.h"
#include "core/projeto_arquivo.h"
#include "render_teste_util.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Linux keeps /proc/self/exe as a link to the running binary, so the program is found beside this
// test whatever the working directory is.
fs::path programa() { return fs::read_symlink("/proc/self/exe").parent_path() / "velmora-gerar"; }

struct Execucao {
    // Stays -1 until esperar() fills it in. After that it is the exit status, or 128 plus the
    // signal number when a signal ended the process.
    int codigo = -1;
    bool morto_por_sinal = false;
    std::string saida;
    std::string erro;
};

// The result holds pointers into exe and args, so both must stay alive and unchanged while it is
// used. execv() needs the closing null pointer: for args {"a", "b"} the vector is exe, "a", "b",
// nullptr.
std::vector<char*> argv_de(const std::string& exe, std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// Blocks until the child ends and reaps it. An exit status of 130 and a death by SIGINT (128 + 2)
// give the same codigo, so morto_por_sinal is what tells them apart.
Execucao esperar(pid_t pid, Execucao execucao) {
    int estado = 0;
    waitpid(pid, &estado, 0);
    execucao.morto_por_sinal = WIFSIGNALED(estado);
    execucao.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    return execucao;
}

// stdout and stderr go to files, so standard error is not a terminal.
Execucao executar(std::vector<std::string> args, const fs::path& pasta) {
    const std::string exe = programa().string();
    const fs::path saida = pasta / "stdout.txt", erro = pasta / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd_saida = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fd_erro = open(erro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd_saida, 1);
        dup2(fd_erro, 2);
        // execv() returns only when it fails. _exit() then ends the forked copy without flushing
        // buffers or running exit handlers that belong to the test process, and 127 matches no
        // code the tests expect.
        execv(exe.c_str(), argv_de(exe, args).data());
        _exit(127);
    }
    Execucao execucao = esperar(pid, {});
    execucao.saida = teste::ler_arquivo(saida);
    execucao.erro = teste::ler_arquivo(erro);
    // Both captures live in the test's own folder, so they are removed once read and the folder is
    // left with the files of the test and of the program.
    fs::remove(saida);
    fs::remove(erro);
    return execucao;
}

class VelmoraGerar : public ::testing::Test {
protected:
    void SetUp() override {
        arte_ = (pasta_ / "arte.pdf").string();
        teste::criar_pdf_arte(arte_, {teste::PaginaArte{}});
        // Without this check a missing program would only show up later as exit code 127 in every
        // run.
        ASSERT_TRUE(fs::exists(programa())) << programa();
    }

    // The default font is one that gives no warning, which GeraEImprimeOCaminho relies on when it
    // expects an empty standard error.
    static std::shared_ptr<core::Numerador> numerador(std::int64_t inicial, std::int64_t final_,
                                                      const std::string& fonte = "Helvetica") {
        auto n = std::make_shared<core::Numerador>();
        n->numero_inicial = inicial;
        n->numero_final = final_;
        n->fonte = fonte;
        n->posicao_x_mm = 10;
        n->posicao_y_mm = 20;
        return n;
    }

    // Starts from a project that can be generated, with front art and one numerador from 1 to 3,
    // and lets ajustar change just what the test is about before it is written. Returns the path
    // of the written project.
    std::string projeto(const std::string& nome, const std::function<void(core::Projeto&)>& ajustar) {
        core::Projeto p;
        p.arte_frente = arte_;
        p.numeradores.push_back(numerador(1, 3));
        ajustar(p);
        const std::string caminho = (pasta_ / nome).string();
        core::escrever_arquivo_projeto(caminho, p);
        return caminho;
    }

    // Names go into a set because directory_iterator gives no fixed order, so two listings can be
    // compared directly.
    std::set<std::string> arquivos() const {
        std::set<std::string> nomes;
        for (const auto& entrada : fs::directory_iterator(pasta_)) nomes.insert(entrada.path().filename());
        return nomes;
    }

    teste::PastaTemporaria temporaria_;
    // Bound to a member of temporaria_, which must therefore stay declared above it: members are
    // initialised in order of declaration.
    const fs::path& pasta_ = temporaria_.caminho;
    std::string arte_;
};

TEST_F(VelmoraGerar, GeraEImprimeOCaminho) {
    const std::string velmo = projeto("ok.velmo", [](core::Projeto&) {});
    const std::string saida = (pasta_ / "saida.pdf").string();
    const Execucao r = executar({velmo, saida}, pasta_);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    EXPECT_THAT(r.saida, HasSubstr(saida));
    EXPECT_EQ(r.erro, "");  // no warnings, and no progress bar off a terminal
    EXPECT_TRUE(teste::ler_arquivo(saida).starts_with("%PDF-"));
}

TEST_F(VelmoraGerar, AvisoDeFonteUmaVez) {
    const std::string velmo = projeto("aviso.velmo", [](core::Projeto& p) {
        // Both numeradores ask for the same missing font. The exact comparison below fails if the
        // warning is printed a second time.
        p.numeradores = {numerador(1, 5, "Fonte Que Nao Existe"), numerador(6, 10, "Fonte Que Nao Existe")};
    });
    const Execucao r = executar({velmo, (pasta_ / "saida.pdf").string()}, pasta_);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro,
              "Aviso: Fonte 'Fonte Que Nao Existe' n\xC3\xA3o encontrada no sistema \xE2\x80\x94 "
              "usando Helvetica no lugar.\n");
}

TEST_F(VelmoraGerar, CodigosDeSaida) {
    // Has a PDF header but no PDF structure behind it, so the file exists and fails only when it
    // is opened as art.
    std::ofstream(pasta_ / "danificada.pdf") << "%PDF-1.7\nisto nao e um pdf";
    std::ofstream(pasta_ / "corrompido.velmo") << "{ nao e json";
    const std::string danificada = (pasta_ / "danificada.pdf").string();
    const std::string sem_numerador =
        projeto("sem_numerador.velmo", [](core::Projeto& p) { p.numeradores.clear(); });
    const std::string sem_arte = projeto("sem_arte.velmo", [](core::Projeto& p) { p.arte_frente.reset(); });
    const std::string pai_ausente = projeto("pai_ausente.velmo", [](core::Projeto& p) {
        auto clone = numerador(1, 3);
        // A fixed id, not taken from the numerador already in the project, so the clone's parent
        // cannot be found.
        clone->clone_de = "0123456789abcdef0123456789abcdef";
        p.numeradores.push_back(clone);
    });
    const std::string arte_danificada =
        projeto("arte_danificada.velmo", [&](core::Projeto& p) { p.arte_frente = danificada; });
    const std::string ok = projeto("ok.velmo", [](core::Projeto&) {});
    const std::string saida = (pasta_ / "saida.pdf").string();

    struct Caso {
        const char* nome;
        std::vector<std::string> args;
        int codigo;
        std::string erro_exato;  // empty: only checked to be non-empty
    };
    // Code 2 stands for a wrong command line, 1 for a project that was read but cannot be
    // generated, and 3 for a file that cannot be read or written. Art that is missing gives 1,
    // while art that is present but damaged gives 3.
    const Caso casos[] = {
        {"sem argumentos", {}, 2, ""},
        {"um argumento", {ok}, 2, ""},
        {"tres argumentos", {ok, saida, saida}, 2, ""},
        {"opcao desconhecida", {"--rapido", ok, saida}, 2, ""},
        {"sem numerador", {sem_numerador, saida}, 1, "Nenhum numerador foi colocado na p\xC3\xA1gina.\n"},
        {"sem arte", {sem_arte, saida}, 1, "Nenhuma arte de frente foi carregada.\n"},
        {"arte ausente", {projeto("arte_ausente.velmo", [&](core::Projeto& p) {
                              p.arte_frente = (pasta_ / "sumiu.pdf").string();
                          }),
                          saida},
         1, "Arquivo de arte n\xC3\xA3o encontrado: " + (pasta_ / "sumiu.pdf").string() + "\n"},
        {"pai ausente", {pai_ausente, saida}, 1, ""},
        {"projeto inexistente", {(pasta_ / "nao_ha.velmo").string(), saida}, 3, ""},
        {"projeto corrompido", {(pasta_ / "corrompido.velmo").string(), saida}, 3, ""},
        {"arte danificada", {arte_danificada, saida}, 3, ""},
        {"pasta de saida inexistente", {ok, (pasta_ / "nao_ha" / "saida.pdf").string()}, 3, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Execucao r = executar(caso.args, pasta_);
        EXPECT_FALSE(r.morto_por_sinal);
        EXPECT_EQ(r.codigo, caso.codigo) << r.erro;
        // Standard output stays empty on failure, so a script can take whatever is printed there
        // as the path of a finished file.
        EXPECT_EQ(r.saida, "");
        if (caso.erro_exato.empty())
            EXPECT_NE(r.erro, "");
        else
            EXPECT_EQ(r.erro, caso.erro_exato);
        // All the cases share this folder and none may create saida, so a file left by one case
        // would also fail the ones after it.
        EXPECT_FALSE(fs::exists(saida));
    }
    EXPECT_FALSE(fs::exists(pasta_ / "nao_ha"));
}

TEST_F(VelmoraGerar, AjudaMostraOUso) {
    // Asked-for help goes to standard output with code 0, while the same usage line after a wrong
    // call goes to standard error.
    const Execucao r = executar({"--help"}, pasta_);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_THAT(r.saida, HasSubstr("velmora-gerar PROJETO.velmo SAIDA.pdf"));
    EXPECT_EQ(r.erro, "");
    const Execucao errado = executar({}, pasta_);
    EXPECT_THAT(errado.erro, HasSubstr("velmora-gerar PROJETO.velmo SAIDA.pdf"));
}

// Standard error on a pseudo-terminal: the bar is drawn, and the first
// frame of it tells that pages are being made, so Ctrl+C lands mid-run.
TEST_F(VelmoraGerar, CtrlCCancelaSemGravar) {
    const std::string velmo = projeto("grande.velmo", [](core::Projeto& p) {
        // Large enough for the run to be still in progress when the signal arrives, and the total
        // that the progress text must show.
        p.numeradores = {numerador(1, 200000)};
    });
    const fs::path saida = pasta_ / "saida.pdf";
    // An earlier output with known content shows whether a cancelled run replaces or deletes it.
    // It is written before the listing below, so it counts among the files that must remain.
    std::ofstream(saida) << "anterior";
    const std::set<std::string> antes = arquivos();

    int mestre = -1, escravo = -1;
    ASSERT_EQ(openpty(&mestre, &escravo, nullptr, nullptr, nullptr), 0);
    const std::string exe = programa().string();
    std::vector<std::string> args{velmo, saida.string()};
    const pid_t pid = fork();
    if (pid == 0) {
        close(mestre);
        // The child's standard output is discarded, so the terminal carries standard error alone.
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, 1);
        dup2(escravo, 2);
        execv(exe.c_str(), argv_de(exe, args).data());
        _exit(127);
    }
    // The parent must drop its own copy of the slave end. While it stayed open, read() on the
    // master would not report that the child had gone, and the loop would run to its time limit.
    close(escravo);

    // Keep draining the terminal until the child ends, or its writes would block.
    std::string erro;
    bool enviado = false;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < limite) {
        pollfd pfd{mestre, POLLIN, 0};
        // The 100 ms timeout brings the loop back to check the limit even when the child writes
        // nothing.
        if (poll(&pfd, 1, 100) > 0) {
            char bloco[4096];
            const ssize_t lidos = read(mestre, bloco, sizeof bloco);
            if (lidos <= 0) break;  // EIO: the child closed its side
            erro.append(bloco, static_cast<std::size_t>(lidos));
        }
        // Searches all the text so far, not just the last block, because one read may end in the
        // middle of the word. enviado keeps the signal to a single one.
        if (!enviado && erro.find("p\xC3\xA1ginas") != std::string::npos) {
            kill(pid, SIGINT);
            enviado = true;
        }
    }
    close(mestre);
    // The child is reaped before the ASSERT below, which may leave the test early.
    const Execucao r = esperar(pid, {});
    ASSERT_TRUE(enviado) << erro;
    EXPECT_FALSE(r.morto_por_sinal);
    // 130 is 128 + 2, the shell's code for SIGINT. Together with the check above it shows that the
    // program handled the signal and exited by itself.
    EXPECT_EQ(r.codigo, 130) << erro;
    EXPECT_THAT(erro, HasSubstr("/200000 p\xC3\xA1ginas"));
    EXPECT_THAT(erro, HasSubstr("cancelada"));
    EXPECT_TRUE(teste::ler_arquivo(saida) == "anterior") << "the earlier file was replaced";
    EXPECT_EQ(arquivos(), antes);  // no temporary file left behind
}

}  // namespace
