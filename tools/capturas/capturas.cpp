// Screenshots of the real window for the README, in each interface language.
//
//   velmora-capturas PROJETO.velmo PASTA [PASTA_DE_INSPECAO]
//
// Opens the project in the window as the program does at start-up, shows
// it in use (the Numbering tab with the first numerator selected and the
// sheet fitted to the preview) and writes PASTA/janela.png (Portuguese),
// janela_en.png and janela_es.png. With a third argument it also writes,
// for every language, each tab of the panel at the window's starting size
// and at the panel's narrowest width, and the range-split wizard, so that
// clipped texts can be looked for.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "gui/dialogo_vias.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/preview_canvas.h"
#include "gui/recursos.h"
#include "gui/side_panel.h"
#include "gui/tema.h"

namespace {

// Lets the window lay itself out and paint before it is grabbed.
void assentar() {
    for (int i = 0; i < 3; ++i) {
        QEventLoop laco;
        QTimer::singleShot(60, &laco, &QEventLoop::quit);
        laco.exec();
    }
}

bool gravar(QWidget& widget, const QString& caminho) {
    if (widget.grab().save(caminho, "PNG")) return true;
    std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(caminho));
    return false;
}

QString sufixo(const QString& idioma) {
    return idioma == QLatin1String("pt") ? QString() : QStringLiteral("_") + idioma;
}

// The window with the example open, in use, in the current language.
std::unique_ptr<gui::JanelaPrincipal> janela_em_uso(const QString& projeto) {
    auto janela = std::make_unique<gui::JanelaPrincipal>();
    // No box may wait for a click that never comes; say what it said instead.
    janela->ganchos.executar_caixa = [](QMessageBox& caixa) -> QAbstractButton* {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caixa.windowTitle()), qPrintable(caixa.text()));
        return nullptr;
    };
    janela->show();
    assentar();
    if (!janela->abrir_arquivo(projeto)) return nullptr;
    gui::SidePanel& painel = *janela->painel;
    painel.abas->setCurrentIndex(2);
    if (!janela->projeto->numeradores.empty())
        painel.selecionar(QString::fromStdString(janela->projeto->numeradores.front()->id));
    assentar();
    janela->canvas->ajustar_na_janela();
    assentar();
    return janela;
}

// Widgets of the current tab that reach past what the tab shows, and
// buttons and fields narrower than their text needs: where texts get cut.
void relatar_larguras(gui::JanelaPrincipal& janela, const QString& quando, std::FILE* relatorio) {
    QWidget* aba = janela.painel->abas->currentWidget();
    auto* rolagem = qobject_cast<QScrollArea*>(aba);
    QWidget* conteudo = rolagem ? rolagem->widget() : aba;
    const int visivel = rolagem ? rolagem->viewport()->width() : aba->width();
    std::fprintf(relatorio, "%s: visible %d px, content %d px (minimum %d)\n", qPrintable(quando), visivel,
                 conteudo->width(), conteudo->minimumSizeHint().width());
    for (QWidget* w : conteudo->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texto = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w)) texto = l->text();
        else if (auto* c = qobject_cast<QComboBox*>(w)) texto = c->currentText();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) texto = s->text();
        else continue;
        const int direita = w->mapTo(conteudo, QPoint(w->width(), 0)).x();
        const bool apertado = w->width() < w->sizeHint().width();
        if (direita > visivel || apertado)
            std::fprintf(relatorio, "  %s \"%s\": width %d, needs %d%s\n", w->metaObject()->className(),
                         qPrintable(texto), w->width(), w->sizeHint().width(),
                         direita > visivel ? ", runs past the visible edge" : "");
    }
}

bool inspecionar(gui::JanelaPrincipal& janela, const QDir& pasta, const QString& idioma) {
    std::FILE* relatorio = std::fopen(qPrintable(pasta.filePath(idioma + QStringLiteral("_larguras.txt"))), "w");
    const char* abas[] = {"pagina", "imagem", "numeracao"};
    auto* divisor = qobject_cast<QSplitter*>(janela.centralWidget());
    const QList<int> inicial = divisor ? divisor->sizes() : QList<int>();
    bool ok = true;
    for (const bool minima : {false, true}) {
        if (divisor && minima) {
            const int resto = inicial.value(0) + inicial.value(1) - janela.painel->minimumWidth();
            divisor->setSizes({janela.painel->minimumWidth(), resto});
        }
        for (int aba = 0; aba < 3; ++aba) {
            janela.painel->abas->setCurrentIndex(aba);
            assentar();
            const QString nome = QStringLiteral("%1_%2_%3.png")
                                     .arg(idioma, QString::fromLatin1(abas[aba]),
                                          minima ? QStringLiteral("minima") : QStringLiteral("inicial"));
            ok = gravar(janela, pasta.filePath(nome)) && ok;
            if (relatorio) relatar_larguras(janela, nome, relatorio);
            // A tab taller than the panel: its lower part too.
            auto* rolagem = qobject_cast<QScrollArea*>(janela.painel->abas->currentWidget());
            if (rolagem && rolagem->verticalScrollBar()->maximum() > 0) {
                rolagem->verticalScrollBar()->setValue(rolagem->verticalScrollBar()->maximum());
                assentar();
                ok = gravar(janela, pasta.filePath(QString(nome).replace(QStringLiteral(".png"), QStringLiteral("_fim.png")))) && ok;
                rolagem->verticalScrollBar()->setValue(0);
            }
        }
    }
    if (divisor) divisor->setSizes(inicial);
    if (relatorio) std::fclose(relatorio);

    gui::_DialogoVias assistente(&janela);
    assistente.show();
    assentar();
    ok = gravar(assistente, pasta.filePath(idioma + QStringLiteral("_assistente.png"))) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program's own set-up, with a settings store of its own so that the
    // operator's remembered folder and language are left alone.
    QCoreApplication::setApplicationName(QStringLiteral("Velmora-capturas"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora-capturas"));
    QApplication::setWindowIcon(QIcon(gui::caminho_recurso(QStringLiteral("icone.ico"))));
    gui::aplicar_aparencia();

    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "Uso: velmora-capturas PROJETO.velmo PASTA [PASTA_DE_INSPECAO]\n");
        return 2;
    }
    const QString projeto = args[1];
    const QDir saida(args[2]);
    QDir().mkpath(saida.path());
    std::optional<QDir> inspecao;
    if (args.size() > 3) {
        inspecao = QDir(args[3]);
        QDir().mkpath(inspecao->path());
    }

    bool ok = true;
    for (const QString& idioma : gui::IDIOMAS) {
        // Before the window exists, as at start-up: every text in one language.
        gui::definir_idioma(idioma);
        auto janela = janela_em_uso(projeto);
        if (!janela) return 1;
        const QString arquivo = saida.filePath(QStringLiteral("janela") + sufixo(idioma) + QStringLiteral(".png"));
        ok = gravar(*janela, arquivo) && ok;
        if (inspecao) ok = inspecionar(*janela, *inspecao, idioma) && ok;
        // Nothing was changed on purpose; closing must not ask.
        janela->_estado_salvo = janela->projeto->to_dict();
    }
    return ok ? 0 : 1;
}
