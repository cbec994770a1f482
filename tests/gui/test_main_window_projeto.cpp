// Project commands through the real window: new, open, open from a path,
// save and save as, with their failure boxes.
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>

#include "core/projeto_arquivo.h"
#include "gui/preview_canvas.h"
#include "gui/side_panel.h"
#include "test_main_window_apoio.h"

using teste::Ambiente;
using teste::botao;

namespace {

// A project worth saving: two numerators, a changed sheet.
void preencher(core::Projeto& p) {
    // Only the first numerator is placed, so a preview of this project draws one text although the
    // list has two. The accented name takes the file through non-ASCII text, and the sheet differs
    // from the 210 × 297 mm default, so a lost field would show.
    teste::numerador(p, "Capa", 1, 50);
    teste::numerador(p, "Canhoto ção", 101, 150, false);
    p.largura_folha_mm = 148.0;
    p.altura_folha_mm = 210.0;
}

}  // namespace

TEST(ProjetoNovo, PerguntaSempreENaoMudaNadaSemSim) {
    Ambiente a;
    // Holds the same object as the window. Comparing the pointers afterwards shows that the
    // project was not replaced, even by an equal one. The question comes although nothing has been
    // changed yet.
    auto antes = a.janela->projeto;
    a.roteiro->respostas.push_back(botao(QMessageBox::No));
    a.janela->novo_projeto();
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("New project"));
    EXPECT_EQ(a.roteiro->caixas[0].texto, QStringLiteral("Discard the current project and start a new one?"));
    EXPECT_EQ(a.janela->projeto, antes);
}

TEST(ProjetoNovo, DepoisDeSalvarLimpaCaminhoEHistorico) {
    Ambiente a;
    preencher(*a.janela->projeto);
    // Writes straight to the path without a dialog and makes it the current file, so that the new
    // project has a path to clear.
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("p.velmo")));
    // Records an undo step. Without it the undo action would be disabled anyway, and the check
    // after the reset would prove nothing.
    a.janela->_antes_de_mudar(QStringLiteral("hist_folha"));
    EXPECT_TRUE(a.janela->act_desfazer->isEnabled());

    a.roteiro->respostas.push_back(botao(QMessageBox::Yes));
    a.janela->novo_projeto();
    EXPECT_FALSE(a.janela->_caminho_projeto.has_value());
    EXPECT_EQ(a.janela->windowTitle(), QStringLiteral("Velmora — untitled"));
    EXPECT_FALSE(a.janela->act_desfazer->isEnabled());
    EXPECT_TRUE(a.janela->projeto->numeradores.empty());
    EXPECT_EQ(a.status(), QStringLiteral("New project."));
    EXPECT_EQ(a.paginas(), QStringLiteral("Pages: —"));
}

TEST(ProjetoSalvarAbrir, IdaEVoltaGuardaTudo) {
    Ambiente a;
    preencher(*a.janela->projeto);
    const core::Json esperado = a.janela->projeto->to_dict();
    // The name is given without an extension, and the file is expected with ".velmo" added. A
    // project that has no file yet makes the plain save command ask for a name.
    a.roteiro->salvar.push_back(a.caminho("trabalho"));
    ASSERT_TRUE(a.janela->salvar_projeto());
    const QString salvo = a.caminho("trabalho.velmo");
    EXPECT_EQ(a.janela->_caminho_projeto, salvo);
    EXPECT_EQ(a.status(), QStringLiteral("Project saved: ") + salvo);
    EXPECT_EQ(a.roteiro->pedidos_salvar[0].titulo, QStringLiteral("Save project"));
    EXPECT_EQ(a.roteiro->pedidos_salvar[0].filtro, QStringLiteral("Velmora project (*.velmo)"));

    // A second window starts with its own empty project, so what it shows after opening must have
    // come from the file.
    Ambiente b;
    b.roteiro->abrir.push_back(salvo);
    b.janela->abrir_projeto();
    EXPECT_EQ(b.janela->projeto->to_dict(), esperado);
    EXPECT_EQ(b.janela->_caminho_projeto, salvo);
    EXPECT_EQ(b.janela->windowTitle(), QStringLiteral("Velmora — trabalho.velmo"));
    EXPECT_EQ(b.status(), QStringLiteral("Project opened: ") + salvo);
    EXPECT_EQ(b.roteiro->pedidos_abrir[0].titulo, QStringLiteral("Open project"));
    EXPECT_FALSE(b.janela->_tem_mudanca_nao_salva());
    // the panel works on the very object the window holds
    EXPECT_EQ(b.janela->painel->projeto, b.janela->projeto);
}

