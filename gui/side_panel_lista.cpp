// The numerator list: labels, selection, the drag onto the preview and the
// commands that create and remove numerators.
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/i18n.h"
#include "gui/preview_canvas.h"
#include "gui/side_panel.h"
#include "gui/side_panel_encaixe.h"

namespace gui {

// --- the list widget ------------------------------------------------------

_ListaNumeradores::_ListaNumeradores(QWidget* parent) : QListWidget(parent) {}

// Packs the current row's numerator id as UTF-8 under MIME_NUMERADOR. Returns null when no row is
// current; otherwise the caller receives a new object that it has to hand on or delete.
QMimeData* _ListaNumeradores::_dados_arrasto() const {
    const QListWidgetItem* item = currentItem();
    if (!item) return nullptr;
    auto* dados = new QMimeData;
    dados->setData(MIME_NUMERADOR, item->data(Qt::UserRole).toString().toUtf8());
    return dados;
}

// Replaces the view's own drag so that the drop target receives the numerator id instead of the
// standard item data. Without a current row no drag starts.
void _ListaNumeradores::startDrag(Qt::DropActions) {
    QMimeData* dados = _dados_arrasto();
    if (!dados) return;
    auto* arrasto = new QDrag(this);
    // The drag object takes ownership of the data, so it is not deleted here.
    arrasto->setMimeData(dados);
    // Only copying is offered: the row stays in the list whatever the drop does.
    arrasto->exec(Qt::CopyAction);
}

// --- the section ------------------------------------------------------------

namespace {

QHBoxLayout* _linha_repartida(std::initializer_list<QPushButton*> botoes) {
    auto* linha = new QHBoxLayout;
    // Equal shares whatever the captions: a long translation wraps onto a
    // second line rather than pushing the panel wider than its scroll area.
    for (auto* b : botoes) {
        b->setMinimumWidth(0);
        // Ignored takes the caption's width out of the layout's reckoning, for the minimum as well
        // as for the preferred size. Together with the equal stretch of 1 below, three buttons
        // each get a third of the row, less the spacing.
        QSizePolicy politica(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // A wrapped caption is taller, so the row must ask each button for its height at the width
        // it was given.
        politica.setHeightForWidth(true);
        b->setSizePolicy(politica);
        b->setStyleSheet(QStringLiteral("padding-left: 2px; padding-right: 2px;"));
        linha->addWidget(b, 1);
    }
    return linha;
}

}  // namespace

// Builds the list and its command buttons. The list must exist before anything looks up the
// current numerator, and the buttons before _mostrar_propriedades() runs, because it enables
// btn_inserir and btn_tirar.
void SidePanel::_montar_secao_lista(QVBoxLayout* layout) {
    layout->addWidget(_titulo(t("aba_numeradores")));

    lista = new _ListaNumeradores;
    lista->setMaximumHeight(150);
    lista->setDragEnabled(true);
    // Rows can be dragged out but not dropped back in, so dragging does not reorder the list.
    lista->setDragDropMode(QAbstractItemView::DragOnly);
    lista->setAcceptDrops(false);
    layout->addWidget(lista);
    connect(lista, &QListWidget::currentItemChanged, this, [this] { _ao_trocar_selecao(); });

    auto* dica = new QLabel(t("dica_arrastar"));
    dica->setStyleSheet(QStringLiteral("color: gray; font-size: 11px;"));
    dica->setWordWrap(true);
    layout->addWidget(dica);

    btn_novo = new _BotaoQuebra(t("btn_novo"));
    btn_clonar = new _BotaoQuebra(t("btn_clonar"));
    btn_excluir = new _BotaoQuebra(t("btn_excluir"));
    layout->addLayout(_linha_repartida({btn_novo, btn_clonar, btn_excluir}));
    btn_dividir = new _BotaoQuebra(t("btn_dividir"));
    layout->addWidget(btn_dividir);
    btn_inserir = new _BotaoQuebra(t("btn_inserir"));
    btn_tirar = new _BotaoQuebra(t("btn_tirar"));
    layout->addLayout(_linha_repartida({btn_inserir, btn_tirar}));

    connect(btn_novo, &QPushButton::clicked, this, &SidePanel::novo_numerador);
    connect(btn_clonar, &QPushButton::clicked, this, &SidePanel::clonar_numerador);
    connect(btn_excluir, &QPushButton::clicked, this, &SidePanel::excluir_numerador);
    connect(btn_dividir, &QPushButton::clicked, this, &SidePanel::assistente_vias);
    connect(btn_inserir, &QPushButton::clicked, this, &SidePanel::pedir_inserir);
    connect(btn_tirar, &QPushButton::clicked, this, &SidePanel::pedir_tirar);
}

// --- labels and selection --------------------------------------------------

QString SidePanel::_rotulo_item(const core::Numerador& num) {
    QStringList marcas;
    if (num.eh_clone()) marcas << t("marca_clone");
    if (!num.colocado) marcas << t("marca_fora");
    QString rotulo = num.nome.empty() ? t("sem_nome") : QString::fromStdString(num.nome);
    if (!marcas.isEmpty()) rotulo += QStringLiteral("  (") + marcas.join(QStringLiteral(", ")) + ")";
    return rotulo;
}

// The list is the only record of the selection: each row keeps its numerator's id under UserRole,
// and the object is looked up in the project on every call. The result is null when the list does
// not exist yet or no row is current, so callers test it.
std::shared_ptr<core::Numerador> SidePanel::_numerador_atual() const {
    const QListWidgetItem* item = lista ? lista->currentItem() : nullptr;
    if (!item) return nullptr;
    return projeto->numerador_por_id(item->data(Qt::UserRole).toString().toStdString());
}

QString SidePanel::id_selecionado() const {
    const auto num = _numerador_atual();
    return num ? QString::fromStdString(num->id) : QString();
}

// Makes the row with this id current, which runs _ao_trocar_selecao() through the list's signal.
// An unknown id leaves the selection alone, and a row that is already current triggers nothing.
void SidePanel::selecionar(const QString& id_elemento) {
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* item = lista->item(i);
        if (item->data(Qt::UserRole).toString() == id_elemento) {
            lista->setCurrentItem(item);
            return;
        }
    }
}

// Rebuilds all rows from the project and then selects the given id. Without an id nothing is
// reselected here, which is what a deletion needs.
void SidePanel::recarregar_lista(const std::optional<QString>& id_selecionar) {
    _carregando = true;
    // Clearing reports the current item going away; the form fill that
    // handles it clears the flag again, so the emptied selection reaches the
    // preview during the rebuild.
    lista->clear();
    for (const auto& num : projeto->numeradores) {
        auto* item = new QListWidgetItem(_rotulo_item(*num));
        item->setData(Qt::UserRole, QString::fromStdString(num->id));
        lista->addItem(item);
    }
    _carregando = false;
    if (id_selecionar && !id_selecionar->isEmpty())
        selecionar(*id_selecionar);
    // Making a row current fills the form through the list's signal. With no current row that
    // signal may not have come, for instance when the list was empty before, so the form is
    // emptied and disabled here.
    if (!lista->currentItem()) _mostrar_propriedades(_numerador_atual());
    _atualizar_contagem();
}

// The form is filled before the selection is announced, so receivers find the panel already
// showing the new numerator. An empty id stands for no selection.
void SidePanel::_ao_trocar_selecao() {
    const auto num = _numerador_atual();
    _mostrar_propriedades(num);
    if (!_carregando) emit selecao_mudou(num ? QString::fromStdString(num->id) : QString());
}

// --- commands -----------------------------------------------------------------

void SidePanel::novo_numerador() {
    auto num = std::make_shared<core::Numerador>();
    // The number in the default name is the count plus one: with two numerators in the project the
    // new one gets 3. It is a label only, as rows and clones refer to the id.
    num->nome = t("numerador_padrao",
                  {{QStringLiteral("n"), QString::number(projeto->numeradores.size() + 1)}})
                    .toStdString();
    num->numero_inicial = 1;
    num->numero_final = 1;
    num->digitos = 4;
    num->colocado = false;

    // Announced before the list of numerators changes, so a listener can still capture the state
    // to return to.
    emit vai_mudar(QStringLiteral("hist_novo"), QString());
    projeto->numeradores.push_back(num);
    const QString id = QString::fromStdString(num->id);
    recarregar_lista(id);
    emit projeto_mudou();
    // The reload has already announced the selection while selecting the row. This repeats it
    // after projeto_mudou, for receivers that have just refreshed themselves.
    emit selecao_mudou(id);
}

void SidePanel::clonar_numerador() {
    const auto pai = _numerador_atual();
    if (!pai) return;
    // Clones are made only from originals, so clone_de does not point at another clone and one
    // lookup finds the parent.
    if (pai->eh_clone()) {
        _perguntar(QMessageBox::Information, t("msg_clonar_titulo"), t("msg_clonar_original"),
                   QMessageBox::Ok);
        return;
    }
    auto clone = std::make_shared<core::Numerador>();
    clone->nome = t("canhoto_sufixo", {{QStringLiteral("nome"), QString::fromStdString(pai->nome)}})
                      .toStdString();
    // The link is kept as an id, not as a pointer. The range is not copied, because the form hides
    // it for clones and the count skips them.
    clone->clone_de = pai->id;
    clone->colocado = false;
    clone->digitos = pai->digitos;
    clone->prefixo = pai->prefixo;
    clone->sufixo = pai->sufixo;
    clone->fonte = pai->fonte;
    clone->negrito = pai->negrito;
    clone->italico = pai->italico;
    clone->tamanho_pt = pai->tamanho_pt;
    clone->cor = pai->cor;
    clone->rotacao = pai->rotacao;

    emit vai_mudar(QStringLiteral("hist_clonar"), QString());
    projeto->numeradores.push_back(clone);
    const QString id = QString::fromStdString(clone->id);
    recarregar_lista(id);
    emit projeto_mudou();
    emit selecao_mudou(id);
}

// Deletes the current numerator together with its clones, after a question if there are any. With
// no clones it goes without asking.
void SidePanel::excluir_numerador() {
    const auto num = _numerador_atual();
    if (!num) return;
    // Clones are recognised by the id they store, and clone_de is tested first because originals
    // have none.
    const auto eh_clone_dele = [&](const std::shared_ptr<core::Numerador>& outro) {
        return outro->clone_de && *outro->clone_de == num->id;
    };
    const auto clones = std::count_if(projeto->numeradores.begin(), projeto->numeradores.end(),
                                      eh_clone_dele);
    if (clones > 0) {
        const QString texto = t("msg_excluir_clones",
                                {{QStringLiteral("nome"), QString::fromStdString(num->nome)},
                                 {QStringLiteral("n"), QString::number(clones)}});
        // Any answer but Yes leaves before vai_mudar, so a refusal changes nothing and announces
        // nothing.
        if (_perguntar(QMessageBox::Question, t("msg_excluir_titulo"), texto,
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }

    emit vai_mudar(QStringLiteral("hist_excluir"), QString());
    auto& todos = projeto->numeradores;
    // remove_if moves the kept entries forward and erase cuts off the tail. The local num is a
    // shared pointer of its own, so its id stays readable for the comparison while entries of the
    // vector are overwritten.
    todos.erase(std::remove_if(todos.begin(), todos.end(),
                               [&](const std::shared_ptr<core::Numerador>& outro) {
                                   return outro == num || eh_clone_dele(outro);
                               }),
                todos.end());
    recarregar_lista();
    emit projeto_mudou();
    emit selecao_mudou(QString());
}

}  // namespace gui
