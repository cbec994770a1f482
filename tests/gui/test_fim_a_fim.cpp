// A print shop's whole job through the real window: four raffle tickets on
// an A4 sheet, numbered 1 to 1000 in cut-and-stack order with a stub, saved,
// reopened from the command line and printed to one PDF, which is then read
// back page by page. Everything goes through the widgets the operator uses:
// clicks, keys, a drop on the sheet and the dialogs' own buttons.
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "core/models.h"
#include "fim_a_fim_apoio.h"
#include "gui/dialogo_vias.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/pastas.h"
#include "gui/preview_canvas.h"
#include "gui/side_panel.h"

namespace {

using fim_a_fim::quando_modal;

// Factor from sheet millimetres to PDF points. arrastar_para_folha multiplies it by the zoom to
// find preview pixels, and the checks on the finished PDF use it alone, so both ends of the job
// share one scale.
constexpr double MM = core::MM_PARA_PT;
// Where the operator puts each ticket's number and the first ticket's stub,
// in sheet millimetres. The fourth number is right-aligned later, so it sits
// near the right edge.
struct Lugar {
    // Compared whole with the numerator's name, so it must match to the letter.
    const char* nome;
    // Measured from the sheet's top left corner. The PDF checks at the end repeat the ticket
    // positions as plain numbers, so a ticket moved here has to be moved there too.
    double x_mm, y_mm;
};
// The names are those the split wizard gives its four numerators, so these entries can be looked
// up only after dividir_em_vias has run.
const Lugar LUGARES[] = {{"N1", 113.0, 56.0}, {"N2", 113.0, 130.25}, {"N3", 100.0, 215.0},
                         {"N4", 195.0, 278.75}};
// This name comes into being when N1 is cloned. Before that, a lookup of it returns null.
const Lugar CANHOTO{"N1 (stub)", 6.0, 29.0};

// Positions in the panel's tab bar, used as they are for tabRect and currentIndex. Reordering the
// tabs means renumbering these.
enum Aba { ABA_PAGINA = 0, ABA_IMAGEM = 1, ABA_NUMERACAO = 2 };

// Keeps the event loop running while it waits, so worker signals and timers still arrive. Returns
// as soon as the condition holds, or false after 120 seconds.
bool esperar(const std::function<bool()>& condicao) { return QTest::qWaitFor(condicao, 120000); }

// The operator at one window.
struct Operador {
    // Owned by the test and not by the operator, so the saved project is still on disk when the
    // window is destroyed and the program started again.
    QTemporaryDir& pasta;
    std::unique_ptr<gui::JanelaPrincipal> janela;
    // Built on the window and declared after it, so that it is destroyed first. It holds the
    // prepared answers for dialogs and records the boxes shown.
    std::unique_ptr<teste::Roteiro> roteiro;

    explicit Operador(QTemporaryDir& p) : pasta(p) {}

    // The reference is good only while the current window lives, so it is fetched anew for each
    // use.
    gui::SidePanel& painel() const { return *janela->painel; }
    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }
    QString status() const { return janela->statusBar()->currentMessage(); }

    // Starts the program with a fresh window and a fresh script, so the recorded boxes begin at
    // zero. An ASSERT in a void helper leaves just that helper, which is why callers wrap these
    // calls in ASSERT_NO_FATAL_FAILURE. Before a second start the test resets roteiro and then
    // janela, in that order.
    void abrir_programa(const QStringList& argumentos = {}) {
        janela = std::make_unique<gui::JanelaPrincipal>();
        roteiro = std::make_unique<teste::Roteiro>(*janela);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        // Keyboard focus and shortcuts depend on an active window, so activation is requested and
        // waited for before any key is sent.
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        // What main() does with its arguments once the window is up.
        if (const auto projeto = gui::_projeto_dos_argumentos(QStringList{"velmora"} + argumentos))
            janela->abrir_arquivo(*projeto);
    }

    // The click is delivered straight to the widget, wherever it is, so visibility and enabled
    // state are checked first to keep to what an operator could really press. If the button opens
    // a modal dialog, this does not return until the dialog closes, so answers must be prepared
    // beforehand.
    void clicar(QWidget* alvo) {
        ASSERT_NE(alvo, nullptr);
        ASSERT_TRUE(alvo->isVisible()) << alvo->metaObject()->className() << " is not on screen";
        ASSERT_TRUE(alvo->isEnabled()) << alvo->metaObject()->className() << " is disabled";
        QTest::mouseClick(alvo, Qt::LeftButton);
    }

