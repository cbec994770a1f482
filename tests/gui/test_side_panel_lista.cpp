// The numerator list of the side panel: labels, selection, the drag payload
// and the New, Clone and Delete commands.
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "gui/preview_canvas.h"
#include "painel_teste.h"

using ListaTeste = teste::PainelTeste;

// The marks stand in one pair of brackets after two spaces, with the clone mark before the
// off-page mark. A placed numerator without a parent shows its bare name.
TEST_F(ListaTeste, LabelsCarryTheMarksOfEachState) {
    auto colocado = adicionar("N1", 1, 10);
    auto fora = adicionar("N1", 1, 10, false);
    auto clone_fora = adicionar("N1 (stub)", 1, 1, false);
    clone_fora->clone_de = colocado->id;
    auto clone_sem_nome = adicionar("", 1, 1);
    clone_sem_nome->clone_de = colocado->id;
    auto& p = montar();
    ASSERT_EQ(p.lista->count(), 4);
    EXPECT_EQ(p.lista->item(0)->text(), "N1");
    EXPECT_EQ(p.lista->item(1)->text(), "N1  (off page)");
    EXPECT_EQ(p.lista->item(2)->text(), "N1 (stub)  (clone, off page)");
    EXPECT_EQ(p.lista->item(3)->text(), "Unnamed  (clone)");
    // Each row carries its numerator's id as user data. Labels can't serve for lookup, since two
    // numerators here share the name N1.
    EXPECT_EQ(p.lista->item(2)->data(Qt::UserRole).toString(), id_de(clone_fora));
}

TEST_F(ListaTeste, AtRestNothingIsSelectedAndTheFormIsDisabled) {
    adicionar("N1", 1, 10);
    auto& p = montar();
    EXPECT_EQ(p.lista->currentItem(), nullptr);
    EXPECT_EQ(p.id_selecionado(), "");
    EXPECT_FALSE(p.form_widget->isEnabled());
    EXPECT_FALSE(p.btn_inserir->isEnabled());
    EXPECT_FALSE(p.btn_tirar->isEnabled());
    // These buttons stay clickable with no selection, so the handlers behind Clone and Delete must
    // cope with a missing current numerator themselves.
    for (auto* b : {p.btn_novo, p.btn_clonar, p.btn_excluir, p.btn_dividir}) EXPECT_TRUE(b->isEnabled());
}

// The two page buttons exclude each other: a placed numerator can only be taken off the page, and
// one that is off the page can only be inserted.
TEST_F(ListaTeste, SelectingReportsTheIdAndSetsThePageButtons) {
    auto colocado = adicionar("N1", 1, 10);
    auto fora = adicionar("N2", 1, 10, false);
    auto& p = montar();
    p.selecionar(id_de(colocado));
    EXPECT_EQ(eventos, QStringList({"selecao(" + id_de(colocado) + ")"}));
    EXPECT_EQ(p.id_selecionado(), id_de(colocado));
    EXPECT_TRUE(p.form_widget->isEnabled());
    EXPECT_FALSE(p.btn_inserir->isEnabled());
    EXPECT_TRUE(p.btn_tirar->isEnabled());

    p.selecionar(id_de(fora));
    EXPECT_TRUE(p.btn_inserir->isEnabled());
    EXPECT_FALSE(p.btn_tirar->isEnabled());

    limpar();
    // An id that matches no row must leave the current selection as it is. Clearing it instead
    // would announce an empty selection and disable the form.
    p.selecionar("nenhum");
    EXPECT_EQ(p.id_selecionado(), id_de(fora));
    EXPECT_TRUE(eventos.isEmpty());
}

// The loading flag is a plain boolean: the form fill inside the rebuild
// clears it, so the emptied selection is announced during the rebuild.
TEST_F(ListaTeste, RebuildingWithoutAnIdAnnouncesTheEmptySelectionWhenSomethingWasSelected) {
    auto n1 = adicionar("N1", 1, 10);
    auto& p = montar();
    p.recarregar_lista();
    EXPECT_TRUE(eventos.isEmpty());  // nothing was selected

    p.selecionar(id_de(n1));
    limpar();
    // The selection existed before the rebuild and no id asks for it back, so exactly one empty
    // selection is announced and form and page buttons go off.
    p.recarregar_lista();
    EXPECT_EQ(eventos, QStringList({"selecao()"}));
    EXPECT_EQ(p.lista->currentItem(), nullptr);
    EXPECT_FALSE(p.form_widget->isEnabled());
    EXPECT_FALSE(p.btn_inserir->isEnabled());
    EXPECT_FALSE(p.btn_tirar->isEnabled());
    // The flag must be down again at the end; left set, it would keep later selections from being
    // announced.
    EXPECT_FALSE(p._carregando);
}

