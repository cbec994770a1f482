// The generation driver: the whole output built in memory, saved once.
#include <string>

#include "core/render_interno.h"

namespace core {

// Plans the pages, opens the artwork, then builds one sheet per planned page in memory and places
// its texts on it. The target path is not written until every sheet is done, so a cancelled or
// failed loop leaves it alone. Warnings from all texts gather in one list in the result.
ResultadoGeracao gerar_pdf(const Projeto& projeto, const std::string& caminho_saida,
                           const ProgressoGeracao& progresso, const CancelamentoGeracao& cancelado) {
    const std::vector<PaginaPlanejada> plano = plano_de_paginas(projeto);
    if (!projeto.arte_frente || projeto.arte_frente->empty())
        throw ValidacaoError("Nenhuma arte de frente foi carregada.");

    ResultadoGeracao resultado;
    DocumentoPdf frente = abrir_arte_como_pdf(*projeto.arte_frente, projeto);
    DocumentoPdf verso;
    if (projeto.tem_verso()) verso = abrir_arte_como_pdf(*projeto.arte_verso, projeto);
    // Page numbers are checked before the loop, so a wrong one stops the job before any sheet is
    // built.
    _validar_indice_pagina(frente, projeto.pagina_arte_frente, *projeto.arte_frente);
    if (verso) _validar_indice_pagina(verso, projeto.pagina_arte_verso, *projeto.arte_verso);

    DocumentoPdf saida = novo_documento_pdf();
    const auto total = static_cast<std::int64_t>(plano.size());
    for (std::int64_t i = 0; i < total; ++i) {
        if (cancelado && cancelado()) {
            // Counts finished sheets: cancelling before the third reports 2, with no output path
            // set.
            resultado.total_paginas = i;
            resultado.cancelado = true;
            return resultado;
        }
        const PaginaPlanejada& planejada = plano[static_cast<std::size_t>(i)];
        const bool eh_frente = planejada.tipo == "frente";
        pdf_obj* pagina = montar_folha(saida.get(), projeto, eh_frente ? frente.get() : verso.get(),
                                       eh_frente ? "frente" : "verso");
        for (const TextoPlanejado& texto : planejada.textos) _inserir_texto(pagina, texto, resultado.avisos);
        if (progresso) progresso(i + 1, total);
    }

    // Merging and balancing change the document in memory, so both must come before the save.
    _mesclar_duplicados(saida.get());
    _equilibrar_arvore(saida.get());
    _salvar_documento(saida.get(), caminho_saida);
    resultado.caminho = caminho_saida;
    resultado.total_paginas = total;
    return resultado;
}

}  // namespace core
