// The generation command: checks, asks for the output path, runs the worker
// behind a window-modal progress dialog and reports the result.
#include <algorithm>
#include <climits>
#include <QAbstractButton>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>

#include "core/sequencing.h"
#include "gui/gerar_worker.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/pastas.h"

namespace gui {

void JanelaPrincipal::_gerar_pdf() {
    // Cancel hides the progress dialog at once, while the worker still
    // finishes its page; one generation at a time all the same.
    if (_worker) return;
    const QString titulo = t(QStringLiteral("gerar_titulo"));
    std::int64_t total = 0;
    try {
        total = core::total_paginas_saida(*projeto);
    } catch (const core::ValidacaoError& erro) {
        _caixa(QMessageBox::Warning, titulo, QString::fromUtf8(erro.what()));
        return;
    } catch (const core::PaiAusenteError& erro) {
        _caixa(QMessageBox::Warning, titulo, QString::fromUtf8(erro.what()));
        return;
    }
    if (!projeto->arte_frente || projeto->arte_frente->empty()) {
        _caixa(QMessageBox::Warning, titulo, t(QStringLiteral("gerar_sem_arte")));
        return;
    }

    QString caminho = ganchos.pedir_arquivo_salvar(t(QStringLiteral("dlg_salvar_pdf")),
                                                   caminho_inicial(_nome_sugerido()),
                                                   QStringLiteral("PDF (*.pdf)"));
    if (caminho.isEmpty()) return;
    lembrar(caminho);
    if (!caminho.toLower().endsWith(QStringLiteral(".pdf"))) caminho += QStringLiteral(".pdf");

    auto* dialogo = new QProgressDialog(t(QStringLiteral("gerar_progresso"), {{"total", QString::number(total)}}),
                                        t(QStringLiteral("gerar_cancelar")), 0,
                                        static_cast<int>(std::min<std::int64_t>(total, INT_MAX)), this);
    dialogo->setWindowTitle(titulo);
    dialogo->setWindowModality(Qt::WindowModal);
    dialogo->setMinimumDuration(0);
    dialogo->setAutoClose(false);
    dialogo->setAutoReset(false);
    dialogo->setValue(0);
    _progresso = dialogo;

    // The worker copies the project now, so nothing done in the window after
    // this line can change what it prints.
    auto* worker = new GerarWorker(*projeto, caminho, this);
    _worker = worker;
    QPointer<QProgressDialog> alvo(dialogo);
    connect(worker, &GerarWorker::progresso, this, [alvo](qint64 feitas, qint64) {
        if (alvo) alvo->setValue(static_cast<int>(feitas));
    });
    connect(worker, &GerarWorker::concluido, this, &JanelaPrincipal::_ao_gerar_concluido);
    connect(worker, &GerarWorker::falhou, this, &JanelaPrincipal::_ao_gerar_falhou);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(dialogo, &QProgressDialog::canceled, worker, &GerarWorker::cancelar);
    dialogo->show();
    worker->start();
}

QString JanelaPrincipal::_nome_sugerido() const {
    QString sufixo = t(QStringLiteral("nome_sufixo"));
    if (projeto->arte_frente && !projeto->arte_frente->empty()) {
        return QFileInfo(QString::fromStdString(*projeto->arte_frente)).completeBaseName() + sufixo +
               QStringLiteral(".pdf");
    }
    while (sufixo.startsWith(QLatin1Char('_'))) sufixo.remove(0, 1);
    return sufixo + QStringLiteral(".pdf");
}

namespace {

// Closes the dialog without its close counting as a cancel request.
void _fechar(QPointer<QProgressDialog>& progresso) {
    if (!progresso) return;
    QObject::disconnect(progresso, &QProgressDialog::canceled, nullptr, nullptr);
    progresso->close();
    progresso->deleteLater();
    progresso = nullptr;
}

}  // namespace

void JanelaPrincipal::_ao_gerar_concluido(const core::ResultadoGeracao& resultado) {
    _fechar(_progresso);
    const QString paginas = QString::number(resultado.total_paginas);
    if (resultado.cancelado) {
        _status(t(QStringLiteral("gerar_cancelada"), {{"n", paginas}}));
        return;
    }
    const QString caminho = QString::fromStdString(resultado.caminho.value_or(std::string()));
    QString texto = t(QStringLiteral("gerar_ok_msg"), {{"n", paginas}}) + QLatin1Char('\n') + caminho;
    if (!resultado.avisos.empty()) {
        texto += QStringLiteral("\n\n") + t(QStringLiteral("gerar_avisos"));
        for (const auto& aviso : resultado.avisos) texto += QStringLiteral("\n• ") + QString::fromStdString(aviso);
    }

    QMessageBox caixa(QMessageBox::NoIcon, t(QStringLiteral("gerar_titulo")), texto, QMessageBox::NoButton, this);
    QPushButton* abrir = caixa.addButton(t(QStringLiteral("gerar_abrir_pdf")), QMessageBox::AcceptRole);
    QPushButton* fechar = caixa.addButton(t(QStringLiteral("gerar_fechar")), QMessageBox::RejectRole);
    caixa.setEscapeButton(fechar);
    if (ganchos.executar_caixa(caixa) == abrir && !ganchos.abrir_url(QUrl::fromLocalFile(caminho))) {
        // No program is associated with PDF files: say so, naming the file,
        // so the operator can open it by hand.
        _caixa(QMessageBox::Warning, t(QStringLiteral("gerar_titulo")),
               t(QStringLiteral("proj_abrir_erro"), {{"e", caminho}}));
    }
    _status(t(QStringLiteral("gerar_status_ok"), {{"path", caminho}}));
}

void JanelaPrincipal::_ao_gerar_falhou(const QString& mensagem) {
    _fechar(_progresso);
    _caixa(QMessageBox::Critical, t(QStringLiteral("gerar_erro_titulo")), mensagem);
}

void JanelaPrincipal::_parar_geracao() {
    if (_worker) {
        // Nothing of a run the operator walked away from may reach the
        // window once it is going.
        disconnect(_worker, nullptr, this, nullptr);
        _worker->cancelar();
        _worker->wait();
    }
    _fechar(_progresso);
}

}  // namespace gui
