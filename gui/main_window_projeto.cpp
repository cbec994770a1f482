// Whole-project commands: new, open, save, save as, and the load step that
// brings the window into line with a replaced project.
#include <QFileInfo>

#include "core/projeto_arquivo.h"
#include "gui/historico.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/pastas.h"
#include "gui/preview_canvas.h"
#include "gui/side_panel.h"

namespace gui {

// Creates, reads and writes whole projects and swaps the one the window works on. Reading passes
// through _ler_projeto, which reports its own errors and returns null, so the current project
// stays untouched until a file has been read completely. _carregar_projeto then replaces the
// project and brings history, panel and canvas into line with it. Both save commands end in
// _escrever_projeto, which updates the remembered path and saved state only after the write
// succeeds.
QString _filtro_projeto() { return t(QStringLiteral("filtro_projeto")) + QStringLiteral(" (*.velmo)"); }

QString _filtro_arte() {
    // Qt's file dialogs take ";;" as the separator between filters, so this offers two: artwork
    // types and all files.
    return t(QStringLiteral("filtro_artes")) +
           QStringLiteral(" (*.pdf *.jpg *.jpeg *.png *.tif *.tiff *.bmp);;") +
           t(QStringLiteral("filtro_todos")) + QStringLiteral(" (*)");
}

std::optional<QString> _projeto_dos_argumentos(const QStringList& argumentos) {
    // Starts at 1 because entry 0 is the program itself. The first match wins, and whether the
    // file exists is left for abrir_arquivo to check.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        if (argumentos[i].toLower().endsWith(EXT_PROJETO)) return argumentos[i];
    }
    return std::nullopt;
}

void JanelaPrincipal::novo_projeto() {
    if (!_perguntar(t(QStringLiteral("proj_novo_titulo")), t(QStringLiteral("proj_novo_msg")))) return;
    // With no path attached, the next save goes through salvar_projeto_como and asks for one.
    _carregar_projeto(std::make_shared<core::Projeto>(), std::nullopt);
    _status(t(QStringLiteral("proj_novo_status")));
}

std::shared_ptr<core::Projeto> JanelaPrincipal::_ler_projeto(const QString& caminho) {
    try {
        return std::make_shared<core::Projeto>(core::ler_arquivo_projeto(caminho.toStdString()));
    } catch (const std::exception& erro) {
        _caixa(QMessageBox::Critical, t(QStringLiteral("dlg_abrir_projeto")),
               t(QStringLiteral("proj_abrir_erro"), {{"e", QString::fromUtf8(erro.what())}}));
        return nullptr;
    }
}

void JanelaPrincipal::abrir_projeto() {
    const QString caminho = ganchos.pedir_arquivo_abrir(t(QStringLiteral("dlg_abrir_projeto")),
                                                        pasta_inicial(), _filtro_projeto());
    if (caminho.isEmpty()) return;
    // Remembered before reading, so the next dialog starts here even when
    // this file turns out to be unreadable.
    lembrar(caminho);
    auto lido = _ler_projeto(caminho);
    if (!lido) return;
    _carregar_projeto(std::move(lido), caminho);
    _status(t(QStringLiteral("proj_aberto_status"), {{"path", caminho}}));
}

// Opens a given path without a dialog. Every false return comes after a message has been shown, so
// the caller need not report again. Unlike abrir_projeto, it remembers the path only once the file
// has been read.
bool JanelaPrincipal::abrir_arquivo(const QString& caminho) {
    if (caminho.isEmpty() || !QFileInfo::exists(caminho)) {
        _caixa(QMessageBox::Warning, t(QStringLiteral("dlg_abrir_projeto")),
               t(QStringLiteral("proj_abrir_erro"), {{"e", caminho}}));
        return false;
    }
    // A path from the command line is relative to the working folder; the
    // save dialog later needs it whole to offer the same file.
    const QString completo = QFileInfo(caminho).absoluteFilePath();
    auto lido = _ler_projeto(completo);
    if (!lido) return false;
    lembrar(completo);
    _carregar_projeto(std::move(lido), completo);
    return true;
}

bool JanelaPrincipal::salvar_projeto() {
    // Commits a field still being edited, so that its value is in the project before it is
    // written.
    _confirmar_edicao_pendente();
    if (_caminho_projeto) return _escrever_projeto(*_caminho_projeto);
    return salvar_projeto_como();
}

bool JanelaPrincipal::salvar_projeto_como() {
    // Repeated here because the menu can call this method directly, without passing through
    // salvar_projeto.
    _confirmar_edicao_pendente();
    QString sugestao = _caminho_projeto.value_or(QString());
    // A project never saved borrows the name suggested for the PDF, with the extension exchanged.
    if (sugestao.isEmpty()) sugestao = _nome_sugerido().replace(QStringLiteral(".pdf"), EXT_PROJETO);
    QString caminho = ganchos.pedir_arquivo_salvar(t(QStringLiteral("dlg_salvar_projeto")),
                                                   caminho_inicial(sugestao), _filtro_projeto());
    if (caminho.isEmpty()) return false;
    lembrar(caminho);
    if (!caminho.toLower().endsWith(EXT_PROJETO)) caminho += EXT_PROJETO;
    return _escrever_projeto(caminho);
}

bool JanelaPrincipal::_escrever_projeto(const QString& caminho) {
    try {
        core::escrever_arquivo_projeto(caminho.toStdString(), *projeto);
    } catch (const std::exception& erro) {
        _caixa(QMessageBox::Critical, t(QStringLiteral("dlg_salvar_projeto")),
               t(QStringLiteral("proj_salvar_erro"), {{"e", QString::fromUtf8(erro.what())}}));
        return false;
    }
    // Reached only after a successful write. After a failure the window still refers to the last
    // file and state that were really saved.
    _caminho_projeto = caminho;
    _estado_salvo = projeto->to_dict();
    _atualizar_titulo();
    _status(t(QStringLiteral("proj_salvo_status"), {{"path", caminho}}));
    return true;
}

void JanelaPrincipal::_carregar_projeto(std::shared_ptr<core::Projeto> novo,
                                        const std::optional<QString>& caminho) {
    projeto = std::move(novo);
    // The freshly loaded state counts as saved, so it is captured before anything can edit the
    // project.
    _estado_salvo = projeto->to_dict();
    // The recorded steps hold states of the replaced project; undoing into one would bring that
    // project back under the new path.
    _historico->zerar();
    _atualizar_acoes_historico();
    painel->definir_projeto(projeto);
    _caminho_projeto = caminho;
    // A pending insertion names a numerator of the old project, so it must not survive the swap.
    _encerrar_modo_insercao();

    // The project may name an artwork that has since been moved or deleted. Checking the disk
    // first leads to an empty page instead of an error box.
    const bool frente_existe = projeto->arte_frente && !projeto->arte_frente->empty() &&
                               QFileInfo::exists(QString::fromStdString(*projeto->arte_frente));
    if (frente_existe) {
        // Also after a damaged artwork stopped the refresh: no numerator of
        // the replaced project may stay on the canvas.
        if (!atualizar_preview()) _textos_do_lado(_lado_preview);
        canvas->ajustar_na_janela();
    } else {
        // This branch uses a fixed page of 595 by 842 points and does not read the sheet size from
        // the project.
        canvas->set_pagina(std::nullopt, 1.0, 595.0, 842.0);
        atualizar_textos_preview();
    }
}

}  // namespace gui
