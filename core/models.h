// The project record and its elements: what the operator works on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

using Json = nlohmann::ordered_json;

// Points per millimetre (72 / 25.4).
inline constexpr double MM_PARA_PT = 72.0 / 25.4;
inline constexpr std::array<std::int64_t, 4> ROTACOES_VALIDAS{0, 90, 180, 270};
inline constexpr std::int64_t VERSAO_PROJETO = 1;
// Widest number body formatar() builds; a hand-edited `digitos` of a billion
// must not become a billion bytes per text.
inline constexpr std::int64_t MAX_DIGITOS = 100;

// 32 lowercase hexadecimal digits of a random version-4 UUID. Thread-safe.
std::string novo_id();

// Any failure to read or write a project or its dictionary form; the
// Portuguese text describes it (the member, the file, the system's reason).
class ErroArquivoProjeto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Red, green, blue, each 0 to 255.
using Cor = std::array<int, 3>;

struct ElementoTexto {
    std::string nome;
    std::string prefixo;
    std::string sufixo;
    std::int64_t digitos = 1;
    std::string fonte = "Arial";
    bool negrito = false;
    bool italico = false;
    double tamanho_pt = 12.0;
    Cor cor{0, 0, 0};
    std::int64_t rotacao = 0;
    std::string alinhamento = "esquerda";
    double posicao_x_mm = 0.0;
    double posicao_y_mm = 0.0;
    std::string id = novo_id();
    std::optional<std::string> clone_de;
    bool colocado = true;

    virtual ~ElementoTexto() = default;

    // A present but empty clone_de still makes a clone.
    bool eh_clone() const { return clone_de.has_value(); }

    // prefixo + number padded with zeros to `digitos` characters + sufixo.
    // Throws ValidacaoError when `digitos` is above MAX_DIGITOS.
    std::string formatar(std::int64_t valor) const;
};

struct Numerador : ElementoTexto {
    std::int64_t numero_inicial = 1;
    std::int64_t numero_final = 1;

    // numero_final - numero_inicial + 1; 0 or negative for an inverted range.
    // Throws ValidacaoError when the count does not fit in 64 bits.
    std::int64_t tamanho_range() const;
};

struct CampoVariavel : ElementoTexto {
    std::string coluna;
};

struct Projeto {
    std::optional<std::string> arte_frente;
    std::optional<std::string> arte_verso;
    std::int64_t pagina_arte_frente = 0;
    std::int64_t pagina_arte_verso = 0;
    std::int64_t rotacao_arte_frente = 0;
    std::int64_t rotacao_arte_verso = 0;
    double largura_folha_mm = 210.0;
    double altura_folha_mm = 297.0;
    double arte_frente_x_mm = 0.0;
    double arte_frente_y_mm = 0.0;
    double escala_arte_frente = 1.0;
    double arte_verso_x_mm = 0.0;
    double arte_verso_y_mm = 0.0;
    double escala_arte_verso = 1.0;
    std::optional<double> largura_pagina_mm;
    std::optional<double> altura_pagina_mm;
    std::int64_t copias_por_numero = 1;
    std::vector<std::shared_ptr<Numerador>> numeradores;
    std::vector<std::shared_ptr<CampoVariavel>> campos_variaveis;

    Projeto() = default;
    // Copying would share the element objects between two projects; a real
    // copy goes through the dictionary form (copia()).
    Projeto(const Projeto&) = delete;
    Projeto& operator=(const Projeto&) = delete;
    Projeto(Projeto&&) = default;
    Projeto& operator=(Projeto&&) = default;

    bool tem_verso() const { return arte_verso.has_value() && !arte_verso->empty(); }

    // The nested form: project file content, undo snapshot, saved state.
    Json to_dict() const;
    // Throws ErroArquivoProjeto naming the member ("numeradores[2].digitos")
    // when a value has the wrong JSON type, a colour is not three integers
    // 0..255 or an integer field holds a fraction. Unknown keys are dropped.
    static Projeto from_dict(const Json& dados);

    // An independent deep copy (elements are new objects with the same ids).
    Projeto copia() const { return from_dict(to_dict()); }

    std::shared_ptr<Numerador> numerador_por_id(const std::string& id) const;
};

// Equal when their dictionary forms are equal.
bool operator==(const Projeto& a, const Projeto& b);

}  // namespace core
