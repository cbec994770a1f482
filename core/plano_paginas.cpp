// The page plan: built for hundreds of thousands of pages, so each page costs
// one pass over the placed numerators with no lookups and no maps.
#include "core/sequencing.h"
#include "core/aritmetica.h"

#include <algorithm>

#include "core/sequencing_interno.h"

namespace core {

namespace {

// What every page needs of one placed numerator, resolved once per plan.
struct _Colocado {
    std::shared_ptr<Numerador> numerador;
    std::int64_t primeiro = 0;  // the value on step 0 (the parent's for a clone)
};

std::vector<_Colocado> _resolver(const Projeto& projeto) {
    const _IndicePorId indice(projeto);
    std::vector<_Colocado> colocados;
    for (const auto& n : numeradores_colocados(projeto)) {
        std::int64_t primeiro = n->numero_inicial;
        // Validation has found every placed clone's parent, an original.
        if (n->eh_clone()) primeiro = indice.achar(*n->clone_de)->numero_inicial;
        n->formatar(primeiro);  // a `digitos` past the limit is refused before anything is built
        colocados.push_back({n, primeiro});
    }
    return colocados;
}

std::int64_t _largura(std::int64_t v) { return static_cast<std::int64_t>(std::to_string(v).size()); }

// What the plan would hold, estimated from above: every text record plus its
// characters when they do not fit the string's inline buffer.
bool _cabe_na_memoria(const std::vector<_Colocado>& colocados, std::int64_t frentes, std::int64_t copias) {
    const std::int64_t ultimo_passo = frentes > 0 ? (frentes - 1) / copias : 0;
    std::int64_t por_frente = static_cast<std::int64_t>(sizeof(PaginaPlanejada));
    for (const auto& c : colocados) {
        const Numerador& n = *c.numerador;
        std::int64_t ultimo = 0;
        const std::int64_t numero = _transborda_soma(c.primeiro, ultimo_passo, &ultimo)
                                        ? 20
                                        : std::max({n.digitos, _largura(c.primeiro), _largura(ultimo)});
        const auto caracteres = static_cast<std::int64_t>(n.prefixo.size() + n.sufixo.size()) + numero;
        std::int64_t texto = static_cast<std::int64_t>(sizeof(TextoPlanejado));
        if (caracteres > 15) texto += caracteres + 1;
        if (_transborda_soma(por_frente, texto, &por_frente)) return false;
    }
    std::int64_t total = 0;
    return !_transborda_produto(por_frente, frentes, &total) && total <= MAX_BYTES_PLANO;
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
    // The page limit alone does not bound memory: a front carries every
    // placed numerator, and prefixes may be long.
    if (!_cabe_na_memoria(colocados, frentes, projeto.copias_por_numero)) {
        throw ValidacaoError("Os textos das " + std::to_string(total) +
                             " páginas não cabem na memória (o limite é " +
                             std::to_string(MAX_BYTES_PLANO / (1024 * 1024)) +
                             " MB) — divida o range em partes ou encurte prefixos e sufixos.");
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
            const std::int64_t valor = _valor_no_passo(c.numerador->nome, c.primeiro, passo);
            frente.textos.push_back({c.numerador, c.numerador->formatar(valor)});
        }
        plano.push_back(std::move(frente));
        if (projeto.tem_verso()) plano.push_back(PaginaPlanejada{"verso", std::nullopt, {}});
    }
    return plano;
}

}  // namespace core
