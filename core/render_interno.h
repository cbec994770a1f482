// Inner pieces of the production PDF, shared by the render_*.cpp files and
// their tests.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/models.h"
#include "core/pdf_documento.h"
#include "core/render.h"
#include "core/sequencing.h"

namespace core {

// --- output pages ---------------------------------------------------------

// Appends an empty page of the given size at the end of `saida`'s page tree
// in constant time; every page of a document shares one resource dictionary.
// Returns the page (owned by the document).
pdf_obj* _acrescentar_pagina(pdf_document* saida, double largura_pt, double altura_pt);
// The resource dictionary every page of `saida` shares.
pdf_obj* _recursos_compartilhados(pdf_document* saida);
// Adds `conteudo` at the end of the page's content stream.
void _acrescentar_conteudo(pdf_obj* pagina, std::string_view conteudo);
// Turns the flat page list into a balanced tree (before saving large outputs).
void _equilibrar_arvore(pdf_document* saida);
// Drops what is remembered about a document that is being closed.
void _esquecer_documento(pdf_document* doc) noexcept;

// The resource name of the artwork XObject for (src, indice) in `saida`,
// created on first use.
std::string _xobject_da_arte(pdf_document* saida, pdf_document* src, int indice);
// The remembered name, or empty; and a new name for a pair.
std::string _xobject_da_arte_existente(pdf_document* saida, pdf_document* src, int indice);
std::string _registrar_xobject_da_arte(pdf_document* saida, pdf_document* src, int indice);
// True the first time `recurso` is registered as a font of `saida`.
bool _registrar_fonte(pdf_document* saida, const std::string& recurso);
void _desregistrar_fonte(pdf_document* saida, const std::string& recurso);

// --- sheet assembly -------------------------------------------------------
pdf_obj* montar_pagina_base(pdf_document* saida, pdf_document* src, std::int64_t indice,
                            std::int64_t rotacao, double folha_largura_pt, double folha_altura_pt,
                            double offset_x_pt, double offset_y_pt, double escala);
pdf_obj* montar_folha(pdf_document* saida, const Projeto& projeto, pdf_document* src,
                      const std::string& lado);

// --- text -----------------------------------------------------------------
struct _VarianteBase14 {
    std::string recurso;       // resource name in the page ("hebo")
    std::string fonte_padrao;  // the standard PDF font ("Helvetica-Bold")
};
// family name in lower case -> standard family code
extern const std::map<std::string, std::string> FONTES_EMBUTIDAS;
// family code -> (negrito, italico) -> variant
extern const std::map<std::string, std::map<std::pair<bool, bool>, _VarianteBase14>> _BASE14_VARIANTES;
// rotation -> reading direction on the sheet (x right, y down)
extern const std::map<std::int64_t, std::pair<double, double>> _DIRECAO_TEXTO;
std::pair<double, double> _direcao_texto(std::int64_t rotacao);

// Fonts loaded from files, by path, for the rest of the run. Safe to share
// between threads: MuPDF fonts are reference counted under the base
// context's locks, which every cloned context shares.
class _CacheFontes {
public:
    // The loaded font (first face of a collection); throws the library's
    // error when the file cannot be loaded. Owned by the cache.
    fz_font* obter(const std::string& caminho);
    // A standard font by its PDF name ("Times-Bold"), for metrics.
    fz_font* obter_padrao(const std::string& fonte_padrao);
    // Held while a cached font is read: MuPDF fills a font's glyph caches
    // lazily, without a lock of its own.
    std::unique_lock<std::mutex> travar_uso() { return std::unique_lock<std::mutex>(uso_); }

private:
    std::mutex trava_;
    std::mutex uso_;
    // Never freed: the fonts serve until the process ends, also while
    // other static objects are being destroyed.
    std::unordered_map<std::string, fz_font*>& fontes_ = *new std::unordered_map<std::string, fz_font*>;
};
extern _CacheFontes _CACHE_FONTES;

// The standard PDF font that a base-14 resource name stands for, or absent.
std::optional<std::string> _fonte_padrao_do_recurso(const std::string& recurso);

std::pair<std::string, std::optional<std::string>> _resolver_fonte(const std::string& nome,
                                                                   std::vector<std::string>& avisos,
                                                                   bool negrito, bool italico);
std::optional<std::string> _caminho_fonte_windows(const std::string& nome);
double _largura_texto(const std::string& texto, const std::string& fontname,
                      const std::optional<std::string>& fontfile, double fontsize);
void _inserir_texto(pdf_obj* page, const TextoPlanejado& texto, std::vector<std::string>& avisos);

// UTF-8 -> code points; throws ValidacaoError on malformed text.
std::vector<char32_t> _codigos_utf8(std::string_view texto);
// The bytes of `texto` in WinAnsi (Windows-1252); throws ValidacaoError
// naming the first character that the standard fonts cannot show.
std::string _para_winansi(std::string_view texto, const std::string& fonte);

// A PDF name token ("/F_x") for a resource name, escaped as PDF needs.
std::string _token_nome(const std::string& nome);
// A number for a content stream, at most `casas` decimals, no trailing zeros.
void _escrever_numero(std::string& saida, double valor, int casas);

// --- saving ---------------------------------------------------------------
// Merges objects with equal content (streams compared byte for byte) so that
// each is stored once; pages are never merged. Linear in the document size.
void _mesclar_duplicados(pdf_document* doc);
// Saves compressed and compacted through a temporary file in the target's
// folder that then replaces the target; on failure the target is untouched
// and the temporary file removed.
void _salvar_documento(pdf_document* doc, const std::string& caminho);

// Appends one code point to a UTF-8 string.
void _acrescentar_utf8(std::string& s, char32_t cp);

}  // namespace core
