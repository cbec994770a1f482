// Generation through the window, end to end: the checks before it, the
// progress dialog, the result box, cancellation, failure and closing the
// window while it runs.
#include <QCloseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>

#include "gui/gerar_worker.h"
#include "test_main_window_apoio.h"

using teste::Ambiente;
using teste::botao;

namespace {

// qWaitFor keeps processing events while it waits, which lets signals from the worker thread reach
// the window. It returns as soon as the condition holds and gives up after 60 seconds.
bool esperar(const std::function<bool()>& condicao) { return QTest::qWaitFor(condicao, 60000); }

// A valid job: a small artwork and one numerator of `paginas` numbers.
struct Trabalho : Ambiente {
    // Three pages make a quick run. Tests that must catch the generation while it is still going
    // ask for 400 or 2000.
    explicit Trabalho(std::int64_t paginas = 3) {
        arte = caminho("cartao.pdf");
        teste::criar_pdf(arte, {{200, 100}});
        auto& p = *janela->projeto;
        p.arte_frente = arte.toStdString();
        p.largura_folha_mm = 80.0;
        p.altura_folha_mm = 40.0;
        auto n = teste::numerador(p, "N", 1, paginas);
        // A font that can't be found adds warnings to the result, so the basic job names a
        // standard PDF font.
        n->fonte = "Helvetica";
        n->posicao_x_mm = 5.0;
        n->posicao_y_mm = 10.0;
    }
    // The pointer is null before a run as well as after it, so this means "finished" only once a
    // generation has started.
    bool terminou() const { return janela->_progresso.isNull(); }
    QString arte;
};

}  // namespace

TEST(GerarChecagens, ProjetoInvalidoAvisaAntesDeTudo) {
    Trabalho a;
    a.janela->projeto->arte_frente.reset();  // invalid AND without artwork
    // "M" has seven numbers against the three of "N", and that mismatch makes the project invalid.
    // With two faults at once, the test shows which check comes first: the box must not carry the
    // text about the missing artwork.
    teste::numerador(*a.janela->projeto, "M", 1, 7);
    a.janela->_gerar_pdf();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].icone, QMessageBox::Warning);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Generate PDF"));
    EXPECT_NE(a.roteiro->caixas[0].texto, QStringLiteral("Open a front artwork before generating."));
    EXPECT_TRUE(a.roteiro->pedidos_salvar.empty());
}

TEST(GerarChecagens, SemArteDaFrente) {
    Trabalho a;
    a.janela->projeto->arte_frente.reset();
    a.janela->_gerar_pdf();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].texto, QStringLiteral("Open a front artwork before generating."));
    // The checks run before the save dialog, so the operator isn't asked for a file name that
    // can't be used.
    EXPECT_TRUE(a.roteiro->pedidos_salvar.empty());
}

TEST(GerarChecagens, NomeSugeridoEDialogoCancelado) {
    Trabalho a;
    EXPECT_EQ(a.janela->_nome_sugerido(), QStringLiteral("cartao_numbered.pdf"));
    a.janela->projeto->arte_frente = "/x/arte.final.pdf";
    // Only the last extension is cut off, so the inner dot of "arte.final" stays in the
    // suggestion.
    EXPECT_EQ(a.janela->_nome_sugerido(), QStringLiteral("arte.final_numbered.pdf"));
    a.janela->projeto->arte_frente.reset();
    EXPECT_EQ(a.janela->_nome_sugerido(), QStringLiteral("numbered.pdf"));

    a.janela->projeto->arte_frente = a.arte.toStdString();
    // Only the folder of the remembered path counts, and the file "qualquer" need not exist. The
    // save dialog must then start in that folder with the suggested name.
    gui::lembrar(a.caminho("qualquer"));
    a.janela->_gerar_pdf();  // dialog cancelled
    ASSERT_EQ(a.roteiro->pedidos_salvar.size(), 1u);
    EXPECT_EQ(a.roteiro->pedidos_salvar[0].titulo, QStringLiteral("Save PDF"));
    EXPECT_EQ(a.roteiro->pedidos_salvar[0].filtro, QStringLiteral("PDF (*.pdf)"));
    EXPECT_EQ(a.roteiro->pedidos_salvar[0].inicio, QDir(a.pasta.path()).filePath("cartao_numbered.pdf"));
    // A cancelled save dialog stops everything before a worker or a progress dialog is created.
    EXPECT_TRUE(a.janela->_progresso.isNull());
    EXPECT_TRUE(a.janela->_worker.isNull());
}

