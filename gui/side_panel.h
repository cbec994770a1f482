// The control panel on the left of the window: sheet, artwork, the numerator
// list and the current numerator's properties. It writes the operator's edits
// straight into the window's project and announces each change before making
// it, so that the window can take an undo snapshot.
#pragma once

#include <QIcon>
#include <QList>
#include <QListWidget>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/models.h"
#include "gui/dialogo_vias.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

namespace gui {

// Text rotations offered, in degrees; a rotation combo item's index is its
// position here.
inline constexpr const auto& ROTACOES = core::ROTACOES_VALIDAS;
// Alignment codes in the order of the alignment buttons.
inline const QStringList ALINHAMENTOS{QStringLiteral("esquerda"), QStringLiteral("centro"),
                                      QStringLiteral("direita")};

// The numerator list: a drag source whose payload is the numerator's id.
class _ListaNumeradores : public QListWidget {
    Q_OBJECT

public:
    explicit _ListaNumeradores(QWidget* parent = nullptr);

    // The data the drag of the current item carries; nullptr with no current
    // item. Split out of startDrag so that the payload can be checked without
    // running a drag loop.
    QMimeData* _dados_arrasto() const;

protected:
    void startDrag(Qt::DropActions acoes) override;
};

// A sheet size preset: name, shorter and longer side.
struct FolhaPadrao {
    QString nome;
    double menor_mm;
    double maior_mm;
};

// Every dialog the panel opens goes through one of these, so that each path
// can be driven without a person at the screen. The defaults show the real
// dialogs.
struct GanchosPainel {
    PedirCor pedir_cor;
    // Runs a message box built by the panel; gives the standard button that
    // closed it (QMessageBox::NoButton or the escape button when dismissed).
    std::function<QMessageBox::StandardButton(QMessageBox&)> executar_caixa;
    // Runs the range-split wizard; absent when cancelled.
    std::function<std::optional<ResultadoVias>(QWidget*)> pedir_vias;
};

class SidePanel : public QWidget {
    Q_OBJECT

public:
    static const std::array<FolhaPadrao, 9> FOLHAS;
    // Index of the custom entry of the size combo (after the presets).
    static constexpr int INDICE_PERSONALIZADO = 9;
    // Formatting fields that "apply to all" copies, in order.
    static const QStringList CAMPOS_APARENCIA;

    SidePanel(std::shared_ptr<core::Projeto> projeto, QWidget* parent = nullptr);

    GanchosPainel ganchos;

    // --- operations the window calls ----------------------------------------
    void definir_projeto(std::shared_ptr<core::Projeto> novo);
    void atualizar_folha();
    void atualizar_arte();
    void recarregar_lista(const std::optional<QString>& id_selecionar = std::nullopt);
    void selecionar(const QString& id_elemento);
    QString id_selecionado() const;
    void atualizar_apos_mover(const QString& id_elemento);

    // --- list commands ----------------------------------------------------
    void novo_numerador();
    void clonar_numerador();
    void excluir_numerador();
    void assistente_vias();

    // --- properties commands ---------------------------------------------
    void _aplicar_campos();
    void _aplicar_a_todos();
    void _escolher_cor();

    // --- sheet and artwork commands ---------------------------------------
    void _aplicar_folha();
    void _mover_arte(const QString& lado, const QString& eixo, double valor_mm);
    void _girar_arte(const QString& lado, int passo);
    void _apagar_arte(const QString& lado);

    // --- helpers ------------------------------------------------------------
    std::shared_ptr<core::Numerador> _numerador_atual() const;
    static QString _rotulo_item(const core::Numerador& num);
    static QString _descr_arte(const std::optional<std::string>& caminho, std::int64_t rotacao);
    static QIcon _icone_alinhar(const QString& codigo);
    QString _alinhamento_atual() const;
    void _mostrar_propriedades(const std::shared_ptr<core::Numerador>& num);
    void _mostrar_range(bool visivel);
    void _pintar_botao_cor(const core::Cor& cor);
    void _atualizar_contagem();
    void _ao_trocar_selecao();

    // Widget builders shared by the panel's sections and the wizard.
    static QLabel* _titulo(const QString& texto);
    static QPushButton* _botao_estilo(const QString& rotulo, bool negrito = false,
                                      bool italico = false, const QString& dica = {});
    static QFrame* _linha();
    // Style toggles or alignment buttons, 3 px apart, pushed to the left.
    static QWidget* _grupo_botoes(std::initializer_list<QPushButton*> botoes);
    // The editable font list: installed families, any other name as typed.
    static QComboBox* _combo_fonte();
    // A font size in points, 1 to 500.
    static QDoubleSpinBox* _spin_pt();
    static QPushButton* _botao_giro(const QString& dica);
    static QDoubleSpinBox* _spin_dim();
    static QDoubleSpinBox* _spin_pos();
    QDoubleSpinBox* _spin_mm();

