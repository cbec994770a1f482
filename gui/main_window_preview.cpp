// The window's side of the preview: renders the sheet on show, computes the
// numbers of the first page, and applies the canvas's reports to the project.
#include <algorithm>
#include <cmath>

#include <QImage>
#include <QLabel>

#include "core/sequencing.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/preview_canvas.h"
#include "gui/side_panel.h"

namespace gui {

namespace {

// Gives the canvas the sheet image and the numerators' texts for the first page, and writes what
// the canvas reports back into the project. atualizar_preview renders the side named by
// _lado_preview and then calls _textos_do_lado, which draws numbers on the front and clears them
// on the back. _modo_insercao_id holds the numerator waiting for a click, from _iniciar_insercao
// until _encerrar_modo_insercao. A click in that mode and a drop from the panel both end in
// _colocar_numerador. Placing and removing call _antes_de_mudar before touching the numerator, so
// that undo has the earlier state.
QString _uma_casa(double valor) { return QString::number(valor, 'f', 1); }

QString _nome(const core::ElementoTexto& elemento) { return QString::fromStdString(elemento.nome); }

}  // namespace

// Returns false only when rendering threw. By then neither picture nor texts have been touched, so
// callers that have just replaced the project call _textos_do_lado themselves. A side without
// artwork is a normal case and returns true.
bool JanelaPrincipal::atualizar_preview() {
    const QString lado = _lado_preview;
    const double largura_pt = projeto->largura_folha_mm * core::MM_PARA_PT;
    const double altura_pt = projeto->altura_folha_mm * core::MM_PARA_PT;
    const auto& arte = lado == QLatin1String("frente") ? projeto->arte_frente : projeto->arte_verso;
    if (!arte || arte->empty()) {
        // Without an image the scale is a neutral 1.0; the sheet size still goes along, so
        // positions keep their meaning on an empty page.
        canvas->set_pagina(std::nullopt, 1.0, largura_pt, altura_pt);
        _textos_do_lado(lado);
        return true;
    }

    core::ImagemRgb folha;
    try {
        folha = core::renderizar_folha(*projeto, lado.toStdString(), ESCALA_PREVIEW);
    } catch (const std::exception& erro) {
        // The engine's refusal and the library's own failures alike: the
        // operator learns why the picture did not change, and the canvas
        // keeps the previous one.
        _caixa(QMessageBox::Warning, t(QStringLiteral("arte_invalida")), QString::fromUtf8(erro.what()));
        return false;
    }
    // This constructor copies nothing: the image only points into folha.pixels. The stride is
    // passed because a row may take more bytes than its width times three.
    const QImage vista(folha.pixels.data(), folha.largura, folha.altura, folha.stride,
                       QImage::Format_RGB888);
    // copy() makes a deep copy. Without it the canvas would hold pixels that vanish with folha
    // when the method returns.
    canvas->set_pagina(vista.copy(), ESCALA_PREVIEW, largura_pt, altura_pt);
    _textos_do_lado(lado);
    return true;
}

void JanelaPrincipal::_textos_do_lado(const QString& lado) {
    if (lado == QLatin1String("frente")) {
        atualizar_textos_preview();
        return;
    }
    // The back carries no numbers, so the list is emptied. Title and count are refreshed by hand
    // because this path skips atualizar_textos_preview.
    canvas->set_textos({});
    _atualizar_titulo();
    _atualizar_contagem();
}

void JanelaPrincipal::_ver_lado(const QString& lado) {
    _lado_preview = lado;
    // The actions are null until the menus exist. setChecked emits toggled but not triggered, so
    // it does not call back into this method.
    if (act_ver_frente && act_ver_verso) {
        (lado == QLatin1String("frente") ? act_ver_frente : act_ver_verso)->setChecked(true);
    }
    _encerrar_modo_insercao();
    atualizar_preview();
    canvas->ajustar_na_janela();
    const QString nome_lado =
        t(lado == QLatin1String("frente") ? QStringLiteral("lado_frente") : QStringLiteral("lado_verso"));
    _status(t(QStringLiteral("visualizando_status"), {{"lado", nome_lado}}));
}

void JanelaPrincipal::atualizar_textos_preview() {
    _atualizar_textos();
    _atualizar_contagem();
}

// Computes the texts for page index 0 and hands them to the canvas. Numerators that are not
// placed, or have no value on that page, are left out.
void JanelaPrincipal::_atualizar_textos() {
    std::vector<core::TextoPlanejado> textos;
    // The back is printed without numbers; a numerator edited while it is on
    // show must not draw them over it.
    const bool frente = _lado_preview == QLatin1String("frente");
    const bool algum_colocado = std::any_of(projeto->numeradores.begin(), projeto->numeradores.end(),
                                            [](const auto& n) { return n->colocado; });
    // With nothing placed the sequencing is not run, so an unfinished project raises no warning in
    // the status bar here.
    if (frente && algum_colocado) {
        try {
            const auto valores = core::valores_da_pagina(*projeto, 0);
            for (const auto& num : projeto->numeradores) {
                if (!num->colocado) continue;
                const auto valor = valores.find(num->id);
                if (valor == valores.end()) continue;
                textos.push_back({num, num->formatar(valor->second)});
            }
        } catch (const std::exception& erro) {
            // All or nothing: if the third of three numerators fails to format, the first two
            // texts are dropped as well.
            textos.clear();
            _status(QStringLiteral("⚠ ") + QString::fromUtf8(erro.what()));
        }
    }
    // Runs with an empty list too, which is what removes the texts drawn earlier.
    canvas->set_textos(textos);
    _atualizar_titulo();
}

// Shows a dash when the engine refuses the project with one of the two exceptions named here;
// other exceptions pass through to the caller.
void JanelaPrincipal::_atualizar_contagem() {
    QString total = QStringLiteral("—");
    try {
        total = QString::number(core::total_paginas_saida(*projeto));
    } catch (const core::ValidacaoError&) {
    } catch (const core::PaiAusenteError&) {
    }
    _rotulo_paginas->setText(t(QStringLiteral("status_paginas")) + QLatin1Char(' ') + total);
}

void JanelaPrincipal::_ao_mover_elemento(const QString& id, double x_mm, double y_mm) {
    const auto num = _elemento_por_id(id);
    if (!num) return;
    // Stored with two decimals, so 12.3456 becomes 12.35.
    num->posicao_x_mm = _arredondar(x_mm, 2);
    num->posicao_y_mm = _arredondar(y_mm, 2);
    painel->atualizar_apos_mover(id);
    // A position takes no part in the page count: a drag step leaves it be.
    _atualizar_textos();
}

void JanelaPrincipal::_ao_selecionar_elemento(const QString& id) {
    canvas->set_selecionado(id);
    painel->selecionar(id);
    if (const auto num = _elemento_por_id(id)) {
        _status(t(QStringLiteral("selecionado_status"), {{"nome", _nome(*num)}}));
    }
}

void JanelaPrincipal::_ao_selecionar_no_painel(const QString& id) {
    // The panel reports "nothing selected" as an empty id, while the canvas expects nullopt.
    canvas->set_selecionado(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

void JanelaPrincipal::_ao_clicar_posicao(double x_mm, double y_mm) {
    if (_modo_insercao_id) {
        // The numerator must be looked up first, because ending the mode on the next line clears
        // the id.
        const auto num = _elemento_por_id(*_modo_insercao_id);
        _encerrar_modo_insercao();
        _colocar_numerador(num, x_mm, y_mm);
        return;
    }
    _status(t(QStringLiteral("posicao_status"), {{"x", _uma_casa(x_mm)}, {"y", _uma_casa(y_mm)}}));
}

// Shared end of click and drop. The snapshot has to come before the writes: it keeps the old
// position and colocado flag, which undo then restores.
void JanelaPrincipal::_colocar_numerador(std::shared_ptr<core::Numerador> num, double x_mm, double y_mm) {
    _antes_de_mudar(QStringLiteral("hist_colocar"));
    if (!num) return;
    num->posicao_x_mm = _arredondar(x_mm, 2);
    num->posicao_y_mm = _arredondar(y_mm, 2);
    num->colocado = true;
    const QString id = QString::fromStdString(num->id);
    painel->recarregar_lista(id);
    canvas->set_selecionado(id);
    atualizar_textos_preview();
    // The message shows one decimal although two are stored: 12.35 mm is kept, but the operator
    // reads a rounded value.
    _status(t(QStringLiteral("colocado_status"),
              {{"nome", _nome(*num)}, {"x", _uma_casa(x_mm)}, {"y", _uma_casa(y_mm)}}));
}

void JanelaPrincipal::_iniciar_insercao() {
    const auto num = _elemento_por_id(painel->id_selecionado());
    if (!num) {
        _caixa(QMessageBox::Information, t(QStringLiteral("inserir_titulo")),
               t(QStringLiteral("inserir_selecione")));
        return;
    }
    if (num->colocado) {
        _caixa(QMessageBox::Information, t(QStringLiteral("inserir_titulo")),
               t(QStringLiteral("inserir_ja_na_pagina"), {{"nome", _nome(*num)}}));
        return;
    }
    // The id is kept and not the pointer. Undo, redo and loading replace the whole project with
    // new objects, so a held pointer could belong to one no longer in use.
    _modo_insercao_id = QString::fromStdString(num->id);
    canvas->setCursor(Qt::CrossCursor);
    canvas->definir_fantasma(_texto_planejado(num));
    _status(t(QStringLiteral("inserir_clique"), {{"nome", _nome(*num)}}));
}

void JanelaPrincipal::_cancelar_insercao() {
    if (!_modo_insercao_id) return;
    _encerrar_modo_insercao();
    _status(t(QStringLiteral("insercao_cancelada")));
}

// Clears id, cursor and ghost together. It does no harm when no insertion is active, so other
// methods call it without checking.
void JanelaPrincipal::_encerrar_modo_insercao() {
    _modo_insercao_id.reset();
    canvas->unsetCursor();
    canvas->limpar_fantasma();
}

// Builds the text of the ghost under the cursor. It takes the value the numerator has on the first
// page, or numero_inicial if sequencing fails or has no entry for it.
core::TextoPlanejado JanelaPrincipal::_texto_planejado(const std::shared_ptr<core::Numerador>& num) const {
    std::int64_t valor = num->numero_inicial;
    try {
        const auto valores = core::valores_da_pagina(*projeto, 0);
        if (const auto achado = valores.find(num->id); achado != valores.end()) valor = achado->second;
    } catch (const std::exception&) {
        // The ghost still shows something sensible: the numerator's own start.
    }
    try {
        return {num, num->formatar(valor)};
    } catch (const core::ValidacaoError&) {
        // A hand-edited digit count the engine refuses: show the bare number;
        // validation names the fault when the operator generates.
        return {num, num->prefixo + std::to_string(valor) + num->sufixo};
    }
}

void JanelaPrincipal::_preparar_fantasma(const QString& id) {
    // Sets only the ghost and leaves _modo_insercao_id alone, so a later click does not place this
    // numerator.
    if (const auto num = _elemento_por_id(id)) canvas->definir_fantasma(_texto_planejado(num));
}

void JanelaPrincipal::_soltar_numerador(const QString& id, double x_mm, double y_mm) {
    // A drop also ends an insertion pending for another numerator; otherwise the next click would
    // still place that one.
    _encerrar_modo_insercao();
    _colocar_numerador(_elemento_por_id(id), x_mm, y_mm);
}

void JanelaPrincipal::_tirar_da_pagina(const std::optional<QString>& id) {
    const auto num = _elemento_por_id(id ? *id : painel->id_selecionado());
    // Tested before the snapshot, so a request that changes nothing leaves no step in the history.
    if (!num || !num->colocado) return;
    _antes_de_mudar(QStringLiteral("hist_tirar"));
    // Only the flag changes; the position stays stored in the numerator.
    num->colocado = false;
    painel->recarregar_lista(QString::fromStdString(num->id));
    canvas->set_selecionado(std::nullopt);
    atualizar_textos_preview();
    _status(t(QStringLiteral("tirado_status"), {{"nome", _nome(*num)}}));
}

void JanelaPrincipal::_ao_mudar_zoom(double zoom) {
    // Rounds to the nearest whole percent: 0.666 gives 67, where a plain cast would give 66.
    const auto por_cento = static_cast<long long>(std::nearbyint(zoom * 100.0));
    _rotulo_zoom->setText(QStringLiteral(" %1% ").arg(por_cento));
}

// Gives null for an empty id without asking the project. Callers test the result before using it.
std::shared_ptr<core::Numerador> JanelaPrincipal::_elemento_por_id(const QString& id) const {
    return id.isEmpty() ? nullptr : projeto->numerador_por_id(id.toStdString());
}

}  // namespace gui