TEST(ProjetoSalvarAbrir, AbrirSubstituiSemPerguntar) {
    Ambiente a;
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("vazio.velmo")));
    // Set directly on the project and never saved. Opening must bring back the file's value of 1
    // without asking first, unlike starting a new project.
    a.janela->projeto->copias_por_numero = 4;  // unsaved
    a.roteiro->abrir.push_back(a.caminho("vazio.velmo"));
    a.janela->abrir_projeto();
    EXPECT_TRUE(a.roteiro->caixas.empty());
    EXPECT_EQ(a.janela->projeto->copias_por_numero, 1);
}

TEST(ProjetoAbrir, ArquivoRuimNaoSubstituiEGuardaAPasta) {
    struct Caso {
        const char* nome;
        QByteArray bytes;
    };
    // Each case breaks at a different point: JSON syntax, a byte-order mark before valid JSON,
    // bytes that are not UTF-8, and a text where a number belongs.
    const std::vector<Caso> casos{
        {"nao_json", "{ isto não é json"},
        {"bom", "\xEF\xBB\xBF{}"},
        {"nao_utf8", "{\"numeradores\": \"\xFF\xFE\"}"},
        {"tipo_errado", "{\"largura_folha_mm\": \"largo\"}"},
    };
    for (const auto& c : casos) {
        Ambiente a;
        preencher(*a.janela->projeto);
        // The recorded step makes undo available, so the check below can tell a kept history from
        // a cleared one.
        a.janela->_antes_de_mudar(QStringLiteral("hist_novo"));
        const core::Json antes = a.janela->projeto->to_dict();
        // The bad file gets a folder of its own, so the remembered folder cannot be mistaken for
        // the environment's main one.
        QDir(a.pasta.path()).mkdir(QStringLiteral("job"));
        const QString arquivo = a.caminho(QStringLiteral("job/%1.velmo").arg(c.nome));
        teste::escrever_bytes(arquivo, c.bytes);

        a.roteiro->abrir.push_back(arquivo);
        a.janela->abrir_projeto();
        ASSERT_EQ(a.roteiro->caixas.size(), 1u) << c.nome;
        EXPECT_EQ(a.roteiro->caixas[0].icone, QMessageBox::Critical);
        EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Open project"));
        EXPECT_TRUE(a.roteiro->caixas[0].texto.startsWith(QStringLiteral("Could not open:\n"))) << c.nome;
        // The text has to be longer than its fixed start, so that the reason for the failure is
        // really shown.
        EXPECT_GT(a.roteiro->caixas[0].texto.size(), QStringLiteral("Could not open:\n").size()) << c.nome;
        EXPECT_EQ(a.janela->projeto->to_dict(), antes) << c.nome;
        EXPECT_FALSE(a.janela->_caminho_projeto.has_value());
        EXPECT_TRUE(a.janela->act_desfazer->isEnabled()) << "history kept";

        a.janela->abrir_projeto();  // cancelled, but shows where it starts
        // The folder is remembered even though opening failed. Comparing QDir objects instead of
        // strings ignores differences such as a trailing slash.
        EXPECT_EQ(QDir(a.roteiro->pedidos_abrir[1].inicio), QDir(a.caminho("job"))) << c.nome;
    }
}

TEST(ProjetoAbrirArquivo, CaminhoInexistenteOuVazio) {
    // A missing file and an empty path end the same way: a warning with the path as given, a false
    // result and an untouched window. Content that cannot be read gets a critical box instead.
    for (const QString& caminho : {QStringLiteral("/nao/existe/x.velmo"), QString()}) {
        Ambiente a;
        EXPECT_FALSE(a.janela->abrir_arquivo(caminho));
        ASSERT_EQ(a.roteiro->caixas.size(), 1u);
        EXPECT_EQ(a.roteiro->caixas[0].icone, QMessageBox::Warning);
        EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Open project"));
        EXPECT_EQ(a.roteiro->caixas[0].texto, QStringLiteral("Could not open:\n") + caminho);
        EXPECT_EQ(a.janela->windowTitle(), QStringLiteral("Velmora — untitled"));
    }
}

