// Scaffolding of the end-to-end test: someone at the window's dialogs, a
// way to answer a modal dialog that the window runs itself, and a reader of
// the production PDF that sees it as the press would.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pdf_documento.h"
#include "gui/main_window.h"

namespace fim_a_fim {

// --- the operator at the window's dialogs ---------------------------------

struct CaixaVista {
    QString titulo;
    QString texto;
};

// Answers the file dialogs and message boxes of one window from queues, as
// the operator would, and keeps what every box said. A box with no answer
// queued is dismissed (its escape button, else No/Cancel/Close/OK): an
// unexpected question never blocks the story.
class Balcao {
public:
    explicit Balcao(gui::JanelaPrincipal& janela) {
        janela.ganchos.pedir_arquivo_abrir = [this](const QString& titulo, const QString&,
                                                    const QString&) {
            titulos_arquivo << titulo;
            return tirar(abrir);
        };
        janela.ganchos.pedir_arquivo_salvar = [this](const QString& titulo, const QString&,
                                                     const QString&) {
            titulos_arquivo << titulo;
            return tirar(salvar);
        };
        janela.ganchos.executar_caixa = [this](QMessageBox& caixa) { return responder(caixa); };
        janela.ganchos.abrir_url = [this](const QUrl& url) {
            urls.push_back(url);
            return true;
        };
        janela.ganchos.abrir_suporte = [](const QString&) {};
    }

    std::deque<QString> abrir;
    std::deque<QString> salvar;
    // Caption of the button to press on the next boxes, in order.
    std::deque<QString> respostas;
    std::vector<CaixaVista> caixas;
    QStringList titulos_arquivo;
    std::vector<QUrl> urls;

    QStringList titulos_das_caixas() const {
        QStringList r;
        for (const auto& c : caixas) r << c.titulo;
        return r;
    }

private:
    static QString tirar(std::deque<QString>& fila) {
        if (fila.empty()) return {};
        QString v = fila.front();
        fila.pop_front();
        return v;
    }

    QAbstractButton* responder(QMessageBox& caixa) {
        caixas.push_back({caixa.windowTitle(), caixa.text()});
        if (!respostas.empty()) {
            const QString legenda = tirar(respostas);
            for (QAbstractButton* b : caixa.buttons())
                if (b->text() == legenda) return b;
            ADD_FAILURE() << "no button \"" << legenda.toStdString() << "\" in the box \""
                          << caixa.text().toStdString() << "\"";
        }
        if (caixa.escapeButton()) return caixa.escapeButton();
        for (auto qual : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Close, QMessageBox::Ok})
            if (caixa.button(qual)) return caixa.button(qual);
        return caixa.buttons().isEmpty() ? nullptr : caixa.buttons().front();
    }
};

// Runs `resposta` on the modal dialog of type T as soon as one is on top,
// from inside the dialog's own event loop. Arm it before the click that
// opens the dialog; it gives up (and fails the test) if none appears.
template <class T>
void quando_modal(std::function<void(T&)> resposta) {
    auto* relogio = new QTimer;
    auto tentativas = std::make_shared<int>(0);
    relogio->setInterval(10);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, tentativas, resposta] {
        if (auto* dialogo = qobject_cast<T*>(QApplication::activeModalWidget())) {
            relogio->stop();
            relogio->deleteLater();
            resposta(*dialogo);
            return;
        }
        if (++*tentativas > 1000) {
            relogio->stop();
            relogio->deleteLater();
            ADD_FAILURE() << "the expected dialog never appeared";
        }
    });
    relogio->start();
}

// --- the production PDF, read back -----------------------------------------

struct Letra {
    char32_t c;
    double x, y;      // baseline origin, points from the page's top-left corner, y down
    double dx, dy;    // reading direction of its line
    double avanco;    // advance along that direction
    int cor;          // 0xRRGGBB
    std::string fonte;
};

// One run of a text on a page: where it starts, where it ends, how it reads.
struct Trecho {
    double x0, y0;    // origin of the first letter
    double x1, y1;    // end of the last letter's advance
    double dx, dy;
    int cor;
    std::string fonte;
};

struct PaginaLida {
    double largura_pt = 0, altura_pt = 0;
    std::vector<Letra> letras;
    // Object numbers of the form XObjects in the page's resources.
    std::set<int> formularios;

    QString texto() const {
        QString s;
        for (const auto& l : letras) s += QString::fromUcs4(&l.c, 1);
        return s;
    }

    // Every run of `procurado` among the page's letters, in reading order.
    std::vector<Trecho> trechos(const QString& procurado) const {
        std::vector<Trecho> r;
        const std::u32string alvo = procurado.toStdU32String();
        if (alvo.empty() || letras.size() < alvo.size()) return r;
        for (std::size_t i = 0; i + alvo.size() <= letras.size(); ++i) {
            bool igual = true;
            for (std::size_t j = 0; j < alvo.size() && igual; ++j) igual = letras[i + j].c == alvo[j];
            if (!igual) continue;
            const Letra& a = letras[i];
            const Letra& b = letras[i + alvo.size() - 1];
            r.push_back({a.x, a.y, b.x + b.dx * b.avanco, b.y + b.dy * b.avanco, a.dx, a.dy, a.cor,
                         a.fonte});
        }
        return r;
    }
};

