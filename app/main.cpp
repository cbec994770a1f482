// Program entry: prepares the process and the application, shows the main
// window and opens a project named on the command line.
#include <QApplication>
#include <QIcon>

#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/recursos.h"
#include "gui/tema.h"

#ifdef _WIN32
#include <windows.h>
#include <shobjidl.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif
#endif

// Lets Windows group the taskbar button under the program's own identity
// and show the window's icon there. A failure changes nothing visible, so
// it is ignored.
static void _identidade_windows() {
#ifdef _WIN32
    SetCurrentProcessExplicitAppUserModelID(L"Brantiq.Velmora");
#endif
}

int main(int argc, char** argv) {
    _identidade_windows();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(QIcon(gui::caminho_recurso(QStringLiteral("icone.ico"))));
    // Before any widget exists, so every text is in one language.
    gui::definir_idioma(gui::idioma_salvo());
    gui::aplicar_aparencia();

    gui::JanelaPrincipal janela;
    janela.show();
    if (const auto caminho = gui::_projeto_dos_argumentos(QApplication::arguments())) {
        janela.abrir_arquivo(*caminho);
    }
    return app.exec();
}