TEST(ProjetoAbrirArquivo, IlegivelAvisaENaoLembraPasta) {
    Ambiente a;
    QDir(a.pasta.path()).mkdir(QStringLiteral("ruim"));
    const QString arquivo = a.caminho("ruim/x.VELMO");
    // This is valid JSON, but an array and not the object a project needs. The upper-case
    // extension plays no part in the refusal.
    teste::escrever_bytes(arquivo, "[]");
    EXPECT_FALSE(a.janela->abrir_arquivo(arquivo));
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].icone, QMessageBox::Critical);
    // Opening by path remembers the folder only on success, whereas the open dialog also remembers
    // it after a failure.
    EXPECT_NE(QDir(gui::pasta_inicial()), QDir(a.caminho("ruim")));
}

TEST(ProjetoAbrirArquivo, AbreSemMensagemDeStatusELembra) {
    Ambiente a;
    preencher(*a.janela->projeto);
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("linha.velmo")));
    const QString status_antes = a.status();

    Ambiente b;
    const QString status_b = b.status();
    EXPECT_TRUE(b.janela->abrir_arquivo(a.caminho("linha.velmo")));
    EXPECT_TRUE(b.roteiro->caixas.empty());
    // The caller learns the outcome from the returned value, so the status bar keeps its earlier
    // message. The menu command reports "Project opened: " instead.
    EXPECT_EQ(b.status(), status_b);
    EXPECT_EQ(b.janela->projeto->numeradores.size(), 2u);
    EXPECT_EQ(QDir(gui::pasta_inicial()), QDir(a.pasta.path()));
    // No artwork: the canvas shows its starting page, whatever the sheet.
    EXPECT_FALSE(b.janela->canvas->folha()->_imagem.has_value());
    EXPECT_DOUBLE_EQ(b.janela->canvas->folha()->_largura_pt, 595.0);
    EXPECT_DOUBLE_EQ(b.janela->canvas->folha()->_altura_pt, 842.0);
    // placed numerators are drawn anyway
    EXPECT_EQ(b.janela->canvas->folha()->_textos.size(), 1u);
}

TEST(ProjetoAbrirArquivo, ArteAusenteMostraPaginaEmBrancoSemMensagem) {
    Ambiente a;
    // The file is never created. Opening a project with missing artwork still succeeds and stays
    // quiet, while atualizar_preview shows a warning box for the same condition.
    a.janela->projeto->arte_frente = a.caminho("sumiu.pdf").toStdString();
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("sem_arte.velmo")));

    Ambiente b;
    EXPECT_TRUE(b.janela->abrir_arquivo(a.caminho("sem_arte.velmo")));
    EXPECT_TRUE(b.roteiro->caixas.empty());
    EXPECT_FALSE(b.janela->canvas->folha()->_imagem.has_value());
    EXPECT_DOUBLE_EQ(b.janela->canvas->folha()->_largura_pt, 595.0);
}

TEST(ProjetoSalvarComo, ExtensaoAcrescentadaSoQuandoFalta) {
    struct Caso {
        QString digitado;
        QString gravado;
    };
    // The extension is compared without regard to case, so "MAIUSC.VELMO" is kept. Another
    // extension is not replaced but extended, so "outra.txt" becomes "outra.txt.velmo".
    const std::vector<Caso> casos{
        {"sem_ext", "sem_ext.velmo"},
        {"MAIUSC.VELMO", "MAIUSC.VELMO"},
        {"outra.txt", "outra.txt.velmo"},
    };
    for (const auto& c : casos) {
        Ambiente a;
        a.roteiro->salvar.push_back(a.caminho(c.digitado));
        EXPECT_TRUE(a.janela->salvar_projeto_como());
        EXPECT_TRUE(QFile::exists(a.caminho(c.gravado))) << c.gravado.toStdString();
        EXPECT_EQ(a.janela->_caminho_projeto, a.caminho(c.gravado));
    }
}

TEST(ProjetoSalvarComo, ProjetoComArquivoOfereceOMesmoArquivo) {
    Ambiente a;
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("mesmo.velmo")));
    // Makes another folder the last one used, so the offered path can only come from the project's
    // own file.
    gui::lembrar(QDir::temp().filePath("x"));
    a.janela->salvar_projeto_como();  // cancelled
    ASSERT_EQ(a.roteiro->pedidos_salvar.size(), 1u);
    EXPECT_EQ(a.roteiro->pedidos_salvar[0].inicio, a.caminho("mesmo.velmo"));
}

