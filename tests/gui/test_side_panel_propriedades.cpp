// The properties form of the side panel: filling, writing every field,
// clamping, colour and apply-to-all.
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/fontes.h"
#include "painel_teste.h"

using PropriedadesTeste = teste::PainelTeste;

namespace {

std::shared_ptr<core::Numerador> primeiro(const core::Projeto& p) { return p.numeradores.front(); }

}  // namespace

// Fills one numerator with distinctive values and reads each back from its widget. The font isn't
// expected to be installed, so the box must show a name that is not in its list.
TEST_F(PropriedadesTeste, FormShowsAnIndependentNumerator) {
    auto n = adicionar("Bilhete", 1000, 1999);
    n->posicao_x_mm = 12.34;
    n->posicao_y_mm = 56.0;
    n->digitos = 6;
    n->prefixo = "A-";
    n->sufixo = "-Z";
    n->fonte = "Fonte Inexistente";
    n->negrito = true;
    n->tamanho_pt = 14.25;
    n->rotacao = 180;
    n->alinhamento = "direita";
    n->cor = {255, 0, 0};
    auto& p = montar();
    p.selecionar(id_de(n));

    EXPECT_TRUE(p.form_widget->isEnabled());
    EXPECT_EQ(p.ed_nome->text(), "Bilhete");
    // The position boxes show one decimal, so 12.34 appears as 12.3, while the size box keeps
    // 14.25.
    EXPECT_DOUBLE_EQ(p.sp_x->value(), 12.3);
    EXPECT_DOUBLE_EQ(p.sp_y->value(), 56.0);
    EXPECT_EQ(p.grupo_de->value(), 1000);
    EXPECT_EQ(p.grupo_ate->value(), 1999);
    EXPECT_FALSE(p.linha_range->isHidden());
    EXPECT_EQ(p.sp_digitos->value(), 6);
    EXPECT_EQ(p.ed_prefixo->text(), "A-");
    EXPECT_EQ(p.ed_sufixo->text(), "-Z");
    EXPECT_EQ(p.cb_fonte->currentText(), "Fonte Inexistente");
    EXPECT_TRUE(p.btn_negrito->isChecked());
    EXPECT_FALSE(p.btn_italico->isChecked());
    EXPECT_DOUBLE_EQ(p.sp_tam->value(), 14.25);
    EXPECT_EQ(p.cb_rot->currentText(), QString::fromUtf8("180°"));
    // The alignment buttons stand in the order left, centre, right; index 2 is "direita".
    EXPECT_TRUE(p.botoes_alinhar[2]->isChecked());
    EXPECT_EQ(p.lbl_clone->text(), "");
    EXPECT_EQ(p.btn_cor->text(), "#FF0000");
    // Showing writes nothing.
    EXPECT_EQ(eventos, QStringList({"selecao(" + id_de(n) + ")"}));
    // The rounding stays in the box. If the fill were taken as an edit, 12.3 would replace the
    // stored 12.34.
    EXPECT_EQ(n->posicao_x_mm, 12.34);
}

TEST_F(PropriedadesTeste, FormShowsACloneWithoutItsRangeAndNamesTheParent) {
    auto pai = adicionar("N1", 1, 10);
    auto c = adicionar("N1 (stub)", 1, 1);
    c->clone_de = pai->id;
    auto orfao = adicionar("orphan", 1, 1);
    orfao->clone_de = "sumiu";
    auto& p = montar();
    p.selecionar(id_de(c));
    // The range row is hidden for a clone, whose own range isn't edited here.
    EXPECT_TRUE(p.linha_range->isHidden());
    EXPECT_EQ(p.lbl_clone->text(), QString::fromUtf8("↳ clone of: N1"));
    p.selecionar(id_de(orfao));
    // The parent is looked up by id; when none is found the label shows a question mark in place
    // of the name.
    EXPECT_EQ(p.lbl_clone->text(), QString::fromUtf8("↳ clone of: (?)"));
    // Going back from a clone to an independent numerator must show the range row again and clear
    // the label.
    p.selecionar(id_de(pai));
    EXPECT_FALSE(p.linha_range->isHidden());
    EXPECT_EQ(p.lbl_clone->text(), "");
}

