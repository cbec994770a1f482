// The Image tab of the side panel.
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "painel_teste.h"

using ImagemTeste = teste::PainelTeste;

namespace {

// Buttons of a side's group, by their position: ↺, ↻, remove, six aligns,
// fit, original.
enum { GIRO_ANTI = 0, GIRO_HORARIO = 1, APAGAR = 2, ALINHAR = 3, OCUPAR = 9, ORIGINAL = 10 };

}  // namespace

// With no artwork path on either side, the eleven buttons and both position boxes of each side
// must be off while the open buttons stay usable. The size checks are assertions because later
// tests index these lists by position up to ORIGINAL = 10, which needs eleven entries.
TEST_F(ImagemTeste, FreshProjectShowsNoArtworkAndOnlyTheOpenButtonsEnabled) {
    auto& p = montar();
    EXPECT_EQ(p.lbl_frente->text(), "(none)");
    EXPECT_EQ(p.lbl_verso->text(), "(none)");
    ASSERT_EQ(p.botoes_frente.size(), 11);
    ASSERT_EQ(p.botoes_verso.size(), 11);
    for (auto* b : p.botoes_frente + p.botoes_verso) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    for (auto* s : {p.sp_arte_fx, p.sp_arte_fy, p.sp_arte_vx, p.sp_arte_vy}) EXPECT_FALSE(s->isEnabled());
    EXPECT_TRUE(p.btn_abrir_frente->isEnabled());
    EXPECT_TRUE(p.btn_abrir_verso->isEnabled());

    // One click on each open button must give exactly one request signal for each side.
    QSignalSpy frente(&p, &gui::SidePanel::pedir_arte_frente);
    QSignalSpy verso(&p, &gui::SidePanel::pedir_arte_verso);
    QTest::mouseClick(p.btn_abrir_frente, Qt::LeftButton);
    QTest::mouseClick(p.btn_abrir_verso, Qt::LeftButton);
    EXPECT_EQ(frente.count(), 1);
    EXPECT_EQ(verso.count(), 1);
}

// Rotation moves in steps of 90 and wraps into 0..270. The clicks here take it 0, 90, 0, 270, so a
// turn back from 0 gives 270 and not -90.
TEST_F(ImagemTeste, RotateButtonsTurnInQuarterTurnsAndDescribeTheRotation) {
    projeto->arte_frente = "/algum/lugar/arte.pdf";
    auto& p = montar();
    EXPECT_EQ(p.lbl_frente->text(), "arte.pdf");
    // Enabling goes by side: a front path must not switch on the group of the back.
    for (auto* b : p.botoes_frente) EXPECT_TRUE(b->isEnabled());
    for (auto* b : p.botoes_verso) EXPECT_FALSE(b->isEnabled());

    // Taken before the click so that it can be compared with the state recorded at the
    // announcement. Equality shows that the panel announces first and writes afterwards; the other
    // way round, the snapshot would already hold 90.
    const auto antes = projeto->to_dict();
    QTest::mouseClick(p.botoes_frente[GIRO_HORARIO], Qt::LeftButton);
    EXPECT_EQ(projeto->rotacao_arte_frente, 90);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0], antes);
    // The text after the bar is the coalescing key. A rotation leaves it empty, unlike the
    // position boxes, which send one.
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_arte_girar|)", "arte_transformada"}));
    p.atualizar_arte();  // what the window does on arte_transformada
    EXPECT_EQ(p.lbl_frente->text(), QString::fromUtf8("arte.pdf   ·   girada 90°"));

    // 90 - 90 = 0, and at 0 the description falls back to the bare file name.
    QTest::mouseClick(p.botoes_frente[GIRO_ANTI], Qt::LeftButton);
    p.atualizar_arte();
    EXPECT_EQ(p.lbl_frente->text(), "arte.pdf");
    QTest::mouseClick(p.botoes_frente[GIRO_ANTI], Qt::LeftButton);
    p.atualizar_arte();
    EXPECT_EQ(projeto->rotacao_arte_frente, 270);
    EXPECT_EQ(p.lbl_frente->text(), QString::fromUtf8("arte.pdf   ·   girada 270°"));
}