TEST(ProjetoSalvarComo, ProjetoNovoComArteSugereNomeDaArte) {
    Ambiente a;
    // Only the base name of the artwork is used, so the file need not exist: "cartao.pdf" gives
    // "cartao_numbered.velmo". The folder comes from the remembered file on the next line.
    a.janela->projeto->arte_frente = a.caminho("cartao.pdf").toStdString();
    gui::lembrar(a.caminho("qualquer.pdf"));
    EXPECT_FALSE(a.janela->salvar_projeto_como());
    ASSERT_EQ(a.roteiro->pedidos_salvar.size(), 1u);
    EXPECT_EQ(a.roteiro->pedidos_salvar[0].inicio, QDir(a.pasta.path()).filePath("cartao_numbered.velmo"));
    EXPECT_TRUE(a.roteiro->caixas.empty());

    // Without artwork there is no base name to build on, and the suggestion is just
    // "numbered.velmo" in the same folder.
    a.janela->projeto->arte_frente.reset();
    a.janela->salvar_projeto_como();
    EXPECT_EQ(a.roteiro->pedidos_salvar[1].inicio, QDir(a.pasta.path()).filePath("numbered.velmo"));
}

TEST(ProjetoSalvar, FalhaGuardaCaminhoEBolaETentaDeNovo) {
    Ambiente a;
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("bom.velmo")));
    QDir(a.pasta.path()).mkdir(QStringLiteral("some"));
    // The second write moves the current path to "some/p.velmo". Removing its folder afterwards
    // leaves the next save nowhere to write.
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("some/p.velmo")));
    ASSERT_TRUE(QDir(a.caminho("some")).removeRecursively());

    a.janela->projeto->copias_por_numero = 5;
    // The field was changed behind the window's back, so the title has to be refreshed by hand to
    // show the unsaved mark.
    a.janela->_atualizar_titulo();
    EXPECT_FALSE(a.janela->salvar_projeto());
    ASSERT_EQ(a.roteiro->caixas.size(), 1u);
    EXPECT_EQ(a.roteiro->caixas[0].icone, QMessageBox::Critical);
    EXPECT_EQ(a.roteiro->caixas[0].titulo, QStringLiteral("Save project"));
    EXPECT_TRUE(a.roteiro->caixas[0].texto.startsWith(QStringLiteral("Could not save:\n")));
    EXPECT_EQ(a.janela->_caminho_projeto, a.caminho("some/p.velmo"));
    EXPECT_EQ(a.janela->windowTitle(), QStringLiteral("Velmora — • p.velmo"));
    // A failed save reports the error and stops there. It does not go on to ask for another name.
    EXPECT_TRUE(a.roteiro->pedidos_salvar.empty());

    // With the folder back, the same command succeeds because the failed attempt kept the path.
    // The value 5 read back from the file shows that the pending change was written.
    ASSERT_TRUE(QDir(a.pasta.path()).mkdir(QStringLiteral("some")));
    EXPECT_TRUE(a.janela->salvar_projeto());
    EXPECT_EQ(a.janela->windowTitle(), QStringLiteral("Velmora — p.velmo"));
    EXPECT_EQ(core::ler_arquivo_projeto(a.caminho("some/p.velmo").toStdString()).copias_por_numero, 5);
}

TEST(ProjetoSalvar, NomeDigitadoSemEnterEntraNoArquivo) {
    Ambiente a;
    auto n = teste::numerador(*a.janela->projeto, "N", 1, 5);
    // Passing the id selects the numerator during the reload, which fills the name field with "N"
    // before anything is typed.
    a.janela->painel->recarregar_lista(QString::fromStdString(n->id));
    a.janela->show();
    QApplication::setActiveWindow(a.janela.get());
    QLineEdit* nome = a.janela->painel->ed_nome;
    nome->setFocus();
    // Focus arrives through the event loop, and keys typed before that might not count as an edit
    // in the field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == nome; }));
    QTest::keyClicks(nome, QStringLiteral("2"));
    ASSERT_TRUE(a.janela->_escrever_projeto(a.caminho("antes.velmo")));  // the raw write sees no edit yet
    a.roteiro->salvar.push_back(a.caminho("digitado.velmo"));
    // Saving by command first takes over the text still being typed, so the file holds "N2"
    // although neither Enter nor a change of focus finished the edit. The field must have the
    // focus afterwards, so the user can go on typing.
    ASSERT_TRUE(a.janela->salvar_projeto_como());
    EXPECT_EQ(core::ler_arquivo_projeto(a.caminho("digitado.velmo").toStdString()).numeradores[0]->nome, "N2");
    EXPECT_EQ(QApplication::focusWidget(), nome);
}