TEST_F(PropriedadesTeste, EveryWidgetWritesItsFieldAfterAnnouncingWithTheNumeratorsKey) {
    auto n = adicionar("N1", 1, 10);
    auto& p = montar();
    p.selecionar(id_de(n));
    // The key contains the numerator's id, so edits to different fields of one numerator can be
    // joined, but never edits to two different numerators.
    const QString anuncio = "vai_mudar(hist_propriedades|campos:" + id_de(n) + ")";

    // One row of the table: a name for failure messages, the edit made through the widget, and a
    // check that the field was written.
    struct Edicao {
        const char* nome;
        std::function<void()> fazer;
        std::function<bool()> escrito;
    };
    // Each value differs from the one shown, because Qt widgets emit no change signal when set to
    // the value they already hold. The rows run in order on the same numerator: after "de" its
    // range is 101..10 until "ate" makes it 101..200. Rotation index 3 stands for 3 x 90 = 270.
    const std::vector<Edicao> edicoes{
        {"x", [&] { p.sp_x->setValue(33.3); }, [&] { return n->posicao_x_mm == 33.3; }},
        {"y", [&] { p.sp_y->setValue(-4.0); }, [&] { return n->posicao_y_mm == -4.0; }},
        {"de", [&] { p.grupo_de->setValue(101); }, [&] { return n->numero_inicial == 101; }},
        {"ate", [&] { p.grupo_ate->setValue(200); }, [&] { return n->numero_final == 200; }},
        {"digitos", [&] { p.sp_digitos->setValue(7); }, [&] { return n->digitos == 7; }},
        {"prefixo", [&] { p.ed_prefixo->setText("P"); }, [&] { return n->prefixo == "P"; }},
        {"sufixo", [&] { p.ed_sufixo->setText("S"); }, [&] { return n->sufixo == "S"; }},
        {"fonte", [&] { p.cb_fonte->setCurrentText("Minha Fonte"); },
         [&] { return n->fonte == "Minha Fonte"; }},
        {"tamanho", [&] { p.sp_tam->setValue(30.5); }, [&] { return n->tamanho_pt == 30.5; }},
        {"negrito", [&] { QTest::mouseClick(p.btn_negrito, Qt::LeftButton); },
         [&] { return n->negrito; }},
        {"italico", [&] { QTest::mouseClick(p.btn_italico, Qt::LeftButton); },
         [&] { return n->italico; }},
        {"rotacao", [&] { p.cb_rot->setCurrentIndex(3); }, [&] { return n->rotacao == 270; }},
        {"alinhamento", [&] { QTest::mouseClick(p.botoes_alinhar[1], Qt::LeftButton); },
         [&] { return n->alinhamento == "centro"; }},
        {"nome", [&] {
             p.ed_nome->setText("Novo nome");
             // Setting the text from code never ends the editing, so the signal that Return or a
             // loss of focus would send is emitted by hand.
             emit p.ed_nome->editingFinished();
         },
         [&] { return n->nome == "Novo nome"; }},
    };
    // The log is cleared and the state taken again for each row, so every edit must produce its
    // own announcement, its own snapshot from before the write, and one change report, in that
    // order.
    for (const auto& e : edicoes) {
        limpar();
        const auto antes = projeto->to_dict();
        e.fazer();
        EXPECT_TRUE(e.escrito()) << e.nome;
        EXPECT_EQ(eventos, QStringList({anuncio, "projeto_mudou"})) << e.nome;
        ASSERT_EQ(snapshots.size(), 1u) << e.nome;
        EXPECT_EQ(snapshots[0], antes) << e.nome;
    }
    // Renaming must also update the label of the row in the list.
    EXPECT_EQ(p.lista->currentItem()->text(), "Novo nome");
}

TEST_F(PropriedadesTeste, TypingAPrefixWritesEachKeystrokeUnderOneKey) {
    auto n = adicionar("N1", 1, 10);
    auto& p = montar();
    p.selecionar(id_de(n));
    limpar();
    QTest::keyClicks(p.ed_prefixo, "ABC");
    EXPECT_EQ(n->prefixo, "ABC");
    // Three keys give three announcements with one key, so the word can still be taken back as a
    // whole by a receiver that joins equal keys.
    EXPECT_EQ(eventos.count("vai_mudar(hist_propriedades|campos:" + id_de(n) + ")"), 3);
}

