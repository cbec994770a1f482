/*
 * Works out which number each numerator shows on a front page, how many pages a job has, and
 * whether the project can be numbered at all. A front page index becomes a step by dividing by the
 * copies per number, and that step is applied to the first number of a range. Clones take the
 * range of the numerator they descend from, so they repeat its number. Both page counts validate
 * the project first, whereas the per-page functions check only the copies and the clone chains
 * they follow. No state is kept between calls.
 */
#include "core/sequencing.h"
#include "core/aritmetica.h"

#include <algorithm>

#include "core/sequencing_interno.h"

namespace core {

namespace {

const char* const MSG_COPIAS = "'Cópias por número' deve ser 1 ou maior.";

std::string _s(std::int64_t v) { return std::to_string(v); }

// Placed on the page and owning its range. Only such numerators decide how many pages there are.
bool _independente(const Numerador& n) { return n.colocado && !n.eh_clone(); }

// With 3 copies per number, indexes 0 to 2 give step 0 and index 3 gives step 1. Index -1 divides
// to 0 with a remainder, so it is lowered to -1. The copies are checked here as well because the
// per-page functions do not call validar_projeto, and zero would divide by zero.
std::int64_t _passo(const Projeto& projeto, std::int64_t indice_frente) {
    if (projeto.copias_por_numero < 1) throw ValidacaoError(MSG_COPIAS);
    // Floor division: a negative index still lands on a whole step.
    std::int64_t passo = indice_frente / projeto.copias_por_numero;
    if (indice_frente % projeto.copias_por_numero != 0 && indice_frente < 0) --passo;
    return passo;
}

// `origem` holds the range, `elemento` is the one shown (itself or a clone).
std::int64_t _valor(const Numerador& elemento, const Numerador& origem, std::int64_t passo) {
    // Only the first number of the range is passed on. The final number is not consulted, so
    // keeping the index within the job's pages is up to the caller.
    return _valor_no_passo(elemento.nome, origem.numero_inicial, passo);
}

// The non-clone numerator whose number a clone repeats. A clone of a clone
// (refused by validation, but possible in a hand-edited draft) follows the
// chain; a chain that never reaches an original is refused like a clone of a
// clone.
const Numerador& _origem(const _IndicePorId& indice, std::size_t total, const Numerador& clone) {
    const Numerador* atual = &clone;
    // A chain without a loop visits at most `total` numerators, so running out of hops means it
    // goes round in circles. Two clones naming each other end in the error below instead of
    // looping forever.
    for (std::size_t saltos = 0; saltos <= total; ++saltos) {
        if (!atual->eh_clone()) return *atual;
        const Numerador* pai = indice.achar(*atual->clone_de);
        if (!pai) {
            throw PaiAusenteError("Clone '" + clone.nome + "': o numerador pai (id '" + *atual->clone_de +
                                  "') não existe no projeto.");
        }
        atual = pai;
    }
    throw ValidacaoError("Clone '" + clone.nome + "': não é permitido clonar outro clone (clone o numerador original).");
}

// A clone's own range is not examined, because its numbers come from the parent. For the others, a
// final number equal to the first is accepted.
void _validar_numerador(const _IndicePorId& indice, const Numerador& n) {
    if (std::find(ROTACOES_VALIDAS.begin(), ROTACOES_VALIDAS.end(), n.rotacao) == ROTACOES_VALIDAS.end()) {
        throw ValidacaoError("Numerador '" + n.nome + "': rotação " + _s(n.rotacao) +
                             " inválida (use 0, 90, 180 ou 270).");
    }
    if (n.eh_clone()) {
        const Numerador* pai = indice.achar(*n.clone_de);
        if (!pai) throw ValidacaoError("Clone '" + n.nome + "': o numerador pai não existe mais.");
        if (pai->eh_clone()) {
            throw ValidacaoError("Clone '" + n.nome +
                                 "': não é permitido clonar outro clone (clone o numerador original).");
        }
    } else if (n.numero_final < n.numero_inicial) {
        throw ValidacaoError("Numerador '" + n.nome + "': número final (" + _s(n.numero_final) +
                             ") é menor que o inicial (" + _s(n.numero_inicial) + ").");
    }
}

// Ranges 1–100 and 501–600 can advance together; 1–100 and 1–50 cannot. The first pass only
// detects a difference, and the second lists every independent numerator, so the message shows all
// the sizes and not just the first mismatch.
void _validar_tamanhos(const std::vector<std::shared_ptr<Numerador>>& colocados) {
    std::optional<std::int64_t> primeiro;
    bool iguais = true;
    for (const auto& n : colocados) {
        if (n->eh_clone()) continue;
        const std::int64_t t = n->tamanho_range();
        if (!primeiro) primeiro = t;
        else if (t != *primeiro) iguais = false;
    }
    if (iguais) return;
    std::string detalhe;
    for (const auto& n : colocados) {
        if (n->eh_clone()) continue;
        if (!detalhe.empty()) detalhe += "; ";
        detalhe += "'" + n->nome + "' = " + _s(n->tamanho_range()) + " números (" + _s(n->numero_inicial) +
                   "–" + _s(n->numero_final) + ")";
    }
    throw ValidacaoError(
        "Todos os numeradores independentes devem ter ranges do MESMO tamanho, pois avançam juntos a cada "
        "página. Encontrado: " + detalhe + ".");
}

}  // namespace

// Keeps the project's order and drops null entries, which lets the validation functions
// dereference the result without checking. The pointers are shared with the project, not copies of
// the numerators.
std::vector<std::shared_ptr<Numerador>> numeradores_colocados(const Projeto& projeto) {
    std::vector<std::shared_ptr<Numerador>> colocados;
    for (const auto& n : projeto.numeradores) {
        if (n && n->colocado) colocados.push_back(n);
    }
    return colocados;
}

// Stops at the first rule broken. Passing guarantees at least one placed numerator with its own
// range, which total_paginas_frente depends on.
void validar_projeto(const Projeto& projeto) {
    if (projeto.copias_por_numero < 1) throw ValidacaoError(MSG_COPIAS);
    const auto colocados = numeradores_colocados(projeto);
    if (colocados.empty()) throw ValidacaoError("Nenhum numerador foi colocado na página.");
    if (std::none_of(colocados.begin(), colocados.end(), [](const auto& n) { return !n->eh_clone(); })) {
        throw ValidacaoError("Só há clones na página — coloque ao menos um numerador com range próprio.");
    }
    const _IndicePorId indice(projeto);
    // Each range is checked before sizes are compared, so a reversed range is reported as such and
    // not as a size mismatch.
    for (const auto& n : colocados) _validar_numerador(indice, *n);
    _validar_tamanhos(colocados);
}

std::int64_t total_paginas_frente(const Projeto& projeto) {
    validar_projeto(projeto);
    for (const auto& n : projeto.numeradores) {
        if (!n || !_independente(*n)) continue;
        const std::int64_t tamanho = n->tamanho_range();
        std::int64_t paginas = 0;
        // The product is tested for overflow, so an enormous range ends in a readable error
        // instead of a wrapped count.
        if (_transborda_produto(tamanho, projeto.copias_por_numero, &paginas)) {
            throw ValidacaoError("O trabalho teria páginas demais para serem contadas (" + _s(tamanho) +
                                 " números × " + _s(projeto.copias_por_numero) + " cópias por número).");
        }
        // The first independent numerator is enough, since validation made all their sizes equal:
        // 100 numbers with 3 copies each give 300 pages.
        return paginas;
    }
    return 0;  // unreachable: validation guarantees an independent numerator
}

// A back doubles the count, 300 fronts making 600 pages. Validation happens inside
// total_paginas_frente, and the doubling has its own overflow check.
std::int64_t total_paginas_saida(const Projeto& projeto) {
    const std::int64_t frente = total_paginas_frente(projeto);
    if (!projeto.tem_verso()) return frente;
    std::int64_t total = 0;
    if (_transborda_produto(frente, 2, &total)) {
        throw ValidacaoError("O trabalho teria páginas demais para serem contadas (" + _s(frente) +
                             " páginas de frente, cada uma com verso).");
    }
    return total;
}

// Maps ids to numbers for unplaced numerators too, unlike textos_da_pagina. A clone whose parent
// is missing therefore throws here even when it is not on the page. If two entries share an id,
// the later write wins, and clones are written after originals.
std::unordered_map<std::string, std::int64_t> valores_da_pagina(const Projeto& projeto,
                                                               std::int64_t indice_frente) {
    const std::int64_t passo = _passo(projeto, indice_frente);
    std::unordered_map<std::string, std::int64_t> valores;
    valores.reserve(projeto.numeradores.size());
    for (const auto& n : projeto.numeradores) {
        if (n && !n->eh_clone()) valores[n->id] = _valor(*n, *n, passo);
    }
    const _IndicePorId indice(projeto);
    for (const auto& n : projeto.numeradores) {
        if (n && n->eh_clone()) valores[n->id] = _valor(*n, _origem(indice, projeto.numeradores.size(), *n), passo);
    }
    return valores;
}

// Texts follow the project's order. Unplaced entries are skipped before their origin is looked up,
// so a broken clone that is off the page does no harm here.
std::vector<TextoPlanejado> textos_da_pagina(const Projeto& projeto, std::int64_t indice_frente) {
    const std::int64_t passo = _passo(projeto, indice_frente);
    const _IndicePorId indice(projeto);
    std::vector<TextoPlanejado> textos;
    for (const auto& n : projeto.numeradores) {
        if (!n || !n->colocado) continue;
        const Numerador& origem = n->eh_clone() ? _origem(indice, projeto.numeradores.size(), *n) : *n;
        // The number comes from the origin but the clone formats it itself, so the same number can
        // look different in each place.
        textos.push_back({n, n->formatar(_valor(*n, origem, passo))});
    }
    return textos;
}

}  // namespace core
