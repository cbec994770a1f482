// The page plan: built for hundreds of thousands of pages, so each page costs
// one pass over the placed numerators with no lookups and no maps.
#include "core/sequencing.h"

namespace core {

namespace {

// What every page needs of one placed numerator, resolved once per plan.
struct _Colocado {
    std::shared_ptr<Numerador> numerador;
    std::int64_t primeiro = 0;  // the value on step 0 (the parent's for a clone)
};

std::vector<_Colocado> _resolver(const Projeto& projeto) {
    std::vector<_Colocado> colocados;
    for (const auto& n : numeradores_colocados(projeto)) {
        std::int64_t primeiro = n->numero_inicial;
        if (n->eh_clone()) primeiro = projeto.numerador_por_id(*n->clone_de)->numero_inicial;
        colocados.push_back({n, primeiro});
    }
    return colocados;
}

}  // namespace

std::vector<PaginaPlanejada> plano_de_paginas(const Projeto& projeto) {
    const std::int64_t total = total_paginas_saida(projeto);  // validates
    if (total > MAX_PAGINAS_SAIDA) {
        throw ValidacaoError("O trabalho teria " + std::to_string(total) + " páginas; o limite é " +
                             std::to_string(MAX_PAGINAS_SAIDA) + " páginas por PDF — divida o range em partes.");
    }
    const std::int64_t frentes = projeto.tem_verso() ? total / 2 : total;
    const auto colocados = _resolver(projeto);
    // Each front shows every placed numerator: bound the texts too, so a
    // sheet of many numerators cannot exhaust memory under the page limit.
    const auto textos_total = static_cast<std::int64_t>(colocados.size()) * frentes;
    if (textos_total > MAX_TEXTOS_PLANO) {
        throw ValidacaoError("O trabalho teria " + std::to_string(textos_total) + " números a imprimir; o limite é " +
                             std::to_string(MAX_TEXTOS_PLANO) + " números por PDF — divida o range em partes.");
    }

    std::vector<PaginaPlanejada> plano;
    plano.reserve(static_cast<std::size_t>(total));
    for (std::int64_t i = 0; i < frentes; ++i) {
        const std::int64_t passo = i / projeto.copias_por_numero;
        PaginaPlanejada frente{"frente", i, {}};
        frente.textos.reserve(colocados.size());
        for (const auto& c : colocados) {
            // Validation bounds every independent range, so primeiro + passo
            // stays within numero_final; a clone of an unplaced parent may run
            // past its parent's range, hence the check.
            std::int64_t valor = 0;
            if (__builtin_add_overflow(c.primeiro, passo, &valor)) {
                throw ValidacaoError("Numerador '" + c.numerador->nome +
                                     "': o número desta página passaria do maior número possível.");
            }
            frente.textos.push_back({c.numerador, c.numerador->formatar(valor)});
        }
        plano.push_back(std::move(frente));
        if (projeto.tem_verso()) plano.push_back(PaginaPlanejada{"verso", std::nullopt, {}});
    }
    return plano;
}

}  // namespace core