TEST_F(PropriedadesTeste, ATypedFontNameIsWrittenAsTypedNotCompleted) {
    // "DejaVu" is the start of several installed families here; inline
    // completion would silently write one of them.
    auto n = adicionar("N1", 1, 10);
    auto& p = montar();
    p.selecionar(id_de(n));
    // Clearing removes the family shown at first, so the six typed letters are the entire text.
    p.cb_fonte->lineEdit()->clear();
    QTest::keyClicks(p.cb_fonte->lineEdit(), "DejaVu");
    EXPECT_EQ(n->fonte, "DejaVu");
}

TEST_F(PropriedadesTeste, TypingANameWritesNothingUntilEditingFinishes) {
    auto n = adicionar("N1", 1, 10);
    auto& p = montar();
    p.selecionar(id_de(n));
    limpar();
    // The focus goes to the field before typing; the X is then appended to N1.
    p.ed_nome->setFocus();
    QTest::keyClicks(p.ed_nome, "X");
    // Unlike the prefix, the name is held back while it is being typed: neither the project nor
    // the event log may show the X yet.
    EXPECT_EQ(n->nome, "N1");
    EXPECT_TRUE(eventos.isEmpty());
    // Return ends the editing, and this is when project and list row take the new name.
    QTest::keyClick(p.ed_nome, Qt::Key_Return);
    EXPECT_EQ(n->nome, "N1X");
    EXPECT_EQ(p.lista->currentItem()->text(), "N1X");

    // Enter again without a change is no edit.
    limpar();
    QTest::keyClick(p.ed_nome, Qt::Key_Return);
    EXPECT_TRUE(eventos.isEmpty());
}

TEST_F(PropriedadesTeste, ACloneNeverWritesItsRange) {
    // The parent gets 5..9 and the clone 1..1, so a range carried over from the parent would be
    // visible in the clone.
    auto pai = adicionar("N1", 5, 9);
    auto c = adicionar("c", 1, 1);
    c->clone_de = pai->id;
    auto& p = montar();
    p.selecionar(id_de(pai));  // fills From/To with 5..9
    p.selecionar(id_de(c));
    // An edit to one field writes the other fields of the form too. The From and To boxes may
    // still hold the parent's 5..9, so the write has to leave the range out for a clone.
    p.sp_digitos->setValue(9);
    EXPECT_EQ(c->digitos, 9);
    EXPECT_EQ(c->numero_inicial, 1);
    EXPECT_EQ(c->numero_final, 1);
}

