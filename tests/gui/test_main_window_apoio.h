// Shared scaffolding of the main window's tests: a script that answers every
// dialog the window opens and records what it showed, and fixture files made
// at test time.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/models.h"
#include "core/pdf_documento.h"
#include "gui/historico.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/pastas.h"

namespace teste {

struct CaixaVista {
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QString titulo;
    QString texto;
    QString informativo;
    QStringList botoes;
    QString padrao;   // text of the default button, if one was set
    QString escape;   // text of the escape button, if one was set
    bool tem_icone_pixmap = false;
    Qt::TextInteractionFlags interacao;
};

struct PedidoArquivo {
    QString titulo;
    QString inicio;
    QString filtro;
};

using Resposta = std::function<QAbstractButton*(QMessageBox&)>;

// Clicks the standard button of that kind.
inline Resposta botao(QMessageBox::StandardButton qual) {
    return [qual](QMessageBox& caixa) { return caixa.button(qual); };
}

// Clicks the button with that caption.
inline Resposta botao(const QString& texto) {
    return [texto](QMessageBox& caixa) -> QAbstractButton* {
        for (QAbstractButton* b : caixa.buttons()) {
            if (b->text() == texto) return b;
        }
        ADD_FAILURE() << "no button " << texto.toStdString() << " in " << caixa.text().toStdString();
        return nullptr;
    };
}

// Dismisses the box as Esc would.
inline Resposta esc() {
    return [](QMessageBox& caixa) -> QAbstractButton* { return caixa.escapeButton(); };
}

// Answers the window's dialogs from queues; an unscripted box is dismissed
// with its escape button (or its No/OK button), an unscripted file dialog
// is cancelled.
class Roteiro {
public:
    explicit Roteiro(gui::JanelaPrincipal& janela) {
        janela.ganchos.pedir_arquivo_abrir = [this](const QString& titulo, const QString& inicio,
                                                    const QString& filtro) {
            pedidos_abrir.push_back({titulo, inicio, filtro});
            return tirar(abrir);
        };
        janela.ganchos.pedir_arquivo_salvar = [this](const QString& titulo, const QString& inicio,
                                                     const QString& filtro) {
            pedidos_salvar.push_back({titulo, inicio, filtro});
            return tirar(salvar);
        };
        janela.ganchos.executar_caixa = [this](QMessageBox& caixa) { return responder(caixa); };
        janela.ganchos.abrir_url = [this](const QUrl& url) {
            urls.push_back(url);
            return url_abre;
        };
        janela.ganchos.abrir_suporte = [this](const QString& assunto) { suportes.push_back(assunto); };
    }

    std::deque<QString> abrir;
    std::deque<QString> salvar;
    std::deque<Resposta> respostas;
    std::vector<PedidoArquivo> pedidos_abrir;
    std::vector<PedidoArquivo> pedidos_salvar;
    std::vector<CaixaVista> caixas;
    std::vector<QUrl> urls;
    bool url_abre = true;
    std::vector<QString> suportes;

private:
    static QString tirar(std::deque<QString>& fila) {
        if (fila.empty()) return {};
        QString v = fila.front();
        fila.pop_front();
        return v;
    }

    QAbstractButton* responder(QMessageBox& caixa) {
        CaixaVista vista;
        vista.icone = caixa.icon();
        vista.titulo = caixa.windowTitle();
        vista.texto = caixa.text();
        vista.informativo = caixa.informativeText();
        for (QAbstractButton* b : caixa.buttons()) vista.botoes << b->text();
        if (caixa.defaultButton()) vista.padrao = caixa.defaultButton()->text();
        if (caixa.escapeButton()) vista.escape = caixa.escapeButton()->text();
        vista.tem_icone_pixmap = !caixa.iconPixmap().isNull();
        vista.interacao = caixa.textInteractionFlags();
        caixas.push_back(vista);
        if (!respostas.empty()) {
            Resposta r = respostas.front();
            respostas.pop_front();
            return r(caixa);
        }
        if (caixa.escapeButton()) return caixa.escapeButton();
        for (auto qual : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Close, QMessageBox::Ok}) {
            if (caixa.button(qual)) return caixa.button(qual);
        }
        return caixa.buttons().isEmpty() ? nullptr : caixa.buttons().front();
    }
};

// One window with a script, in English, starting with no remembered folder.
struct Ambiente {
    Ambiente() {
        gui::definir_idioma(QStringLiteral("en"));
        QSettings().remove(gui::CHAVE);
        janela = std::make_unique<gui::JanelaPrincipal>();
        roteiro = std::make_unique<Roteiro>(*janela);
    }
    ~Ambiente() {
        // Nothing unsaved may stop the window from going away.
        if (janela) janela->_estado_salvo = janela->projeto->to_dict();
    }

    QString caminho(const QString& nome) const { return pasta.filePath(nome); }
    QString status() const { return janela->statusBar()->currentMessage(); }
    QString paginas() const { return janela->_rotulo_paginas->text(); }

    QTemporaryDir pasta;
    std::unique_ptr<gui::JanelaPrincipal> janela;
    std::unique_ptr<Roteiro> roteiro;
};

// A PDF with one page per size (points), each filled with a red square in
// its top-left corner so a rendering shows where the page landed.
inline void criar_pdf(const QString& caminho, const std::vector<std::pair<double, double>>& paginas) {
    fz_context* ctx = core::contexto_mupdf();
    pdf_document* doc = pdf_create_document(ctx);
    const std::string destino = caminho.toStdString();
    fz_try(ctx) {
        for (const auto& [largura, altura] : paginas) {
            const std::string conteudo = "1 0 0 rg 0 " + std::to_string(altura - 50.0) + " 50 50 re f";
            fz_buffer* buffer = fz_new_buffer_from_copied_data(
                ctx, reinterpret_cast<const unsigned char*>(conteudo.data()), conteudo.size());
            pdf_obj* recursos = pdf_new_dict(ctx, doc, 1);
            pdf_obj* pagina = pdf_add_page(ctx, doc, fz_make_rect(0, 0, largura, altura), 0, recursos, buffer);
            pdf_insert_page(ctx, doc, -1, pagina);
            pdf_drop_obj(ctx, pagina);
            pdf_drop_obj(ctx, recursos);
            fz_drop_buffer(ctx, buffer);
        }
        pdf_save_document(ctx, doc, destino.c_str(), nullptr);
    }
    fz_always(ctx) { pdf_drop_document(ctx, doc); }
    fz_catch(ctx) { ADD_FAILURE() << "fixture PDF: " << fz_caught_message(ctx); }
}

inline void criar_png(const QString& caminho, int largura = 40, int altura = 20) {
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    ASSERT_TRUE(imagem.save(caminho, "PNG"));
}

inline std::shared_ptr<core::Numerador> numerador(core::Projeto& projeto, const std::string& nome,
                                                  std::int64_t de, std::int64_t ate, bool colocado = true) {
    auto n = std::make_shared<core::Numerador>();
    n->nome = nome;
    n->numero_inicial = de;
    n->numero_final = ate;
    n->colocado = colocado;
    n->posicao_x_mm = 20.0;
    n->posicao_y_mm = 30.0;
    projeto.numeradores.push_back(n);
    return n;
}

inline void escrever_bytes(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace teste
