// Where the system's font registrations come from: the Windows registry, or
// fontconfig's scalable fonts written in the registry's own form.
#pragma once

#include "core/fontes_interno.h"

namespace core {

// Registrations in the order met; a name met again replaces the earlier
// data but keeps its first place.
RegistrosFontes _ler_registro();

// Adds or replaces one registration by the rule above.
void _registrar(RegistrosFontes& registros, std::string nome, std::optional<std::string> dado);

}  // namespace core