TEST_F(PropriedadesTeste, OutOfRangeValuesAreShownClampedAndWrittenBackOnTheNextEdit) {
    // 5'000'000'000 does not fit a 32-bit int, so it must be clamped to 100000000 before any
    // conversion to one; converting first could give an arbitrary number.
    auto n = adicionar("N1", -5, 5'000'000'000LL);
    n->digitos = 40;
    n->rotacao = 45;
    n->tamanho_pt = 900.0;
    n->posicao_x_mm = 12.34;
    n->alinhamento = "justificado";
    auto& p = montar();
    p.selecionar(id_de(n));
    EXPECT_EQ(p.grupo_de->value(), 0);
    EXPECT_EQ(p.grupo_ate->value(), 100000000);
    EXPECT_EQ(p.sp_digitos->value(), 12);
    // 45 isn't one of the quarter turns on offer, so the box falls back to 0°. In the same way the
    // unknown alignment falls back to the left button.
    EXPECT_EQ(p.cb_rot->currentText(), QString::fromUtf8("0°"));
    EXPECT_DOUBLE_EQ(p.sp_tam->value(), 500.0);
    EXPECT_TRUE(p.botoes_alinhar[0]->isChecked());
    EXPECT_EQ(n->digitos, 40);  // not yet

    // One edit to the suffix writes the entire form back, and with it every clamped or rounded
    // value: 40 digits become 12, 900 pt becomes 500, and x goes from 12.34 to 12.3.
    p.ed_sufixo->setText("x");
    EXPECT_EQ(n->numero_inicial, 0);
    EXPECT_EQ(n->numero_final, 100000000);
    EXPECT_EQ(n->digitos, 12);
    EXPECT_EQ(n->rotacao, 0);
    EXPECT_EQ(n->tamanho_pt, 500.0);
    EXPECT_DOUBLE_EQ(n->posicao_x_mm, 12.3);
    EXPECT_EQ(n->alinhamento, "esquerda");
}

TEST_F(PropriedadesTeste, InvertedRangeIsAcceptedAndTheFooterShowsTheDash) {
    auto n = adicionar("N1", 1, 500);
    auto& p = montar();
    p.selecionar(id_de(n));
    EXPECT_EQ(p.lbl_paginas->text(), "Sheets: 500");
    // The range becomes 10..500 and then 10..5. The form neither swaps nor corrects the two ends,
    // so an inverted range can occur in the project and code that reads it must allow for that.
    p.grupo_de->setValue(10);
    p.grupo_ate->setValue(5);
    EXPECT_EQ(n->numero_inicial, 10);
    EXPECT_EQ(n->numero_final, 5);
    // The footer follows the edit without a rebuild by the test, and a range it can't count gives
    // the dash instead of a number.
    EXPECT_EQ(p.lbl_paginas->text(), QString::fromUtf8("Sheets: —"));
}

TEST_F(PropriedadesTeste, MoveInThePreviewUpdatesOnlyTheCurrentNumeratorsFields) {
    auto n1 = adicionar("N1", 1, 10);
    auto n2 = adicionar("N2", 1, 10);
    auto& p = montar();
    p.selecionar(id_de(n1));
    limpar();
    n1->posicao_x_mm = 12.34;
    n1->posicao_y_mm = 7.0;
    // The project already holds the new position when this is called; the panel only brings its
    // two boxes up to date. It must not announce or write, or the rounded 12.3 would replace
    // 12.34.
    p.atualizar_apos_mover(id_de(n1));
    EXPECT_DOUBLE_EQ(p.sp_x->value(), 12.3);
    EXPECT_DOUBLE_EQ(p.sp_y->value(), 7.0);
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(n1->posicao_x_mm, 12.34);

    n2->posicao_x_mm = 99.0;
    // N2 moved but N1 is the one in the form, so the boxes must keep showing N1's position.
    p.atualizar_apos_mover(id_de(n2));
    EXPECT_DOUBLE_EQ(p.sp_x->value(), 12.3);
}

// --- colour -----------------------------------------------------------------

TEST_F(PropriedadesTeste, ColourChosenIsWrittenAndPaintedCancelChangesNothing) {
    auto n = adicionar("N1", 1, 10);
    n->cor = {10, 20, 30};
    auto& p = montar();
    p.selecionar(id_de(n));
    limpar();

    // No chosen colour stands for a cancelled dialog. It must end without an announcement, so the
    // question comes before the announcement.
    cor_escolhida.reset();
    QTest::mouseClick(p.btn_cor, Qt::LeftButton);
    ASSERT_EQ(cores_iniciais.size(), 1u);
    // The dialog opens on the numerator's present colour.
    EXPECT_EQ(cores_iniciais[0], (core::Cor{10, 20, 30}));
    EXPECT_EQ(titulos_cor[0], "Numerator color");
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(n->cor, (core::Cor{10, 20, 30}));

    cor_escolhida = core::Cor{200, 200, 200};
    const auto antes = projeto->to_dict();
    QTest::mouseClick(p.btn_cor, Qt::LeftButton);
    EXPECT_EQ(n->cor, (core::Cor{200, 200, 200}));
    // The key is empty, so each chosen colour is a step of its own and is not joined with the
    // field edits.
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_cor|)", "projeto_mudou"}));
    // The cancelled attempt recorded nothing, so index 0 belongs to this second click.
    EXPECT_EQ(snapshots[0], antes);
    EXPECT_EQ(p.btn_cor->text(), "#C8C8C8");
    // The caption is the colour in hexadecimal, 200 being C8. The mean of 200 is above 128, so the
    // text on the button is black.
    EXPECT_EQ(p.btn_cor->styleSheet(), "background-color: rgb(200,200,200); color: #000;");
}

