#include "core/json_saida.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/projeto_arquivo.h"

namespace core {

std::string _texto_real(double valor) {
    char buf[64];
    auto fim = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific).ptr;
    std::string cientifica(buf, fim);  // [-]d[.ddd]e±XX, shortest digits

    const std::size_t pos_e = cientifica.find('e');
    const int expoente = std::atoi(cientifica.c_str() + pos_e + 1);
    if (expoente < -4 || expoente >= 16) return cientifica;

    const bool negativo = cientifica[0] == '-';
    std::string digitos;
    for (std::size_t i = negativo ? 1 : 0; i < pos_e; ++i) {
        if (cientifica[i] != '.') digitos += cientifica[i];
    }
    std::string texto = negativo ? "-" : "";
    if (expoente < 0) {
        texto += "0.";
        texto.append(static_cast<std::size_t>(-expoente - 1), '0');
        texto += digitos;
    } else {
        const auto inteiros = static_cast<std::size_t>(expoente) + 1;
        if (digitos.size() <= inteiros) {
            texto += digitos;
            texto.append(inteiros - digitos.size(), '0');
            texto += ".0";
        } else {
            texto += digitos.substr(0, inteiros);
            texto += '.';
            texto += digitos.substr(inteiros);
        }
    }
    return texto;
}

namespace {

class _Escritor {
public:
    explicit _Escritor(const char* fim_linha) : fim_linha_(fim_linha) {}

    void valor(const Json& v, int nivel) {
        switch (v.type()) {
            case Json::value_t::object: objeto(v, nivel); break;
            case Json::value_t::array: lista(v, nivel); break;
            case Json::value_t::string: texto(v); break;
            case Json::value_t::number_float: real(v.get<double>()); break;
            default: saida_ += v.dump(); break;  // integers, booleans, null
        }
    }

    std::string resultado() { return std::move(saida_); }

private:
    void quebra(int nivel) {
        saida_ += fim_linha_;
        saida_.append(static_cast<std::size_t>(nivel) * 2, ' ');
    }

    void objeto(const Json& v, int nivel) {
        if (v.empty()) {
            saida_ += "{}";
            return;
        }
        saida_ += '{';
        bool primeiro = true;
        for (const auto& [chave, membro] : v.items()) {
            if (!primeiro) saida_ += ',';
            primeiro = false;
            quebra(nivel + 1);
            const std::size_t tamanho_caminho = caminho_.size();
            caminho_ += caminho_.empty() ? chave : "." + chave;
            texto(Json(chave));
            saida_ += ": ";
            valor(membro, nivel + 1);
            caminho_.resize(tamanho_caminho);
        }
        quebra(nivel);
        saida_ += '}';
    }

    void lista(const Json& v, int nivel) {
        if (v.empty()) {
            saida_ += "[]";
            return;
        }
        saida_ += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) saida_ += ',';
            quebra(nivel + 1);
            const std::size_t tamanho_caminho = caminho_.size();
            caminho_ += '[';
            caminho_ += std::to_string(i);
            caminho_ += ']';
            valor(v[i], nivel + 1);
            caminho_.resize(tamanho_caminho);
        }
        quebra(nivel);
        saida_ += ']';
    }

    // nlohmann escapes exactly what JSON requires and, without ensure_ascii,
    // keeps every other character as its own UTF-8 bytes.
    void texto(const Json& v) {
        try {
            saida_ += v.dump(-1, ' ', false, Json::error_handler_t::strict);
        } catch (const nlohmann::json::type_error&) {
            throw ErroArquivoProjeto("O campo '" + caminho_ + "' tem um texto que não é UTF-8 válido.");
        }
    }

    void real(double d) {
        if (!std::isfinite(d)) {
            throw ErroArquivoProjeto("O campo '" + caminho_ + "' não tem um número finito (" +
                                     std::string(std::isnan(d) ? "NaN" : "infinito") +
                                     "), que um arquivo de projeto não pode guardar.");
        }
        saida_ += _texto_real(d);
    }

    const char* fim_linha_;
    std::string saida_;
    std::string caminho_;
};

}  // namespace

std::string _escrever_json(const Json& valor, const char* fim_linha) {
    _Escritor escritor(fim_linha);
    escritor.valor(valor, 0);
    return escritor.resultado();
}

}  // namespace core
