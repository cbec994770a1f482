// Output pages appended in constant time, and what each output document
// remembers while it is being built (its shared resources, its artwork
// XObjects, its fonts).
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/render_interno.h"

namespace core {

namespace {

// MuPDF appends pages with a walk of the page tree per page; here the pages
// go into one flat /Kids array while the document is built, and the array
// becomes a balanced tree before saving.
constexpr int FOLHAS_POR_NO = 32;

struct EstadoSaida {
    ObjetoPdf recursos;  // indirect dictionary shared by every page
    ObjetoPdf caixa;     // indirect /MediaBox shared by pages of one size
    double caixa_largura_pt = -1.0;
    double caixa_altura_pt = -1.0;
    std::map<std::pair<pdf_document*, int>, std::string> xobjects;
    int xobjects_criados = 0;
    std::unordered_set<std::string> fontes;
};

std::mutex trava_estados;
std::unordered_map<pdf_document*, std::unique_ptr<EstadoSaida>> estados;

EstadoSaida& estado_de(pdf_document* doc) {
    std::lock_guard<std::mutex> guarda(trava_estados);
    auto& e = estados[doc];
    if (!e) e = std::make_unique<EstadoSaida>();
    return *e;
}

pdf_obj* raiz_das_paginas(fz_context* ctx, pdf_document* doc) {
    pdf_obj* paginas = nullptr;
    executar_mupdf(ctx, [&] { paginas = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"); });
    if (!paginas) throw std::runtime_error("Documento PDF sem árvore de páginas.");
    return paginas;
}

// When every page has the same size and resources (the usual output), they
// are stated once on the root of the tree, which the pages inherit: a few
// dozen bytes less on each of thousands of pages.
void herdar_atributos_comuns(fz_context* ctx, pdf_obj* raiz, pdf_obj* kids) {
    const int n = pdf_array_len(ctx, kids);
    if (n == 0) return;
    for (pdf_obj* chave : {PDF_NAME(MediaBox), PDF_NAME(Resources)}) {
        pdf_obj* primeiro = pdf_dict_get(ctx, pdf_array_get(ctx, kids, 0), chave);
        if (!pdf_is_indirect(ctx, primeiro) || pdf_dict_get(ctx, raiz, chave)) continue;
        const int num = pdf_to_num(ctx, primeiro);
        bool todos = true;
        for (int i = 0; i < n && todos; ++i) {
            pdf_obj* v = pdf_dict_get(ctx, pdf_array_get(ctx, kids, i), chave);
            todos = pdf_is_indirect(ctx, v) && pdf_to_num(ctx, v) == num;
        }
        if (!todos) continue;
        pdf_dict_put(ctx, raiz, chave, primeiro);
        for (int i = 0; i < n; ++i) pdf_dict_del(ctx, pdf_array_get(ctx, kids, i), chave);
    }
}

}  // namespace

void _esquecer_documento(pdf_document* doc) noexcept {
    std::unique_ptr<EstadoSaida> proprio;
    {
        std::lock_guard<std::mutex> guarda(trava_estados);
        auto it = estados.find(doc);
        if (it != estados.end()) {
            proprio = std::move(it->second);
            estados.erase(it);
        }
        // A closed source must not be taken for a later document that
        // happens to get the same address.
        for (auto& [saida, estado] : estados) {
            std::erase_if(estado->xobjects, [doc](const auto& par) { return par.first.first == doc; });
        }
    }
}

pdf_obj* _recursos_compartilhados(pdf_document* saida) {
    fz_context* ctx = contexto_mupdf();
    EstadoSaida& e = estado_de(saida);
    if (!e.recursos) {
        pdf_obj* novo = nullptr;
        executar_mupdf(ctx, [&] { novo = pdf_add_new_dict(ctx, saida, 4); });
        e.recursos.reset(novo);
    }
    return e.recursos.get();
}

pdf_obj* _acrescentar_pagina(pdf_document* saida, double largura_pt, double altura_pt) {
    fz_context* ctx = contexto_mupdf();
    EstadoSaida& e = estado_de(saida);
    pdf_obj* recursos = _recursos_compartilhados(saida);
    if (!e.caixa || e.caixa_largura_pt != largura_pt || e.caixa_altura_pt != altura_pt) {
        pdf_obj* caixa = nullptr;
        executar_mupdf(ctx, [&] {
            pdf_obj* arr = pdf_new_array(ctx, saida, 4);
            pdf_array_push_real(ctx, arr, 0);
            pdf_array_push_real(ctx, arr, 0);
            pdf_array_push_real(ctx, arr, largura_pt);
            pdf_array_push_real(ctx, arr, altura_pt);
            caixa = pdf_add_object_drop(ctx, saida, arr);
        });
        e.caixa.reset(caixa);
        e.caixa_largura_pt = largura_pt;
        e.caixa_altura_pt = altura_pt;
    }
    pdf_obj* paginas = raiz_das_paginas(ctx, saida);
    pdf_obj* caixa = e.caixa.get();
    pdf_obj* pagina = nullptr;
    executar_mupdf(ctx, [&] {
        pdf_obj* kids = pdf_dict_get(ctx, paginas, PDF_NAME(Kids));
        fz_buffer* vazio = fz_new_buffer(ctx, 16);
        pdf_obj* conteudo = nullptr;
        fz_try(ctx) { conteudo = pdf_add_stream(ctx, saida, vazio, nullptr, 0); }
        fz_always(ctx) { fz_drop_buffer(ctx, vazio); }
        fz_catch(ctx) { fz_rethrow(ctx); }
        pdf_obj* dict = pdf_new_dict(ctx, saida, 5);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Page));
        pdf_dict_put(ctx, dict, PDF_NAME(Parent), paginas);
        pdf_dict_put(ctx, dict, PDF_NAME(MediaBox), caixa);
        pdf_dict_put(ctx, dict, PDF_NAME(Resources), recursos);
        pdf_dict_put_drop(ctx, dict, PDF_NAME(Contents), conteudo);
        pdf_obj* ref = pdf_add_object_drop(ctx, saida, dict);
        pdf_array_push_drop(ctx, kids, ref);
        pdf_dict_put_int(ctx, paginas, PDF_NAME(Count), pdf_array_len(ctx, kids));
        pagina = ref;
    });
    return pagina;
}

void _acrescentar_conteudo(pdf_obj* pagina, std::string_view conteudo) {
    fz_context* ctx = contexto_mupdf();
    const char* dados = conteudo.data();
    std::size_t n = conteudo.size();
    executar_mupdf(ctx, [&] {
        pdf_document* doc = pdf_get_bound_document(ctx, pagina);
        pdf_obj* ref = pdf_dict_get(ctx, pagina, PDF_NAME(Contents));
        pdf_xref_entry* x = pdf_get_xref_entry_no_null(ctx, doc, pdf_to_num(ctx, ref));
        if (x->stm_buf) {
            // The page's own stream, made by _acrescentar_pagina: grow it in
            // place instead of copying it out and back for every text.
            fz_append_data(ctx, x->stm_buf, dados, n);
            pdf_dict_put_int(ctx, pdf_resolve_indirect(ctx, ref), PDF_NAME(Length),
                             static_cast<int64_t>(x->stm_buf->len));
        } else {
            fz_buffer* atual = pdf_load_stream(ctx, ref);
            fz_try(ctx) {
                fz_append_data(ctx, atual, dados, n);
                pdf_update_stream(ctx, doc, ref, atual, 0);
            }
            fz_always(ctx) { fz_drop_buffer(ctx, atual); }
            fz_catch(ctx) { fz_rethrow(ctx); }
        }
    });
}

void _equilibrar_arvore(pdf_document* saida) {
    fz_context* ctx = contexto_mupdf();
    pdf_obj* raiz = raiz_das_paginas(ctx, saida);
    executar_mupdf(ctx, [&] {
        pdf_obj* kids = pdf_dict_get(ctx, raiz, PDF_NAME(Kids));
        int n = pdf_array_len(ctx, kids);
        herdar_atributos_comuns(ctx, raiz, kids);
        if (n <= FOLHAS_POR_NO) return;
        // Each round groups the current level into nodes of at most
        // FOLHAS_POR_NO children, until the root can hold them all.
        pdf_obj* nivel = pdf_keep_obj(ctx, kids);
        while (pdf_array_len(ctx, nivel) > FOLHAS_POR_NO) {
            int tam = pdf_array_len(ctx, nivel);
            pdf_obj* acima = pdf_new_array(ctx, saida, tam / FOLHAS_POR_NO + 1);
            for (int ini = 0; ini < tam; ini += FOLHAS_POR_NO) {
                int fim = std::min(tam, ini + FOLHAS_POR_NO);
                pdf_obj* no = pdf_add_new_dict(ctx, saida, 4);
                pdf_obj* filhos = pdf_dict_put_array(ctx, no, PDF_NAME(Kids), fim - ini);
                int64_t conta = 0;
                for (int i = ini; i < fim; ++i) {
                    pdf_obj* filho = pdf_array_get(ctx, nivel, i);
                    pdf_array_push(ctx, filhos, filho);
                    pdf_dict_put(ctx, filho, PDF_NAME(Parent), no);
                    pdf_obj* c = pdf_dict_get(ctx, filho, PDF_NAME(Count));
                    conta += c ? pdf_to_int64(ctx, c) : 1;
                }
                pdf_dict_put(ctx, no, PDF_NAME(Type), PDF_NAME(Pages));
                pdf_dict_put_int(ctx, no, PDF_NAME(Count), conta);
                pdf_array_push_drop(ctx, acima, no);
            }
            pdf_drop_obj(ctx, nivel);
            nivel = acima;
        }
        for (int i = 0; i < pdf_array_len(ctx, nivel); ++i)
            pdf_dict_put(ctx, pdf_array_get(ctx, nivel, i), PDF_NAME(Parent), raiz);
        pdf_dict_put_drop(ctx, raiz, PDF_NAME(Kids), nivel);
    });
}

// The artwork maps are also pruned from whichever thread closes a source
// document (_esquecer_documento), so they are read and written under the lock.
std::string _xobject_da_arte_existente(pdf_document* saida, pdf_document* src, int indice) {
    EstadoSaida& e = estado_de(saida);
    std::lock_guard<std::mutex> guarda(trava_estados);
    auto it = e.xobjects.find({src, indice});
    return it == e.xobjects.end() ? std::string{} : it->second;
}

std::string _registrar_xobject_da_arte(pdf_document* saida, pdf_document* src, int indice) {
    EstadoSaida& e = estado_de(saida);
    std::lock_guard<std::mutex> guarda(trava_estados);
    std::string nome = "X" + std::to_string(e.xobjects_criados++);
    e.xobjects[{src, indice}] = nome;
    return nome;
}

bool _registrar_fonte(pdf_document* saida, const std::string& recurso) {
    return estado_de(saida).fontes.insert(recurso).second;
}

void _desregistrar_fonte(pdf_document* saida, const std::string& recurso) {
    estado_de(saida).fontes.erase(recurso);
}

}  // namespace core
