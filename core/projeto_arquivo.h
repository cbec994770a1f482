// The ".velmo" project file: exact bytes out, strict reading in.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/models.h"

namespace core {

// ErroArquivoProjeto (declared in core/models.h, since from_dict raises it
// too) is every failure to read or write a project file; its Portuguese text
// names the file, the member or the system's reason.

// The file's bytes for a project (LF line ends; CRLF on Windows), with no
// final line break. Refuses (ErroArquivoProjeto naming the member) a real
// that is NaN or infinite and a text that is not UTF-8: JSON holds neither.
std::string serializar_projeto(const Projeto& projeto);
// Parses bytes of a project file strictly: no byte-order mark, valid UTF-8,
// valid JSON, an object at the top, every known member of its own JSON type.
// Unknown members are dropped and `versao` is ignored.
Projeto projeto_de_texto(std::string_view bytes);

// Paths are UTF-8. Writing goes through a temporary file in the same folder
// that then replaces the target, so a failed save leaves the earlier file
// intact and no temporary file behind.
void escrever_arquivo_projeto(const std::string& caminho, const Projeto& projeto);
// Files over 64 MB are refused unread: no project is that large.
Projeto ler_arquivo_projeto(const std::string& caminho);

}  // namespace core