// A rebuild with an id makes two announcements, first the empty selection and then the wanted one.
// A receiver must therefore accept a short moment without a current numerator, even though the
// list ends up with N2 selected.
TEST_F(ListaTeste, RebuildingWithAnIdSelectsItAfterAnnouncingTheEmptySelection) {
    auto n1 = adicionar("N1", 1, 10);
    auto n2 = adicionar("N2", 1, 10);
    auto& p = montar();
    p.selecionar(id_de(n1));
    limpar();
    p.recarregar_lista(id_de(n2));
    EXPECT_EQ(eventos, QStringList({"selecao()", "selecao(" + id_de(n2) + ")"}));
    EXPECT_EQ(p.id_selecionado(), id_de(n2));
    EXPECT_TRUE(p.form_widget->isEnabled());
}

// The name comes from the count and not from the highest number in use: three numerators exist, so
// the new one is N4 although an N4 is already there. Names may repeat; ids may not.
TEST_F(ListaTeste, NewNumeratorIsNamedByTheCountAndSelected) {
    adicionar("N1", 1, 10);
    adicionar("N4", 1, 10);
    adicionar("N3", 1, 10);
    auto& p = montar();
    const auto antes = projeto->to_dict();
    QTest::mouseClick(p.btn_novo, Qt::LeftButton);

    ASSERT_EQ(projeto->numeradores.size(), 4u);
    const auto novo = projeto->numeradores.back();
    EXPECT_EQ(novo->nome, "N4");
    EXPECT_EQ(novo->numero_inicial, 1);
    EXPECT_EQ(novo->numero_final, 1);
    EXPECT_EQ(novo->digitos, 4);
    EXPECT_FALSE(novo->colocado);
    EXPECT_EQ(novo->fonte, "Arial");
    EXPECT_EQ(novo->alinhamento, "esquerda");
    EXPECT_FALSE(novo->clone_de.has_value());
    // Element 1 is the older N4, so this compares the two numerators that share a name.
    EXPECT_NE(novo->id, projeto->numeradores[1]->id);

    ASSERT_EQ(snapshots.size(), 1u);
    // The recorded state still has three numerators, which shows that the announcement comes
    // before the new one is added.
    EXPECT_EQ(snapshots[0], antes);
    const QString sel = "selecao(" + id_de(novo) + ")";
    // The first event and the last two are fixed, and whatever the list rebuild announces in
    // between is left open. The order matters: the project is reported as changed before the new
    // selection.
    EXPECT_EQ(eventos.first(), "vai_mudar(hist_novo|)");
    EXPECT_EQ(eventos.mid(eventos.size() - 2), QStringList({"projeto_mudou", sel}));
    EXPECT_EQ(p.lista->item(3)->text(), "N4  (off page)");
    EXPECT_EQ(p.id_selecionado(), id_de(novo));
    EXPECT_TRUE(p.btn_inserir->isEnabled());
    EXPECT_FALSE(p.btn_tirar->isEnabled());
    EXPECT_EQ(p.ed_nome->text(), "N4");
}