    // --- state (read by tests and by the window) ---------------------------
    std::shared_ptr<core::Projeto> projeto;
    bool _carregando = false;

    QTabWidget* abas = nullptr;

    // Page tab and footer.
    QComboBox* cb_folha = nullptr;
    QComboBox* cb_orient = nullptr;
    QDoubleSpinBox* sp_folha_l = nullptr;
    QDoubleSpinBox* sp_folha_a = nullptr;
    QPushButton* btn_ajustar_folha = nullptr;
    QLabel* lbl_paginas = nullptr;
    QPushButton* btn_gerar = nullptr;

    // Image tab.
    QLabel* lbl_frente = nullptr;
    QLabel* lbl_verso = nullptr;
    QPushButton* btn_abrir_frente = nullptr;
    QPushButton* btn_abrir_verso = nullptr;
    // ↺, ↻, remove, six align buttons, fit to sheet, original size.
    QList<QPushButton*> botoes_frente;
    QList<QPushButton*> botoes_verso;
    QDoubleSpinBox* sp_arte_fx = nullptr;
    QDoubleSpinBox* sp_arte_fy = nullptr;
    QDoubleSpinBox* sp_arte_vx = nullptr;
    QDoubleSpinBox* sp_arte_vy = nullptr;

    // Numerator list.
    _ListaNumeradores* lista = nullptr;
    QPushButton* btn_novo = nullptr;
    QPushButton* btn_clonar = nullptr;
    QPushButton* btn_excluir = nullptr;
    QPushButton* btn_dividir = nullptr;
    QPushButton* btn_inserir = nullptr;
    QPushButton* btn_tirar = nullptr;

    // Properties form.
    QWidget* form_widget = nullptr;
    QLineEdit* ed_nome = nullptr;
    QLabel* lbl_clone = nullptr;
    QDoubleSpinBox* sp_x = nullptr;
    QDoubleSpinBox* sp_y = nullptr;
    QWidget* linha_range = nullptr;
    QSpinBox* grupo_de = nullptr;
    QSpinBox* grupo_ate = nullptr;
    QSpinBox* sp_digitos = nullptr;
    QLineEdit* ed_prefixo = nullptr;
    QLineEdit* ed_sufixo = nullptr;
    QComboBox* cb_fonte = nullptr;
    QDoubleSpinBox* sp_tam = nullptr;
    QPushButton* btn_negrito = nullptr;
    QPushButton* btn_italico = nullptr;
    QPushButton* btn_cor = nullptr;
    QComboBox* cb_rot = nullptr;
    // Left, centre, right, in the order of ALINHAMENTOS.
    std::array<QPushButton*, 3> botoes_alinhar{};
    QButtonGroup* grupo_alinhar = nullptr;
    QPushButton* btn_aplicar_todos = nullptr;

signals:
    void vai_mudar(const QString& rotulo, const QString& chave);
    void projeto_mudou();
    void selecao_mudou(const QString& id_elemento);
    void pedir_arte_frente();
    void pedir_arte_verso();
    void arte_transformada();
    void pedir_ajustar_folha();
    void pedir_alinhar_arte(const QString& lado, const QString& alvo);
    void pedir_ocupar_folha(const QString& lado);
    void pedir_original_arte(const QString& lado);
    void pedir_inserir();
    void pedir_tirar();
    void pedir_gerar();

private:
    void _instalar_ganchos_padrao();
    void _montar_aba_pagina(QVBoxLayout* layout);
    void _montar_rodape(QVBoxLayout* layout);
    void _montar_aba_imagem(QVBoxLayout* layout);
    void _montar_grupo_imagem(QVBoxLayout* layout, const QString& lado, void (SidePanel::*sinal)(),
                              QLabel*& descricao, QPushButton*& abrir,
                              QList<QPushButton*>& botoes, QDoubleSpinBox*& sp_x_arte,
                              QDoubleSpinBox*& sp_y_arte);
    void _montar_secao_lista(QVBoxLayout* layout);
    void _montar_secao_propriedades(QVBoxLayout* layout);
    QMessageBox::StandardButton _perguntar(QMessageBox::Icon icone, const QString& titulo,
                                           const QString& texto,
                                           QMessageBox::StandardButtons botoes);
};

}  // namespace gui
