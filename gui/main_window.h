// The one main window: owns the current project and connects the side panel,
// the preview, the history and the generation to each other.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/models.h"
#include "core/render.h"

class QAbstractButton;
class QAction;
class QLabel;
class QProgressDialog;

namespace gui {

class GerarWorker;
class Historico;
class PreviewCanvas;
class SidePanel;

// Pixels per PDF point of the preview image (144 pixels per inch).
inline constexpr double ESCALA_PREVIEW = 2.0;
extern const QStringList EXTENSOES_IMAGEM;
inline const QString EXT_PROJETO = QStringLiteral(".velmo");

// Rounds to `casas` decimals, as positions and scales are stored.
inline double _arredondar(double valor, int casas) {
    const double fator = std::pow(10.0, casas);
    return std::round(valor * fator) / fator;
}

// File dialog filters, built afresh in the current interface language.
QString _filtro_projeto();
QString _filtro_arte();
// The first argument after the program path that names a project file.
std::optional<QString> _projeto_dos_argumentos(const QStringList& argumentos);

// Every dialog the window opens goes through one of these, so that each path
// can be driven without a person at the screen. The defaults show the real
// dialogs.
struct GanchosJanela {
    // Open-file dialog: title, starting folder, filter; empty when cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> pedir_arquivo_abrir;
    // Save-file dialog: title, starting path, filter; empty when cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> pedir_arquivo_salvar;
    // Runs a message box built by the window; gives the button that closed it
    // (the escape button when it was dismissed).
    std::function<QAbstractButton*(QMessageBox&)> executar_caixa;
    // Hands a file or link to the desktop; false when nothing took it.
    std::function<bool(const QUrl&)> abrir_url;
    // The support request dialog with an initial message text.
    std::function<void(const QString&)> abrir_suporte;
};

class JanelaPrincipal : public QMainWindow {
    Q_OBJECT

public:
    explicit JanelaPrincipal(QWidget* parent = nullptr);
    ~JanelaPrincipal() override;

    GanchosJanela ganchos;

    // --- state (read by tests and by the parts of the window) -------------
    std::shared_ptr<core::Projeto> projeto;
    core::Json _estado_salvo;
    std::optional<QString> _caminho_projeto;
    QString _lado_preview = QStringLiteral("frente");
    std::optional<QString> _modo_insercao_id;
    std::unique_ptr<Historico> _historico;
    PreviewCanvas* canvas = nullptr;
    SidePanel* painel = nullptr;
    QLabel* _rotulo_paginas = nullptr;
    QLabel* _rotulo_zoom = nullptr;
    QAction* act_desfazer = nullptr;
    QAction* act_refazer = nullptr;
    QAction* act_regua = nullptr;
    QAction* act_mira = nullptr;
    QAction* act_ver_frente = nullptr;
    QAction* act_ver_verso = nullptr;
    QPointer<QProgressDialog> _progresso;
    QPointer<GerarWorker> _worker;

    // --- frame ----------------------------------------------------------------
    bool _tem_mudanca_nao_salva() const;
    void _atualizar_titulo();
    void _sair();
    void _trocar_idioma(const QString& cod);

    // --- project commands -------------------------------------------------
    void novo_projeto();
    void abrir_projeto();
    bool abrir_arquivo(const QString& caminho);
    bool salvar_projeto();
    bool salvar_projeto_como();
    bool _escrever_projeto(const QString& caminho);
    void _carregar_projeto(std::shared_ptr<core::Projeto> novo, const std::optional<QString>& caminho);

    // --- artwork ----------------------------------------------------------
    void escolher_arte_frente();
    void escolher_arte_verso();
    void carregar_arte_frente(const QString& caminho);
    void carregar_arte_verso(const QString& caminho, std::int64_t pagina = 0);
    void remover_verso();
    void _ao_transformar_arte();
    std::optional<std::pair<double, double>> _tamanho_arte_mm(const QString& lado);
    // The side's artwork page in points as it stands on the sheet, turned by
    // the side's rotation; throws as the engine does.
    core::TamanhoPt _limites_na_folha(const QString& lado) const;
    double _escala_arte(const QString& lado) const;
    void _set_arte(const QString& lado, std::optional<double> x, std::optional<double> y,
                   std::optional<double> escala);
    void _alinhar_arte(const QString& lado, const QString& alvo);
    void _ocupar_folha(const QString& lado);
    void _original_arte(const QString& lado);
    void _sugerir_verso_do_proprio_pdf(const QString& caminho);
    void _garantir_tamanho_para_imagem(const QString& caminho);
    void _ajustar_folha_a_arte();

    // --- preview ----------------------------------------------------------
    // False when the artwork was refused and the canvas kept its picture
    // and texts.
    bool atualizar_preview();
    void _textos_do_lado(const QString& lado);
    void _ver_lado(const QString& lado);
    void atualizar_textos_preview();
    void _atualizar_contagem();
    void _ao_mover_elemento(const QString& id, double x_mm, double y_mm);
    void _ao_selecionar_elemento(const QString& id);
    void _ao_selecionar_no_painel(const QString& id);
    void _ao_clicar_posicao(double x_mm, double y_mm);
    void _colocar_numerador(std::shared_ptr<core::Numerador> num, double x_mm, double y_mm);
    void _iniciar_insercao();
    void _cancelar_insercao();
    void _encerrar_modo_insercao();
    core::TextoPlanejado _texto_planejado(const std::shared_ptr<core::Numerador>& num) const;
    void _preparar_fantasma(const QString& id);
    void _soltar_numerador(const QString& id, double x_mm, double y_mm);
    void _tirar_da_pagina(const std::optional<QString>& id = std::nullopt);
    void _ao_mudar_zoom(double zoom);
    std::shared_ptr<core::Numerador> _elemento_por_id(const QString& id) const;

    // --- generation -------------------------------------------------------
    void _gerar_pdf();
    QString _nome_sugerido() const;
    void _ao_gerar_concluido(const core::ResultadoGeracao& resultado);
    void _ao_gerar_falhou(const QString& mensagem);

    // --- undo and redo ----------------------------------------------------
    void _antes_de_mudar(const QString& rotulo = {}, const QString& chave = {});
    void desfazer();
    void refazer();
    bool _desfazer_no_campo_focado();
    void _aplicar_estado(const core::Json& estado);
    void _atualizar_acoes_historico();

    // --- menus, toolbar, About -------------------------------------------
    void _montar_menus();
    void _montar_toolbar();
    void _mostrar_sobre();

protected:
    void closeEvent(QCloseEvent* evento) override;
    // Sends the undo and redo keys to the window's commands even when a text
    // field has the focus (the field's own typing is still undone first).
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void _conectar_sinais();
    void _montar_barra_status();
    void _instalar_ganchos_padrao();
    // Commits the edit of a focused field that writes only when editing ends.
    void _confirmar_edicao_pendente();
    void _status(const QString& mensagem);
    // The canvas's texts and the title, without the page count.
    void _atualizar_textos();
    QString _nome_exibido() const;
    // Builds a message box over the window and runs it through the hook.
    QAbstractButton* _caixa(QMessageBox::Icon icone, const QString& titulo, const QString& texto,
                            QMessageBox::StandardButtons botoes = QMessageBox::Ok);
    bool _perguntar(const QString& titulo, const QString& texto);
    // The project in a file, or null after the failure was shown.
    std::shared_ptr<core::Projeto> _ler_projeto(const QString& caminho);
    // Cancels a running generation and waits for its thread to end.
    void _parar_geracao();
};

}  // namespace gui