TEST_F(ListaTeste, CloneCopiesTheFormatButNotAlignmentPositionOrRange) {
    // The source gets distinctive values in the copied fields, so one that is forgotten shows up
    // below as a mismatch.
    auto n1 = adicionar("N1", 100, 199);
    n1->digitos = 6;
    n1->prefixo = "A-";
    n1->sufixo = "/X";
    n1->fonte = "DejaVu Sans";
    n1->negrito = true;
    n1->italico = true;
    n1->tamanho_pt = 18.5;
    n1->cor = {200, 10, 20};
    n1->rotacao = 90;
    // Alignment, position and range are set on the source as well, to prove that they are left
    // behind: the clone starts at "esquerda", 0.0, 0.0 and 1..1 instead of "direita", 40, 50 and
    // 100..199.
    n1->alinhamento = "direita";
    n1->posicao_x_mm = 40.0;
    n1->posicao_y_mm = 50.0;
    auto& p = montar();
    p.selecionar(id_de(n1));
    limpar();
    QTest::mouseClick(p.btn_clonar, Qt::LeftButton);

    ASSERT_EQ(projeto->numeradores.size(), 2u);
    const auto c = projeto->numeradores.back();
    EXPECT_EQ(c->nome, "N1 (stub)");
    // The link to the original is its id, so it doesn't depend on the original's name.
    EXPECT_EQ(c->clone_de, n1->id);
    EXPECT_FALSE(c->colocado);
    EXPECT_EQ(c->digitos, 6);
    EXPECT_EQ(c->prefixo, "A-");
    EXPECT_EQ(c->sufixo, "/X");
    EXPECT_EQ(c->fonte, "DejaVu Sans");
    EXPECT_TRUE(c->negrito);
    EXPECT_TRUE(c->italico);
    EXPECT_EQ(c->tamanho_pt, 18.5);
    EXPECT_EQ(c->cor, (core::Cor{200, 10, 20}));
    EXPECT_EQ(c->rotacao, 90);
    EXPECT_EQ(c->alinhamento, "esquerda");
    EXPECT_EQ(c->posicao_x_mm, 0.0);
    EXPECT_EQ(c->posicao_y_mm, 0.0);
    EXPECT_EQ(c->numero_inicial, 1);
    EXPECT_EQ(c->numero_final, 1);
    EXPECT_EQ(p.lista->item(1)->text(), "N1 (stub)  (clone, off page)");
    EXPECT_EQ(eventos.first(), "vai_mudar(hist_clonar|)");
    // The clone becomes the current numerator, so the following edits go to it and not to the
    // original.
    EXPECT_EQ(eventos.mid(eventos.size() - 2), QStringList({"projeto_mudou", "selecao(" + id_de(c) + ")"}));
    EXPECT_EQ(p.id_selecionado(), id_de(c));
}

// Clones go one level deep: a numerator that has a parent cannot become a parent. The refusal must
// come before the announcement, since nothing will change.
TEST_F(ListaTeste, CloningACloneIsRefusedWithTheBoxAndChangesNothing) {
    auto n1 = adicionar("N1", 1, 10);
    auto c = adicionar("N1 (stub)", 1, 1);
    c->clone_de = n1->id;
    auto& p = montar();
    p.selecionar(id_de(c));
    limpar();
    QTest::mouseClick(p.btn_clonar, Qt::LeftButton);
    EXPECT_EQ(projeto->numeradores.size(), 2u);
    EXPECT_TRUE(eventos.isEmpty());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].icone, QMessageBox::Information);
    EXPECT_EQ(caixas[0].titulo, "Clone");
    EXPECT_EQ(caixas[0].texto, "Clone the original numerator, not a clone.");
}

// Five ways into a command are tried with nothing selected. Each has to return before it
// announces, shows a message box or asks for a colour.
TEST_F(ListaTeste, CommandsWithoutACurrentNumeratorAnnounceNothing) {
    adicionar("N1", 1, 10);
    auto& p = montar();
    const auto antes = projeto->to_dict();
    QTest::mouseClick(p.btn_clonar, Qt::LeftButton);
    QTest::mouseClick(p.btn_excluir, Qt::LeftButton);
    // Called directly because the form is disabled at rest.
    p._aplicar_a_todos();
    p._escolher_cor();
    p._aplicar_campos();
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_TRUE(caixas.empty());
    EXPECT_TRUE(cores_iniciais.empty());
    EXPECT_EQ(projeto->to_dict(), antes);
}

