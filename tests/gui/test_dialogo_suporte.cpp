/*
 * Drives the support dialog through its real widgets against a small HTTP server in the same
 * process, and checks what is sent, saved and shown. A click on the send button posts the form to
 * the address the fixture has set; the server keeps the request and returns the answer the test
 * prepared, or none. The dialog then ends accepted after a message box, which a timer closes, or
 * stays open with the failure area visible. Address, timeout and saved fields are shared by the
 * whole process, so the fixture resets them around each test.
 */
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "core/models.h"
#include "gui/config.h"
#include "gui/dialogo_suporte.h"
#include "gui/i18n.h"

using namespace gui;

namespace {

// A support service on loopback, answered by hand inside the test process,
// so no test ever depends on the network.
class ServidorTeste : public QObject {
public:
    // The defaults form an accepted answer; tests of failures replace the whole struct.
    struct Resposta {
        int status = 200;
        QByteArray tipo = "application/json";
        QByteArray corpo = R"({"ok": true})";
    };
    Resposta resposta;
    bool calar = false;  // accept the connection and never answer
    int pedidos = 0;
    QByteArray cabecalho;
    QByteArray corpo;
    std::function<void()> ao_receber;  // runs while the dialog waits

    ServidorTeste() {
        // Port 0 lets the system pick a free port, so test processes running at once do not
        // collide. url() reads back the port chosen.
        servidor.listen(QHostAddress::LocalHost, 0);
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                // Collects one connection's bytes, since a request may arrive over several
                // readyRead signals. It is on the heap because the handlers outlive this function,
                // and the disconnected handler frees it.
                auto* bruto = new QByteArray;
                connect(s, &QTcpSocket::disconnected, s, [s, bruto] {
                    delete bruto;
                    s->deleteLater();
                });
                connect(s, &QTcpSocket::readyRead, s, [this, s, bruto] {
                    *bruto += s->readAll();
                    if (completo(*bruto)) atender(s, *bruto);
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/api/suporte").arg(servidor.serverPort()); }

private:
    QTcpServer servidor;

    // Header names ignore case, hence toLower(). 15 is the length of "content-length:", so
    // "Content-Length: 42" followed by a carriage return gives 42 after trimming. Without the
    // header the body counts as empty.
    static qsizetype tamanho(const QByteArray& cab) {
        for (const QByteArray& linha : cab.split('\n'))
            if (linha.toLower().startsWith("content-length:")) return linha.mid(15).trimmed().toLongLong();
        return 0;
    }
    // Complete once the blank line has come and the body has its announced length. With the blank
    // line at offset 100 and a length of 42, that takes 100 + 4 + 42 = 146 bytes.
    static bool completo(const QByteArray& bruto) {
        const qsizetype fim = bruto.indexOf("\r\n\r\n");
        return fim >= 0 && bruto.size() - (fim + 4) >= tamanho(bruto.left(fim));
    }
    // The request is stored and counted before ao_receber runs, so the callback can inspect it.
    // With calar set the connection is left open and unanswered, and it is up to the client to
    // give up.
    void atender(QTcpSocket* s, const QByteArray& bruto) {
        const qsizetype fim = bruto.indexOf("\r\n\r\n");
        cabecalho = bruto.left(fim);
        corpo = bruto.mid(fim + 4);
        ++pedidos;
        if (ao_receber) ao_receber();
        if (calar) return;
        s->write("HTTP/1.1 " + QByteArray::number(resposta.status) + " X\r\nContent-Type: " + resposta.tipo +
                 "\r\nContent-Length: " + QByteArray::number(resposta.corpo.size()) +
                 "\r\nConnection: close\r\n\r\n" + resposta.corpo);
        // Closes only after the pending bytes are written, so the answer is not cut short.
        s->disconnectFromHost();
    }
};

// Answers every message box that comes up, keeping its text.
class Respondedor {
public:
    QStringList textos;
    Respondedor() {
        relogio.setInterval(5);
        QObject::connect(&relogio, &QTimer::timeout, [this] {
            // The timer also fires inside the event loop of a modal box, which is how a box gets
            // closed while the code that opened it is waiting. The cast leaves other modal
            // windows, such as the support dialog, alone.
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                textos << caixa->text();
                caixa->accept();
            }
        });
        relogio.start();
    }

private:
    QTimer relogio;
};

// The rendered text of the failure area, as the operator reads it.
QString visivel(const QLabel* rotulo) {
    // Turns the label's HTML into plain text, so an escaped &lt;b&gt; reads as <b> and tags
    // disappear.
    QTextDocument doc;
    doc.setHtml(rotulo->text());
    return doc.toPlainText();
}

class Suporte : public ::testing::Test {
protected:
    ServidorTeste servidor;

    void SetUp() override {
        // A proxy configured on the machine must not get between the dialog and the loopback
        // server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        definir_idioma(QStringLiteral("en"));
        definir_url_suporte(servidor.url());
        // TIMEOUT_S is in seconds and the setter takes milliseconds: 15 * 1000 = 15000.
        definir_timeout_suporte_ms(TIMEOUT_S * 1000);
        limpar_ajustes();
    }
    void TearDown() override {
        definir_url_suporte(URL_SUPORTE);
        definir_timeout_suporte_ms(TIMEOUT_S * 1000);
        limpar_ajustes();
    }
    // The dialog fills its fields from these keys, so values saved by one test would otherwise
    // appear in the next.
    static void limpar_ajustes() {
        QSettings s;
        for (const char* k : {"sup_nome", "sup_email", "sup_fone"}) s.remove(QLatin1String(k));
    }
    static void preencher(DialogoSuporte& d, const QString& nome, const QString& email, const QString& fone,
                          const QString& msg) {
        d.ed_nome->setText(nome);
        d.ed_email->setText(email);
        d.ed_fone->setText(fone);
        d.ed_mensagem->setPlainText(msg);
    }
    // Expects a dialog that has failed and is ready for another try. isHidden() is used because
    // most of these dialogs are never shown: isVisible() would be false for every child of an
    // unshown window. The text is matched by its start, since the fallback line with the e-mail
    // address follows it.
    static void espera_falha(const DialogoSuporte& d, const QString& texto) {
        EXPECT_FALSE(d.lbl_falha->isHidden());
        EXPECT_FALSE(d.btn_copiar->isHidden());
        const QString lido = visivel(d.lbl_falha);
        EXPECT_TRUE(lido.startsWith(texto)) << lido.toStdString();
        EXPECT_TRUE(lido.contains(t("sup_fallback") + " " + SUPORTE_EMAIL_PADRAO)) << lido.toStdString();
        // Looks at the raw HTML, because visivel() drops link targets.
        EXPECT_TRUE(d.lbl_falha->text().contains("href=\"mailto:" + SUPORTE_EMAIL_PADRAO + "\""));
        EXPECT_TRUE(d.btn_enviar->isEnabled());
        EXPECT_EQ(d.btn_enviar->text(), t("sup_enviar"));
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
};

}  // namespace

TEST_F(Suporte, MontagemDoDialogo) {
    // The e-mail key is left unset on purpose, to check that a missing value gives an empty field.
    QSettings().setValue("sup_nome", "Ana");
    QSettings().setValue("sup_fone", "+55 21 9");
    DialogoSuporte d(nullptr, QStringLiteral("Falha ao gerar"));
    EXPECT_EQ(d.windowTitle(), t("sup_titulo"));
    EXPECT_GE(d.minimumWidth(), 460);
    ASSERT_NE(d.lbl_logo, nullptr);
    EXPECT_EQ(d.lbl_logo->pixmap().height(), 40);
    EXPECT_EQ(d.ed_nome->text(), "Ana");
    EXPECT_EQ(d.ed_email->text(), "");
    EXPECT_EQ(d.ed_fone->text(), "+55 21 9");
    EXPECT_EQ(d.ed_fone->placeholderText(), t("sup_fone_dica"));
    EXPECT_EQ(d.ed_mensagem->toPlainText(), "Falha ao gerar");
    EXPECT_EQ(d.ed_mensagem->placeholderText(), t("sup_msg_dica"));
    EXPECT_GE(d.ed_mensagem->minimumHeight(), 110);
    EXPECT_TRUE(d.lbl_falha->isHidden());
    EXPECT_TRUE(d.btn_copiar->isHidden());
    EXPECT_EQ(d.btn_enviar->text(), "Send request");
    EXPECT_EQ(d.botoes->button(QDialogButtonBox::Cancel)->text(), t("botao_cancelar"));
    EXPECT_EQ(d._email_suporte(), SUPORTE_EMAIL_PADRAO);
}

TEST_F(Suporte, ErrosDoFormularioNaoEnviamNemGuardam) {
    struct Caso {
        QString nome, email, fone, msg;
        const char* chave;
    };
    // The first three rows lack a name or a message, counting white space as empty. The last two
    // have both but no way to reach the sender, neither e-mail nor phone.
    const std::vector<Caso> casos{
        {"Ana", "a@b.c", "", "", "sup_erro_campos"},
        {"   ", "a@b.c", "", "Socorro", "sup_erro_campos"},
        {"Ana", "a@b.c", "", " \n\t ", "sup_erro_campos"},
        {"Ana", "", "", "Socorro", "sup_erro_contato"},
        {"Ana", "  ", " ", "Socorro", "sup_erro_contato"},
    };
    for (const auto& c : casos) {
        DialogoSuporte d;
        preencher(d, c.nome, c.email, c.fone, c.msg);
        d.btn_enviar->click();
        espera_falha(d, t(c.chave));
        // A form that is refused must not be saved either. The other tests show that a valid form
        // is saved.
        EXPECT_FALSE(QSettings().contains("sup_nome")) << c.chave;
    }
    EXPECT_EQ(t("sup_erro_campos"), "Fill in your name and the message.");
    EXPECT_EQ(servidor.pedidos, 0);
}

TEST_F(Suporte, EnvioAceitoFechaEPreencheAProxima) {
    Respondedor caixas;
    bool ok_travado = false;
    QPointer<DialogoSuporte> aberto;
    // Runs while click() below is still waiting for the answer, the only moment when the locked
    // button and its sending text can be seen.
    servidor.ao_receber = [&] {
        ok_travado = !aberto->btn_enviar->isEnabled() && aberto->btn_enviar->text() == t("sup_enviando");
    };
    {
        DialogoSuporte d;
        aberto = &d;
        // The phone alone is enough as a contact. The outer spaces are there to be trimmed, both
        // in the request and in the saved fields.
        preencher(d, "  João Ñandú  ", "", "  +55 21 90000-0000 ", "  Número errado — ação 🙂\n ");
        d.btn_enviar->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(ok_travado);
    EXPECT_EQ(caixas.textos, QStringList{t("sup_ok")});
    ASSERT_EQ(servidor.pedidos, 1);
    EXPECT_TRUE(servidor.cabecalho.startsWith("POST /api/suporte "));
    EXPECT_TRUE(servidor.cabecalho.toLower().contains("content-type: application/json"));

    // Every non-ASCII character travels escaped; the text survives intact.
    for (char c : servidor.corpo) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << servidor.corpo.toStdString();
    // With the check above, every byte must lie between 0x20 and 0x7F, so control characters have
    // to be escaped as well.
    for (char c : servidor.corpo) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << servidor.corpo.toStdString();
    EXPECT_TRUE(servidor.corpo.contains("\\u00e3")) << servidor.corpo.toStdString();
    // The emoji is U+1F642, beyond the 16 bits of one JSON escape, so it travels as a surrogate
    // pair. 0x1F642 - 0x10000 = 0xF642; its upper ten bits give 0xD800 + 0x3D = 0xD83D and its
    // lower ten 0xDC00 + 0x242 = 0xDE42.
    EXPECT_TRUE(servidor.corpo.contains("\\ud83d\\ude42")) << servidor.corpo.toStdString();
    const core::Json corpo = core::Json::parse(servidor.corpo.toStdString());
    std::vector<std::string> membros;
    for (const auto& [k, v] : corpo.items()) membros.push_back(k);
    // The expected order is not alphabetical, so this check needs core::Json to keep members in
    // the order of the text.
    EXPECT_EQ(membros, (std::vector<std::string>{"nome", "email", "telefone", "mensagem", "versao_app"}));
    EXPECT_EQ(QString::fromStdString(corpo["nome"].get<std::string>()), "João Ñandú");
    EXPECT_EQ(corpo["email"], "");
    EXPECT_EQ(corpo["telefone"], "+55 21 90000-0000");
    EXPECT_EQ(QString::fromStdString(corpo["mensagem"].get<std::string>()), "Número errado — ação 🙂");
    EXPECT_EQ(QString::fromStdString(corpo["versao_app"].get<std::string>()), VERSAO_APP);

    // A new dialog starts with the trimmed contact fields, while the message is not carried over.
    DialogoSuporte proximo;
    EXPECT_EQ(proximo.ed_nome->text(), "João Ñandú");
    EXPECT_EQ(proximo.ed_email->text(), "");
    EXPECT_EQ(proximo.ed_fone->text(), "+55 21 90000-0000");
    EXPECT_EQ(proximo.ed_mensagem->toPlainText(), "");
}

TEST_F(Suporte, RespostasRuinsDoServidorMostramASaida) {
    const QString rede = t("sup_erro_rede");
    struct Caso {
        int status;
        QByteArray tipo, corpo;
        QString esperado;
    };
    // The server's own message is shown only when the body is a JSON object with a non-empty erro
    // text, whatever the status: 200, 422 and 500 all appear. Everything else falls back to the
    // network error, including "ok" given as a string, an array around the object and bytes that
    // are not valid UTF-8. The row with tags must be read literally, not rendered.
    const std::vector<Caso> casos{
        {200, "application/json", R"({"ok": false, "erro": "Fila cheia"})", "Fila cheia"},
        {500, "application/json", R"({"ok": false, "erro": "Servidor em manutenção"})", "Servidor em manutenção"},
        {422, "application/json", R"({"ok": false, "erro": "<b>x</b> & <script>"})", "<b>x</b> & <script>"},
        {200, "application/json", R"({"ok": false})", rede},
        {200, "application/json", R"({"ok": false, "erro": ""})", rede},
        {200, "application/json", R"({"ok": "true"})", rede},
        {200, "application/json", R"([{"ok": true}])", rede},
        {200, "text/plain", "obrigado", rede},
        {200, "application/json", "", rede},
        {200, "application/json", "{\"ok\": false, \"erro\": \"\xff\xfe\"}", rede},
        {502, "text/html", "<html><body>Bad gateway</body></html>", rede},
        {404, "text/html", "<h1>Not found</h1>", rede},
    };
    Respondedor caixas;
    for (const auto& c : casos) {
        servidor.resposta = {c.status, c.tipo, c.corpo};
        DialogoSuporte d;
        preencher(d, "Ana", "ana@exemplo.com", "", "Socorro");
        d.btn_enviar->click();
        SCOPED_TRACE(c.corpo.toStdString());
        espera_falha(d, c.esperado);
        // The message must survive a failure, so the operator can send again without retyping it.
        EXPECT_EQ(d.ed_mensagem->toPlainText(), "Socorro");
    }
    EXPECT_TRUE(caixas.textos.isEmpty());
}

TEST_F(Suporte, SemRespostaMostraErroDeRede) {
    // Nothing listens on the port of a server that is gone.
    QString url_fechada;
    {
        // Takes a free port and gives it up at the end of the block, which leaves an address that
        // refuses connections.
        ServidorTeste temporario;
        url_fechada = temporario.url();
    }
    Respondedor caixas;
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
    };
    const std::vector<Caso> casos{
        {"conexao recusada", [&] { definir_url_suporte(url_fechada); }},
        {"tempo esgotado",
         [&] {
             servidor.calar = true;
             // Keeps the test short; the normal limit is 15 seconds. This and calar stay set for
             // the rows below, which do not depend on them because they use addresses of their
             // own.
             definir_timeout_suporte_ms(300);
         }},
        // Plain HTTP never leaves this machine.
        {"http fora do loopback", [&] { definir_url_suporte("http://velmora.invalid/api/suporte"); }},
        {"endereco invalido", [&] { definir_url_suporte("ftp://127.0.0.1/x"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        DialogoSuporte d;
        preencher(d, "Ana", "", "123", "Socorro");
        d.btn_enviar->click();
        espera_falha(d, t("sup_erro_rede"));
        // Unlike a form error, a failed delivery still leaves the contact fields saved.
        EXPECT_EQ(QSettings().value("sup_fone").toString(), "123");
        definir_url_suporte(servidor.url());
    }
    EXPECT_TRUE(caixas.textos.isEmpty());
}

TEST_F(Suporte, CopiarEmailEReiniciarOBotao) {
    // A refusal is needed first, because the copy button is hidden until a send fails.
    servidor.resposta = {200, "application/json", R"({"ok": false, "erro": "ocupado"})"};
    DialogoSuporte d;
    preencher(d, "Ana", "ana@exemplo.com", "", "Socorro");
    d.btn_enviar->click();
    EXPECT_EQ(d.btn_copiar->text(), "Copy e-mail");
    // Emptied so that the next check cannot pass on text left over from earlier.
    QApplication::clipboard()->clear();
    d.btn_copiar->click();
    EXPECT_EQ(QApplication::clipboard()->text(), SUPORTE_EMAIL_PADRAO);
    EXPECT_EQ(d.btn_copiar->text(), t("sup_copiado"));
    // A second failed send puts the button's original label back.
    d.btn_enviar->click();
    EXPECT_EQ(d.btn_copiar->text(), t("sup_copiar_email"));
    // A later failure replaces the earlier text.
    d._falhar(QStringLiteral("outra"));
    EXPECT_TRUE(visivel(d.lbl_falha).startsWith("outra"));
    EXPECT_FALSE(visivel(d.lbl_falha).contains("ocupado"));
}

TEST_F(Suporte, CancelarFechaSemEnviar) {
    DialogoSuporte d;
    preencher(d, "Ana", "ana@exemplo.com", "", "Socorro");
    // The dialog has to be visible first, or the isVisible() check after the click would prove
    // nothing.
    d.show();
    d.botoes->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(servidor.pedidos, 0);
    EXPECT_FALSE(QSettings().contains("sup_nome"));
}

TEST_F(Suporte, AbrirSuporteRodaModalComOTextoInicial) {
    QString visto;
    // Queued before the call below, which blocks in the dialog's own event loop; the timer fires
    // inside that loop. Without the reject() the call would not return.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<DialogoSuporte*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = d->ed_mensagem->toPlainText();
        d->reject();
    });
    EXPECT_EQ(abrir_suporte(nullptr, QStringLiteral("Erro 42")), QDialog::Rejected);
    EXPECT_EQ(visto, "Erro 42");
}

// Uses no fixture, as it reads only the built-in constants and not the address the other tests
// set.
TEST(SuporteConfig, EnderecosPadraoSaoSeguros) {
    EXPECT_TRUE(URL_SUPORTE.startsWith("https://"));
    EXPECT_TRUE(SITE_PADRAO.startsWith("https://"));
    EXPECT_TRUE(SUPORTE_EMAIL_PADRAO.contains('@'));
    EXPECT_EQ(TIMEOUT_S, 15);
}