// The description function is static and is called without a panel. The path holds backslashes and
// no forward slash, so both must count as separators whatever platform runs the test.
TEST_F(ImagemTeste, DescriptionTakesTheLastComponentOfWindowsPathsToo) {
    EXPECT_EQ(gui::SidePanel::_descr_arte(std::string("C:\\trabalhos\\cliente\\frente.png"), 0),
              "frente.png");
    EXPECT_EQ(gui::SidePanel::_descr_arte(std::string(""), 90), "(none)");
    EXPECT_EQ(gui::SidePanel::_descr_arte(std::nullopt, 0), "(none)");
}

// The methods are called directly because the buttons are disabled without artwork, and a click on
// them would never reach the guard inside. That guard has to come before the announcement, or a
// change would be announced where nothing changes.
TEST_F(ImagemTeste, RotateAndRemoveWithoutArtworkAnnounceNothing) {
    auto& p = montar();
    const auto antes = projeto->to_dict();
    p._girar_arte("frente", 90);
    p._girar_arte("verso", -90);
    p._apagar_arte("frente");
    p._apagar_arte("verso");
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(projeto->to_dict(), antes);
}

// Removing clears the path and the rotation together but leaves offset and scale in the project,
// and it touches the back only.
TEST_F(ImagemTeste, RemovingTheBackKeepsPositionAndScaleAndDropsTheFooterPart) {
    // The footer needs a placed numerator to have a sheet count at all; without one it shows a
    // dash and the page part could not be tested.
    adicionar("N1", 1, 100);
    projeto->arte_frente = "/a/frente.pdf";
    projeto->arte_verso = "/a/verso.pdf";
    projeto->rotacao_arte_verso = 180;
    projeto->arte_verso_x_mm = 12.5;
    projeto->arte_verso_y_mm = -3.0;
    projeto->escala_arte_verso = 1.5;
    auto& p = montar();
    EXPECT_TRUE(p.lbl_paginas->text().contains("pages (w/ back)"));

    QTest::mouseClick(p.botoes_verso[APAGAR], Qt::LeftButton);
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_arte_apagar|)", "arte_transformada"}));
    EXPECT_FALSE(projeto->arte_verso.has_value());
    // The 180 set above must return to 0 along with the path.
    EXPECT_EQ(projeto->rotacao_arte_verso, 0);
    EXPECT_EQ(projeto->arte_verso_x_mm, 12.5);
    EXPECT_EQ(projeto->arte_verso_y_mm, -3.0);
    EXPECT_EQ(projeto->escala_arte_verso, 1.5);
    EXPECT_TRUE(projeto->arte_frente.has_value());

    // The refresh is called by hand, as in the rotation test; after it the group of the back must
    // be off again.
    p.atualizar_arte();
    for (auto* b : p.botoes_verso) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(p.sp_arte_vx->isEnabled());
    // Without a back the page part goes, and a single numerator adds no count of numbers either,
    // so the sheet count stands alone.
    EXPECT_EQ(p.lbl_paginas->text(), "Sheets: 100");
}

TEST_F(ImagemTeste, TypingAPositionWritesEachKeystrokeUnderOneCoalescingKey) {
    projeto->arte_frente = "/a/frente.pdf";
    auto& p = montar();
    // Keys go to the line edit inside the spin box, since that is the child that takes the typing.
    auto* editor = p.sp_arte_fx->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selecting the shown text makes the first key replace it; otherwise the digit would be
    // inserted beside the old value.
    p.sp_arte_fx->selectAll();
    QTest::keyClick(editor, Qt::Key_2);
    EXPECT_EQ(projeto->arte_frente_x_mm, 2.0);
    QTest::keyClick(editor, Qt::Key_5);
    EXPECT_EQ(projeto->arte_frente_x_mm, 25.0);
    // Two keys give two full announcements, for 2 and then 25. Both carry the same key, so a
    // receiver can join them into one step.
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_arte_mover|arte_mover:frente:x)", "arte_transformada",
                                    "vai_mudar(hist_arte_mover|arte_mover:frente:x)", "arte_transformada"}));
    limpar();
    p.sp_arte_fy->setValue(7.0);
    EXPECT_EQ(projeto->arte_frente_y_mm, 7.0);
    // The key names side and axis, so a move in y is never joined with one in x.
    EXPECT_EQ(eventos, QStringList({"vai_mudar(hist_arte_mover|arte_mover:frente:y)", "arte_transformada"}));
}

