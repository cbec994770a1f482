#include "gui/historico.h"

#include <chrono>

namespace gui {

namespace {

// Dictionary equality: the same members with equal values, in any order.
bool _iguais(const core::Json& a, const core::Json& b) {
    return a == b || nlohmann::json(a) == nlohmann::json(b);
}

double _agora_monotonico() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Historico::Historico(int limite, Relogio relogio)
    : _limite(limite), _relogio(relogio ? std::move(relogio) : Relogio(_agora_monotonico)) {}

void Historico::zerar() {
    _desfazer.clear();
    _refazer.clear();
    _ultima_chave.clear();
}

void Historico::marcar(const core::Json& estado, const std::string& rotulo, const std::string& chave) {
    const double agora = _relogio();
    const bool continua = !chave.empty() && chave == _ultima_chave && agora - _ultimo_t < COALESCER_S;
    _ultima_chave = chave;
    _ultimo_t = agora;
    // A continuing run already holds the state from before its first change.
    if (continua) return;
    _desfazer.push_back({estado, rotulo});
    _aparar(_desfazer);
    _refazer.clear();
}

std::optional<Historico::Passo> Historico::desfazer(const core::Json& atual) {
    return _andar(_desfazer, _refazer, atual);
}

std::optional<Historico::Passo> Historico::refazer(const core::Json& atual) {
    return _andar(_refazer, _desfazer, atual);
}

std::optional<Historico::Passo> Historico::_andar(std::vector<Passo>& origem,
                                                  std::vector<Passo>& destino,
                                                  const core::Json& atual) {
    // Snapshots of changes that changed nothing (a press without a move) are
    // not steps the operator would recognise.
    while (!origem.empty() && _iguais(origem.back().estado, atual)) origem.pop_back();
    // Even a walk that finds nothing ends the run: the skipped snapshot may
    // have been the run's only step, and a change that continued it would
    // then be recorded nowhere.
    _ultima_chave.clear();
    if (origem.empty()) return std::nullopt;
    Passo passo = std::move(origem.back());
    origem.pop_back();
    destino.push_back({atual, passo.rotulo});
    _aparar(destino);
    return passo;
}

void Historico::_aparar(std::vector<Passo>& pilha) const {
    const auto limite = static_cast<std::size_t>(_limite < 0 ? 0 : _limite);
    if (pilha.size() > limite) pilha.erase(pilha.begin(), pilha.end() - static_cast<std::ptrdiff_t>(limite));
}

}  // namespace gui