// The page's content stream(s) as bytes.
inline std::string _conteudo_da_pagina(fz_context* ctx, pdf_document* doc, pdf_obj* pagina) {
    std::string bytes;
    pdf_obj* conteudo = nullptr;
    int partes = 0;
    core::executar_mupdf(ctx, [&] {
        conteudo = pdf_dict_get(ctx, pagina, PDF_NAME(Contents));
        partes = pdf_is_array(ctx, conteudo) ? pdf_array_len(ctx, conteudo) : 1;
    });
    for (int i = 0; i < partes; ++i) {
        fz_buffer* buffer = nullptr;
        core::executar_mupdf(ctx, [&] {
            pdf_obj* parte = pdf_is_array(ctx, conteudo) ? pdf_array_get(ctx, conteudo, i) : conteudo;
            buffer = pdf_load_stream(ctx, parte);
        });
        core::BufferFz dono(buffer);
        unsigned char* dados = nullptr;
        const std::size_t n = fz_buffer_storage(ctx, buffer, &dados);
        bytes.append(reinterpret_cast<const char*>(dados), n);
        bytes += '\n';
    }
    (void)doc;
    return bytes;
}

// Object numbers of the form XObjects that the page's content draws.
inline std::set<int> _formularios_da_pagina(fz_context* ctx, pdf_document* doc, int indice) {
    pdf_obj* pagina = nullptr;
    pdf_obj* xobjs = nullptr;
    core::executar_mupdf(ctx, [&] {
        pagina = pdf_lookup_page_obj(ctx, doc, indice);
        xobjs = pdf_dict_get(ctx, pdf_dict_get_inheritable(ctx, pagina, PDF_NAME(Resources)), PDF_NAME(XObject));
    });
    const std::string conteudo = _conteudo_da_pagina(ctx, doc, pagina);
    std::set<int> r;
    static const std::regex DO(R"(/([^\s/\[\]()<>{}%]+)\s+Do\b)");
    for (auto it = std::sregex_iterator(conteudo.begin(), conteudo.end(), DO); it != std::sregex_iterator(); ++it) {
        const std::string nome = (*it)[1].str();
        core::executar_mupdf(ctx, [&] {
            pdf_obj* x = pdf_dict_gets(ctx, xobjs, nome.c_str());
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, x, PDF_NAME(Subtype)), PDF_NAME(Form)))
                r.insert(pdf_to_num(ctx, x));
        });
    }
    return r;
}

inline std::vector<PaginaLida> ler_pdf(const std::string& caminho) {
    fz_context* ctx = core::contexto_mupdf();
    pdf_document* pdf = nullptr;
    core::executar_mupdf(ctx, [&] { pdf = pdf_open_document(ctx, caminho.c_str()); });
    core::DocumentoPdf dono(pdf);
    fz_document* doc = &pdf->super;
    int total = 0;
    core::executar_mupdf(ctx, [&] { total = fz_count_pages(ctx, doc); });

    std::vector<PaginaLida> paginas;
    for (int i = 0; i < total; ++i) {
        PaginaLida lida;
        fz_page* pagina = nullptr;
        fz_stext_page* st = nullptr;
        fz_rect limites{};
        core::executar_mupdf(ctx, [&] { pagina = fz_load_page(ctx, doc, i); });
        core::PaginaFz dona(pagina);
        core::executar_mupdf(ctx, [&] {
            limites = fz_bound_page(ctx, pagina);
            st = fz_new_stext_page_from_page(ctx, pagina, nullptr);
        });
        core::TextoEstruturadoFz dono_st(st);
        lida.largura_pt = limites.x1 - limites.x0;
        lida.altura_pt = limites.y1 - limites.y0;
        for (fz_stext_block* b = st->first_block; b; b = b->next) {
            if (b->type != FZ_STEXT_BLOCK_TEXT) continue;
            for (fz_stext_line* l = b->u.t.first_line; l; l = l->next)
                for (fz_stext_char* ch = l->first_char; ch; ch = ch->next) {
                    const double ax = ch->quad.lr.x - ch->quad.ll.x, ay = ch->quad.lr.y - ch->quad.ll.y;
                    lida.letras.push_back({static_cast<char32_t>(ch->c), ch->origin.x, ch->origin.y,
                                           l->dir.x, l->dir.y, std::sqrt(ax * ax + ay * ay), ch->color,
                                           ch->font ? fz_font_name(ctx, ch->font) : ""});
                }
        }
        lida.formularios = _formularios_da_pagina(ctx, pdf, i);
        paginas.push_back(std::move(lida));
    }
    return paginas;
}

// How many form XObjects the whole file stores.
inline int contar_formularios(const std::string& caminho) {
    fz_context* ctx = core::contexto_mupdf();
    pdf_document* doc = nullptr;
    core::executar_mupdf(ctx, [&] { doc = pdf_open_document(ctx, caminho.c_str()); });
    core::DocumentoPdf dono(doc);
    int total = 0, n = 0;
    core::executar_mupdf(ctx, [&] { n = pdf_xref_len(ctx, doc); });
    for (int i = 1; i < n; ++i) {
        pdf_obj* o = nullptr;
        core::executar_mupdf(ctx, [&] { o = pdf_load_object(ctx, doc, i); });
        core::ObjetoPdf d(o);
        bool formulario = false;
        core::executar_mupdf(ctx, [&] {
            formulario = pdf_name_eq(ctx, pdf_dict_get(ctx, o, PDF_NAME(Subtype)), PDF_NAME(Form));
        });
        if (formulario) ++total;
    }
    return total;
}

}  // namespace fim_a_fim

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
