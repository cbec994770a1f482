// The ".velmo" project file: exact bytes out, strict reading in.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/models.h"

namespace core {

// Any failure to read or write a project file; the text describes it.
class ErroArquivoProjeto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes for a project (LF line ends; CRLF on Windows).
std::string serializar_projeto(const Projeto& projeto);
// Parses bytes of a project file; throws ErroArquivoProjeto.
Projeto projeto_de_texto(std::string_view bytes);

// Writes through a temporary file in the same folder that then replaces
// the target, so a failed save leaves the earlier file intact.
void escrever_arquivo_projeto(const std::string& caminho, const Projeto& projeto);
Projeto ler_arquivo_projeto(const std::string& caminho);

}  // namespace core
