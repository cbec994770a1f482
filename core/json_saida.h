// The exact text of a project file: two-space indent, reals in their
// shortest round-trip form, no final line break.
#pragma once

#include <string>

#include "core/models.h"

namespace core {

// The shortest text that reads back as `valor`, with ".0" for whole values
// and exponent form below 1e-4 and from 1e16 on (1e-05, 1e+16).
// `valor` must be finite.
std::string _texto_real(double valor);

// Pretty-prints `valor` with `fim_linha` between lines. Throws
// ErroArquivoProjeto for a real that is not finite or a text that is not
// valid UTF-8, naming the member.
std::string _escrever_json(const Json& valor, const char* fim_linha);

}  // namespace core