TEST_F(PropriedadesTeste, ColourButtonTextFollowsTheMeanOfTheComponents) {
    auto n = adicionar("N1", 1, 10);
    auto& p = montar();
    p.selecionar(id_de(n));
    struct Caso {
        core::Cor cor;
        const char* legenda;
        const char* estilo;
    };
    // Black text needs a mean strictly above 128. Grey 128 gives exactly 128 and stays white,
    // while 129, 128, 128 gives 385 / 3 = 128.33 and turns black. An integer division would cut
    // that to 128 and fail the last case. Pure red has a mean of 85.
    for (const auto& c : {Caso{{0, 0, 0}, "#000000", "background-color: rgb(0,0,0); color: #fff;"},
                          Caso{{255, 0, 0}, "#FF0000", "background-color: rgb(255,0,0); color: #fff;"},
                          Caso{{128, 128, 128}, "#808080", "background-color: rgb(128,128,128); color: #fff;"},
                          Caso{{129, 128, 128}, "#818080", "background-color: rgb(129,128,128); color: #000;"}}) {
        // Painting is called directly, which needs no dialog and leaves the numerator's own colour
        // alone.
        p._pintar_botao_cor(c.cor);
        EXPECT_EQ(p.btn_cor->text(), c.legenda);
        EXPECT_EQ(p.btn_cor->styleSheet(), c.estilo);
    }
}

// --- apply to all -----------------------------------------------------------

TEST_F(PropriedadesTeste, ApplyToAllCopiesTheFormatToEveryOtherNumeratorOnly) {
    // The source of the format. The targets below cover three kinds: one placed, one off the page
    // and one clone.
    auto fonte = adicionar("Fonte", 1, 10);
    fonte->tamanho_pt = 12.0;
    fonte->negrito = true;
    fonte->cor = {255, 0, 0};
    fonte->alinhamento = "direita";
    fonte->digitos = 6;
    fonte->prefixo = "A-";
    fonte->fonte = "DejaVu Sans";
    fonte->rotacao = 90;
    auto outro = adicionar("Outro", 11, 20);
    outro->posicao_x_mm = 5.0;
    outro->tamanho_pt = 30.0;
    auto fora = adicionar("Fora", 21, 30, false);
    auto clone = adicionar("Clone", 1, 1);
    clone->clone_de = outro->id;
    auto& p = montar();
    p.selecionar(id_de(fonte));

    limpar();
    // No must leave everything as it was, so the question has to be answered before the change is
    // announced.
    respostas = {QMessageBox::No};
    QTest::mouseClick(p.btn_aplicar_todos, Qt::LeftButton);
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(outro->tamanho_pt, 30.0);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].icone, QMessageBox::Question);
    EXPECT_EQ(caixas[0].titulo, "Apply formatting to all");
    EXPECT_TRUE(caixas[0].texto.contains("Fonte"));
    // Four numerators less the source leaves three targets; the off-page one and the clone count
    // as well.
    EXPECT_TRUE(caixas[0].texto.contains("3"));
    EXPECT_TRUE(caixas[0].botoes.contains("Yes"));

    limpar();
    respostas = {QMessageBox::Yes};
    const auto antes = projeto->to_dict();
    QTest::mouseClick(p.btn_aplicar_todos, Qt::LeftButton);
    // One announcement covers all three targets, so the whole operation can be undone from a
    // single recorded state.
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0], antes);
    EXPECT_EQ(eventos.first(), "vai_mudar(hist_aplicar_todos|)");
    EXPECT_EQ(eventos.last(), "projeto_mudou");
    // All three kinds of target receive the format. Here it includes the alignment, which cloning
    // leaves out, along with digits, prefix and suffix.
    for (const auto& n : {outro, fora, clone}) {
        EXPECT_EQ(n->fonte, "DejaVu Sans");
        EXPECT_TRUE(n->negrito);
        EXPECT_FALSE(n->italico);
        EXPECT_EQ(n->tamanho_pt, 12.0);
        EXPECT_EQ(n->cor, (core::Cor{255, 0, 0}));
        EXPECT_EQ(n->rotacao, 90);
        EXPECT_EQ(n->alinhamento, "direita");
        EXPECT_EQ(n->digitos, 6);
        EXPECT_EQ(n->prefixo, "A-");
        EXPECT_EQ(n->sufixo, "");
    }
    // What makes each numerator itself stays: name, range, position, whether it is placed, and its
    // parent.
    EXPECT_EQ(outro->nome, "Outro");
    EXPECT_EQ(outro->numero_inicial, 11);
    EXPECT_EQ(outro->posicao_x_mm, 5.0);
    EXPECT_FALSE(fora->colocado);
    EXPECT_EQ(clone->clone_de, outro->id);
    // The source is still the current numerator once the change has been reported.
    EXPECT_EQ(p.id_selecionado(), id_de(fonte));
}

