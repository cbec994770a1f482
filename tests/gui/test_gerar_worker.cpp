/*
 * Runs the worker that generates the PDF in the background through success, later edits to the
 * project, cancellation, failure and destruction in mid-run. The fixture makes a small artwork PDF
 * and picks an output path in a temporary folder, and each test gives a worker a project built on
 * them. Spies are attached before start(), because the worker may emit at once, and chegou() then
 * waits for the signal that ends the run or shows it is under way. Results are read from the
 * recorded signal arguments and from whether the output file exists.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "core/models.h"
#include "gui/gerar_worker.h"
#include "tests/core/render_teste_util.h"

namespace fs = std::filesystem;

namespace {

// Upper bound only: the wait returns as soon as the signal is recorded, so the two minutes are
// spent just when it does not come.
constexpr int ESPERA_MS = 120000;

// The worker may emit before the wait begins: the spy has then already
// recorded it, and a wait would only wait for a second emission.
bool chegou(QSignalSpy& espiao) { return !espiao.isEmpty() || espiao.wait(ESPERA_MS); }

class GerarWorkerTeste : public ::testing::Test {
protected:
    // The artwork has to exist before a worker starts, while the output path is only named here.
    // So saida_existe() is false until something writes that file.
    void SetUp() override {
        arte_ = (pasta_ / "arte.pdf").string();
        teste::criar_pdf_arte(arte_, {teste::PaginaArte{}});
        saida_ = QString::fromStdString((pasta_ / "saida.pdf").string());
    }

    // The tests rely on one page per number, so projeto(3) gives three pages. Each call creates
    // its own numerator, but copying the returned project copies the shared_ptr and shares that
    // numerator.
    core::Projeto projeto(std::int64_t paginas) const {
        core::Projeto p;
        p.arte_frente = arte_;
        auto n = std::make_shared<core::Numerador>();
        n->numero_final = paginas;
        n->fonte = "Helvetica";
        n->posicao_x_mm = 10;
        n->posicao_y_mm = 10;
        p.numeradores.push_back(n);
        return p;
    }

    bool saida_existe() const { return fs::exists(saida_.toStdString()); }

    teste::PastaTemporaria temporaria_;
    // Refers into temporaria_, so it must stay declared after it: members are initialised in
    // declaration order.
    const fs::path& pasta_ = temporaria_.caminho;
    std::string arte_;
    QString saida_;
};

TEST_F(GerarWorkerTeste, ConcluiComProgressoNaThreadDaInterface) {
    core::Projeto p = projeto(3);
    gui::GerarWorker worker(p, saida_);
    QSignalSpy progresso(&worker, &gui::GerarWorker::progresso);
    QSignalSpy concluido(&worker, &gui::GerarWorker::concluido);
    QSignalSpy falhou(&worker, &gui::GerarWorker::falhou);
    bool sempre_na_interface = true;
    // Lives in the test's thread, so the automatic connection below runs the lambda there and the
    // captured flag needs no lock.
    QObject contexto;
    QObject::connect(&worker, &gui::GerarWorker::progresso, &contexto, [&](qint64, qint64) {
        sempre_na_interface = sempre_na_interface && QThread::currentThread() == qApp->thread();
    });

    worker.start();
    ASSERT_TRUE(chegou(concluido));
    EXPECT_EQ(falhou.count(), 0);
    ASSERT_EQ(progresso.count(), 3);
    // The first argument counts finished pages from 1, the second is the fixed total: (1, 3), (2,
    // 3), (3, 3).
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(progresso.at(i).at(0).value<qint64>(), i + 1);
        EXPECT_EQ(progresso.at(i).at(1).value<qint64>(), 3);
    }
    EXPECT_TRUE(sempre_na_interface);
    const auto resultado = concluido.at(0).at(0).value<core::ResultadoGeracao>();
    EXPECT_FALSE(resultado.cancelado);
    EXPECT_EQ(resultado.total_paginas, 3);
    EXPECT_EQ(resultado.caminho, saida_.toStdString());
    EXPECT_TRUE(saida_existe());
}

// Projects hold numerators by shared_ptr, so a member-by-member copy would still see the new limit
// and give 1000 pages. Getting 4 shows that the worker's numerators are its own. The second
// artwork path is not created, so reading it late would fail too.
TEST_F(GerarWorkerTeste, GeraDaPropriaCopiaDoProjeto) {
    core::Projeto p = projeto(4);
    gui::GerarWorker worker(p, saida_);
    // The window may change its project once the worker exists.
    p.numeradores.front()->numero_final = 1000;
    p.arte_frente = (pasta_ / "outra.pdf").string();
    QSignalSpy concluido(&worker, &gui::GerarWorker::concluido);
    worker.start();
    ASSERT_TRUE(chegou(concluido));
    EXPECT_EQ(concluido.at(0).at(0).value<core::ResultadoGeracao>().total_paginas, 4);
}

TEST_F(GerarWorkerTeste, CanceladoAntesDaPrimeiraPagina) {
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the worker runs.
    std::ofstream(saida_.toStdString()) << "anterior";
    gui::GerarWorker worker(projeto(10), saida_);
    QSignalSpy progresso(&worker, &gui::GerarWorker::progresso);
    QSignalSpy concluido(&worker, &gui::GerarWorker::concluido);
    // Asked for before start(), so starting must not reset the request.
    worker.cancelar();
    worker.start();
    ASSERT_TRUE(chegou(concluido));
    const auto resultado = concluido.at(0).at(0).value<core::ResultadoGeracao>();
    EXPECT_TRUE(resultado.cancelado);
    EXPECT_EQ(resultado.total_paginas, 0);
    EXPECT_FALSE(resultado.caminho.has_value());
    EXPECT_EQ(progresso.count(), 0);
    std::ifstream antigo(saida_.toStdString());
    std::string conteudo;
    antigo >> conteudo;
    EXPECT_EQ(conteudo, "anterior");
}

TEST_F(GerarWorkerTeste, CanceladoNoMeioTerminaAPaginaEmCurso) {
    gui::GerarWorker worker(projeto(1000), saida_);
    QSignalSpy concluido(&worker, &gui::GerarWorker::concluido);
    // Direct: runs on the worker thread right after page 500 is done, so the
    // flag is up before page index 500 begins.
    QObject::connect(
        &worker, &gui::GerarWorker::progresso, &worker,
        [&worker](qint64 atual, qint64) {
            // Page indexes start at 0: progress 500 follows index 499, and the run stops before
            // index 500 with 500 pages counted.
            if (atual == 500) worker.cancelar();
        },
        Qt::DirectConnection);
    worker.start();
    ASSERT_TRUE(chegou(concluido));
    const auto resultado = concluido.at(0).at(0).value<core::ResultadoGeracao>();
    EXPECT_TRUE(resultado.cancelado);
    EXPECT_EQ(resultado.total_paginas, 500);
    EXPECT_FALSE(saida_existe());
}

TEST_F(GerarWorkerTeste, FalhasViramTextoDoErro) {
    core::Projeto sem_numerador = projeto(3);
    sem_numerador.numeradores.clear();
    core::Projeto arte_ausente = projeto(3);
    const std::string sumiu = (pasta_ / "sumiu.pdf").string();
    arte_ausente.arte_frente = sumiu;
    core::Projeto arte_danificada = projeto(3);
    // Starts like a PDF but has no valid body, so the file is found and the failure comes from
    // opening it.
    std::ofstream(pasta_ / "danificada.pdf") << "%PDF-1.7\nlixo";
    arte_danificada.arte_frente = (pasta_ / "danificada.pdf").string();

    struct Caso {
        const char* nome;
        // A reference, so the projects above must outlive the table.
        const core::Projeto& projeto;
        QString mensagem;  // empty: the library's text, only checked to exist
    };
    const Caso casos[] = {
        {"recusa", sem_numerador, QString::fromUtf8("Nenhum numerador foi colocado na página.")},
        {"arte ausente", arte_ausente, QString::fromUtf8("Arquivo de arte não encontrado: ") +
                                           QString::fromStdString(sumiu)},
        {"arte danificada", arte_danificada, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        gui::GerarWorker worker(caso.projeto, saida_);
        QSignalSpy concluido(&worker, &gui::GerarWorker::concluido);
        QSignalSpy falhou(&worker, &gui::GerarWorker::falhou);
        worker.start();
        ASSERT_TRUE(chegou(falhou));
        EXPECT_EQ(concluido.count(), 0);
        const QString mensagem = falhou.at(0).at(0).toString();
        if (caso.mensagem.isEmpty())
            EXPECT_FALSE(mensagem.isEmpty());
        else
            EXPECT_EQ(mensagem, caso.mensagem);
        EXPECT_FALSE(saida_existe());
    }
}

TEST_F(GerarWorkerTeste, DestruirDuranteAGeracaoEsperaSemGravar) {
    // Enough pages that the run is still going when the first progress arrives; the unique_ptr
    // lets the test destroy the worker at that moment.
    auto worker = std::make_unique<gui::GerarWorker>(projeto(100000), saida_);
    QSignalSpy progresso(worker.get(), &gui::GerarWorker::progresso);
    worker->start();
    ASSERT_TRUE(chegou(progresso));
    worker.reset();
    EXPECT_FALSE(saida_existe());
}

}  // namespace
