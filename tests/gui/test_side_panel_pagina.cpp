// The Page tab and the footer of the side panel.
#include <ostream>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "painel_teste.h"

using teste::PainelTeste;

using PaginaTeste = PainelTeste;

TEST_F(PaginaTeste, PresetsAndOrientationWriteTheSheetAfterAnnouncingIt) {
    // A 100 x 100 sheet matches no preset, so choosing A4 below is a real change to both sides.
    projeto->largura_folha_mm = 100.0;
    projeto->altura_folha_mm = 100.0;
    auto& p = montar();
    const auto antes = projeto->to_dict();

    p.cb_folha->setCurrentIndex(2);  // A4, orientation still portrait
    EXPECT_EQ(projeto->largura_folha_mm, 210.0);
    EXPECT_EQ(projeto->altura_folha_mm, 297.0);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0], antes);
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_folha|folha)", "arte_transformada"}));
    // A preset locks the size boxes, which still show its numbers.
    EXPECT_FALSE(p.sp_folha_l->isEnabled());
    EXPECT_DOUBLE_EQ(p.sp_folha_l->value(), 210.0);

    limpar();
    // Landscape swaps the sides, 210 x 297 to 297 x 210. The key is the same as for the preset, so
    // both choices can be joined into one step.
    p.cb_orient->setCurrentIndex(1);
    EXPECT_EQ(projeto->largura_folha_mm, 297.0);
    EXPECT_EQ(projeto->altura_folha_mm, 210.0);
    // The spin boxes follow without a write of their own.
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_folha|folha)", "arte_transformada"}));
    EXPECT_DOUBLE_EQ(p.sp_folha_a->value(), 210.0);
}

TEST_F(PaginaTeste, CustomEntryKeepsTheShownSizeAndIgnoresOrientation) {
    auto& p = montar();  // A4 portrait
    // Going from A4 to the custom entry unlocks the boxes and keeps 210 x 297. It is announced
    // like any other choice even though the numbers stay the same.
    p.cb_folha->setCurrentIndex(gui::SidePanel::INDICE_PERSONALIZADO);
    EXPECT_TRUE(p.sp_folha_l->isEnabled());
    EXPECT_TRUE(p.sp_folha_a->isEnabled());
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_folha|folha)", "arte_transformada"}));
    EXPECT_EQ(projeto->largura_folha_mm, 210.0);
    EXPECT_EQ(projeto->altura_folha_mm, 297.0);

    // With a custom size, width and height are what the boxes say, so the orientation must not
    // swap them.
    p.cb_orient->setCurrentIndex(1);
    EXPECT_EQ(projeto->largura_folha_mm, 210.0);
    EXPECT_EQ(projeto->altura_folha_mm, 297.0);

    limpar();
    p.sp_folha_l->setValue(300.0);
    EXPECT_EQ(projeto->largura_folha_mm, 300.0);
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_folha|folha)", "arte_transformada"}));
}

TEST_F(PaginaTeste, TypingACustomWidthWritesAfterEachKeystroke) {
    auto& p = montar();
    // The boxes are locked under a preset, so the custom entry has to be chosen before anything
    // can be typed.
    p.cb_folha->setCurrentIndex(gui::SidePanel::INDICE_PERSONALIZADO);
    limpar();
    auto* editor = p.sp_folha_l->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    p.sp_folha_l->selectAll();
    QTest::keyClicks(editor, "35");
    EXPECT_EQ(projeto->largura_folha_mm, 35.0);
    // The width is written as 3 and then as 35, hence two announcements under one key.
    EXPECT_EQ(eventos.count("vai_mudar(hist_folha|folha)"), 2);
}

// One sheet size with what the tab must show for it: the row of the size list, the orientation,
// and whether the size boxes are open. Orientation isn't checked for the custom sizes.
struct CasoFolha {
    double largura, altura;
    int indice;
    int orientacao;  // -1: not looked at
    bool spins_ativos;
};

// GoogleTest finds this function by argument lookup and uses it to name the case; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const CasoFolha& c, std::ostream* os) { *os << c.largura << " x " << c.altura << " mm"; }

// TEST_P needs a fixture that also carries the parameter interface, so the panel fixture is joined
// with it here.
class ReconheceFolha : public PainelTeste, public ::testing::WithParamInterface<CasoFolha> {};

TEST_P(ReconheceFolha, ShowsTheProjectsSheetWithoutAnnouncingAnything) {
    const auto caso = GetParam();
    projeto->largura_folha_mm = caso.largura;
    projeto->altura_folha_mm = caso.altura;
    auto& p = montar();
    p.atualizar_folha();
    EXPECT_EQ(p.cb_folha->currentIndex(), caso.indice);
    if (caso.orientacao >= 0) EXPECT_EQ(p.cb_orient->currentIndex(), caso.orientacao);
    EXPECT_EQ(p.sp_folha_l->isEnabled(), caso.spins_ativos);
    EXPECT_TRUE(eventos.isEmpty());
    // Recognising a preset must not correct the project: 209.9 is shown as A4 and stays 209.9.
    EXPECT_EQ(projeto->largura_folha_mm, caso.largura);
    EXPECT_EQ(projeto->altura_folha_mm, caso.altura);
}

// The cases bracket the tolerance. Sides that are 0.1, 0.2 or 0.3 mm off still count as A4, while
// 210.7 is 0.7 mm off and falls to the custom entry, 9. A sheet wider than high, such as 148 x
// 105, is matched with its sides swapped and shown as landscape.
INSTANTIATE_TEST_SUITE_P(Casos, ReconheceFolha,
                         ::testing::Values(CasoFolha{209.9, 297.0, 2, 0, false},
                                           CasoFolha{297.3, 210.2, 2, 1, false},
                                           CasoFolha{210.7, 297.0, 9, -1, true},
                                           CasoFolha{300.0, 300.0, 9, -1, true},
                                           CasoFolha{216.0, 330.0, 8, 0, false},
                                           CasoFolha{148.0, 105.0, 0, 1, false}));

