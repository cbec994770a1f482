// The production PDF: sheet assembly, number drawing and the generation driver.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models.h"
#include "core/pdf_documento.h"
#include "core/sequencing.h"

namespace core {

struct ResultadoGeracao {
    std::optional<std::string> caminho;  // absent when cancelled
    std::int64_t total_paginas = 0;
    bool cancelado = false;
    std::vector<std::string> avisos;
};

using ProgressoGeracao = std::function<void(std::int64_t atual, std::int64_t total)>;
using CancelamentoGeracao = std::function<bool()>;

// --- sheet assembly -------------------------------------------------------
DocumentoPdf abrir_arte_como_pdf(const std::string& caminho, const Projeto& projeto);
void _validar_indice_pagina(const DocumentoPdf& doc, std::int64_t indice, const std::string& caminho);

// --- plain-value services for the window (no MuPDF types cross) ----------

// 24-bit RGB raster, rows of `stride` bytes.
struct ImagemRgb {
    int largura = 0;
    int altura = 0;
    int stride = 0;
    std::vector<unsigned char> pixels;
};

// The sheet of side `lado` ("frente"/"verso") assembled exactly as the
// generation assembles it, rendered at `escala` pixels per point. Without an
// artwork on that side, an empty white sheet. Throws ValidacaoError (missing
// file, image without size, bad page index) or the library's error.
ImagemRgb renderizar_folha(const Projeto& projeto, const std::string& lado, double escala);

// Page count of an artwork file (1 for an image).
std::int64_t contar_paginas_arte(const std::string& caminho, const Projeto& projeto);

// Bounds in points of page `indice` of an artwork (page rotation applied).
struct TamanhoPt {
    double largura_pt = 0.0;
    double altura_pt = 0.0;
};
TamanhoPt limites_pagina_arte(const std::string& caminho, const Projeto& projeto, std::int64_t indice);

// --- generation -----------------------------------------------------------
ResultadoGeracao gerar_pdf(const Projeto& projeto, const std::string& caminho_saida,
                           const ProgressoGeracao& progresso = {},
                           const CancelamentoGeracao& cancelado = {});

}  // namespace core