    // A key press on the window, as after a click on it: a dialog that
    // closed may have left no window active, and shortcuts need one.
    void atalho(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        if (QApplication::activeWindow() != janela.get()) {
            QApplication::setActiveWindow(janela.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        }
        // The key goes where a real one would, to the widget holding the focus. The window itself
        // is the fallback when nothing has it.
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : janela.get(), tecla, mods);
    }

    // Selects everything in a field and types over it.
    static void digitar(QWidget* campo, const QString& texto) {
        // Typing replaces the selection left by Ctrl+A. No Return is sent, so a field that needs
        // one to commit gets it from the caller, as in trocar_fonte. An empty text would leave the
        // old value in place.
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
    }

    // Clicks the middle of the tab and then checks the index, so a wrong tab number fails here and
    // not later on a hidden widget.
    void abrir_aba(Aba aba) {
        QTabBar* barra = painel().abas->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(aba).center());
        ASSERT_EQ(painel().abas->currentIndex(), aba);
    }

    // Matches through the id stored in the item, because the visible text carries more than the
    // name: an unplaced N1 reads "N1  (off page)". Returns null when no item belongs to that name.
    QListWidgetItem* item_da_lista(const QString& nome) const {
        for (int i = 0; i < painel().lista->count(); ++i) {
            QListWidgetItem* item = painel().lista->item(i);
            const auto num = janela->projeto->numerador_por_id(item->data(Qt::UserRole).toString().toStdString());
            if (num && QString::fromStdString(num->nome) == nome) return item;
        }
        return nullptr;
    }

    // Searches the current project on each call, so the test does not rely on undo, redo or a
    // reload keeping the same objects. Returns null when the name is unknown.
    std::shared_ptr<core::Numerador> numerador(const QString& nome) const {
        for (const auto& n : janela->projeto->numeradores)
            if (QString::fromStdString(n->nome) == nome) return n;
        return nullptr;
    }

    void escolher_na_lista(const QString& nome) {
        ASSERT_NO_FATAL_FAILURE(abrir_aba(ABA_NUMERACAO));
        QListWidgetItem* item = item_da_lista(nome);
        ASSERT_NE(item, nullptr) << nome.toStdString() << " is not in the list";
        // visualItemRect gives viewport coordinates, and a row scrolled out of view would lie
        // outside it. Scrolling comes first, and the click goes to the viewport and not to the
        // list widget.
        painel().lista->scrollToItem(item);
        QTest::mouseClick(painel().lista->viewport(), Qt::LeftButton, {},
                          painel().lista->visualItemRect(item).center());
        // The panel's property widgets act on the selected numerator, so a missed click would send
        // later edits to the wrong one.
        ASSERT_EQ(painel().id_selecionado(), QString::fromStdString(numerador(nome)->id));
    }

    // --- the job's steps ---------------------------------------------------------

    void abrir_arte_frente(const QString& caminho, const QString& resposta_verso) {
        ASSERT_NO_FATAL_FAILURE(abrir_aba(ABA_IMAGEM));
        // The path and the answer to the question about the back are queued before the click,
        // because both dialogs are answered while the click is still running.
        roteiro->abrir.push_back(caminho);
        roteiro->respostas.push_back(teste::botao(resposta_verso));
        ASSERT_NO_FATAL_FAILURE(clicar(painel().btn_abrir_frente));
    }

    // Moves one entry down from whatever is selected, so the result depends on the starting size:
    // from A4 it gives 297 × 420 mm.
    void escolher_folha_seguinte() {
        ASSERT_NO_FATAL_FAILURE(abrir_aba(ABA_PAGINA));
        painel().cb_folha->setFocus(Qt::TabFocusReason);
        QTest::keyClick(painel().cb_folha, Qt::Key_Down);
    }

    void ajustar_folha_a_arte() {
        ASSERT_NO_FATAL_FAILURE(abrir_aba(ABA_PAGINA));
        ASSERT_NO_FATAL_FAILURE(clicar(painel().btn_ajustar_folha));
    }

    // The range-split wizard, filled in field by field and confirmed with OK.
    void dividir_em_vias(int de, int ate, int vias, int jogos, int digitos, const QString& prefixo,
                         const QString& fonte, const QString& tamanho, QString* previa_vista) {
        ASSERT_NO_FATAL_FAILURE(abrir_aba(ABA_NUMERACAO));
        // Tells a wizard that was filled in from one that never appeared. Without it, a button
        // that did nothing would pass through this helper unnoticed.
        bool respondido = false;
        // Registered before the click, which blocks while the wizard is open. The captures by
        // reference are valid because the callback runs inside that click, with this function's
        // locals still alive.
        quando_modal<gui::_DialogoVias>([&](gui::_DialogoVias& d) {
            digitar(d.de, QString::number(de));
            digitar(d.ate, QString::number(ate));
            digitar(d.vias, QString::number(vias));
            digitar(d.jogos, QString::number(jogos));
            digitar(d.digitos, QString::number(digitos));
            digitar(d.prefixo, prefixo);
            digitar(d.fonte->lineEdit(), fonte);
            QTest::mouseClick(d.btn_negrito, Qt::LeftButton);
            digitar(d.tamanho, tamanho);
            *previa_vista = d.previa->text();
            respondido = true;
            // Closes the wizard, so the preview text has to be copied out before this point and
            // after the last field is typed.
            QTest::mouseClick(d.botoes->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        ASSERT_NO_FATAL_FAILURE(clicar(painel().btn_dividir));
        ASSERT_TRUE(respondido) << "the wizard did not open";
    }

    // What the operator's drop produces: the list's own drag data entering
    // the sheet, moving over it and dropped at the point of the sheet that
    // lies under those millimetres at the current zoom.
    void arrastar_para_folha(const QString& nome, double x_mm, double y_mm) {
        // The drag data is built from the list's current item, so the numerator must be selected
        // first.
        ASSERT_NO_FATAL_FAILURE(escolher_na_lista(nome));
        // The drag events keep a bare pointer to this data, so it is owned here until the drop has
        // been handled.
        std::unique_ptr<QMimeData> dados(painel().lista->_dados_arrasto());
        ASSERT_NE(dados, nullptr);
        gui::_Folha* folha = janela->canvas->folha();
        // Checked on its own because Qt offers a drag to parent widgets when the widget under it
        // takes no drops, and an acceptance could then come from somewhere else.
        ASSERT_TRUE(folha->acceptDrops()) << "the sheet refuses every drop";
        // Pixels per millimetre at the current zoom. At zoom 1.0 a point is a pixel, so 113 mm
        // falls about 320 pixels past the margin.
        const double f = janela->canvas->zoom() * MM;
        const QPointF ponto(gui::MARGEM + x_mm * f, gui::MARGEM + y_mm * f);
        const Qt::DropActions acoes = Qt::CopyAction;

        // Qt sends the move and the drop to the widget that accepted the enter event, so this one
        // must come first and be accepted.
        QDragEnterEvent entrada(ponto.toPoint(), acoes, dados.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(folha, &entrada);
        ASSERT_TRUE(entrada.isAccepted()) << "the sheet refused the list's drag";
        QDragMoveEvent passagem(ponto.toPoint(), acoes, dados.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(folha, &passagem);
        EXPECT_TRUE(folha->_fantasma_tp.has_value()) << "no ghost of the number under the cursor";
        // The enter and move events take whole pixels, but the drop carries the unrounded point.
        // The test compares the stored position to within 1e-9 mm, which rounding to a pixel would
        // break.
        QDropEvent soltura(ponto, acoes, dados.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(folha, &soltura);
        ASSERT_TRUE(soltura.isAccepted());
    }

    // The clone button works on the selected numerator. Afterwards the copy is the selected one,
    // off the page until it is dragged there.
    void clonar(const QString& nome) {
        ASSERT_NO_FATAL_FAILURE(escolher_na_lista(nome));
        ASSERT_NO_FATAL_FAILURE(clicar(painel().btn_clonar));
    }

    void trocar_fonte(const QString& fonte) {
        digitar(painel().cb_fonte->lineEdit(), fonte);
        // Return commits the typed name.
        QTest::keyClick(painel().cb_fonte->lineEdit(), Qt::Key_Return);
    }

    void trocar_cor(const QColor& cor) {
        // The colour is captured by value, and the callback is set up before the click because the
        // colour dialog blocks it.
        quando_modal<QColorDialog>([cor](QColorDialog& d) {
            d.setCurrentColor(cor);
            d.accept();
        });
        ASSERT_NO_FATAL_FAILURE(clicar(painel().btn_cor));
    }

    // Relative, like escolher_folha_seguinte: one step down from 0 gives 90 degrees. It acts on
    // the numerator selected at the time.
    void girar_um_passo() {
        painel().cb_rot->setFocus(Qt::TabFocusReason);
        QTest::keyClick(painel().cb_rot, Qt::Key_Down);
    }

    void salvar_como(const QString& caminho) {
        // The file dialog opens inside the shortcut, so its answer is queued first. The name may
        // come without an extension: "rifa" is saved as "rifa.velmo".
        roteiro->salvar.push_back(caminho);
        atalho(Qt::Key_S);
    }

    // Generates to `caminho`; with `cancelar`, presses the progress dialog's
    // Cancel button at once.
    void gerar(const QString& caminho, bool cancelar) {
        roteiro->salvar.push_back(caminho);
        ASSERT_NO_FATAL_FAILURE(clicar(painel().btn_gerar));
        // Generation runs on in the background after the click returns, so the progress dialog is
        // still there to be found before the event loop turns again.
        QProgressDialog* progresso = janela->_progresso;
        ASSERT_NE(progresso, nullptr) << "no progress dialog";
        if (cancelar) {
            // A QProgressDialog has a single push button, its Cancel button.
            auto* botao = progresso->findChild<QPushButton*>();
            ASSERT_NE(botao, nullptr);
            QTest::mouseClick(botao, Qt::LeftButton);
        }
        // Both the dialog and the worker must be gone before the caller looks at the file, the
        // status bar or the boxes. Either one alone could still leave work in progress.
        ASSERT_TRUE(esperar([&] { return janela->_progresso.isNull() && janela->_worker.isNull(); }));
    }
};

// Channels written with three decimals come back within one step of 255.
bool mesma_cor(int lida, int esperada) {
    // Compares red, green and blue separately. For example 200/255 is written as 0.784, which
    // times 255 is 199.92 and may be read as 199, one step off.
    for (int desloc : {16, 8, 0})
        if (std::abs(((lida >> desloc) & 0xFF) - ((esperada >> desloc) & 0xFF)) > 1) return false;
    return true;
}

// The prefix and the six digits must match what the test types into the wizard: 1 becomes "Nº
// 000001" and 1001 becomes "Nº 001001".
QString numero(int n) { return QStringLiteral("Nº ") + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

// The run of `texto` on the page that starts (or, right-aligned, ends) at
// the anchor; fails when there is none.
const fim_a_fim::Trecho* trecho_em(const std::vector<fim_a_fim::Trecho>& trechos, double x_pt, double y_pt,
                                   bool pela_ponta) {
    // Returns a pointer into the caller's vector, so that vector must be kept in a variable for as
    // long as the result is used. The tolerance of half a point is about 0.18 mm.
    for (const auto& t : trechos) {
        const double x = pela_ponta ? t.x1 : t.x0, y = pela_ponta ? t.y1 : t.y0;
        if (std::abs(x - x_pt) < 0.5 && std::abs(y - y_pt) < 0.5) return &t;
    }
    return nullptr;
}

}  // namespace

// One long scenario in which each step starts from the state the previous one left, so steps
// cannot be reordered freely. ASSERT guards what later lines index or dereference; EXPECT lets the
// job go on and report more.
TEST(FimAFim, UmTrabalhoDeRifaDoComecoAoFim) {
    // Set before the window is built, because the titles, statuses and button names below are
    // compared in English.
    gui::definir_idioma(QStringLiteral("en"));
    // Drops a setting kept from earlier runs, so the first window does not start from it.
    QSettings().remove(gui::CHAVE);
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arte = pasta.filePath(QStringLiteral("bilhetes.pdf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_EXEMPLOS "/bilhetes.pdf"), arte));

    // Declared after the folder, so the window is gone before the folder is deleted.
    Operador op(pasta);

    // --- an empty start --------------------------------------------------------
    ASSERT_NO_FATAL_FAILURE(op.abrir_programa());
    EXPECT_EQ(op.janela->windowTitle(), QStringLiteral("Velmora — untitled"));
    EXPECT_TRUE(op.janela->projeto->numeradores.empty());
    EXPECT_EQ(op.janela->_rotulo_paginas->text(), QStringLiteral("Pages: —"));
    EXPECT_FALSE(op.janela->act_desfazer->isEnabled());

    // --- the artwork: page 1 the front, page 2 accepted as the back ----------------
    ASSERT_NO_FATAL_FAILURE(op.abrir_arte_frente(arte, QStringLiteral("Yes")));
    ASSERT_EQ(op.roteiro->caixas.size(), 1u);
    EXPECT_EQ(op.roteiro->caixas[0].titulo, QStringLiteral("Back detected"));
    // Used for this step alone. Later steps go through op.janela again, since the window is
    // replaced further on.
    const auto& p = *op.janela->projeto;
    EXPECT_EQ(p.arte_frente, arte.toStdString());
    EXPECT_EQ(p.pagina_arte_frente, 0);
    EXPECT_EQ(p.arte_verso, arte.toStdString());
    // Page indexes count from zero, so the second page of the PDF is 1.
    EXPECT_EQ(p.pagina_arte_verso, 1);
    EXPECT_TRUE(op.janela->canvas->folha()->_imagem.has_value()) << "the front is not on the preview";

    // --- the sheet: a wrong size first, then fitted to the artwork ---------------
    ASSERT_NO_FATAL_FAILURE(op.escolher_folha_seguinte());  // A4 -> A3
    EXPECT_DOUBLE_EQ(op.janela->projeto->largura_folha_mm, 297.0);
    EXPECT_DOUBLE_EQ(op.janela->projeto->altura_folha_mm, 420.0);
    ASSERT_NO_FATAL_FAILURE(op.ajustar_folha_a_arte());
    EXPECT_DOUBLE_EQ(op.janela->projeto->largura_folha_mm, 210.0);
    EXPECT_DOUBLE_EQ(op.janela->projeto->altura_folha_mm, 297.0);
    EXPECT_EQ(op.status(), QStringLiteral("Sheet fit to artwork: 210.0 × 297.0 mm."));
    EXPECT_EQ(op.painel().cb_folha->currentText(), QStringLiteral("A4"));

    // --- 1 to 1000 across four numerators, in sets of 50 ---------------------------
    QString previa;
    ASSERT_NO_FATAL_FAILURE(
        op.dividir_em_vias(1, 1000, 4, 50, 6, QStringLiteral("Nº "), QStringLiteral("Helvetica"),
                           QStringLiteral("14"), &previa));
    // 1000 numbers over 4 numerators give 250 each, and 250 in sets of 50 give 5 sets.
    EXPECT_EQ(previa, QStringLiteral("1–1000 · 250 numbers per numerator = 5 set(s) of 50"));
    ASSERT_EQ(op.janela->projeto->numeradores.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& n = *op.janela->projeto->numeradores[static_cast<std::size_t>(i)];
        SCOPED_TRACE(n.nome);
        EXPECT_EQ(n.nome, "N" + std::to_string(i + 1));
        // Consecutive blocks of 250 with no gap or overlap: for i = 2 the range is 501 to 750.
        EXPECT_EQ(n.numero_inicial, 1 + 250 * i);
        EXPECT_EQ(n.numero_final, 250 * (i + 1));
        EXPECT_EQ(n.prefixo, "Nº ");
        EXPECT_EQ(n.digitos, 6);
        EXPECT_EQ(n.fonte, "Helvetica");
        EXPECT_TRUE(n.negrito);
        EXPECT_DOUBLE_EQ(n.tamanho_pt, 14.0);
        EXPECT_FALSE(n.colocado);
    }
    EXPECT_EQ(op.painel().lista->item(0)->text(), QStringLiteral("N1  (off page)"));

    // --- each ticket's number dragged from the list onto its ticket ---------------
    for (const Lugar& l : LUGARES) {
        SCOPED_TRACE(l.nome);
        ASSERT_NO_FATAL_FAILURE(op.arrastar_para_folha(QString::fromUtf8(l.nome), l.x_mm, l.y_mm));
        const auto n = op.numerador(QString::fromUtf8(l.nome));
        EXPECT_TRUE(n->colocado);
        EXPECT_NEAR(n->posicao_x_mm, l.x_mm, 1e-9);
        EXPECT_NEAR(n->posicao_y_mm, l.y_mm, 1e-9);
        // Once placed, the item loses its "(off page)" suffix and shows the bare name.
        EXPECT_EQ(op.item_da_lista(QString::fromUtf8(l.nome))->text(), QString::fromUtf8(l.nome));
        EXPECT_EQ(op.status(), QStringLiteral("'%1' placed at %2 × %3 mm.")
                                   .arg(QString::fromUtf8(l.nome))
                                   .arg(l.x_mm, 0, 'f', 1)
                                   .arg(l.y_mm, 0, 'f', 1));
    }
    // Each sheet takes one number from each of the four numerators, so 1000 numbers need 250
    // sheets, and the back doubles that to 500 pages.
    EXPECT_EQ(op.painel().lbl_paginas->text(),
              QStringLiteral("Sheets: 250   ·   1000 numbers · 4 numerators   ·   500 pages (w/ back)"));
    EXPECT_EQ(op.janela->_rotulo_paginas->text(), QStringLiteral("Pages: 500"));

    // --- the first ticket's stub: a clone of N1, placed on the stub --------------
    ASSERT_NO_FATAL_FAILURE(op.clonar(QStringLiteral("N1")));
    ASSERT_NE(op.numerador(QString::fromUtf8(CANHOTO.nome)), nullptr);
    EXPECT_EQ(op.painel().lista->currentItem()->text(), QStringLiteral("N1 (stub)  (clone, off page)"));
    ASSERT_NO_FATAL_FAILURE(op.arrastar_para_folha(QString::fromUtf8(CANHOTO.nome), CANHOTO.x_mm, CANHOTO.y_mm));
    const auto canhoto = op.numerador(QString::fromUtf8(CANHOTO.nome));
    EXPECT_TRUE(canhoto->colocado);
    EXPECT_EQ(canhoto->clone_de, op.numerador(QStringLiteral("N1"))->id);
    // Still four independent numerators: the stub adds no pages.
    EXPECT_EQ(op.janela->_rotulo_paginas->text(), QStringLiteral("Pages: 500"));
    // Four tickets and one stub on the preview.
    ASSERT_EQ(op.janela->canvas->folha()->_textos.size(), 5u);

    // --- formatting: a font and a colour, a rotation, an alignment ----------------
    ASSERT_NO_FATAL_FAILURE(op.escolher_na_lista(QStringLiteral("N2")));
    ASSERT_NO_FATAL_FAILURE(op.trocar_fonte(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(op.numerador(QStringLiteral("N2"))->fonte, "DejaVu Sans");
    ASSERT_NO_FATAL_FAILURE(op.trocar_cor(QColor(0, 90, 200)));
    EXPECT_EQ(op.numerador(QStringLiteral("N2"))->cor, (core::Cor{0, 90, 200}));
    // The same colour in hexadecimal: 90 is 5A and 200 is C8.
    EXPECT_EQ(op.painel().btn_cor->text(), QStringLiteral("#005AC8"));

    ASSERT_NO_FATAL_FAILURE(op.escolher_na_lista(QStringLiteral("N3")));
    ASSERT_NO_FATAL_FAILURE(op.girar_um_passo());
    EXPECT_EQ(op.numerador(QStringLiteral("N3"))->rotacao, 90);

    ASSERT_NO_FATAL_FAILURE(op.escolher_na_lista(QStringLiteral("N4")));
    ASSERT_NO_FATAL_FAILURE(op.clicar(op.painel().botoes_alinhar[2]));
    EXPECT_EQ(op.numerador(QStringLiteral("N4"))->alinhamento, "direita");

    // --- second thoughts: undo the last two, then redo them -----------------------
    ASSERT_NO_FATAL_FAILURE(op.atalho(Qt::Key_Z));
    EXPECT_EQ(op.status(), QStringLiteral("Undone: change properties"));
    EXPECT_EQ(op.numerador(QStringLiteral("N4"))->alinhamento, "esquerda");
    EXPECT_EQ(op.numerador(QStringLiteral("N3"))->rotacao, 90);
    ASSERT_NO_FATAL_FAILURE(op.atalho(Qt::Key_Z));
    EXPECT_EQ(op.numerador(QStringLiteral("N3"))->rotacao, 0);
    // The colour was set before the two undone changes, so it must survive them.
    EXPECT_EQ(op.numerador(QStringLiteral("N2"))->cor, (core::Cor{0, 90, 200}));
    // The panel still shows the numerator the operator was working on.
    EXPECT_EQ(op.painel().id_selecionado(), QString::fromStdString(op.numerador(QStringLiteral("N4"))->id));
    EXPECT_TRUE(op.janela->act_refazer->isEnabled());
    ASSERT_NO_FATAL_FAILURE(op.atalho(Qt::Key_Y));
    EXPECT_EQ(op.status(), QStringLiteral("Redone: change properties"));
    EXPECT_EQ(op.numerador(QStringLiteral("N3"))->rotacao, 90);
    ASSERT_NO_FATAL_FAILURE(op.atalho(Qt::Key_Y));
    EXPECT_EQ(op.numerador(QStringLiteral("N4"))->alinhamento, "direita");
    // Two undos and two redos leave nothing more to redo.
    EXPECT_FALSE(op.janela->act_refazer->isEnabled());
    // The live objects behind the preview are the redone ones.
    ASSERT_EQ(op.janela->canvas->folha()->_textos.size(), 5u);
    // Compares addresses, not contents. A preview still holding objects from before the redo could
    // look right while later edits to the project no longer reached it.
    for (const auto& tp : op.janela->canvas->folha()->_textos)
        EXPECT_EQ(tp.numerador.get(), op.numerador(QString::fromStdString(tp.numerador->nome)).get());

    // --- save, close, and start again from the command line ------------------------
    ASSERT_TRUE(op.janela->windowTitle().startsWith(QStringLiteral("Velmora — • ")));
    ASSERT_NO_FATAL_FAILURE(op.salvar_como(op.arquivo(QStringLiteral("rifa"))));
    const QString projeto_salvo = op.arquivo(QStringLiteral("rifa.velmo"));
    ASSERT_TRUE(QFileInfo::exists(projeto_salvo));
    EXPECT_EQ(op.janela->windowTitle(), QStringLiteral("Velmora — rifa.velmo"));
    EXPECT_EQ(op.status(), QStringLiteral("Project saved: ") + projeto_salvo);
    // Taken while the window still exists, to be compared with what the second window loads from
    // the file.
    const core::Json gravado = op.janela->projeto->to_dict();
    // The record of boxes grows over the whole session, so silence on closing is measured as an
    // unchanged count.
    const std::size_t caixas_antes = op.roteiro->caixas.size();
    EXPECT_TRUE(op.janela->close()) << "the window refused to close after a save";
    EXPECT_EQ(op.roteiro->caixas.size(), caixas_antes) << "closing a saved project asked something";
    // The script goes before the window it was built on.
    op.roteiro.reset();
    op.janela.reset();

    ASSERT_NO_FATAL_FAILURE(op.abrir_programa({QStringLiteral("--verbose"), projeto_salvo}));
    EXPECT_TRUE(op.roteiro->caixas.empty());
    EXPECT_EQ(op.janela->projeto->to_dict(), gravado);
    EXPECT_EQ(op.janela->windowTitle(), QStringLiteral("Velmora — rifa.velmo"));
    // Opening a file is not itself a change to undo.
    EXPECT_FALSE(op.janela->act_desfazer->isEnabled());
    EXPECT_EQ(op.painel().lista->count(), 5);
    EXPECT_EQ(op.janela->_rotulo_paginas->text(), QStringLiteral("Pages: 500"));
    // The sheet is on show, fitted to the preview, with the first sheet's numbers.
    EXPECT_TRUE(op.janela->canvas->folha()->_imagem.has_value());
    EXPECT_NE(op.janela->canvas->zoom(), 1.0);
    ASSERT_EQ(op.janela->canvas->folha()->_textos.size(), 5u);
    EXPECT_EQ(op.janela->canvas->folha()->_textos[0].texto, numero(1).toStdString());

    // --- generate: one run cancelled, one completed -------------------------------
    const QString cancelado = op.arquivo(QStringLiteral("cancelado.pdf"));
    ASSERT_NO_FATAL_FAILURE(op.gerar(cancelado, true));
    EXPECT_TRUE(op.status().startsWith(QStringLiteral("Generation cancelled ("))) << op.status().toStdString();
    EXPECT_FALSE(QFileInfo::exists(cancelado)) << "a cancelled run left a file";
    EXPECT_TRUE(op.roteiro->caixas.empty()) << "a cancelled run showed a box";

    const QString saida = op.arquivo(QStringLiteral("rifa_numerada.pdf"));
    // Given without an extension, while the file, the box and the status must all show it with
    // ".pdf".
    ASSERT_NO_FATAL_FAILURE(op.gerar(op.arquivo(QStringLiteral("rifa_numerada")), false));
    ASSERT_EQ(op.roteiro->caixas.size(), 1u);
    EXPECT_EQ(op.roteiro->caixas[0].titulo, QStringLiteral("Generate PDF"));
    EXPECT_EQ(op.roteiro->caixas[0].texto, QStringLiteral("PDF generated with 500 pages:\n") + saida);
    EXPECT_EQ(op.status(), QStringLiteral("PDF generated: ") + saida);
    ASSERT_TRUE(QFileInfo::exists(saida));

    // --- the press's view of the PDF -----------------------------------------------
    const auto paginas = fim_a_fim::ler_pdf(saida.toStdString());
    ASSERT_EQ(paginas.size(), 500u);
    // One form for the front and one for the back, reused across all 500 pages.
    EXPECT_EQ(teste::contar_xobjects_de_formulario(saida.toStdString()), 2) << "each side's artwork stored once";
    // Each page adds the forms it uses to its side's set. If all pages of a side share one form,
    // the set ends with a single entry.
    std::set<int> forma_frente, forma_verso;
    // One past the last number, to catch a range that runs over its end.
    const QString nunca_impresso = numero(1001);
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        const auto& pg = paginas[i];
        // Fronts and backs alternate, front first. Pages 0 and 1 are sheet 0, and pages 498 and
        // 499 are sheet 249.
        const bool frente = i % 2 == 0;
        const int folha = static_cast<int>(i / 2);
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_NEAR(pg.largura_pt, 210.0 * MM, 0.05);
        EXPECT_NEAR(pg.altura_pt, 297.0 * MM, 0.05);
        EXPECT_EQ(pg.formularios.size(), 1u);
        (frente ? forma_frente : forma_verso).insert(pg.formularios.begin(), pg.formularios.end());
        const QString texto = pg.texto();
        if (!frente) {
            EXPECT_TRUE(texto.contains(QStringLiteral("REGULAMENTO")));
            EXPECT_FALSE(texto.contains(QStringLiteral("Nº "))) << "a back page carries numbers";
            continue;
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("RIFA DA PRIMAVERA")));
        // The four tickets and the stub.
        EXPECT_EQ(pg.trechos(QStringLiteral("Nº ")).size(), 5u);
        EXPECT_FALSE(texto.contains(nunca_impresso));

        // Cut and stack: ticket row r shows 250 × r + the sheet's index + 1.
        const auto t1 = pg.trechos(numero(1 + folha));
        const auto t2 = pg.trechos(numero(251 + folha));
        const auto t3 = pg.trechos(numero(501 + folha));
        const auto t4 = pg.trechos(numero(751 + folha));
        const auto* n1 = trecho_em(t1, 113.0 * MM, 56.0 * MM, false);
        const auto* stub = trecho_em(t1, CANHOTO.x_mm * MM, CANHOTO.y_mm * MM, false);
        const auto* n2 = trecho_em(t2, 113.0 * MM, 130.25 * MM, false);
        const auto* n3 = trecho_em(t3, 100.0 * MM, 215.0 * MM, false);
        // Right-aligned text is anchored at its end, so its start would move with the width of the
        // digits.
        const auto* n4 = trecho_em(t4, 195.0 * MM, 278.75 * MM, true);
        ASSERT_NE(n1, nullptr) << texto.toStdString();
        ASSERT_NE(stub, nullptr) << texto.toStdString();
        ASSERT_NE(n2, nullptr) << texto.toStdString();
        ASSERT_NE(n3, nullptr) << texto.toStdString();
        ASSERT_NE(n4, nullptr) << "the right-aligned number does not end at its anchor: " << texto.toStdString();
        if (folha != 0 && folha != 249) continue;  // the looks are the same on every sheet
        EXPECT_EQ(n1->cor, 0x000000);
        EXPECT_NE(n1->fonte.find("Helvetica-Bold"), std::string::npos) << n1->fonte;
        EXPECT_NE(n2->fonte.find("DejaVu"), std::string::npos) << n2->fonte;
        EXPECT_TRUE(mesma_cor(n2->cor, 0x005AC8)) << std::hex << n2->cor;
        EXPECT_NEAR(n2->dx, 1.0, 1e-6);
        // Vertical positions grow down the page here, so text running upwards has a direction of
        // -1 and ends at a smaller y than it starts.
        EXPECT_NEAR(n3->dy, -1.0, 1e-6) << "the turned number does not read upwards";
        EXPECT_LT(n3->y1, n3->y0);
        EXPECT_NEAR(n4->dx, 1.0, 1e-6);
        EXPECT_LT(n4->x0, 195.0 * MM);
    }
    EXPECT_EQ(forma_frente.size(), 1u) << "every front must show the one stored front";
    EXPECT_EQ(forma_verso.size(), 1u) << "every back must show the one stored back";
    // Without this, one artwork printed on both sides would satisfy the two checks above.
    EXPECT_NE(forma_frente, forma_verso);
}
