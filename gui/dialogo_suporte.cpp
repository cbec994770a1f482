/*
 * Collects a support request in a modal dialog, posts it as JSON and accepts only once the server
 * confirms it. Everything runs on the GUI thread: _enviar checks the fields, stores the contact
 * details, builds the body and waits in _postar, whose local event loop ends with the reply. An
 * empty result from _postar means no usable answer. Failed checks and failed sendings end in
 * _falhar, which leaves the dialog open with the typed text intact. The address and time-out are
 * process-wide values, read again for each request.
 */
#include "gui/dialogo_suporte.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

#include "core/models.h"
#include "gui/botoes.h"
#include "gui/config.h"
#include "gui/i18n.h"
#include "gui/recursos.h"

namespace gui {

namespace {

// The getter and the setter share this static through the reference; it takes URL_SUPORTE on the
// first call.
QString& _url_em_uso() {
    static QString url = URL_SUPORTE;
    return url;
}

int& _timeout_em_uso() {
    static int ms = TIMEOUT_S * 1000;
    return ms;
}

const char* const ESTILO_FALHA =
    "background:#FEF3C7; color:#92400E; border:1px solid #FCD34D;border-radius:6px; padding:8px;";

// Every non-ASCII character leaves as a \u escape, so the body reads the same
// whatever the server assumes about its encoding.
QByteArray _corpo(const QString& nome, const QString& email, const QString& fone,
                  const QString& mensagem) {
    core::Json corpo;
    corpo["nome"] = nome.toStdString();
    corpo["email"] = email.toStdString();
    corpo["telefone"] = fone.toStdString();
    corpo["mensagem"] = mensagem.toStdString();
    corpo["versao_app"] = VERSAO_APP.toStdString();
    // The -1 gives one line without indentation. The replace handler turns invalid UTF-8 into
    // U+FFFD, where the default handler would throw.
    return QByteArray::fromStdString(
        corpo.dump(-1, ' ', true, core::Json::error_handler_t::replace));
}

// Plain HTTP only to this machine (a local test service); everything that
// leaves the machine goes over HTTPS with the platform's certificate checks.
bool _endereco_aceito(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https")) return true;
    if (esquema != QLatin1String("http")) return false;
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// The server's answer as a JSON object, or nothing when there is no usable one.
std::optional<core::Json> _resposta(QNetworkReply& resposta) {
    const QVariant status = resposta.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no answer at all (refused, time-out, TLS failure).
    if (!status.isValid()) return std::nullopt;
    // The status value itself is not judged: a 400 whose body is a JSON object still gets through,
    // so _enviar can show the server's own error text.
    const QByteArray corpo = resposta.readAll();
    // The final false turns exceptions off, so malformed JSON comes back as a discarded value. A
    // valid array or bare string is refused too, because _enviar looks up keys.
    core::Json dados = core::Json::parse(corpo.constData(), corpo.constData() + corpo.size(),
                                         nullptr, false);
    if (dados.is_discarded() || !dados.is_object()) return std::nullopt;
    return dados;
}

std::optional<core::Json> _postar(const QByteArray& corpo) {
    const QUrl url(url_suporte());
    // A refused address looks like a network failure to the caller, and nothing is sent.
    if (!_endereco_aceito(url)) return std::nullopt;
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    pedido.setTransferTimeout(timeout_suporte_ms());
    QNetworkReply* resposta = rede.post(pedido, corpo);
    QEventLoop espera;
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // Entering the loop after finished has fired would wait for a quit that never comes, hence the
    // test. Keys and clicks are held back meanwhile, so the operator cannot work the dialog from
    // inside this wait.
    if (!resposta->isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
    std::optional<core::Json> dados = _resposta(*resposta);
    // The caller of post() owns the reply. It is deleted after its body has been read and while
    // its manager still exists.
    delete resposta;
    return dados;
}

}  // namespace

QString url_suporte() { return _url_em_uso(); }
void definir_url_suporte(const QString& url) { _url_em_uso() = url; }
int timeout_suporte_ms() { return _timeout_em_uso(); }
void definir_timeout_suporte_ms(int ms) { _timeout_em_uso() = ms; }

DialogoSuporte::DialogoSuporte(QWidget* parent, const QString& assunto_inicial) : QDialog(parent) {
    setWindowTitle(t(QStringLiteral("sup_titulo")));
    setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);

    const QPixmap logo = pixmap_logo(40);
    if (!logo.isNull()) {
        lbl_logo = new QLabel(this);
        lbl_logo->setPixmap(logo);
        layout->addWidget(lbl_logo, 0, Qt::AlignLeft);
    }

    auto* intro = new QLabel(t(QStringLiteral("sup_intro")), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // Prefills the contact fields with what the last attempt that passed the checks in _enviar
    // stored.
    QSettings ajustes;
    auto* form = new QFormLayout();
    ed_nome = new QLineEdit(ajustes.value(QStringLiteral("sup_nome")).toString(), this);
    ed_email = new QLineEdit(ajustes.value(QStringLiteral("sup_email")).toString(), this);
    ed_fone = new QLineEdit(ajustes.value(QStringLiteral("sup_fone")).toString(), this);
    ed_fone->setPlaceholderText(t(QStringLiteral("sup_fone_dica")));
    form->addRow(t(QStringLiteral("sup_nome")), ed_nome);
    form->addRow(t(QStringLiteral("sup_email")), ed_email);
    form->addRow(t(QStringLiteral("sup_fone")), ed_fone);
    layout->addLayout(form);

    ed_mensagem = new QPlainTextEdit(this);
    ed_mensagem->setMinimumHeight(110);
    ed_mensagem->setPlainText(assunto_inicial);
    ed_mensagem->setPlaceholderText(t(QStringLiteral("sup_msg_dica")));
    layout->addWidget(ed_mensagem);

    lbl_falha = new QLabel(this);
    lbl_falha->setWordWrap(true);
    // Rich text makes the mail link clickable, but it also means that _falhar must escape whatever
    // it inserts.
    lbl_falha->setTextFormat(Qt::RichText);
    lbl_falha->setTextInteractionFlags(Qt::TextBrowserInteraction);
    lbl_falha->setOpenExternalLinks(true);
    lbl_falha->hide();
    layout->addWidget(lbl_falha);

    auto* linha = new QHBoxLayout();
    btn_copiar = new QPushButton(t(QStringLiteral("sup_copiar_email")), this);
    btn_copiar->hide();
    linha->addWidget(btn_copiar);
    linha->addStretch(1);
    layout->addLayout(linha);
    connect(btn_copiar, &QPushButton::clicked, this, &DialogoSuporte::_copiar_email);

    botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    traduzir_botoes_padrao(botoes);
    btn_enviar = botoes->button(QDialogButtonBox::Ok);
    // Must come after traduzir_botoes_padrao, which gives this same button the generic OK text.
    btn_enviar->setText(t(QStringLiteral("sup_enviar")));
    layout->addWidget(botoes);
    // OK sends; only a successful sending closes the dialog.
    connect(btn_enviar, &QPushButton::clicked, this, &DialogoSuporte::_enviar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString DialogoSuporte::_email_suporte() const { return SUPORTE_EMAIL_PADRAO; }

void DialogoSuporte::_enviar() {
    const QString nome = ed_nome->text().trimmed();
    const QString email = ed_email->text().trimmed();
    const QString fone = ed_fone->text().trimmed();
    const QString mensagem = ed_mensagem->toPlainText().trimmed();
    // Name and message are required, plus at least one of e-mail and telephone. The fields are
    // already trimmed, so one holding only spaces counts as empty.
    if (nome.isEmpty() || mensagem.isEmpty()) {
        _falhar(t(QStringLiteral("sup_erro_campos")));
        return;
    }
    if (email.isEmpty() && fone.isEmpty()) {
        _falhar(t(QStringLiteral("sup_erro_contato")));
        return;
    }
    // Kept before sending, so a failed attempt still prefills the next one.
    QSettings ajustes;
    ajustes.setValue(QStringLiteral("sup_nome"), nome);
    ajustes.setValue(QStringLiteral("sup_email"), email);
    ajustes.setValue(QStringLiteral("sup_fone"), fone);

    const QByteArray corpo = _corpo(nome, email, fone, mensagem);
    // Disabled before processEvents below, which delivers waiting clicks: a second click on an
    // enabled button would start another sending inside this one.
    btn_enviar->setEnabled(false);
    btn_enviar->setText(t(QStringLiteral("sup_enviando")));
    // Lets the "sending" caption be painted before the wait begins.
    QCoreApplication::processEvents();
    const std::optional<core::Json> resposta = _postar(corpo);
    btn_enviar->setEnabled(true);
    btn_enviar->setText(t(QStringLiteral("sup_enviar")));

    if (resposta) {
        const auto ok = resposta->find("ok");
        // Only a JSON true counts as success: {"ok": 1} or {"ok": "true"} goes on to the error
        // handling below.
        if (ok != resposta->end() && ok->is_boolean() && ok->get<bool>()) {
            QMessageBox caixa(QMessageBox::Information, t(QStringLiteral("sup_titulo")),
                              t(QStringLiteral("sup_ok")), QMessageBox::Ok, this);
            traduzir_botoes_padrao(&caixa);
            caixa.exec();
            accept();
            return;
        }
        const auto erro = resposta->find("erro");
        if (erro != resposta->end() && erro->is_string() && !erro->get<std::string>().empty()) {
            _falhar(QString::fromStdString(erro->get<std::string>()));
            return;
        }
    }
    // Reached without a usable answer, or with one that has neither a true "ok" nor a non-empty
    // text in "erro".
    _falhar(t(QStringLiteral("sup_erro_rede")));
}

void DialogoSuporte::_falhar(const QString& texto) {
    const QString email = _email_suporte();
    // The four texts go in through a single arg() call, so a "%2" inside the server's message
    // stays text and is not taken for a marker.
    lbl_falha->setText(QStringLiteral("<b>%1</b><br>%2 <a href=\"mailto:%3\">%4</a>")
                           .arg(texto.toHtmlEscaped(), t(QStringLiteral("sup_fallback")).toHtmlEscaped(),
                                QString::fromLatin1(QUrl::toPercentEncoding(email, "@")),
                                email.toHtmlEscaped()));
    lbl_falha->setStyleSheet(QString::fromLatin1(ESTILO_FALHA));
    lbl_falha->show();
    // An earlier copy may have left the "copied" caption here, so each failure restores the
    // original one.
    btn_copiar->setText(t(QStringLiteral("sup_copiar_email")));
    btn_copiar->show();
}

void DialogoSuporte::_copiar_email() {
    QGuiApplication::clipboard()->setText(_email_suporte());
    btn_copiar->setText(t(QStringLiteral("sup_copiado")));
}

int abrir_suporte(QWidget* parent, const QString& assunto_inicial) {
    DialogoSuporte dialogo(parent, assunto_inicial);
    return dialogo.exec();
}

}  // namespace gui
