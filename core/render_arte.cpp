// Opening the artwork, checking its page index, and placing it on a sheet
// as one shared form XObject.
#include <cctype>
#include <cmath>
#include <numbers>
#include <filesystem>
#include <string>

#include "core/caminho_utf8.h"
#include "core/render_interno.h"

namespace core {

namespace {

bool termina_com_pdf(const std::string& caminho) {
    if (caminho.size() < 4) return false;
    std::string fim = caminho.substr(caminho.size() - 4);
    for (char& c : fim) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fim == ".pdf";
}

bool tamanho_ausente(const std::optional<double>& mm) { return !mm || !(*mm > 0.0); }

// Affine map in double precision, row-vector convention like MuPDF's:
// x' = a x + c y + e, y' = b x + d y + f.
struct Matriz {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Matriz depois(const Matriz& m, const Matriz& n) {
    return {m.a * n.a + m.b * n.c,       m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d,       m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}
Matriz translacao(double x, double y) { return {1, 0, 0, 1, x, y}; }
Matriz escala_uniforme(double s) { return {s, 0, 0, s, 0, 0}; }

// Counter-clockwise by `graus` in a y-up space; quarter turns exactly.
Matriz giro(std::int64_t graus) {
    switch (((graus % 360) + 360) % 360) {
        case 0: return {1, 0, 0, 1, 0, 0};
        case 90: return {0, 1, -1, 0, 0, 0};
        case 180: return {-1, 0, 0, -1, 0, 0};
        case 270: return {0, -1, 1, 0, 0, 0};
        default: {
            double r = static_cast<double>(graus) * std::numbers::pi / 180.0;
            return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
        }
    }
}

bool gira_de_lado(std::int64_t rotacao) { return rotacao == 90 || rotacao == 270; }

// Where the page shows: its visible box in its own space, and the map from
// that space to the page as a viewer shows it (its /Rotate applied), y up,
// origin at the lower-left corner.
struct VistaDaPagina {
    fz_rect caixa;
    Matriz para_vista;
    double largura_pt;
    double altura_pt;
};

VistaDaPagina vista_da_pagina(fz_context* ctx, pdf_obj* pagina) {
    fz_rect caixa;
    fz_matrix ctm;
    executar_mupdf(ctx, [&] { pdf_page_obj_transform(ctx, pagina, &caixa, &ctm); });
    fz_rect visivel = fz_transform_rect(caixa, ctm);
    double w = visivel.x1 - visivel.x0;
    double h = visivel.y1 - visivel.y0;
    // ctm maps into MuPDF's y-down view with the origin at the top left;
    // turn that upside down so that it lands in PDF's y-up sense.
    Matriz para_vista = depois(Matriz{ctm.a, ctm.b, ctm.c, ctm.d, ctm.e, ctm.f},
                               depois(Matriz{1, 0, 0, -1, 0, 0}, translacao(0, h)));
    return {caixa, para_vista, w, h};
}

// MuPDF rebuilds a damaged file as best it can, and what it recovers from a
// truncated one may lack the artwork: printing that would waste the run.
void recusar_se_reconstruido(fz_context* ctx, pdf_document* doc, const std::string& caminho) {
    if (pdf_was_repaired(ctx, doc))
        throw std::runtime_error("O PDF da arte está danificado" +
                                 (caminho.empty() ? std::string{} : ": " + caminho) + ".");
}

pdf_obj* pagina_de(fz_context* ctx, pdf_document* doc, int indice) {
    pdf_obj* pagina = nullptr;
    executar_mupdf(ctx, [&] { pagina = pdf_lookup_page_obj(ctx, doc, indice); });
    return pagina;
}

// The page's content as one buffer; a content array is one stream split
// anywhere, so its parts are joined with white space between them.
fz_buffer* conteudo_da_pagina(fz_context* ctx, pdf_obj* pagina) {
    pdf_obj* conteudo = pdf_dict_get(ctx, pagina, PDF_NAME(Contents));
    if (pdf_is_array(ctx, conteudo)) {
        fz_buffer* junto = fz_new_buffer(ctx, 1024);
        fz_try(ctx) {
            for (int i = 0; i < pdf_array_len(ctx, conteudo); ++i) {
                pdf_obj* parte = pdf_array_get(ctx, conteudo, i);
                if (!pdf_is_stream(ctx, parte)) continue;
                fz_buffer* b = pdf_load_stream(ctx, parte);
                fz_append_buffer(ctx, junto, b);
                fz_drop_buffer(ctx, b);
                fz_append_byte(ctx, junto, '\n');
            }
        }
        fz_catch(ctx) {
            fz_drop_buffer(ctx, junto);
            fz_rethrow(ctx);
        }
        return junto;
    }
    if (pdf_is_stream(ctx, conteudo)) return pdf_load_stream(ctx, conteudo);
    return fz_new_buffer(ctx, 1);
}

// Copies the page's drawing into `saida` as a form XObject showing only the
// visible box; returns the new object's reference.
pdf_obj* criar_xobject(fz_context* ctx, pdf_document* saida, pdf_obj* pagina, fz_rect caixa) {
    pdf_obj* xobj = nullptr;
    executar_mupdf(ctx, [&] {
        pdf_graft_map* mapa = pdf_new_graft_map(ctx, saida);
        fz_buffer* conteudo = nullptr;
        pdf_obj* recursos = nullptr;
        fz_var(conteudo);
        fz_var(recursos);
        fz_var(xobj);
        fz_try(ctx) {
            conteudo = conteudo_da_pagina(ctx, pagina);
            pdf_obj* rec_src = pdf_dict_get_inheritable(ctx, pagina, PDF_NAME(Resources));
            recursos = rec_src ? pdf_graft_mapped_object(ctx, mapa, rec_src) : pdf_new_dict(ctx, saida, 1);
            xobj = pdf_new_xobject(ctx, saida, caixa, fz_identity, recursos, conteudo);
            // A page drawn as a transparency group keeps that group.
            pdf_obj* grupo = pdf_dict_get(ctx, pagina, PDF_NAME(Group));
            if (grupo)
                pdf_dict_put_drop(ctx, xobj, PDF_NAME(Group), pdf_graft_mapped_object(ctx, mapa, grupo));
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, conteudo);
            pdf_drop_obj(ctx, recursos);
            pdf_drop_graft_map(ctx, mapa);
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, xobj);
            xobj = nullptr;
            fz_rethrow(ctx);
        }
    });
    return xobj;
}

void por_xobject_nos_recursos(fz_context* ctx, pdf_document* saida, const std::string& nome,
                              pdf_obj* xobj) {
    pdf_obj* recursos = _recursos_compartilhados(saida);
    executar_mupdf(ctx, [&] {
        pdf_obj* dict = pdf_dict_get(ctx, recursos, PDF_NAME(XObject));
        if (!dict) dict = pdf_dict_put_dict(ctx, recursos, PDF_NAME(XObject), 4);
        pdf_dict_puts(ctx, dict, nome.c_str(), xobj);
    });
}

DocumentoPdf documento_de_imagem(const std::string& caminho, const Projeto& projeto) {
    fz_context* ctx = contexto_mupdf();
    const double largura_pt = *projeto.largura_pagina_mm * MM_PARA_PT;
    const double altura_pt = *projeto.altura_pagina_mm * MM_PARA_PT;
    ImagemFz imagem;
    {
        fz_image* img = nullptr;
        executar_mupdf(ctx, [&] { img = fz_new_image_from_file(ctx, caminho.c_str()); });
        imagem.reset(img);
    }
    int xres = 96, yres = 96;
    fz_image_resolution(imagem.get(), &xres, &yres);
    // The proportions of the picture as printed: pixels over resolution.
    const double img_l = imagem->w / static_cast<double>(xres > 0 ? xres : 96);
    const double img_a = imagem->h / static_cast<double>(yres > 0 ? yres : 96);
    if (!(img_l > 0 && img_a > 0)) throw std::runtime_error("Imagem sem pixels: " + caminho);
    const double fator = std::min(largura_pt / img_l, altura_pt / img_a);
    const double l = img_l * fator, a = img_a * fator;

    DocumentoPdf doc = novo_documento_pdf();
    pdf_obj* pagina = _acrescentar_pagina(doc.get(), largura_pt, altura_pt);
    ObjetoPdf ref_imagem;
    {
        pdf_obj* r = nullptr;
        executar_mupdf(ctx, [&] { r = pdf_add_image(ctx, doc.get(), imagem.get()); });
        ref_imagem.reset(r);
    }
    pdf_obj* recursos = _recursos_compartilhados(doc.get());
    executar_mupdf(ctx, [&] {
        pdf_obj* dict = pdf_dict_put_dict(ctx, recursos, PDF_NAME(XObject), 1);
        pdf_dict_puts(ctx, dict, "Im0", ref_imagem.get());
    });
    std::string cs = "q ";
    _escrever_numero(cs, l, 4);
    cs += " 0 0 ";
    _escrever_numero(cs, a, 4);
    cs += ' ';
    _escrever_numero(cs, (largura_pt - l) / 2, 4);
    cs += ' ';
    _escrever_numero(cs, (altura_pt - a) / 2, 4);
    cs += " cm /Im0 Do Q\n";
    _acrescentar_conteudo(pagina, cs);
    return doc;
}

}  // namespace

DocumentoPdf abrir_arte_como_pdf(const std::string& caminho, const Projeto& projeto) {
    std::error_code erro;
    if (caminho.empty() || !std::filesystem::is_regular_file(caminho_utf8(caminho), erro))
        throw ValidacaoError("Arquivo de arte não encontrado: " + caminho);
    if (!termina_com_pdf(caminho)) {
        if (tamanho_ausente(projeto.largura_pagina_mm) || tamanho_ausente(projeto.altura_pagina_mm))
            throw ValidacaoError(
                "A arte é uma imagem — informe o tamanho final da folha em mm (largura e altura) no "
                "projeto.");
        return documento_de_imagem(caminho, projeto);
    }
    fz_context* ctx = contexto_mupdf();
    pdf_document* aberto = nullptr;
    executar_mupdf(ctx, [&] { aberto = pdf_open_document(ctx, caminho.c_str()); });
    DocumentoPdf doc(aberto);
    // A broken page tree shows up here, as the library's error, rather than
    // as a wrong page count later.
    executar_mupdf(ctx, [&] { pdf_count_pages(ctx, aberto); });
    recusar_se_reconstruido(ctx, aberto, caminho);
    return doc;
}

namespace {

// The page counted from 1, also for the largest index a file can hold.
std::string _numero_da_pagina(std::int64_t indice) {
    if (indice < 0) return std::to_string(indice + 1);
    return std::to_string(static_cast<std::uint64_t>(indice) + 1);
}

}  // namespace

void _validar_indice_pagina(const DocumentoPdf& doc, std::int64_t indice, const std::string& caminho) {
    fz_context* ctx = contexto_mupdf();
    int paginas = 0;
    executar_mupdf(ctx, [&] { paginas = pdf_count_pages(ctx, doc.get()); });
    if (indice < 0 || indice >= paginas)
        throw ValidacaoError("A arte '" + caminho + "' tem " + std::to_string(paginas) +
                             " página(s) — página " + _numero_da_pagina(indice) + " não existe.");
}

std::string _xobject_da_arte(pdf_document* saida, pdf_document* src, int indice) {
    std::string nome = _xobject_da_arte_existente(saida, src, indice);
    if (!nome.empty()) return nome;
    fz_context* ctx = contexto_mupdf();
    pdf_obj* pagina = pagina_de(ctx, src, indice);
    VistaDaPagina vista = vista_da_pagina(ctx, pagina);
    ObjetoPdf xobj(criar_xobject(ctx, saida, pagina, vista.caixa));
    // Copying the page reads all its objects: damage may only show now.
    recusar_se_reconstruido(ctx, src, "");
    nome = _registrar_xobject_da_arte(saida, src, indice);
    por_xobject_nos_recursos(ctx, saida, nome, xobj.get());
    return nome;
}

pdf_obj* montar_pagina_base(pdf_document* saida, pdf_document* src, std::int64_t indice,
                            std::int64_t rotacao, double folha_largura_pt, double folha_altura_pt,
                            double offset_x_pt, double offset_y_pt, double escala) {
    fz_context* ctx = contexto_mupdf();
    const int i = static_cast<int>(indice);
    const std::string nome = _xobject_da_arte(saida, src, i);
    VistaDaPagina vista = vista_da_pagina(ctx, pagina_de(ctx, src, i));

    const double pegada_l = (gira_de_lado(rotacao) ? vista.altura_pt : vista.largura_pt) * escala;
    const double pegada_a = (gira_de_lado(rotacao) ? vista.largura_pt : vista.altura_pt) * escala;
    // Centre of the destination rectangle, in the sheet's y-up space.
    const double cx = offset_x_pt + pegada_l / 2;
    const double cy = folha_altura_pt - (offset_y_pt + pegada_a / 2);

    Matriz m = depois(vista.para_vista, translacao(-vista.largura_pt / 2, -vista.altura_pt / 2));
    m = depois(m, giro(rotacao));
    m = depois(m, escala_uniforme(escala));
    m = depois(m, translacao(cx, cy));

    pdf_obj* pagina = _acrescentar_pagina(saida, folha_largura_pt, folha_altura_pt);
    std::string cs = "q ";
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
        _escrever_numero(cs, v, 6);
        cs += ' ';
    }
    cs += "cm ";
    cs += _token_nome(nome);
    cs += " Do Q\n";
    _acrescentar_conteudo(pagina, cs);
    return pagina;
}

pdf_obj* montar_folha(pdf_document* saida, const Projeto& projeto, pdf_document* src,
                      const std::string& lado) {
    const bool frente = lado == "frente";
    return montar_pagina_base(
        saida, src, frente ? projeto.pagina_arte_frente : projeto.pagina_arte_verso,
        frente ? projeto.rotacao_arte_frente : projeto.rotacao_arte_verso,
        projeto.largura_folha_mm * MM_PARA_PT, projeto.altura_folha_mm * MM_PARA_PT,
        (frente ? projeto.arte_frente_x_mm : projeto.arte_verso_x_mm) * MM_PARA_PT,
        (frente ? projeto.arte_frente_y_mm : projeto.arte_verso_y_mm) * MM_PARA_PT,
        frente ? projeto.escala_arte_frente : projeto.escala_arte_verso);
}

}  // namespace core
