// Shared fixture for the side panel tests: a panel over a project of its own,
// in English, with every dialog answered by the test, and a log of what the
// panel announced in order.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

#include "core/models.h"
#include "gui/i18n.h"
#include "gui/side_panel.h"

namespace teste {

// One box the panel asked to show.
struct CaixaVista {
    QMessageBox::Icon icone;
    QString titulo;
    QString texto;
    // Button labels in the order QMessageBox::buttons() returns them.
    QStringList botoes;
};

class PainelTeste : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before montar() builds the panel, so its texts are English from the start.
        gui::definir_idioma(QStringLiteral("en"));
        projeto = std::make_shared<core::Projeto>();
    }

    // Builds the panel once the test has filled the project.
    gui::SidePanel& montar() {
        // The hooks and the log are attached after construction, so signals sent by the
        // constructor itself are not recorded. Tests must call this before they use painel.
        painel = std::make_unique<gui::SidePanel>(projeto);
        painel->ganchos.executar_caixa = [this](QMessageBox& caixa) {
            QStringList botoes;
            for (auto* b : caixa.buttons()) botoes << b->text();
            caixas.push_back({caixa.icon(), caixa.windowTitle(), caixa.text(), botoes});
            // The box is recorded but not run. Answers are used up in the order queued, and an
            // empty queue answers NoButton.
            return respostas.empty() ? QMessageBox::NoButton : proxima(respostas);
        };
        painel->ganchos.pedir_cor = [this](QWidget*, const core::Cor& inicial, const QString& titulo) {
            cores_iniciais.push_back(inicial);
            titulos_cor.push_back(titulo);
            return cor_escolhida;
        };
        ligar_registro();
        return *painel;
    }

    // The panel is also the context object of each connection, so they end when it is destroyed.
    void ligar_registro() {
        auto* p = painel.get();
        QObject::connect(p, &gui::SidePanel::vai_mudar, p, [this](const QString& r, const QString& c) {
            eventos << QStringLiteral("vai_mudar(%1|%2)").arg(r, c);
            // The snapshot the window would take at this moment.
            snapshots.push_back(painel->projeto->to_dict());
        });
        QObject::connect(p, &gui::SidePanel::projeto_mudou, p,
                         [this] { eventos << QStringLiteral("projeto_mudou"); });
        QObject::connect(p, &gui::SidePanel::arte_transformada, p,
                         [this] { eventos << QStringLiteral("arte_transformada"); });
        QObject::connect(p, &gui::SidePanel::selecao_mudou, p,
                         [this](const QString& id) { eventos << QStringLiteral("selecao(%1)").arg(id); });
    }

    // The queue must not be empty, since front() on an empty deque is undefined; the caller checks
    // first.
    static QMessageBox::StandardButton proxima(std::deque<QMessageBox::StandardButton>& fila) {
        const auto b = fila.front();
        fila.pop_front();
        return b;
    }

    // Adds to the project without telling the panel. The returned pointer is the same object the
    // project holds, so later changes through it reach the project.
    std::shared_ptr<core::Numerador> adicionar(const std::string& nome, std::int64_t de,
                                                std::int64_t ate, bool colocado = true) {
        auto num = std::make_shared<core::Numerador>();
        num->nome = nome;
        num->numero_inicial = de;
        num->numero_final = ate;
        num->colocado = colocado;
        projeto->numeradores.push_back(num);
        return num;
    }

    static QString id_de(const std::shared_ptr<core::Numerador>& num) {
        return QString::fromStdString(num->id);
    }

    // Forgets what was logged so far. Queued answers, the chosen colour and the colour requests
    // are kept.
    void limpar() {
        eventos.clear();
        snapshots.clear();
        caixas.clear();
    }

    // Shared with the panel that montar() builds, so tests and panel work on one project.
    std::shared_ptr<core::Projeto> projeto;
    std::unique_ptr<gui::SidePanel> painel;
    QStringList eventos;
    // One entry for each vai_mudar in eventos, in the same order.
    std::vector<core::Json> snapshots;
    std::vector<CaixaVista> caixas;
    std::deque<QMessageBox::StandardButton> respostas;
    std::optional<core::Cor> cor_escolhida;
    std::vector<core::Cor> cores_iniciais;
    QStringList titulos_cor;
};

}  // namespace teste
