// Shared by the sequencing sources; not part of the engine's interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/aritmetica.h"
#include "core/models.h"
#include "core/sequencing.h"

namespace core {

// The number `passo` steps after `primeiro`, refused when it would pass the
// largest 64-bit number.
inline std::int64_t _valor_no_passo(const std::string& nome, std::int64_t primeiro, std::int64_t passo) {
    std::int64_t valor = 0;
    if (_transborda_soma(primeiro, passo, &valor)) {
        throw ValidacaoError("Numerador '" + nome + "': o número desta página passaria do maior número possível.");
    }
    return valor;
}

// The first numerator of each id, as Projeto::numerador_por_id finds it, but
// in constant time: a hand-made file may hold many thousands of clones.
class _IndicePorId {
public:
    explicit _IndicePorId(const Projeto& projeto) {
        indice_.reserve(projeto.numeradores.size());
        for (const auto& n : projeto.numeradores) {
            if (n) indice_.emplace(n->id, n.get());  // keeps the first of a repeated id
        }
    }

    const Numerador* achar(std::string_view id) const {
        auto it = indice_.find(id);
        return it == indice_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, const Numerador*> indice_;
};

}  // namespace core
