// The background generation: runs the engine's gerar_pdf off the interface
// thread and reports back through queued signals.
#pragma once

#include <atomic>

#include <QMetaType>
#include <QString>
#include <QThread>

#include "core/models.h"
#include "core/render.h"

namespace gui {

class GerarWorker : public QThread {
    Q_OBJECT

public:
    // Takes its own copy of `projeto` (through the dictionary form), so the
    // window's project may change at any moment after this returns, even
    // while the last page of a cancelled run is still being finished.
    GerarWorker(const core::Projeto& projeto, const QString& caminho_saida, QObject* parent = nullptr);
    // Cancels a run still going and waits for the thread to end.
    ~GerarWorker() override;


public slots:
    // Safe from any thread at any moment; seen before the next page.
    void cancelar();

signals:
    // After every output page, front or back.
    void progresso(qint64 atual, qint64 total);
    // When gerar_pdf returns, completed or cancelled (resultado.cancelado).
    void concluido(const core::ResultadoGeracao& resultado);
    // When gerar_pdf fails: the error's own text (a refusal's Portuguese message unchanged).
    void falhou(const QString& mensagem);

protected:
    void run() override;

private:
    core::Projeto _projeto;
    QString _caminho_saida;
    std::atomic<bool> _cancelado{false};
};

}  // namespace gui

Q_DECLARE_METATYPE(core::ResultadoGeracao)
