// Splits one range into equal consecutive blocks, one per copy on the sheet,
// so that every pile of the cut stack runs in order.
#include "core/sequencing.h"
#include "core/aritmetica.h"

#include <charconv>

namespace core {

namespace {

std::string _s(std::int64_t v) { return std::to_string(v); }

// Does not return, which the callers rely on: after a failed check the result variables hold
// nothing usable.
[[noreturn]] void _grande_demais(std::int64_t inicial, std::int64_t final_) {
    throw ValidacaoError("O range " + _s(inicial) + "–" + _s(final_) + " é grande demais para ser dividido.");
}

}  // namespace

ResultadoCutAndStack criar_cut_and_stack(std::int64_t numero_inicial, std::int64_t numero_final,
                                         std::int64_t vias, const std::string& prefixo,
                                         const std::string& sufixo, std::int64_t digitos,
                                         std::int64_t jogos) {
    // From these two checks on, both factors are at least 1, so their product can serve as a
    // divisor below.
    if (vias < 1) throw ValidacaoError("A quantidade de numeradores deve ser 1 ou maior.");
    if (jogos < 1) throw ValidacaoError("A quantidade de números por jogo deve ser 1 ou maior.");
    if (numero_final < numero_inicial) {
        throw ValidacaoError("Número final (" + _s(numero_final) + ") é menor que o inicial (" +
                             _s(numero_inicial) + ").");
    }
    // After the three input rules, so each of them still answers first.
    if (vias > MAX_VIAS) {
        throw ValidacaoError("A quantidade de numeradores deve ser " + _s(MAX_VIAS) + " ou menor.");
    }

    // Either step can overflow, since the full 64-bit range holds more numbers than a signed
    // 64-bit count can express. For 1–10 the total is 9 + 1 = 10.
    std::int64_t total = 0;
    if (_transborda_subtracao(numero_final, numero_inicial, &total) || _transborda_soma(total, 1, &total)) {
        _grande_demais(numero_inicial, numero_final);
    }
    std::int64_t bloco = 0;
    std::int64_t por_conjunto = 0;
    if (_transborda_produto(vias, jogos, &por_conjunto)) {
        // More numbers per round than the range holds: one set per numerator.
        bloco = jogos;
    } else {
        // Rounds up, so a partly filled round becomes a whole one; testing the remainder avoids a
        // sum that could overflow. For 1–10 with 3 vias and jogos of 2, a round takes 6 numbers,
        // 10 / 6 leaves a remainder, and 2 rounds give a bloco of 4.
        const std::int64_t conjuntos = total / por_conjunto + (total % por_conjunto != 0 ? 1 : 0);
        if (_transborda_produto(conjuntos, jogos, &bloco)) _grande_demais(numero_inicial, numero_final);
    }
    std::int64_t coberto = 0;
    std::int64_t novo_final = 0;
    // The product is checked first because the sum uses it. In the example coberto is 12 and
    // novo_final is 1 + 11 = 12.
    if (_transborda_produto(bloco, vias, &coberto) || _transborda_soma(numero_inicial, coberto - 1, &novo_final)) {
        _grande_demais(numero_inicial, numero_final);
    }

    std::optional<std::string> aviso;
    // Rounding up never lowers the end, so a difference means added numbers: 2 in the example.
    if (novo_final != numero_final) {
        const std::int64_t extras = novo_final - numero_final;
        std::string detalhe = _s(bloco) + " números por numerador";
        // bloco is a multiple of jogos, so this division is exact: 4 / 2 = 2.
        if (jogos > 1) detalhe += " = " + _s(bloco / jogos) + " jogo(s) de " + _s(jogos);
        std::string texto = "O range " + _s(numero_inicial) + "–" + _s(numero_final) + " (" + _s(total) +
                            " números) não fecha exatamente em " + _s(vias) + " numeradores";
        if (jogos > 1) texto += " com jogos de " + _s(jogos);
        texto += ". O range foi estendido até " + _s(novo_final) + " (+" + _s(extras) + ") — " + detalhe +
                 ". Os números extras podem ser descartados.";
        aviso = std::move(texto);
    }

    std::vector<std::shared_ptr<Numerador>> numeradores;
    numeradores.reserve(static_cast<std::size_t>(vias));
    for (std::int64_t i = 0; i < vias; ++i) {
        auto n = std::make_shared<Numerador>();
        // The buffer has room for the letter and the 19 digits of the largest 64-bit value.
        // to_chars writes no terminating zero, so its end pointer sets the length of the name.
        char nome[24] = {'N'};
        n->nome.assign(nome, std::to_chars(nome + 1, nome + sizeof nome, i + 1).ptr);
        n->prefixo = prefixo;
        n->sufixo = sufixo;
        n->digitos = digitos;
        // Blocks follow one another without a gap: 1–4, 5–8 and 9–12 in the example, the last one
        // ending at novo_final.
        n->numero_inicial = numero_inicial + i * bloco;
        n->numero_final = n->numero_inicial + bloco - 1;
        numeradores.push_back(std::move(n));
    }
    return {std::move(numeradores), std::move(aviso)};
}

}  // namespace core
