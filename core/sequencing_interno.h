// Shared by the sequencing sources; not part of the engine's interface.
#pragma once

#include <string_view>
#include <unordered_map>

#include "core/models.h"

namespace core {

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
