// The nested form of a project, and the strict reading of it: a hand-edited
// file is refused with a message naming the member rather than carrying a
// value of the wrong kind into the engine.
#include <cmath>
#include <limits>

#include "core/models.h"
#include "core/projeto_arquivo.h"

namespace core {

namespace {

// Holds the members that numerators and variable fields share. _ler_base reads the same keys back,
// so the two must change together.
Json _elemento_base(const ElementoTexto& e) {
    Json d = Json::object();
    d["nome"] = e.nome;
    d["prefixo"] = e.prefixo;
    d["sufixo"] = e.sufixo;
    d["digitos"] = e.digitos;
    d["fonte"] = e.fonte;
    d["negrito"] = e.negrito;
    d["italico"] = e.italico;
    d["tamanho_pt"] = e.tamanho_pt;
    d["cor"] = Json::array({e.cor[0], e.cor[1], e.cor[2]});
    d["rotacao"] = e.rotacao;
    d["alinhamento"] = e.alinhamento;
    d["posicao_x_mm"] = e.posicao_x_mm;
    d["posicao_y_mm"] = e.posicao_y_mm;
    d["id"] = e.id;
    // An original is written with an explicit null rather than without the member, and
    // texto_ou_nulo turns that null back into an empty optional.
    d["clone_de"] = e.clone_de ? Json(*e.clone_de) : Json(nullptr);
    d["colocado"] = e.colocado;
    return d;
}

// An absent value becomes null, so the member is present in the output either way.
Json _opcional(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
Json _opcional(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

// Being noreturn, it lets callers go on as if the check had passed, and lets _inteiro end on a
// refusal with no return value.
[[noreturn]] void _recusar(const std::string& caminho, const char* esperado) {
    throw ErroArquivoProjeto("O campo '" + caminho + "' deveria ser " + esperado + ".");
}

// Reads the members of one object, each by its own kind; every refusal
// names the member by its full path ("numeradores[2].digitos").
class _Leitor {
public:
    // Keeps a reference to `objeto`, not a copy, so the JSON value must outlive the reader. The
    // top level uses an empty prefix.
    _Leitor(const Json& objeto, std::string prefixo) : objeto_(objeto), prefixo_(std::move(prefixo)) {}

    // As in the other readers here, a missing member leaves `destino` as it was, so the default
    // set by the model stands. The type is checked before the assignment, so a refusal leaves it
    // unchanged too.
    void texto(const char* chave, std::string& destino) const {
        if (const Json* v = membro(chave)) {
            if (!v->is_string()) _recusar(caminho(chave), "um texto");
            destino = v->get<std::string>();
        }
    }

    // Null and missing differ: null clears `destino`, while a missing member keeps what it held.
    void texto_ou_nulo(const char* chave, std::optional<std::string>& destino) const {
        if (const Json* v = membro(chave)) {
            if (v->is_null()) {
                destino.reset();
            } else if (v->is_string()) {
                destino = v->get<std::string>();
            } else {
                _recusar(caminho(chave), "um texto ou null");
            }
        }
    }

    void booleano(const char* chave, bool& destino) const {
        if (const Json* v = membro(chave)) {
            if (!v->is_boolean()) _recusar(caminho(chave), "true ou false");
            destino = v->get<bool>();
        }
    }

    // Null is not accepted: membro finds it as a present member and _inteiro refuses it as not
    // being a number.
    void inteiro(const char* chave, std::int64_t& destino) const {
        if (const Json* v = membro(chave)) destino = _inteiro(*v, caminho(chave));
    }

    void real(const char* chave, double& destino) const {
        if (const Json* v = membro(chave)) destino = _real(*v, caminho(chave));
    }

    void real_ou_nulo(const char* chave, std::optional<double>& destino) const {
        if (const Json* v = membro(chave)) {
            if (v->is_null()) {
                destino.reset();
            } else {
                destino = _real(*v, caminho(chave), "um número ou null");
            }
        }
    }

    void cor(const char* chave, Cor& destino) const {
        const Json* v = membro(chave);
        if (!v) return;
        const std::string onde = caminho(chave);
        const char* esperado = "uma lista de três inteiros de 0 a 255";
        if (!v->is_array() || v->size() != 3) _recusar(onde, esperado);
        // Filled apart and copied only at the end, so a bad third component cannot leave `destino`
        // half changed.
        Cor lida{};
        for (std::size_t i = 0; i < 3; ++i) {
            const Json& c = (*v)[i];
            if (!c.is_number()) _recusar(onde, esperado);
            std::int64_t valor = 0;
            try {
                // Whole-valued reals pass here as well, so [255.0, 0, 0] reads as [255, 0, 0].
                valor = _inteiro(c, onde);
            } catch (const ErroArquivoProjeto&) {
                // Replaces the message of _inteiro, so that 3.5 or a huge number in a colour is
                // refused with the same description of the whole list as any other mistake.
                _recusar(onde, esperado);
            }
            // Must come before the narrowing to int below, which then cannot lose anything.
            if (valor < 0 || valor > 255) _recusar(onde, esperado);
            lida[i] = static_cast<int>(valor);
        }
        destino = lida;
    }

    // Returns a pointer into the object being read, or nullptr when the key is missing. A member
    // holding null still gives a valid pointer, so each reader decides for itself whether null is
    // allowed.
    const Json* membro(const char* chave) const {
        auto it = objeto_.find(chave);
        return it == objeto_.end() ? nullptr : &*it;
    }

    std::string caminho(const char* chave) const {
        return prefixo_.empty() ? std::string(chave) : prefixo_ + "." + chave;
    }

private:
    // A whole-valued real (3.0) is an integer written another way; a
    // fraction (3.5) or a value past 64 bits is refused.
    static std::int64_t _inteiro(const Json& v, const std::string& onde) {
        // is_number_integer is also true for unsigned values, hence the second test: without it a
        // value above the signed maximum would wrap to a negative. The parser stores non-negative
        // integers as unsigned, so a plain 12 from a file takes the next branch.
        if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
        if (v.is_number_unsigned()) {
            const std::uint64_t u = v.get<std::uint64_t>();
            // 9223372036854775807 passes; 9223372036854775808 is refused.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                throw ErroArquivoProjeto("O campo '" + onde + "' tem um número grande demais.");
            }
            return static_cast<std::int64_t>(u);
        }
        // An integer literal too long for 64 bits also arrives as a real: 18446744073709551616 is
        // parsed as a double and refused below by its size.
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // The finite test is needed for infinity, which equals its own truncation and would
            // otherwise count as whole.
            if (!std::isfinite(d) || std::trunc(d) != d) _recusar(onde, "um número inteiro");
            // Past 2^53 a real no longer holds every integer, so the number
            // written in the file may not be the one read.
            if (std::fabs(d) >= 9007199254740992.0) {
                throw ErroArquivoProjeto("O campo '" + onde + "' tem um número grande demais.");
            }
            // The value is whole and below 2^53 in magnitude, so the conversion is exact.
            return static_cast<std::int64_t>(d);
        }
        _recusar(onde, "um número inteiro");
    }

    static double _real(const Json& v, const std::string& onde, const char* esperado = "um número") {
        // Not-finite values cannot come from a file (the parser refuses
        // them) but may sit in an undo snapshot; they pass through as held.
        if (!v.is_number()) _recusar(onde, esperado);
        // Integers are accepted too, so 210 and 210.0 read alike.
        return v.get<double>();
    }

    const Json& objeto_;
    std::string prefixo_;
};

// Works on an element that already holds its defaults and replaces only the members present. The
// caller then reads the members specific to its own kind.
void _ler_base(const _Leitor& l, ElementoTexto& e) {
    l.texto("nome", e.nome);
    l.texto("prefixo", e.prefixo);
    l.texto("sufixo", e.sufixo);
    l.inteiro("digitos", e.digitos);
    l.texto("fonte", e.fonte);
    l.booleano("negrito", e.negrito);
    l.booleano("italico", e.italico);
    l.real("tamanho_pt", e.tamanho_pt);
    l.cor("cor", e.cor);
    l.inteiro("rotacao", e.rotacao);
    l.texto("alinhamento", e.alinhamento);
    l.real("posicao_x_mm", e.posicao_x_mm);
    l.real("posicao_y_mm", e.posicao_y_mm);
    l.texto("id", e.id);
    l.texto_ou_nulo("clone_de", e.clone_de);
    l.booleano("colocado", e.colocado);
}

// Calls `ler(entrada, caminho)` for every object of the list member `chave`.
template <typename F>
void _cada_entrada(const _Leitor& topo, const char* chave, F&& ler) {
    const Json* lista = topo.membro(chave);
    // A missing list is not an error: `ler` is never called and the project's list stays as it
    // was.
    if (!lista) return;
    if (!lista->is_array()) _recusar(chave, "uma lista");
    for (std::size_t i = 0; i < lista->size(); ++i) {
        // The index counts from 0, so the first entry is reported as "numeradores[0]".
        const std::string onde = std::string(chave) + "[" + std::to_string(i) + "]";
        const Json& entrada = (*lista)[i];
        // Refusing here guarantees that `ler` receives an object, which _Leitor needs for its key
        // lookups. A null entry is refused as well.
        if (!entrada.is_object()) _recusar(onde, "um objeto");
        ler(entrada, onde);
    }
}

}  // namespace

// Builds the nested form that from_dict reads back. Json keeps keys in the order they are
// inserted, so the order of these assignments is the order of the members. Nothing is validated
// here; values are written as held, NaN and infinity included.
Json Projeto::to_dict() const {
    Json d = Json::object();
    d["arte_frente"] = _opcional(arte_frente);
    d["arte_verso"] = _opcional(arte_verso);
    d["pagina_arte_frente"] = pagina_arte_frente;
    d["pagina_arte_verso"] = pagina_arte_verso;
    d["rotacao_arte_frente"] = rotacao_arte_frente;
    d["rotacao_arte_verso"] = rotacao_arte_verso;
    d["largura_folha_mm"] = largura_folha_mm;
    d["altura_folha_mm"] = altura_folha_mm;
    d["arte_frente_x_mm"] = arte_frente_x_mm;
    d["arte_frente_y_mm"] = arte_frente_y_mm;
    d["escala_arte_frente"] = escala_arte_frente;
    d["arte_verso_x_mm"] = arte_verso_x_mm;
    d["arte_verso_y_mm"] = arte_verso_y_mm;
    d["escala_arte_verso"] = escala_arte_verso;
    d["largura_pagina_mm"] = _opcional(largura_pagina_mm);
    d["altura_pagina_mm"] = _opcional(altura_pagina_mm);
    d["copias_por_numero"] = copias_por_numero;

    Json lista_n = Json::array();
    for (const auto& n : numeradores) {
        // Null pointers are skipped, so the entries after one move down an index and the list read
        // back is shorter than the one held.
        if (!n) continue;
        Json e = _elemento_base(*n);
        e["numero_inicial"] = n->numero_inicial;
        e["numero_final"] = n->numero_final;
        lista_n.push_back(std::move(e));
    }
    d["numeradores"] = std::move(lista_n);

    Json lista_c = Json::array();
    for (const auto& c : campos_variaveis) {
        if (!c) continue;
        Json e = _elemento_base(*c);
        e["coluna"] = c->coluna;
        lista_c.push_back(std::move(e));
    }
    d["campos_variaveis"] = std::move(lista_c);
    // Written but never read: from_dict does not look at it, and the parser's filter drops it from
    // files.
    d["versao"] = VERSAO_PROJETO;
    return d;
}

// Starts from a default Projeto and overwrites what the JSON supplies, so an empty object gives a
// default project. Apart from colour components, only types are checked, not ranges: a
// `copias_por_numero` of 0 is accepted here. The first refusal throws, and since the project is a
// local, the caller never receives a half-read one.
Projeto Projeto::from_dict(const Json& dados) {
    // Repeated from projeto_de_texto because this method can also be called with JSON that did not
    // come from there.
    if (!dados.is_object()) {
        throw ErroArquivoProjeto("O projeto deveria ser um objeto JSON no nível principal.");
    }
    const _Leitor l(dados, "");
    Projeto p;
    l.texto_ou_nulo("arte_frente", p.arte_frente);
    l.texto_ou_nulo("arte_verso", p.arte_verso);
    l.inteiro("pagina_arte_frente", p.pagina_arte_frente);
    l.inteiro("pagina_arte_verso", p.pagina_arte_verso);
    l.inteiro("rotacao_arte_frente", p.rotacao_arte_frente);
    l.inteiro("rotacao_arte_verso", p.rotacao_arte_verso);
    l.real("largura_folha_mm", p.largura_folha_mm);
    l.real("altura_folha_mm", p.altura_folha_mm);
    l.real("arte_frente_x_mm", p.arte_frente_x_mm);
    l.real("arte_frente_y_mm", p.arte_frente_y_mm);
    l.real("escala_arte_frente", p.escala_arte_frente);
    l.real("arte_verso_x_mm", p.arte_verso_x_mm);
    l.real("arte_verso_y_mm", p.arte_verso_y_mm);
    l.real("escala_arte_verso", p.escala_arte_verso);
    l.real_ou_nulo("largura_pagina_mm", p.largura_pagina_mm);
    l.real_ou_nulo("altura_pagina_mm", p.altura_pagina_mm);
    l.inteiro("copias_por_numero", p.copias_por_numero);

    _cada_entrada(l, "numeradores", [&](const Json& entrada, const std::string& onde) {
        const _Leitor le(entrada, onde);
        // Each entry gets its own new object, so the lists built here hold no null pointers.
        // `clone_de` is stored as text only, with no check that the parent exists.
        auto n = std::make_shared<Numerador>();
        _ler_base(le, *n);
        le.inteiro("numero_inicial", n->numero_inicial);
        le.inteiro("numero_final", n->numero_final);
        p.numeradores.push_back(std::move(n));
    });
    _cada_entrada(l, "campos_variaveis", [&](const Json& entrada, const std::string& onde) {
        // A new reader per entry carries the entry's path, so a bad `coluna` in the second field
        // is reported as "campos_variaveis[1].coluna".
        const _Leitor le(entrada, onde);
        auto c = std::make_shared<CampoVariavel>();
        _ler_base(le, *c);
        le.texto("coluna", c->coluna);
        p.campos_variaveis.push_back(std::move(c));
    });
    return p;
}

}  // namespace core
