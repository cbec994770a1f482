#include "core/models.h"
#include "core/aritmetica.h"

#include <charconv>
#include <random>

#include "core/sequencing.h"

namespace core {

namespace {

// One generator per thread: no lock on the hot path, and each one seeded
// from the system's entropy source so ids from different threads differ.
std::mt19937_64& _gerador() {
    thread_local std::mt19937_64 gerador = [] {
        std::random_device fonte;
        std::seed_seq semente{fonte(), fonte(), fonte(), fonte(), fonte(), fonte(), fonte(), fonte()};
        return std::mt19937_64(semente);
    }();
    return gerador;
}

}  // namespace

std::string novo_id() {
    std::uint64_t alto = _gerador()();
    std::uint64_t baixo = _gerador()();
    // Version 4 in the high nibble of byte 6, variant 10xx in byte 8.
    alto = (alto & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    baixo = (baixo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id(32, '0');
    for (int i = 0; i < 16; ++i) {
        id[15 - i] = HEX[(alto >> (4 * i)) & 0xF];
        id[31 - i] = HEX[(baixo >> (4 * i)) & 0xF];
    }
    return id;
}

std::string ElementoTexto::formatar(std::int64_t valor) const {
    if (digitos > MAX_DIGITOS) {
        throw ValidacaoError("Numerador '" + nome + "': " + std::to_string(digitos) +
                             " dígitos é demais (o máximo é " + std::to_string(MAX_DIGITOS) + ").");
    }
    char numero[24];
    auto [fim, erro] = std::to_chars(numero, numero + sizeof numero, valor);
    (void)erro;
    const std::size_t largura = static_cast<std::size_t>(fim - numero);
    const bool negativo = valor < 0;
    const std::size_t zeros =
        digitos > static_cast<std::int64_t>(largura) ? static_cast<std::size_t>(digitos) - largura : 0;

    std::string texto;
    texto.reserve(prefixo.size() + largura + zeros + sufixo.size());
    texto += prefixo;
    if (negativo) texto += '-';
    texto.append(zeros, '0');
    texto.append(numero + (negativo ? 1 : 0), fim);
    texto += sufixo;
    return texto;
}

std::int64_t Numerador::tamanho_range() const {
    std::int64_t diferenca = 0;
    std::int64_t tamanho = 0;
    if (_transborda_subtracao(numero_final, numero_inicial, &diferenca) ||
        _transborda_soma(diferenca, 1, &tamanho)) {
        throw ValidacaoError("Numerador '" + nome + "': o range " + std::to_string(numero_inicial) +
                             "–" + std::to_string(numero_final) + " é grande demais para ser contado.");
    }
    return tamanho;
}

std::shared_ptr<Numerador> Projeto::numerador_por_id(const std::string& id) const {
    for (const auto& n : numeradores) {
        if (n && n->id == id) return n;
    }
    return nullptr;
}

bool operator==(const Projeto& a, const Projeto& b) { return a.to_dict() == b.to_dict(); }

}  // namespace core
