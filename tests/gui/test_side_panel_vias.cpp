// The range-split wizard: its live preview, the modal run and the panel
// command that adds the numerators.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "core/sequencing.h"
#include "painel_teste.h"

using teste::PainelTeste;

class DialogoViasTeste : public ::testing::Test {
protected:
    // The tests compare English literals, so the language is set before a dialog builds its texts.
    // Messages that come from the engine are not affected by it.
    void SetUp() override { gui::definir_idioma(QStringLiteral("en")); }
};

// Each numerator gets the range divided by the number of numerators, rounded up to whole sets. For
// 1–1000 over 3 with sets of 50, 333.3 becomes 350, or 7 sets, and 3 × 350 ends at 1050, hence
// +50. With sets of 1 it becomes 334, and 3 × 334 ends at 1002, hence +2.
TEST_F(DialogoViasTeste, PreviewTextsOfTheThreeExamples) {
    gui::_DialogoVias d;
    EXPECT_EQ(d.previa->text(), QString::fromUtf8("1–1000 · 250 numbers per numerator"));

    // The text is read right after the setters, with no event loop in between, so the preview has
    // to refresh inside the value-changed signals.
    d.vias->setValue(3);
    d.jogos->setValue(50);
    EXPECT_EQ(d.previa->text(),
              QString::fromUtf8("1–1050 · 350 numbers per numerator = 7 set(s) of 50  ⚠ extended (+50)"));

    d.jogos->setValue(1);
    EXPECT_EQ(d.previa->text(),
              QString::fromUtf8("1–1002 · 334 numbers per numerator  ⚠ extended (+2)"));
}

TEST_F(DialogoViasTeste, PreviewShowsTheEnginesRefusalUnchanged) {
    gui::_DialogoVias d;
    // The end goes below the start on purpose: 10 to 5 is a range the engine refuses.
    d.ate->setValue(5);
    d.de->setValue(10);
    std::string esperado;
    try {
        // The expected text comes from the engine itself, called with the dialog's range and its
        // default of 4 numerators, so rewording the message does not break this test.
        core::criar_cut_and_stack(10, 5, 4, "", "", 1, 1);
    } catch (const core::ValidacaoError& e) {
        esperado = e.what();
    }
    // If the engine accepted the range, nothing would be caught and the string would stay empty.
    // Stop here rather than compare the preview with nothing.
    ASSERT_FALSE(esperado.empty());
    EXPECT_EQ(d.previa->text().toStdString(), esperado);
    // OK stays enabled for a refused range. The panel command reports the refusal after the dialog
    // closes, as RefusalShowsTheEnginesMessageAndChangesNothing checks.
    EXPECT_TRUE(d.botoes->button(QDialogButtonBox::Ok)->isEnabled());
}

// Only the range, the number of numerators and the set size feed the preview. Digits, affixes and
// font style must leave it as it was.
TEST_F(DialogoViasTeste, FormattingFieldsDoNotChangeThePreview) {
    gui::_DialogoVias d;
    const QString antes = d.previa->text();
    d.digitos->setValue(9);
    d.prefixo->setText("A-");
    d.sufixo->setText("-Z");
    d.fonte->setCurrentText("Outra");
    d.tamanho->setValue(30.0);
    QTest::mouseClick(d.btn_negrito, Qt::LeftButton);
    EXPECT_EQ(d.previa->text(), antes);
}

TEST_F(DialogoViasTeste, DefaultsAndColourButton) {
    // No real colour has components of -1, so finding black here later proves that the picker was
    // called and was given the dialog's current colour.
    core::Cor recebida{-1, -1, -1};
    QString titulo;
    // The second constructor argument stands in for the colour picker. It records what it is asked
    // and answers white at once, so no second modal dialog opens.
    gui::_DialogoVias d(nullptr, [&](QWidget*, const core::Cor& inicial, const QString& t) {
        recebida = inicial;
        titulo = t;
        return std::optional<core::Cor>(core::Cor{255, 255, 255});
    });
    EXPECT_EQ(d.windowTitle(), "Split range across numerators");
    EXPECT_EQ(d.btn_cor->text(), "#000000");
    EXPECT_EQ(d.btn_cor->styleSheet(), "background-color: rgb(0,0,0); color: #fff;");
    const auto r = d.resultado();
    EXPECT_EQ(r.numero_inicial, 1);
    EXPECT_EQ(r.numero_final, 1000);
    EXPECT_EQ(r.vias, 4);
    EXPECT_EQ(r.jogos, 1);
    EXPECT_EQ(r.digitos, 4);
    EXPECT_EQ(r.fonte, "Arial");
    EXPECT_EQ(r.tamanho, 12.0);
    EXPECT_FALSE(r.negrito);

    QTest::mouseClick(d.btn_cor, Qt::LeftButton);
    EXPECT_EQ(recebida, (core::Cor{0, 0, 0}));
    EXPECT_EQ(titulo, "Numerator color");
    EXPECT_EQ(d.btn_cor->text(), "#FFFFFF");
    EXPECT_EQ(d.resultado().cor, (core::Cor{255, 255, 255}));
}