TEST(GerarFim, ConcluidoMostraCaixaEAbreOPdf) {
    Trabalho a;
    a.janela->show();
    // The name is given without an extension, and the result is expected as saida.pdf.
    a.roteiro->salvar.push_back(a.caminho("saida"));
    a.roteiro->respostas.push_back(botao(QStringLiteral("Open PDF")));
    a.janela->_gerar_pdf();
    ASSERT_FALSE(a.janela->_progresso.isNull());
    QProgressDialog* dialogo = a.janela->_progresso;
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Generate PDF"));
    EXPECT_EQ(dialogo->labelText(), QStringLiteral("Generating 3 pages…"));
    EXPECT_EQ(dialogo->maximum(), 3);
    EXPECT_EQ(dialogo->windowModality(), Qt::WindowModal);
    // The worker printed its own copy: this change comes too late for it.
    a.janela->projeto->numeradores[0]->numero_final = 50;

    // Both conditions are needed, because the progress dialog going away and the result box
    // appearing are two separate events. Waiting for only one of them could let the checks below
    // run too early.
    ASSERT_TRUE(esperar([&] { return a.terminou() && !a.roteiro->caixas.empty(); }));
    const QString pdf = a.caminho("saida.pdf");
    EXPECT_TRUE(QFile::exists(pdf));
    const auto& caixa = a.roteiro->caixas[0];
    EXPECT_EQ(caixa.titulo, QStringLiteral("Generate PDF"));
    EXPECT_EQ(caixa.icone, QMessageBox::NoIcon);
    EXPECT_TRUE(caixa.texto.startsWith(QStringLiteral("PDF generated with 3 pages:\n") + pdf))
        << caixa.texto.toStdString();
    EXPECT_EQ(caixa.botoes.size(), 2);
    EXPECT_TRUE(caixa.botoes.contains(QStringLiteral("Open PDF")));
    EXPECT_TRUE(caixa.botoes.contains(QStringLiteral("Close")));
    ASSERT_EQ(a.roteiro->urls.size(), 1u);
    EXPECT_EQ(a.roteiro->urls[0], QUrl::fromLocalFile(pdf));
    EXPECT_EQ(a.status(), QStringLiteral("PDF generated: ") + pdf);
    // Still one box: when the PDF opens, nothing more is shown.
    EXPECT_EQ(a.roteiro->caixas.size(), 1u);
}

TEST(GerarFim, NadaAbreOPdfEOOperadorSabe) {
    Trabalho a;
    // The extension is recognised whatever its case, so no second ".pdf" is added to the name.
    a.roteiro->salvar.push_back(a.caminho("OUT.PDF"));
    a.roteiro->respostas.push_back(botao(QStringLiteral("Open PDF")));
    // Makes opening the PDF fail. A second box, naming the file, must then follow the result box,
    // which is why the wait below is for two.
    a.roteiro->url_abre = false;
    a.janela->_gerar_pdf();
    ASSERT_TRUE(esperar([&] { return a.roteiro->caixas.size() == 2; }));
    EXPECT_TRUE(QFile::exists(a.caminho("OUT.PDF")));  // the typed name as it was
    EXPECT_FALSE(QFile::exists(a.caminho("OUT.PDF.pdf")));
    EXPECT_EQ(a.roteiro->caixas[1].icone, QMessageBox::Warning);
    EXPECT_TRUE(a.roteiro->caixas[1].texto.contains(a.caminho("OUT.PDF")));
}

TEST(GerarFim, AvisosListadosComMarcadores) {
    Trabalho a;
    // Two different missing fonts give two warnings, one to a line. "M" runs from 1 to 3 like "N",
    // so the project stays valid and the run takes place.
    a.janela->projeto->numeradores[0]->fonte = "Fonte Que Nao Existe";
    auto outro = teste::numerador(*a.janela->projeto, "M", 1, 3);
    outro->fonte = "Outra Inexistente";
    a.roteiro->salvar.push_back(a.caminho("avisos.pdf"));
    a.janela->_gerar_pdf();
    ASSERT_TRUE(esperar([&] { return !a.roteiro->caixas.empty(); }));
    const QString texto = a.roteiro->caixas[0].texto;
    const auto partes = texto.split(QStringLiteral("\n\nWarnings:\n"));
    // Exactly two parts means that the heading appears once. The first part must then equal the
    // plain success text with nothing added.
    ASSERT_EQ(partes.size(), 2) << texto.toStdString();
    EXPECT_EQ(partes[0], QStringLiteral("PDF generated with 3 pages:\n") + a.caminho("avisos.pdf"));
    const QStringList linhas = partes[1].split(QLatin1Char('\n'));
    EXPECT_EQ(linhas.size(), 2) << texto.toStdString();
    for (const QString& linha : linhas) EXPECT_TRUE(linha.startsWith(QStringLiteral("• "))) << linha.toStdString();
    EXPECT_TRUE(a.roteiro->urls.empty());  // dismissed with Close
}

