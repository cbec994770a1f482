/*
 * Checks how the starting folder and path for file dialogs are chosen: the remembered folder if it
 * still exists, then the documents folder, then nothing. The fixture points HOME at a temporary
 * folder and clears the stored setting around each test, so the tests share no memory through
 * QSettings. Most tests call lembrar() with a file and then read the result back through
 * pasta_inicial(), caminho_inicial() or the raw stored value.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gui/pastas.h"

using namespace gui;

namespace {

// A home of its own gives every test a documents folder it controls.
class Pastas : public ::testing::Test {
protected:
    QTemporaryDir casa;
    QTemporaryDir trabalho;
    QByteArray casa_anterior;
    QString documentos;

    void SetUp() override {
        casa_anterior = qgetenv("HOME");
        // HOME has to change before the documents folder is looked up, because Qt derives that
        // folder from it. The assertion below stops the test before it creates anything outside
        // the temporary home.
        qputenv("HOME", casa.path().toLocal8Bit());
        qunsetenv("XDG_DOCUMENTS_DIR");
        documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        ASSERT_TRUE(documentos.startsWith(casa.path())) << documentos.toStdString();
        ASSERT_TRUE(QDir().mkpath(documentos));
        QSettings().remove(CHAVE);
    }
    void TearDown() override {
        QSettings().remove(CHAVE);
        qputenv("HOME", casa_anterior);
    }
    // Makes the folder if needed and leaves an empty file in it; the QFile closes when it goes out
    // of scope.
    QString arquivo_em(const QString& pasta, const QString& nome) {
        QDir().mkpath(pasta);
        const QString caminho = QDir(pasta).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        return caminho;
    }
    // Reads the raw setting, without the check that the folder exists.
    static QString guardado() { return QSettings().value(CHAVE).toString(); }
};

}  // namespace

TEST_F(Pastas, ValidaSoAceitaPastaExistente) {
    const QString arquivo = arquivo_em(trabalho.path(), "a.pdf");
    struct Caso {
        QVariant valor;
        QString esperado;
    };
    // Qt treats null and empty strings as equal, so these cases do not tell them apart. A path to
    // a file is rejected just like a missing one.
    const std::vector<Caso> casos{
        {QVariant(), QString()},
        {QVariant(QString()), QString()},
        {QVariant(trabalho.path()), trabalho.path()},
        {QVariant(arquivo), QString()},
        {QVariant(trabalho.filePath("sumiu")), QString()},
    };
    for (const auto& c : casos) EXPECT_EQ(_valida(c.valor), c.esperado) << c.valor.toString().toStdString();
}

TEST_F(Pastas, PrimeiroUsoAbreEmDocumentos) {
    EXPECT_EQ(_documentos(), documentos);
    EXPECT_EQ(pasta_inicial(), documentos);
    EXPECT_EQ(caminho_inicial("job.velmo"), QDir::toNativeSeparators(QDir(documentos).filePath("job.velmo")));
}

TEST_F(Pastas, SemDocumentosNemMemoriaFicaVazio) {
    ASSERT_TRUE(QDir(documentos).removeRecursively());
    EXPECT_EQ(_documentos(), QString());
    EXPECT_EQ(pasta_inicial(), QString());
    EXPECT_EQ(caminho_inicial(), QString());
    EXPECT_EQ(caminho_inicial("job.velmo"), QStringLiteral("job.velmo"));
}

// What is remembered is the folder of the chosen file, not the file, so a project name suggested
// later lands beside the artwork.
TEST_F(Pastas, ArteEscolhidaGuiaODialogoDeSalvar) {
    const QString pasta_job = trabalho.filePath("job 42");
    lembrar(arquivo_em(pasta_job, "frente.pdf"));
    EXPECT_EQ(pasta_inicial(), pasta_job);
    EXPECT_EQ(caminho_inicial(), pasta_job);
    EXPECT_EQ(caminho_inicial("job.velmo"), QDir::toNativeSeparators(QDir(pasta_job).filePath("job.velmo")));
}

TEST_F(Pastas, CaminhoAbsolutoSugeridoVoltaIntacto) {
    lembrar(arquivo_em(trabalho.path(), "x.pdf"));
    const QString projeto = QDir(casa.path()).filePath("outro/projeto.velmo");
    EXPECT_EQ(caminho_inicial(projeto), projeto);
}

// Existence is checked on reading, and a failed check falls back without erasing the stored
// folder.
TEST_F(Pastas, PastaLembradaRemovidaCaiEmDocumentosEFicaGuardada) {
    const QString pasta_job = trabalho.filePath("apagada");
    lembrar(arquivo_em(pasta_job, "a.png"));
    ASSERT_TRUE(QDir(pasta_job).removeRecursively());
    EXPECT_EQ(pasta_inicial(), documentos);
    EXPECT_EQ(guardado(), QDir::toNativeSeparators(pasta_job));
}

TEST_F(Pastas, LembrarIgnoraVazioEPastaInexistente) {
    lembrar(arquivo_em(trabalho.path(), "a.pdf"));
    lembrar(QString());
    lembrar(trabalho.filePath("nao/existe/b.pdf"));
    EXPECT_EQ(guardado(), QDir::toNativeSeparators(trabalho.path()));
}

TEST_F(Pastas, LembrarTornaCaminhoRelativoAbsoluto) {
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(trabalho.path()));
    arquivo_em(trabalho.filePath("sub"), "c.pdf");
    lembrar(QStringLiteral("sub/c.pdf"));
    // The working directory belongs to the whole process, so it is put back. Doing so before the
    // check also proves that the path was made absolute when it was stored.
    QDir::setCurrent(anterior);
    EXPECT_EQ(pasta_inicial(), QDir(trabalho.path()).filePath("sub"));
}