TEST_F(ImagemTeste, RefreshingAfterTheWindowMovedTheArtworkAnnouncesNothing) {
    projeto->arte_frente = "/a/frente.pdf";
    auto& p = montar();
    projeto->arte_frente_x_mm = 60.0;
    projeto->arte_frente_y_mm = 96.0;
    // Setting a spin box to a new value normally emits its change signal. The refresh has to keep
    // that from being taken as an edit, or it would announce a move that is already in the
    // project.
    p.atualizar_arte();
    EXPECT_DOUBLE_EQ(p.sp_arte_fx->value(), 60.0);
    EXPECT_DOUBLE_EQ(p.sp_arte_fy->value(), 96.0);
    EXPECT_TRUE(eventos.isEmpty());
}

// The boxes span -5000 to 5000. A position outside is clamped for display alone, and the project
// keeps 9999 until that box is edited.
TEST_F(ImagemTeste, OutOfRangePositionIsShownClampedAndWrittenOnlyWhenThatBoxChanges) {
    projeto->arte_verso = "/a/verso.pdf";
    projeto->arte_verso_x_mm = 9999.0;
    projeto->arte_verso_y_mm = -9999.0;
    auto& p = montar();
    EXPECT_DOUBLE_EQ(p.sp_arte_vx->value(), 5000.0);
    EXPECT_DOUBLE_EQ(p.sp_arte_vy->value(), -5000.0);
    EXPECT_EQ(projeto->arte_verso_x_mm, 9999.0);
    p.sp_arte_vx->setValue(4000.0);
    EXPECT_EQ(projeto->arte_verso_x_mm, 4000.0);
    // Editing x leaves y at -9999 although its box shows -5000: each position box writes just its
    // own value.
    EXPECT_EQ(projeto->arte_verso_y_mm, -9999.0);
}

TEST_F(ImagemTeste, AlignAndFitButtonsAskTheWindowWithSideAndTarget) {
    // Both sides get artwork because clicks on disabled buttons would do nothing.
    projeto->arte_frente = "/a/frente.pdf";
    projeto->arte_verso = "/a/verso.pdf";
    auto& p = montar();
    QSignalSpy alinhar(&p, &gui::SidePanel::pedir_alinhar_arte);
    QSignalSpy ocupar(&p, &gui::SidePanel::pedir_ocupar_folha);
    QSignalSpy original(&p, &gui::SidePanel::pedir_original_arte);
    for (int i = 0; i < 6; ++i) QTest::mouseClick(p.botoes_verso[ALINHAR + i], Qt::LeftButton);
    QTest::mouseClick(p.botoes_frente[OCUPAR], Qt::LeftButton);
    QTest::mouseClick(p.botoes_verso[ORIGINAL], Qt::LeftButton);

    // The order must match the six buttons from ALINHAR on: three horizontal targets, then three
    // vertical ones. Button 3 gives "esquerda" and button 8 gives "baixo".
    const QStringList alvos{"esquerda", "centro_h", "direita", "topo", "centro_v", "baixo"};
    ASSERT_EQ(alinhar.count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(alinhar[i][0].toString(), "verso");
        EXPECT_EQ(alinhar[i][1].toString(), alvos[i]);
    }
    ASSERT_EQ(ocupar.count(), 1);
    EXPECT_EQ(ocupar[0][0].toString(), "frente");
    ASSERT_EQ(original.count(), 1);
    EXPECT_EQ(original[0][0].toString(), "verso");
    // The window takes its own snapshots for these.
    EXPECT_TRUE(eventos.isEmpty());
}