TEST_F(ListaTeste, DeletingWithClonesAsksOnceAndYesRemovesAllInOneStep) {
    auto n1 = adicionar("N1", 1, 10);
    auto n2 = adicionar("N2", 1, 10);
    auto c1 = adicionar("c1", 1, 1);
    auto c2 = adicionar("c2", 1, 1);
    c1->clone_de = n1->id;
    c2->clone_de = n1->id;
    auto& p = montar();
    p.selecionar(id_de(n1));

    // No: nothing changes.
    limpar();
    // Supplies the answer that the next message box will return.
    respostas = {QMessageBox::No};
    QTest::mouseClick(p.btn_excluir, Qt::LeftButton);
    EXPECT_EQ(projeto->numeradores.size(), 4u);
    EXPECT_TRUE(eventos.isEmpty());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, "Delete");
    // The number in the text counts the clones alone, not the numerator itself.
    EXPECT_EQ(caixas[0].texto, "'N1' has 2 clone(s). Delete the numerator and its clones?");
    EXPECT_EQ(caixas[0].botoes.size(), 2);

    // Yes: the numerator and both clones go, in one announcement.
    limpar();
    const auto antes = projeto->to_dict();
    respostas = {QMessageBox::Yes};
    QTest::mouseClick(p.btn_excluir, Qt::LeftButton);
    ASSERT_EQ(caixas.size(), 1u);
    ASSERT_EQ(projeto->numeradores.size(), 1u);
    // Of the four, N1, c1 and c2 go and N2 stays. Comparing the pointers shows that it is still
    // the same object and not a rebuilt copy.
    EXPECT_EQ(projeto->numeradores[0], n2);
    // Three removals share one snapshot. An announcement for each removal would record states in
    // which a clone had lost its parent or its siblings.
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0], antes);
    EXPECT_EQ(eventos.first(), "vai_mudar(hist_excluir|)");
    // Nothing is selected after a deletion; the remaining N2 does not take over.
    EXPECT_EQ(eventos.mid(eventos.size() - 2), QStringList({"projeto_mudou", "selecao()"}));
    EXPECT_EQ(p.lista->count(), 1);
    EXPECT_EQ(p.lista->currentItem(), nullptr);
}

// No numerator has this clone as its parent, so there is nothing more to lose and no question is
// asked. The link runs from clone to parent, and the parent must survive.
TEST_F(ListaTeste, DeletingACloneAsksNothingAndLeavesTheParent) {
    auto n1 = adicionar("N1", 1, 10);
    auto c = adicionar("c", 1, 1);
    c->clone_de = n1->id;
    auto& p = montar();
    p.selecionar(id_de(c));
    limpar();
    QTest::mouseClick(p.btn_excluir, Qt::LeftButton);
    EXPECT_TRUE(caixas.empty());
    ASSERT_EQ(projeto->numeradores.size(), 1u);
    EXPECT_EQ(projeto->numeradores[0], n1);
    EXPECT_EQ(eventos.first(), "vai_mudar(hist_excluir|)");
}

TEST_F(ListaTeste, DragCarriesTheCurrentItemsIdInTheNumeratorFormat) {
    auto n1 = adicionar("N1", 1, 10);
    auto n2 = adicionar("N2", 1, 10, false);
    auto& p = montar();
    // Without a current item there is no payload, so code that starts a drag must handle a null
    // pointer.
    EXPECT_EQ(p.lista->_dados_arrasto(), nullptr);

    p.selecionar(id_de(n2));
    // The caller owns the returned object. No drag takes it over here, so the smart pointer
    // deletes it.
    std::unique_ptr<QMimeData> dados(p.lista->_dados_arrasto());
    ASSERT_NE(dados, nullptr);
    EXPECT_EQ(dados->formats(), QStringList({"application/x-numerador-id"}));
    // The literal pins the shared constant. Checking both means that a renamed format is noticed
    // here, not just when drops stop being recognised.
    EXPECT_EQ(gui::MIME_NUMERADOR, "application/x-numerador-id");
    // The payload is the plain UTF-8 bytes of the id, without any wrapping, so the receiver can
    // look the numerator up directly.
    EXPECT_EQ(dados->data(gui::MIME_NUMERADOR), id_de(n2).toUtf8());
    // The list is a drag source alone; accepting drops would let rows be dropped back onto it.
    EXPECT_FALSE(p.lista->acceptDrops());
    EXPECT_EQ(p.lista->dragDropMode(), QAbstractItemView::DragOnly);
}