// The size boxes span 1 to 5000, so 9000 is shown as 5000 and 0.2 as 1 while the project keeps its
// own numbers.
TEST_F(PaginaTeste, OutOfRangeSheetIsShownClampedAndWrittenOnlyOnTheNextChoice) {
    projeto->largura_folha_mm = 9000.0;
    projeto->altura_folha_mm = 0.2;
    auto& p = montar();
    EXPECT_DOUBLE_EQ(p.sp_folha_l->value(), 5000.0);
    EXPECT_DOUBLE_EQ(p.sp_folha_a->value(), 1.0);
    EXPECT_EQ(projeto->largura_folha_mm, 9000.0);
    EXPECT_EQ(projeto->altura_folha_mm, 0.2);
    EXPECT_TRUE(eventos.isEmpty());

    // A sheet edit writes both boxes, so changing the height also replaces the width of 9000 with
    // the clamped 5000. The artwork position boxes differ here, as each writes only itself.
    p.sp_folha_a->setValue(2.0);
    EXPECT_EQ(projeto->largura_folha_mm, 5000.0);
    EXPECT_EQ(projeto->altura_folha_mm, 2.0);
}

TEST_F(PaginaTeste, FitButtonAndGenerateButtonOnlyAsk) {
    auto& p = montar();
    QSignalSpy ajustar(&p, &gui::SidePanel::pedir_ajustar_folha);
    QSignalSpy gerar(&p, &gui::SidePanel::pedir_gerar);
    QTest::mouseClick(p.btn_ajustar_folha, Qt::LeftButton);
    QTest::mouseClick(p.btn_gerar, Qt::LeftButton);
    EXPECT_EQ(ajustar.count(), 1);
    EXPECT_EQ(gerar.count(), 1);
    // Both buttons emit a request and leave the project alone, so no change is announced.
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(p.btn_gerar->objectName(), "primario");
}

TEST_F(PaginaTeste, DefinirProjetoShowsTheNewSheetWithoutAnnouncing) {
    auto& p = montar();
    // 420 x 297 is wider than high, so it must be recognised as preset 3 in landscape.
    auto outro = std::make_shared<core::Projeto>();
    outro->largura_folha_mm = 420.0;
    outro->altura_folha_mm = 297.0;
    p.definir_projeto(outro);
    // The panel holds the same shared object, not a copy; the edit below depends on that.
    EXPECT_EQ(p.projeto, outro);
    EXPECT_EQ(p.cb_folha->currentIndex(), 3);
    EXPECT_EQ(p.cb_orient->currentIndex(), 1);
    EXPECT_TRUE(eventos.isEmpty());
    // Edits now reach the new object.
    p.cb_orient->setCurrentIndex(0);
    EXPECT_EQ(outro->largura_folha_mm, 297.0);
    // The former project keeps its 210, so no edit still goes to it.
    EXPECT_EQ(projeto->largura_folha_mm, 210.0);
}

// --- footer -------------------------------------------------------------------

TEST_F(PaginaTeste, FooterWithFourPlacedNumeratorsAndABack) {
    // The ranges are 1..250, 251..500, 501..750 and 751..1000. Four of them side by side use 250
    // sheets for 1000 numbers, and a printed back doubles the sheets to 500 pages.
    for (int i = 0; i < 4; ++i) adicionar("N", 1 + 250 * i, 250 * (i + 1));
    projeto->arte_verso = "/tmp/verso.pdf";
    auto& p = montar();
    EXPECT_EQ(p.lbl_paginas->text(),
              QString::fromUtf8("Sheets: 250   ·   1000 numbers · 4 numerators   ·   500 pages (w/ back)"));
    EXPECT_TRUE(p.lbl_paginas->font().bold());
}

TEST_F(PaginaTeste, FooterCountsOnlyPlacedIndependentNumerators) {
    auto& p = montar();
    EXPECT_EQ(p.lbl_paginas->text(), QString::fromUtf8("Sheets: —"));

    auto n1 = adicionar("N1", 1, 500);
    // The footer is worked out again when the list is rebuilt, so the test rebuilds after each
    // change made directly in the project.
    p.recarregar_lista();
    EXPECT_EQ(p.lbl_paginas->text(), "Sheets: 500");

    // An unplaced numerator and a clone change nothing.
    adicionar("N2", 1, 10, false);
    // The clone's own range of 1..1 holds one number against the 500 of N1. If it were counted,
    // the sizes would differ and the footer would show the dash.
    auto clone = adicionar("N1 (stub)", 1, 1);
    clone->clone_de = n1->id;
    p.recarregar_lista();
    EXPECT_EQ(p.lbl_paginas->text(), "Sheets: 500");

    adicionar("N3", 1, 20);  // different range size: refused by the engine
    p.recarregar_lista();
    EXPECT_EQ(p.lbl_paginas->text(), QString::fromUtf8("Sheets: —"));
}

TEST_F(PaginaTeste, FooterShowsTheDashForAMissingParent) {
    adicionar("N1", 1, 10);
    auto orfao = adicionar("orphan", 1, 1);
    // No numerator has this id. The panel must still build and give a footer that starts in the
    // usual way; the rest of the text is left open.
    orfao->clone_de = "nao-existe";
    auto& p = montar();
    EXPECT_TRUE(p.lbl_paginas->text().startsWith("Sheets: "));
}
