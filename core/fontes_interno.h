// Inner steps of the installed-font index, open to tests that feed their
// own registrations instead of the system's.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core {

// One font registration: its name and its data. Absent data stands for a
// registry value that is not a string, which the index ignores.
struct RegistroFonte {
    std::string nome;
    std::optional<std::string> dado;
};
using RegistrosFontes = std::vector<RegistroFonte>;

using EstiloFonte = std::pair<bool, bool>;  // (bold, italic)

struct EntradaFonte {
    std::string exibicao;
    // In the order first met, so a lookup that finds no style can still
    // hand back the family's first recorded face.
    std::vector<std::pair<EstiloFonte, std::string>> faces;
};

// Family name in lower case -> entry.
using IndiceFontes = std::map<std::string, EntradaFonte>;

struct FaceSeparada {
    std::string familia;
    bool negrito = false;
    bool italico = false;
};

extern const std::vector<std::string> _TOKENS_ITALICO;
extern const std::vector<std::string> _TOKENS_NEGRITO;
extern const std::vector<std::string> _EXTENSOES;

// Family-name folding shared with font resolution: ASCII and Latin-1
// capitals to lower case, and surrounding white space trimmed.
std::string minusculas(const std::string& texto);
std::string aparar(const std::string& texto);

std::string _pasta_fontes();
std::optional<std::string> _resolver_caminho(const std::string& dado, const std::string& pasta);
std::optional<std::string> _resolver_caminho(const std::string& dado);
std::string _limpar_sufixo(const std::string& nome);
FaceSeparada _separar_estilo(const std::string& face);
IndiceFontes _construir(const RegistrosFontes& registros, const std::string& pasta);
IndiceFontes _construir(const RegistrosFontes& registros);
const IndiceFontes& _obter_indice();

// The two questions, answered over any index.
std::vector<std::string> _familias_do_indice(const IndiceFontes& indice);
std::optional<std::string> _resolver_no_indice(const IndiceFontes& indice, const std::string& familia,
                                               bool negrito, bool italico);

}  // namespace core
