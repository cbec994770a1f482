// The installed-font index: family name -> font file of each style.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace core {

// Installed families for display, each once, sorted by lower-case form.
const std::vector<std::string>& familias_disponiveis();
// The file for a family and style, falling back to the family's other styles.
std::optional<std::string> resolver_arquivo(const std::string& familia, bool negrito = false,
                                            bool italico = false);

}  // namespace core
