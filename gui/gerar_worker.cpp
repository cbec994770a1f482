/*
 * Runs one PDF generation on its own thread and reports progress and outcome by signals. It works
 * from a copy of the project taken at construction; cancelar only raises an atomic flag that the
 * job reads through a callback.
 */
#include "gui/gerar_worker.h"

#include <exception>

namespace gui {

GerarWorker::GerarWorker(const core::Projeto& projeto, const QString& caminho_saida, QObject* parent)
    : QThread(parent), _projeto(projeto.copia()), _caminho_saida(caminho_saida) {
    qRegisterMetaType<core::ResultadoGeracao>("core::ResultadoGeracao");
}

GerarWorker::~GerarWorker() {
    // A QThread must not be destroyed while running.
    cancelar();
    wait();
}

void GerarWorker::cancelar() { _cancelado.store(true); }

void GerarWorker::run() {
    const auto ao_progredir = [this](std::int64_t atual, std::int64_t total) {
        emit progresso(static_cast<qint64>(atual), static_cast<qint64>(total));
    };
    const auto foi_cancelado = [this] { return _cancelado.load(); };
    // An exception leaving run() would end the program, so failures become a signal.
    try {
        core::ResultadoGeracao resultado =
            core::gerar_pdf(_projeto, _caminho_saida.toStdString(), ao_progredir, foi_cancelado);
        emit concluido(resultado);
    } catch (const std::exception& erro) {
        emit falhou(QString::fromUtf8(erro.what()));
    } catch (...) {
        emit falhou(QStringLiteral("Erro desconhecido ao gerar o PDF."));
    }
}

}  // namespace gui
