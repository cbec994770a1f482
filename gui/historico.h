// Undo and redo as whole-project snapshots (the project's dictionary form).
// Continuous edits announced with the same coalescing key less than
// COALESCER_S apart form one step. No Qt here: the window translates labels.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models.h"

namespace gui {

inline constexpr int LIMITE = 60;
inline constexpr double COALESCER_S = 0.8;

class Historico {
public:
    // One step: the state to put back and the label key naming the change.
    struct Passo {
        core::Json estado;
        std::string rotulo;
    };
    // Seconds on a monotonic clock.
    using Relogio = std::function<double()>;

    // Without a clock the steady system clock is used.
    explicit Historico(int limite = LIMITE, Relogio relogio = {});

    bool pode_desfazer() const { return !_desfazer.empty(); }
    bool pode_refazer() const { return !_refazer.empty(); }

    // Empties both stacks and breaks the coalescing run.
    void zerar();
    // Records the state from before a change that is about to happen.
    void marcar(const core::Json& estado, const std::string& rotulo = {},
                const std::string& chave = {});
    // Makes the next marcar open a new step.
    void separar() { _ultima_chave.clear(); }

    // The state to put back, or nothing; `atual` goes to the other stack.
    std::optional<Passo> desfazer(const core::Json& atual);
    std::optional<Passo> refazer(const core::Json& atual);

    // Read-only views of the stacks, oldest first.
    const std::vector<Passo>& pilha_desfazer() const { return _desfazer; }
    const std::vector<Passo>& pilha_refazer() const { return _refazer; }

private:
    std::optional<Passo> _andar(std::vector<Passo>& origem, std::vector<Passo>& destino,
                                const core::Json& atual);
    void _aparar(std::vector<Passo>& pilha) const;

    int _limite;
    Relogio _relogio;
    std::vector<Passo> _desfazer;
    std::vector<Passo> _refazer;
    std::string _ultima_chave;
    double _ultimo_t = 0.0;
};

}  // namespace gui
