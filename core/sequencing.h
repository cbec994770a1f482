// The rules of the number sequence: validation, page counts, the page plan
// and the cut-and-stack split.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/models.h"

namespace core {

// The engine's refusal of a project or request, in Portuguese for the operator.
class ValidacaoError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A clone names a parent that the project lacks (hand-edited files only),
// met while computing values: "Clone '{nome}': o numerador pai (id
// '{clone_de}') não existe no projeto." Callers catch it beside
// ValidacaoError.
class PaiAusenteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest job plano_de_paginas accepts, in output pages and in the memory
// its texts would take: beyond these the plan alone would not fit.
inline constexpr std::int64_t MAX_PAGINAS_SAIDA = 1'000'000;
inline constexpr std::int64_t MAX_BYTES_PLANO = std::int64_t{1024} * 1024 * 1024;

std::vector<std::shared_ptr<Numerador>> numeradores_colocados(const Projeto& projeto);
void validar_projeto(const Projeto& projeto);
std::int64_t total_paginas_frente(const Projeto& projeto);
std::int64_t total_paginas_saida(const Projeto& projeto);
// Element id -> value on front page `indice_frente`; does not validate.
// Raises ValidacaoError when copias_por_numero < 1 (the same message as
// validar_projeto) or when a value would pass the 64-bit limit, and
// PaiAusenteError for a clone without parent.
std::unordered_map<std::string, std::int64_t> valores_da_pagina(const Projeto& projeto,
                                                               std::int64_t indice_frente);

struct TextoPlanejado {
    std::shared_ptr<Numerador> numerador;  // the live element, not a copy
    std::string texto;
};

struct PaginaPlanejada {
    std::string tipo;  // "frente" or "verso"
    std::optional<std::int64_t> indice_frente;
    std::vector<TextoPlanejado> textos;
};

// The texts of one front page, in drawing order (also used by the preview):
// the same texts plano_de_paginas gives that page, without validating.
// Raises like valores_da_pagina, and ValidacaoError for a `digitos` above
// MAX_DIGITOS.
std::vector<TextoPlanejado> textos_da_pagina(const Projeto& projeto, std::int64_t indice_frente);
// Validates, then refuses jobs past MAX_PAGINAS_SAIDA pages or whose texts
// would take more than MAX_BYTES_PLANO, with a ValidacaoError that asks to
// split the range.
std::vector<PaginaPlanejada> plano_de_paginas(const Projeto& projeto);

// Most numerators one split builds (the wizard offers 1 to 1000).
inline constexpr std::int64_t MAX_VIAS = 1000;

using ResultadoCutAndStack =
    std::pair<std::vector<std::shared_ptr<Numerador>>, std::optional<std::string>>;

ResultadoCutAndStack criar_cut_and_stack(std::int64_t numero_inicial, std::int64_t numero_final,
                                         std::int64_t vias, const std::string& prefixo = "",
                                         const std::string& sufixo = "", std::int64_t digitos = 1,
                                         std::int64_t jogos = 1);

}  // namespace core