namespace {

// Answers the wizard once it is on screen, after setting its fields.
void responder_modal(std::function<void(gui::_DialogoVias&)> preencher, bool aceitar) {
    // Call this before the code that opens the dialog: that call blocks in its own event loop, and
    // the queued zero timer fires inside it. Both arguments are captured by copy because this
    // function has returned by then.
    QTimer::singleShot(0, [preencher, aceitar] {
        auto* d = qobject_cast<gui::_DialogoVias*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // An empty function means the fields keep their defaults, as in the cancel case.
        if (preencher) preencher(*d);
        auto* botao = d->botoes->button(aceitar ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        QTest::mouseClick(botao, Qt::LeftButton);
    });
}

}  // namespace

TEST_F(DialogoViasTeste, PegarGivesTheAcceptedValuesOrNothing) {
    responder_modal(
        [](gui::_DialogoVias& d) {
            d.jogos->setValue(50);
            d.prefixo->setText("T");
        },
        true);
    const auto aceito = gui::_DialogoVias::pegar(nullptr);
    ASSERT_TRUE(aceito.has_value());
    EXPECT_EQ(aceito->jogos, 50);
    EXPECT_EQ(aceito->prefixo, "T");

    responder_modal({}, false);
    EXPECT_FALSE(gui::_DialogoVias::pegar(nullptr).has_value());
}

// --- the panel command ----------------------------------------------------

class AssistenteTeste : public PainelTeste {
protected:
    // Replaces the wizard hook with a prepared answer, so the command runs without a dialog. An
    // empty optional plays the part of Cancel. The lambda keeps its own copy and gives the same
    // answer on every call.
    gui::SidePanel& montar_com(std::optional<gui::ResultadoVias> pedido) {
        auto& p = montar();
        p.ganchos.pedir_vias = [pedido](QWidget*) { return pedido; };
        return p;
    }
};

TEST_F(AssistenteTeste, DefaultsAddFourUnplacedNumeratorsInOneStep) {
    auto existente = adicionar("Antigo", 1, 10);
    auto& p = montar_com(gui::ResultadoVias{});
    const auto antes = projeto->to_dict();
    QTest::mouseClick(p.btn_dividir, Qt::LeftButton);

    ASSERT_EQ(projeto->numeradores.size(), 5u);
    EXPECT_EQ(projeto->numeradores[0], existente);
    EXPECT_TRUE(existente->colocado);
    // 1000 over 4 gives blocks of 250, so each end is the start plus 249 and the last one is 751 +
    // 249 = 1000.
    const std::int64_t inicios[] = {1, 251, 501, 751};
    for (int i = 0; i < 4; ++i) {
        // Index 0 is the numerator that was there before; the new ones are appended after it. The
        // list rows below are shifted by one for the same reason.
        const auto& n = projeto->numeradores[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(n->nome, "N" + std::to_string(i + 1));
        EXPECT_EQ(n->numero_inicial, inicios[i]);
        EXPECT_EQ(n->numero_final, inicios[i] + 249);
        EXPECT_EQ(n->digitos, 4);
        EXPECT_EQ(n->fonte, "Arial");
        EXPECT_EQ(n->tamanho_pt, 12.0);
        EXPECT_EQ(n->cor, (core::Cor{0, 0, 0}));
        EXPECT_FALSE(n->negrito);
        EXPECT_FALSE(n->colocado);
        EXPECT_EQ(p.lista->item(i + 1)->text(), "N" + QString::number(i + 1) + "  (off page)");
    }
    const QString primeiro = id_de(projeto->numeradores[1]);
    // One snapshot for four additions means a single undo step, and it must hold the state from
    // before the first of them.
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0], antes);
    EXPECT_EQ(eventos.first(), "vai_mudar(hist_dividir|)");
    // The project change is announced before the selection, which lands on the first new
    // numerator, not the last.
    EXPECT_EQ(eventos.mid(eventos.size() - 2),
              QStringList({"projeto_mudou", "selecao(" + primeiro + ")"}));
    EXPECT_EQ(p.id_selecionado(), primeiro);
    EXPECT_TRUE(caixas.empty());
}