TEST(GerarFim, CanceladoNaoEscreveNadaNemMostraCaixa) {
    // The run has to be long enough for the click on Cancel to arrive before it ends.
    Trabalho a(400);
    const QString pdf = a.caminho("grande.pdf");
    a.roteiro->salvar.push_back(pdf);
    a.janela->_gerar_pdf();
    ASSERT_FALSE(a.janela->_progresso.isNull());
    // _gerar_pdf returns while the worker is still going, so the button can be found and clicked
    // right away.
    QPushButton* cancelar = a.janela->_progresso->findChild<QPushButton*>();
    ASSERT_NE(cancelar, nullptr);
    EXPECT_EQ(cancelar->text(), QStringLiteral("Cancel"));
    cancelar->click();
    ASSERT_TRUE(esperar([&] { return a.terminou(); }));
    EXPECT_TRUE(a.roteiro->caixas.empty());
    // A cancelled run leaves no partial file at the chosen path.
    EXPECT_FALSE(QFile::exists(pdf));
    const QRegularExpression esperado(QStringLiteral("^Generation cancelled \\((\\d+) pages done\\)\\.$"));
    const auto casamento = esperado.match(a.status());
    ASSERT_TRUE(casamento.hasMatch()) << a.status().toStdString();
    // A count below 400 shows that the run really stopped early. The number itself depends on
    // timing, so it isn't fixed here.
    EXPECT_LT(casamento.captured(1).toInt(), 400);
}

TEST(GerarFim, FalhaMostraOTextoDoMotor) {
    Trabalho a;
    // The project still names the artwork, so the checks before the save dialog pass and the
    // failure comes up only during the run itself.
    ASSERT_TRUE(QFile::remove(a.arte));
    a.roteiro->salvar.push_back(a.caminho("falha.pdf"));
    a.janela->_gerar_pdf();
    ASSERT_TRUE(esperar([&] { return a.terminou() && !a.roteiro->caixas.empty(); }));
    EXPECT_EQ(a.roteiro->caixas[0].icone, QMessageBox::Critical);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Error generating PDF"));
    EXPECT_EQ(a.roteiro->caixas[0].texto, QStringLiteral("Arquivo de arte não encontrado: ") + a.arte);
    EXPECT_FALSE(QFile::exists(a.caminho("falha.pdf")));
}

TEST(GerarFim, FecharAJanelaDuranteAGeracaoEsperaOTrabalho) {
    Trabalho a(2000);
    const QString saida = a.caminho("longo.pdf");
    a.roteiro->salvar.push_back(saida);
    a.janela->_gerar_pdf();
    // A guarded pointer is needed because the worker may be deleted together with its run. It then
    // turns null instead of dangling.
    QPointer<gui::GerarWorker> worker = a.janela->_worker;
    ASSERT_FALSE(worker.isNull());
    // Closing asks about the unsaved project, and the answer must be queued beforehand because
    // sendEvent handles the whole close before it returns.
    a.roteiro->respostas.push_back(botao(QStringLiteral("Exit without saving")));
    QCloseEvent evento;
    QApplication::sendEvent(a.janela.get(), &evento);
    EXPECT_TRUE(evento.isAccepted());
    // the run was told to stop and its thread is over before the window goes
    EXPECT_TRUE(worker.isNull() || worker->isFinished());
    EXPECT_TRUE(a.janela->_progresso.isNull());
    // Gives late signals from the run time to arrive. A cancelled or failed result that still got
    // through would show up as an extra box.
    QTest::qWait(50);
    EXPECT_EQ(a.roteiro->caixas.size(), 1u);  // only the close question
    EXPECT_FALSE(QFile::exists(saida));
}

TEST(GerarFim, DestruirAJanelaDuranteAGeracaoNaoDeixaThread) {
    Trabalho a(2000);
    a.roteiro->salvar.push_back(a.caminho("longo.pdf"));
    a.janela->_gerar_pdf();
    ASSERT_FALSE(a.janela->_worker.isNull());
    // Destroying the window sends no close event, so no question is asked and the worker has to be
    // stopped on the way down.
    a.janela.reset();  // must neither crash nor leave a running QThread behind
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(a.caminho("longo.pdf")));
}

TEST(GerarFim, CancelarNaoAbreUmaSegundaGeracaoEnquantoAPrimeiraTermina) {
    // Cancel hides the dialog at once, while the worker still finishes its
    // page: the window must not start another generation meanwhile.
    Trabalho a(400);
    a.roteiro->salvar.push_back(a.caminho("primeiro.pdf"));
    a.janela->_gerar_pdf();
    ASSERT_FALSE(a.janela->_progresso.isNull());
    a.janela->_progresso->findChild<QPushButton*>()->click();
    a.roteiro->salvar.push_back(a.caminho("segundo.pdf"));
    a.janela->_gerar_pdf();
    // The queued answer is the probe: a second save dialog would have taken it, leaving the queue
    // empty.
    EXPECT_EQ(a.roteiro->salvar.size(), 1u) << "a second save dialog was asked for";
    // Waits for the worker as well as the dialog, so that the file check below comes after all
    // work has ended.
    ASSERT_TRUE(esperar([&] { return a.terminou() && a.janela->_worker.isNull(); }));
    EXPECT_FALSE(QFile::exists(a.caminho("segundo.pdf")));
}
