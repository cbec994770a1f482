// Writing the finished document: duplicates merged by hashing (MuPDF's own
// merging compares every object with every other), then a linear save.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/caminho_utf8.h"
#include "core/render_interno.h"
#include "core/substituir_arquivo.h"

namespace core {

namespace {

// The bytes that make an object what it is: its dictionary or value, with
// references as they stand now, and for a stream its stored data.
std::string assinatura(fz_context* ctx, pdf_document* doc, int num, pdf_obj* obj) {
    // Copied into C++ strings outside fz_try: an allocation failure there
    // must not unwind through MuPDF's error frames.
    char* texto = nullptr;
    size_t n = 0;
    executar_mupdf(ctx, [&] { texto = pdf_sprint_obj(ctx, nullptr, 0, &n, obj, 1, 0); });
    std::string r;
    try {
        r.assign(texto, n);
    } catch (...) {
        fz_free(ctx, texto);
        throw;
    }
    fz_free(ctx, texto);
    if (pdf_obj_num_is_stream(ctx, doc, num)) {
        fz_buffer* dados = nullptr;
        executar_mupdf(ctx, [&] { dados = pdf_load_raw_stream_number(ctx, doc, num); });
        BufferFz dono(dados);
        unsigned char* p = nullptr;
        size_t tam = fz_buffer_storage(ctx, dados, &p);
        r += "\nstream\n";
        r.append(reinterpret_cast<const char*>(p), tam);
    }
    return r;
}

bool e_pagina(fz_context* ctx, pdf_obj* obj) {
    pdf_obj* tipo = pdf_dict_get(ctx, obj, PDF_NAME(Type));
    // Pages must stay distinct objects, each with its own place in the tree.
    return pdf_name_eq(ctx, tipo, PDF_NAME(Page)) || pdf_name_eq(ctx, tipo, PDF_NAME(Pages));
}

// Points every reference inside `obj` at the object it was merged into.
void redirecionar(fz_context* ctx, pdf_document* doc, pdf_obj* obj, const std::vector<int>& destino) {
    if (pdf_is_indirect(ctx, obj)) return;
    if (pdf_is_dict(ctx, obj)) {
        int n = pdf_dict_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            pdf_obj* v = pdf_dict_get_val(ctx, obj, i);
            if (pdf_is_indirect(ctx, v)) {
                int num = pdf_to_num(ctx, v);
                if (num > 0 && num < static_cast<int>(destino.size()) && destino[num] != num)
                    pdf_dict_put_drop(ctx, obj, pdf_dict_get_key(ctx, obj, i),
                                      pdf_new_indirect(ctx, doc, destino[num], 0));
            } else {
                redirecionar(ctx, doc, v, destino);
            }
        }
    } else if (pdf_is_array(ctx, obj)) {
        int n = pdf_array_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            pdf_obj* v = pdf_array_get(ctx, obj, i);
            if (pdf_is_indirect(ctx, v)) {
                int num = pdf_to_num(ctx, v);
                if (num > 0 && num < static_cast<int>(destino.size()) && destino[num] != num)
                    pdf_array_put_drop(ctx, obj, i, pdf_new_indirect(ctx, doc, destino[num], 0));
            } else {
                redirecionar(ctx, doc, v, destino);
            }
        }
    }
}

bool objeto_em_uso(fz_context* ctx, pdf_document* doc, int num) {
    pdf_xref_entry* x = nullptr;
    executar_mupdf(ctx, [&] { x = pdf_get_xref_entry(ctx, doc, num); });
    return x && (x->type == 'n' || x->type == 'o');
}

// One round: objects equal to an earlier one are merged into it. Returns
// whether anything was merged (which may make their parents equal too).
bool mesclar_uma_vez(fz_context* ctx, pdf_document* doc, std::vector<int>& destino) {
    const int total = static_cast<int>(destino.size());
    std::unordered_multimap<std::size_t, int> vistos;
    std::unordered_map<int, std::string> guardadas;  // signatures of objects already matched once
    bool mesclou = false;
    for (int num = 1; num < total; ++num) {
        if (destino[num] != num || !objeto_em_uso(ctx, doc, num)) continue;
        pdf_obj* obj = nullptr;
        executar_mupdf(ctx, [&] { obj = pdf_load_object(ctx, doc, num); });
        ObjetoPdf dono(obj);
        if (e_pagina(ctx, obj)) continue;
        std::string sig = assinatura(ctx, doc, num, obj);
        std::size_t h = std::hash<std::string>{}(sig);
        auto [ini, fim] = vistos.equal_range(h);
        int igual = 0;
        for (auto it = ini; it != fim && !igual; ++it) {
            auto g = guardadas.find(it->second);
            if (g == guardadas.end()) {
                pdf_obj* outro = nullptr;
                executar_mupdf(ctx, [&] { outro = pdf_load_object(ctx, doc, it->second); });
                ObjetoPdf dono_outro(outro);
                g = guardadas.emplace(it->second, assinatura(ctx, doc, it->second, outro)).first;
            }
            if (g->second == sig) igual = it->second;
        }
        if (igual) {
            destino[num] = igual;
            mesclou = true;
        } else {
            vistos.emplace(h, num);
        }
    }
    if (!mesclou) return false;
    executar_mupdf(ctx, [&] {
        redirecionar(ctx, doc, pdf_trailer(ctx, doc), destino);
        for (int num = 1; num < total; ++num) {
            pdf_xref_entry* x = pdf_get_xref_entry(ctx, doc, num);
            if (!x || (x->type != 'n' && x->type != 'o')) continue;
            if (destino[num] != num) continue;
            pdf_obj* obj = pdf_load_object(ctx, doc, num);
            redirecionar(ctx, doc, obj, destino);
            pdf_drop_obj(ctx, obj);
        }
    });
    for (int num = 1; num < total; ++num) {
        if (destino[num] != num && objeto_em_uso(ctx, doc, num))
            executar_mupdf(ctx, [&] { pdf_delete_object(ctx, doc, num); });
    }
    return true;
}

}  // namespace

void _mesclar_duplicados(pdf_document* doc) {
    fz_context* ctx = contexto_mupdf();
    int total = 0;
    executar_mupdf(ctx, [&] { total = pdf_xref_len(ctx, doc); });
    std::vector<int> destino(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) destino[static_cast<std::size_t>(i)] = i;
    while (mesclar_uma_vez(ctx, doc, destino)) {
    }
}

void _salvar_documento(pdf_document* doc, const std::string& caminho) {
    namespace fs = std::filesystem;
    const fs::path alvo = caminho_utf8(caminho);
    const fs::path tmp = _caminho_temporario(alvo, ".velmora-");
    const std::string tmp_utf8 = texto_utf8(tmp);

    pdf_write_options opcoes = pdf_default_write_options;
    opcoes.do_garbage = 2;  // unreferenced objects out, cross-reference table compacted
    opcoes.do_compress = 1;
    opcoes.do_compress_images = 1;
    opcoes.do_compress_fonts = 1;
    fz_context* ctx = contexto_mupdf();
    try {
        executar_mupdf(ctx, [&] { pdf_save_document(ctx, doc, tmp_utf8.c_str(), &opcoes); });
        const std::string motivo = _substituir_arquivo(tmp, alvo);
        if (!motivo.empty()) throw std::runtime_error("Não foi possível gravar '" + caminho + "': " + motivo);
    } catch (...) {
        std::error_code ignorado;
        fs::remove(tmp, ignorado);
        throw;
    }
}

}  // namespace core
