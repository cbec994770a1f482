// Scaffolding of the end-to-end test: a way to answer a modal dialog that
// the window runs itself, and a reader of the production PDF that sees it
// as the press would. The window's own file dialogs and message boxes are
// answered by teste::Roteiro.
#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pdf_documento.h"
#include "gui/main_window.h"
#include "test_main_window_apoio.h"
#include "tests/core/render_teste_util.h"

namespace fim_a_fim {

// --- the operator's modal dialogs ------------------------------------------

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

// Origin and reading direction in points from the page's top-left corner,
// y down; advance along that direction; colour 0xRRGGBB.
using Letra = teste::Caractere;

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

// The page's content stream(s) as bytes, the parts of an array joined.
inline std::string _conteudo_da_pagina(fz_context* ctx, pdf_document* doc, pdf_obj* pagina) {
    using FluxoFz = std::unique_ptr<fz_stream, core::_SoltarFz<fz_stream, fz_drop_stream>>;
    FluxoFz fluxo;
    core::BufferFz buffer;
    core::executar_mupdf(ctx, [&] {
        fluxo.reset(pdf_open_contents_stream(ctx, doc, pdf_dict_get(ctx, pagina, PDF_NAME(Contents))));
        buffer.reset(fz_read_all(ctx, fluxo.get(), 0));
    });
    unsigned char* dados = nullptr;
    const std::size_t n = fz_buffer_storage(ctx, buffer.get(), &dados);
    return std::string(reinterpret_cast<const char*>(dados), n);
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
        lida.letras = teste::caracteres_da_pagina(ctx, st);
        lida.formularios = _formularios_da_pagina(ctx, pdf, i);
        paginas.push_back(std::move(lida));
    }
    return paginas;
}

}  // namespace fim_a_fim

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
