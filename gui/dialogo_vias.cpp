// The range-split wizard and the panel command that runs it.
#include "gui/dialogo_vias.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "core/sequencing.h"
#include "gui/botoes.h"
#include "gui/i18n.h"
#include "gui/side_panel.h"

namespace gui {

namespace {

// A hand-edited colour may hold any integer; widgets show it within 0..255.
core::Cor _cor_valida(const core::Cor& cor) {
    return {std::clamp(cor[0], 0, 255), std::clamp(cor[1], 0, 255), std::clamp(cor[2], 0, 255)};
}

}  // namespace

std::optional<core::Cor> _pedir_cor_qt(QWidget* pai, const core::Cor& inicial,
                                       const QString& titulo) {
    const core::Cor c = _cor_valida(inicial);
    const QColor escolhida = QColorDialog::getColor(QColor(c[0], c[1], c[2]), pai, titulo);
    // Cancelling Qt's dialog yields an invalid colour, which becomes the absent result.
    if (!escolhida.isValid()) return std::nullopt;
    return core::Cor{escolhida.red(), escolhida.green(), escolhida.blue()};
}

void _pintar_botao_com_cor(QPushButton* botao, const core::Cor& cor) {
    const auto [r, g, b] = _cor_valida(cor);
    // The plain mean of the channels decides: 255,255,0 gives 170 and black text, 0,0,255 gives 85
    // and white. Dividing by 3.0 keeps the fraction, so a sum of 385 (128.33) is already light,
    // while 384 (128 exactly) is not.
    const QString texto = (r + g + b) / 3.0 > 128.0 ? QStringLiteral("#000") : QStringLiteral("#fff");
    botao->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); color: %4;")
                             .arg(r)
                             .arg(g)
                             .arg(b)
                             .arg(texto));
    // Each channel is padded to two hexadecimal digits, so 10,0,255 reads #0A00FF.
    botao->setText(QStringLiteral("#%1%2%3")
                       .arg(r, 2, 16, QLatin1Char('0'))
                       .arg(g, 2, 16, QLatin1Char('0'))
                       .arg(b, 2, 16, QLatin1Char('0'))
                       .toUpper());
}

// --- the dialog -------------------------------------------------------------

_DialogoVias::_DialogoVias(QWidget* parent, PedirCor pedir)
    : QDialog(parent), pedir_cor(pedir ? std::move(pedir) : PedirCor(&_pedir_cor_qt)) {
    setWindowTitle(t("vias_titulo"));
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    raiz->addLayout(form);

    const auto spin = [](int minimo, int maximo, int valor) {
        auto* s = new QSpinBox;
        // The range must be set before the value: a new QSpinBox stops at 99 and would cut a start
        // value of 1000 down to that.
        s->setRange(minimo, maximo);
        s->setValue(valor);
        return s;
    };
    // The two ends are not tied to each other here; a range the engine refuses shows its message
    // in the preview.
    de = spin(0, 100000000, 1);
    ate = spin(0, 100000000, 1000);
    // The upper bound equals core::MAX_VIAS, so the two should change together.
    vias = spin(1, 1000, 4);
    jogos = spin(1, 1000000, 1);
    jogos->setToolTip(t("vias_jogos_dica"));
    previa = new QLabel;
    previa->setWordWrap(true);
    previa->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
    digitos = spin(1, 12, 4);
    prefixo = new QLineEdit;
    sufixo = new QLineEdit;
    fonte = SidePanel::_combo_fonte();
    fonte->setCurrentText(QStringLiteral("Arial"));

    btn_negrito = SidePanel::_botao_estilo(QStringLiteral("N"), true, false, t("dica_negrito"));
    btn_italico = SidePanel::_botao_estilo(QStringLiteral("I"), false, true, t("dica_italico"));
    auto* estilo = SidePanel::_grupo_botoes({btn_negrito, btn_italico});

    tamanho = SidePanel::_spin_pt();
    tamanho->setValue(12.0);
    btn_cor = new QPushButton;

    form->addRow(t("prop_de"), de);
    form->addRow(t("prop_ate"), ate);
    form->addRow(t("vias_por_folha"), vias);
    form->addRow(t("vias_jogos"), jogos);
    form->addRow(QString(), previa);
    form->addRow(t("prop_digitos"), digitos);
    form->addRow(t("prop_prefixo"), prefixo);
    form->addRow(t("prop_sufixo"), sufixo);
    form->addRow(t("prop_fonte"), fonte);
    form->addRow(t("prop_estilo"), estilo);
    form->addRow(t("lbl_tamanho"), tamanho);
    form->addRow(t("prop_cor"), btn_cor);

    botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    traduzir_botoes_padrao(botoes);
    raiz->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Only these four fields feed the preview. They are connected after their start values are
    // set, so the first preview comes from the explicit call at the end of the constructor.
    for (auto* s : {de, ate, vias, jogos})
        connect(s, &QSpinBox::valueChanged, this, &_DialogoVias::_atualizar_previa);
    connect(btn_cor, &QPushButton::clicked, this, &_DialogoVias::_escolher_cor);

    // Room for the longest preview (a range extended to whole sets) on two
    // lines beside the longest label of any language.
    setMinimumWidth(480);

    _pintar_cor();
    _atualizar_previa();
}