TEST_F(AssistenteTeste, SetsOfFiftyWithPrefixAndSixDigitsAndTheDialogsStyle) {
    gui::ResultadoVias pedido;
    pedido.jogos = 50;
    pedido.prefixo = "Nº ";
    pedido.sufixo = "/A";
    pedido.digitos = 6;
    pedido.fonte = "DejaVu Sans";
    pedido.negrito = true;
    pedido.italico = true;
    pedido.tamanho = 16.5;
    pedido.cor = {0, 0, 255};
    auto& p = montar_com(pedido);
    p.assistente_vias();
    const char* primeiros[] = {"Nº 000001/A", "Nº 000251/A", "Nº 000501/A", "Nº 000751/A"};
    ASSERT_EQ(projeto->numeradores.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& n = projeto->numeradores[static_cast<std::size_t>(i)];
        // 250 is exactly 5 sets of 50, so nothing is rounded: i = 1 gives 251 to 500.
        EXPECT_EQ(n->numero_inicial, 1 + 250 * i);
        EXPECT_EQ(n->numero_final, 250 * (i + 1));
        EXPECT_EQ(n->prefixo, "Nº ");
        EXPECT_EQ(n->sufixo, "/A");
        EXPECT_EQ(n->digitos, 6);
        EXPECT_EQ(n->fonte, "DejaVu Sans");
        EXPECT_TRUE(n->negrito);
        EXPECT_TRUE(n->italico);
        EXPECT_EQ(n->tamanho_pt, 16.5);
        EXPECT_EQ(n->cor, (core::Cor{0, 0, 255}));
        EXPECT_EQ(n->formatar(n->numero_inicial), primeiros[i]);
    }
    EXPECT_TRUE(caixas.empty());  // 1000 in 4 sets-of-50 blocks closes exactly
}

TEST_F(AssistenteTeste, AnExtendedRangeIsAddedAndThenExplained) {
    gui::ResultadoVias pedido;
    pedido.vias = 3;
    pedido.jogos = 50;
    auto& p = montar_com(pedido);
    p.assistente_vias();
    ASSERT_EQ(projeto->numeradores.size(), 3u);
    EXPECT_EQ(projeto->numeradores[2]->numero_final, 1050);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].icone, QMessageBox::Information);
    EXPECT_EQ(caixas[0].titulo, "Split range");
    // Same range, split and set size as the command, with the default 4 digits, to obtain the
    // notice the box must repeat word for word.
    const auto [_, aviso] = core::criar_cut_and_stack(1, 1000, 3, "", "", 4, 50);
    ASSERT_TRUE(aviso.has_value());
    EXPECT_EQ(caixas[0].texto.toStdString(), *aviso);
    // The box comes after the change is complete.
    EXPECT_EQ(eventos.last().left(7), "selecao");
}

TEST_F(AssistenteTeste, RefusalShowsTheEnginesMessageAndChangesNothing) {
    adicionar("N1", 1, 10);
    gui::ResultadoVias pedido;
    pedido.numero_inicial = 10;
    pedido.numero_final = 5;
    auto& p = montar_com(pedido);
    const auto antes = projeto->to_dict();
    p.assistente_vias();
    EXPECT_EQ(projeto->to_dict(), antes);
    // No event at all, so a refused request does not even announce a coming change and leaves no
    // undo step behind.
    EXPECT_TRUE(eventos.isEmpty());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].icone, QMessageBox::Warning);
    EXPECT_EQ(caixas[0].titulo, "Split range");
    // The box title follows the interface language, while the engine's message is passed on in
    // Portuguese as it is.
    EXPECT_EQ(caixas[0].texto, QString::fromUtf8("Número final (5) é menor que o inicial (10)."));
}

TEST_F(AssistenteTeste, CancelChangesNothing) {
    auto& p = montar_com(std::nullopt);
    p.assistente_vias();
    EXPECT_TRUE(projeto->numeradores.empty());
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_TRUE(caixas.empty());
}

// Each run starts again from the request: both numerators cover 1 to 1000 and both are called N1.
// Names may repeat, so only the id tells them apart.
TEST_F(AssistenteTeste, RunningTwiceAppendsASecondSetWithFreshIds) {
    gui::ResultadoVias pedido;
    pedido.vias = 1;
    auto& p = montar_com(pedido);
    p.assistente_vias();
    p.assistente_vias();
    ASSERT_EQ(projeto->numeradores.size(), 2u);
    EXPECT_EQ(projeto->numeradores[0]->nome, "N1");
    EXPECT_EQ(projeto->numeradores[1]->nome, "N1");
    EXPECT_EQ(projeto->numeradores[0]->numero_final, 1000);
    EXPECT_NE(projeto->numeradores[0]->id, projeto->numeradores[1]->id);
}

TEST_F(AssistenteTeste, TheRealDialogRunsFromTheButton) {
    auto& p = montar();  // default wizard hook: the real dialog
    // Queued before the click, because the click does not return until the dialog has closed. Two
    // numerators over 1–1000 put the second start at 501.
    responder_modal([](gui::_DialogoVias& d) { d.vias->setValue(2); }, true);
    QTest::mouseClick(p.btn_dividir, Qt::LeftButton);
    ASSERT_EQ(projeto->numeradores.size(), 2u);
    EXPECT_EQ(projeto->numeradores[1]->numero_inicial, 501);
}
