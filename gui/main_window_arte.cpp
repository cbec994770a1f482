// The window's side of the artwork: choosing and loading each side, the
// back offered from a two-page PDF, and placing the artwork on the sheet.
#include <algorithm>
#include <cmath>

#include <QFileInfo>

#include "core/sequencing.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/pastas.h"
#include "gui/preview_canvas.h"
#include "gui/side_panel.h"

namespace gui {

namespace {

// Any name other than "frente" is taken as the back; no other value is rejected.
bool _eh_frente(const QString& lado) { return lado == QLatin1String("frente"); }

// Judges by the file's ending alone, in any letter case: "FOTO.JPG" counts as an image, and the
// content is never opened.
bool _eh_imagem(const QString& caminho) {
    const QString minusculo = caminho.toLower();
    return std::any_of(EXTENSOES_IMAGEM.begin(), EXTENSOES_IMAGEM.end(),
                       [&](const QString& ext) { return minusculo.endsWith(ext); });
}

QString _nome_arquivo(const QString& caminho) { return QFileInfo(caminho).fileName(); }

}  // namespace

void JanelaPrincipal::escolher_arte_frente() {
    const QString caminho = ganchos.pedir_arquivo_abrir(t(QStringLiteral("tb_abrir_frente")),
                                                        pasta_inicial(), _filtro_arte());
    if (caminho.isEmpty()) return;
    // Taken after the cancel check and before the load, so a cancelled dialog leaves no undo step
    // and a real one can bring the previous artwork back.
    _antes_de_mudar(QStringLiteral("hist_arte_abrir"));
    lembrar(caminho);
    carregar_arte_frente(caminho);
}

void JanelaPrincipal::escolher_arte_verso() {
    const QString caminho = ganchos.pedir_arquivo_abrir(t(QStringLiteral("tb_abrir_verso")),
                                                        pasta_inicial(), _filtro_arte());
    if (caminho.isEmpty()) return;
    _antes_de_mudar(QStringLiteral("hist_arte_abrir"));
    lembrar(caminho);
    carregar_arte_verso(caminho, 0);
}

void JanelaPrincipal::carregar_arte_frente(const QString& caminho) {
    _garantir_tamanho_para_imagem(caminho);
    projeto->arte_frente = caminho.toStdString();
    // The page index belonged to the previous file, and the new one may have fewer pages.
    projeto->pagina_arte_frente = 0;
    // Runs before the preview is rebuilt, so a back accepted here is already in the project when
    // the preview and the panel refresh.
    _sugerir_verso_do_proprio_pdf(caminho);
    atualizar_preview();
    canvas->ajustar_na_janela();
    painel->atualizar_arte();
    _status(t(QStringLiteral("status_frente"), {{"nome", _nome_arquivo(caminho)}}));
}

void JanelaPrincipal::carregar_arte_verso(const QString& caminho, std::int64_t pagina) {
    _garantir_tamanho_para_imagem(caminho);
    projeto->arte_verso = caminho.toStdString();
    projeto->pagina_arte_verso = pagina;
    _atualizar_contagem();
    painel->atualizar_arte();
    _status(t(QStringLiteral("status_verso"), {{"nome", _nome_arquivo(caminho)}}));
}

void JanelaPrincipal::_sugerir_verso_do_proprio_pdf(const QString& caminho) {
    if (!caminho.toLower().endsWith(QStringLiteral(".pdf"))) return;
    std::int64_t paginas = 0;
    try {
        paginas = core::contar_paginas_arte(caminho.toStdString(), *projeto);
    } catch (const std::exception&) {
        return;  // the front still loads; only the offer is lost
    }
    // Exactly two pages are read as front and back; one page has no back to offer, and longer
    // files are left to the operator. The index is zero-based, so the 1 passed below is the second
    // page.
    if (paginas != 2) return;
    if (_perguntar(t(QStringLiteral("verso_detectado_titulo")), t(QStringLiteral("verso_detectado_msg")))) {
        // No snapshot of its own: undoing the front load undoes both.
        carregar_arte_verso(caminho, 1);
    }
}

// Gives an image the sheet's current size as its page size: on a 210 x 297 mm sheet the page
// becomes 210 x 297. Other files leave the page size alone. Both sides share these two fields.
void JanelaPrincipal::_garantir_tamanho_para_imagem(const QString& caminho) {
    if (!_eh_imagem(caminho)) return;
    projeto->largura_pagina_mm = projeto->largura_folha_mm;
    projeto->altura_pagina_mm = projeto->altura_folha_mm;
}

void JanelaPrincipal::remover_verso() {
    // Without a back there is nothing to undo, so no step is recorded.
    if (!projeto->tem_verso()) return;
    _antes_de_mudar(QStringLiteral("hist_arte_apagar"));
    projeto->arte_verso.reset();
    projeto->pagina_arte_verso = 0;
    // carregar_arte_verso does not touch the rotation, so without this reset the next back would
    // come in turned like the removed one.
    projeto->rotacao_arte_verso = 0;
    _atualizar_contagem();
    painel->atualizar_arte();
    _status(t(QStringLiteral("status_verso_removido")));
}

void JanelaPrincipal::_ao_transformar_arte() {
    atualizar_preview();
    painel->atualizar_arte();
}

// The side must have artwork: its path is dereferenced without a check, which is why both callers
// test it first.
core::TamanhoPt JanelaPrincipal::_limites_na_folha(const QString& lado) const {
    const bool frente = _eh_frente(lado);
    core::TamanhoPt limites =
        core::limites_pagina_arte(frente ? *projeto->arte_frente : *projeto->arte_verso, *projeto,
                                  frente ? projeto->pagina_arte_frente : projeto->pagina_arte_verso);
    const std::int64_t rotacao = frente ? projeto->rotacao_arte_frente : projeto->rotacao_arte_verso;
    // A quarter turn exchanges the sides: a 595 x 842 pt page turned by 90 stands 842 x 595 on the
    // sheet. A turn of 180 keeps them.
    if (rotacao == 90 || rotacao == 270) std::swap(limites.largura_pt, limites.altura_pt);
    return limites;
}

// The side's size on the sheet in millimetres at scale 1, rotation included. Nothing is returned
// when there is no artwork or it can't be measured, and callers then leave the placement as it is.
std::optional<std::pair<double, double>> JanelaPrincipal::_tamanho_arte_mm(const QString& lado) {
    const auto& arte = _eh_frente(lado) ? projeto->arte_frente : projeto->arte_verso;
    if (!arte || arte->empty()) return std::nullopt;
    core::TamanhoPt limites;
    try {
        limites = _limites_na_folha(lado);
    } catch (const core::ValidacaoError&) {
        // A refusal by the engine ends quietly here; other errors are shown in a box.
        return std::nullopt;
    } catch (const std::exception& erro) {
        _caixa(QMessageBox::Warning, t(QStringLiteral("arte_invalida")), QString::fromUtf8(erro.what()));
        return std::nullopt;
    }
    return std::make_pair(limites.largura_pt / core::MM_PARA_PT, limites.altura_pt / core::MM_PARA_PT);
}

double JanelaPrincipal::_escala_arte(const QString& lado) const {
    return _eh_frente(lado) ? projeto->escala_arte_frente : projeto->escala_arte_verso;
}

// Writes only the values given; an empty one leaves its field as it was. Callers record the undo
// step beforehand, since this one doesn't.
void JanelaPrincipal::_set_arte(const QString& lado, std::optional<double> x, std::optional<double> y,
                                std::optional<double> escala) {
    const bool frente = _eh_frente(lado);
    if (x) (frente ? projeto->arte_frente_x_mm : projeto->arte_verso_x_mm) = _arredondar(*x, 2);
    if (y) (frente ? projeto->arte_frente_y_mm : projeto->arte_verso_y_mm) = _arredondar(*y, 2);
    // Stored unrounded, unlike the positions, which keep two decimals (12.3456 becomes 12.35).
    // Rounding a fitted scale upwards would push the artwork past the sheet's edge.
    if (escala) (frente ? projeto->escala_arte_frente : projeto->escala_arte_verso) = *escala;
    painel->atualizar_arte();
    atualizar_preview();
}

void JanelaPrincipal::_alinhar_arte(const QString& lado, const QString& alvo) {
    // Recorded before measuring. If the measurement fails, the step equals the current state, and
    // Historico::_andar skips it on undo.
    _antes_de_mudar(QStringLiteral("hist_arte_alinhar"));
    const auto tamanho = _tamanho_arte_mm(lado);
    if (!tamanho) return;
    const double escala = _escala_arte(lado);
    const double pw = tamanho->first * escala;
    const double ph = tamanho->second * escala;
    const double fw = projeto->largura_folha_mm;
    const double fh = projeto->altura_folha_mm;
    if (alvo == QLatin1String("esquerda")) {
        _set_arte(lado, 0.0, std::nullopt, std::nullopt);
    } else if (alvo == QLatin1String("centro_h")) {
        // Artwork 100 mm wide at scale 1.5 takes 150 mm, so on a 210 mm sheet it starts at 30.
        // Artwork wider than the sheet gets a negative position and overhangs equally on both
        // sides.
        _set_arte(lado, (fw - pw) / 2.0, std::nullopt, std::nullopt);
    } else if (alvo == QLatin1String("direita")) {
        _set_arte(lado, fw - pw, std::nullopt, std::nullopt);
    } else if (alvo == QLatin1String("topo")) {
        _set_arte(lado, std::nullopt, 0.0, std::nullopt);
    } else if (alvo == QLatin1String("centro_v")) {
        _set_arte(lado, std::nullopt, (fh - ph) / 2.0, std::nullopt);
    } else if (alvo == QLatin1String("baixo")) {
        // Positions count from the top, so the bottom edge is reached at sheet height minus
        // artwork height. An unknown target matches no branch and moves nothing.
        _set_arte(lado, std::nullopt, fh - ph, std::nullopt);
    }
}

void JanelaPrincipal::_ocupar_folha(const QString& lado) {
    _antes_de_mudar(QStringLiteral("hist_arte_ocupar"));
    const auto tamanho = _tamanho_arte_mm(lado);
    // A zero side would make the divisions below meaningless.
    if (!tamanho || tamanho->first <= 0.0 || tamanho->second <= 0.0) return;
    const auto [bw, bh] = *tamanho;
    const double fw = projeto->largura_folha_mm;
    const double fh = projeto->altura_folha_mm;
    // The smaller ratio lets the whole artwork fit. For 100 x 200 mm on 210 x 297 the ratios are
    // 2.1 and 1.485; 1.485 gives 148.5 x 297, centred at x 30.75 and y 0.
    const double escala = std::min(fw / bw, fh / bh);
    _set_arte(lado, (fw - bw * escala) / 2.0, (fh - bh * escala) / 2.0, escala);
}

void JanelaPrincipal::_original_arte(const QString& lado) {
    _antes_de_mudar(QStringLiteral("hist_arte_original"));
    // Only the scale returns to 1; the position stays, so the artwork grows or shrinks from its
    // current origin.
    _set_arte(lado, std::nullopt, std::nullopt, 1.0);
}

void JanelaPrincipal::_ajustar_folha_a_arte() {
    const QString titulo = t(QStringLiteral("ajustar_titulo"));
    if (!projeto->arte_frente || projeto->arte_frente->empty()) {
        _caixa(QMessageBox::Information, titulo, t(QStringLiteral("ajustar_sem_arte")));
        return;
    }
    core::TamanhoPt limites;
    try {
        limites = _limites_na_folha(QStringLiteral("frente"));
    } catch (const core::ValidacaoError& erro) {
        // Unlike _tamanho_arte_mm, this shows the engine's refusal, because the operator asked for
        // a result that depends on the measurement.
        _caixa(QMessageBox::Warning, titulo, QString::fromUtf8(erro.what()));
        return;
    } catch (const std::exception& erro) {
        _caixa(QMessageBox::Warning, t(QStringLiteral("arte_invalida")), QString::fromUtf8(erro.what()));
        return;
    }
    // Recorded only after the measurement succeeded, so a failed attempt leaves no undo step.
    _antes_de_mudar(QStringLiteral("hist_ajustar_folha"));
    // Rounded to a tenth of a millimetre: a width of 595.28 pt becomes 210.0. The limits already
    // include the rotation, so artwork turned on its side gives a sheet turned the same way.
    projeto->largura_folha_mm = _arredondar(limites.largura_pt / core::MM_PARA_PT, 1);
    projeto->altura_folha_mm = _arredondar(limites.altura_pt / core::MM_PARA_PT, 1);
    projeto->arte_frente_x_mm = 0.0;
    projeto->arte_frente_y_mm = 0.0;
    // With the origin at zero and scale 1 the front covers the new sheet, up to the rounding
    // above.
    projeto->escala_arte_frente = 1.0;
    painel->atualizar_folha();
    painel->atualizar_arte();
    atualizar_preview();
    canvas->ajustar_na_janela();
    _status(t(QStringLiteral("ajustar_status"),
              {{"l", QString::number(projeto->largura_folha_mm, 'f', 1)},
               {"a", QString::number(projeto->altura_folha_mm, 'f', 1)}}));
}

}  // namespace gui