std::optional<ResultadoVias> _DialogoVias::pegar(QWidget* parent, PedirCor pedir_cor) {
    _DialogoVias dialogo(parent, std::move(pedir_cor));
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    // The dialog lives on this stack frame, so its values are copied out before it is destroyed.
    return dialogo.resultado();
}

ResultadoVias _DialogoVias::resultado() const {
    ResultadoVias r;
    r.numero_inicial = de->value();
    r.numero_final = ate->value();
    r.vias = vias->value();
    r.jogos = jogos->value();
    r.prefixo = prefixo->text().toStdString();
    r.sufixo = sufixo->text().toStdString();
    r.digitos = digitos->value();
    r.fonte = fonte->currentText().toStdString();
    r.negrito = btn_negrito->isChecked();
    r.italico = btn_italico->isChecked();
    r.tamanho = tamanho->value();
    // The colour comes from the member, since the button only displays it.
    r.cor = cor;
    return r;
}

void _DialogoVias::_atualizar_previa() {
    const std::int64_t inicial = de->value();
    const std::int64_t final_pedido = ate->value();
    const std::int64_t conjunto = jogos->value();
    try {
        // Asks the same engine function that assistente_vias calls, so the preview follows the
        // real split instead of repeating its rules. Affixes and digits get neutral values because
        // the preview shows bare numbers, and the numerators built here are discarded.
        const auto [numeradores, aviso] =
            core::criar_cut_and_stack(inicial, final_pedido, vias->value(), "", "", 1, conjunto);
        // The block size is read from the first numerator and the true end from the last. With 250
        // numbers in the first and a last one ending at 1000, a start of 1 gives "1–1000 · 250".
        const std::int64_t bloco = numeradores.front()->tamanho_range();
        const std::int64_t ultimo = numeradores.back()->numero_final;
        QString texto = QString::number(inicial) + QStringLiteral("–") + QString::number(ultimo) +
                        QStringLiteral(" · ") + QString::number(bloco) + QStringLiteral(" ") +
                        t("vias_previa_por");
        // Shows how many sets make up a block: 300 numbers in sets of 50 give 6. Sets of one would
        // only repeat the block size, so they are left out.
        if (conjunto > 1)
            texto += QStringLiteral(" = ") + QString::number(bloco / conjunto) +
                     QStringLiteral(" ") + t("vias_previa_jogos") + QStringLiteral(" ") +
                     QString::number(conjunto);
        // The engine's notice serves only as a flag here; the short text is built from the
        // numbers. A requested end of 1000 that became 1200 shows (+200).
        if (aviso)
            texto += QStringLiteral("  ⚠ ") + t("vias_previa_estendido") + QStringLiteral(" (+") +
                     QString::number(ultimo - final_pedido) + QStringLiteral(")");
        previa->setText(texto);
    } catch (const core::ValidacaoError& erro) {
        // The refusal takes the place of the preview, but OK stays enabled, so assistente_vias has
        // to handle the same refusal again.
        previa->setText(QString::fromStdString(erro.what()));
    }
}

void _DialogoVias::_escolher_cor() {
    const auto escolhida = pedir_cor(this, cor, t("vias_cor_titulo"));
    // Cancelling keeps the earlier colour, which was also offered as the starting one.
    if (!escolhida) return;
    cor = *escolhida;
    _pintar_cor();
}

void _DialogoVias::_pintar_cor() { _pintar_botao_com_cor(btn_cor, cor); }

// --- the panel command ------------------------------------------------------

void SidePanel::assistente_vias() {
    const auto pedido = ganchos.pedir_vias(this);
    if (!pedido) return;

    core::ResultadoCutAndStack divisao;
    try {
        // The split is made before vai_mudar is emitted, so a refused range returns with the
        // project untouched and no change announced.
        divisao = core::criar_cut_and_stack(pedido->numero_inicial, pedido->numero_final,
                                            pedido->vias, pedido->prefixo, pedido->sufixo,
                                            pedido->digitos, pedido->jogos);
    } catch (const core::ValidacaoError& erro) {
        _perguntar(QMessageBox::Warning, t("msg_dividir_titulo"),
                   QString::fromStdString(erro.what()), QMessageBox::Ok);
        return;
    }
    auto& [novos, aviso] = divisao;
    // The front() calls below need at least one numerator.
    if (novos.empty()) return;
    for (const auto& num : novos) {
        // The engine call takes no style, so it is applied here, before the numerators join the
        // project and before any listener hears of them.
        num->colocado = false;
        num->fonte = pedido->fonte;
        num->negrito = pedido->negrito;
        num->italico = pedido->italico;
        num->tamanho_pt = pedido->tamanho;
        num->cor = pedido->cor;
    }

    // Emitted before the insertion, while listeners can still see the project as it was.
    emit vai_mudar(QStringLiteral("hist_dividir"), QString());
    projeto->numeradores.insert(projeto->numeradores.end(), novos.begin(), novos.end());
    const QString primeiro = QString::fromStdString(novos.front()->id);
    // The list is rebuilt before the signals go out, so whoever reacts to the selection finds the
    // first new numerator already listed.
    recarregar_lista(primeiro);
    emit projeto_mudou();
    emit selecao_mudou(primeiro);

    // Shown last: by now the numerators are in the project, and the box only informs.
    if (aviso)
        _perguntar(QMessageBox::Information, t("msg_dividir_titulo"),
                   QString::fromStdString(*aviso), QMessageBox::Ok);
}

}  // namespace gui