// With no other numerator there is no target, so an information box takes the place of the
// question and nothing is announced.
TEST_F(PropriedadesTeste, ApplyToAllWithOneNumeratorOnlyInforms) {
    auto n = adicionar("N1", 1, 10);
    auto& p = montar();
    p.selecionar(id_de(n));
    limpar();
    QTest::mouseClick(p.btn_aplicar_todos, Qt::LeftButton);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].icone, QMessageBox::Information);
    EXPECT_EQ(caixas[0].texto,
              QString::fromUtf8("There is only one numerator in the project — nothing to apply to."));
    EXPECT_TRUE(eventos.isEmpty());
}

TEST_F(PropriedadesTeste, FontComboListsTheInstalledFamilies) {
    auto& p = montar();
    const auto& familias = core::familias_disponiveis();
    // An assertion, because the loop below uses the same index for both lists.
    ASSERT_EQ(p.cb_fonte->count(), static_cast<int>(familias.size()));
    // The entries are compared one by one, so the box must keep the order of the list of families
    // and not just its contents.
    for (int i = 0; i < p.cb_fonte->count(); ++i)
        EXPECT_EQ(p.cb_fonte->itemText(i).toStdString(), familias[static_cast<std::size_t>(i)]);
    // Being editable is what lets the user type a family that isn't installed.
    EXPECT_TRUE(p.cb_fonte->isEditable());
}

TEST(IconeAlinhar, LinesStartWhereTheAlignmentSays) {
    // The 15 px line at y = 2: left starts at 2, centre at 2 (cut from 2.5),
    // right at 3; the 7 px line at y = 14: left 2, centre 6, right 11.
    struct Caso {
        // The alignment code and the column where the long and the short line of its icon should
        // start.
        const char* codigo;
        int inicio_15, inicio_7;
    };
    // The icon is 20 px wide with 2 px kept free at each end. Centred lines start at (20 - 15) / 2
    // = 2.5 and (20 - 7) / 2 = 6.5, both cut down; right-aligned ones end at 18, so they start at
    // 18 - 15 = 3 and 18 - 7 = 11.
    for (const auto& c : {Caso{"esquerda", 2, 2}, Caso{"centro", 2, 6}, Caso{"direita", 3, 11}}) {
        const QImage img = gui::SidePanel::_icone_alinhar(c.codigo).pixmap(20, 16).toImage();
        // The expected columns hold for this exact size only, so an image of another size stops
        // the test before any pixel is read.
        ASSERT_EQ(img.size(), QSize(20, 16));
        // Returns the first column in a row that is more than half opaque, so faint smoothed edges
        // don't count. A blank row gives -1, which is 3 away from the smallest expected start of 2
        // and fails the tolerance of 1.
        const auto primeiro_opaco = [&](int y) {
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 128) return x;
            return -1;
        };
        // A 2 px pen straddles the line's y; look at the row below it.
        EXPECT_NEAR(primeiro_opaco(2), c.inicio_15, 1) << c.codigo;
        // The short line is what tells the three icons apart: its starts of 2, 6 and 11 lie well
        // beyond the tolerance, while those of the long line, 2, 2 and 3, do not.
        EXPECT_NEAR(primeiro_opaco(14), c.inicio_7, 1) << c.codigo;
        // The left edge must be fully transparent, which shows that the margin is kept and the
        // icon has no filled background there.
        EXPECT_EQ(qAlpha(img.pixel(0, 8)), 0) << c.codigo;
    }
}
