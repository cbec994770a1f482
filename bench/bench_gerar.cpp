// Times core::gerar_pdf over a real artwork page (vector paths, an embedded
// raster image and text), 4 numerators per sheet, in a standard font and in
// an embedded TrueType font found through the installed-font index.
//
//   cmake --build build -j8 --target bench_gerar && build/bin/bench_gerar [SHEETS...]
//
// SHEETS defaults to 1000 10000 100000. Each run happens in a child process
// of its own so that its peak memory is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/fontes.h"
#include "core/models.h"
#include "core/pdf_documento.h"
#include "core/render.h"

namespace fs = std::filesystem;

namespace {

// A gradient-and-noise picture, so that the image does not compress away.
fz_image* nova_imagem(fz_context* ctx) {
    constexpr int LADO = 256;
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), LADO, LADO, nullptr, 0);
    fz_image* imagem = nullptr;
    fz_try(ctx) {
        // The pixmap has no alpha channel, so a pixel is three bytes and one pointer can run
        // through all the rows.
        unsigned char* p = fz_pixmap_samples(ctx, pix);
        // The fixed seed gives the same picture in each run, which keeps file sizes comparable.
        unsigned semente = 12345;
        for (int y = 0; y < LADO; ++y)
            for (int x = 0; x < LADO; ++x) {
                // One step of a linear congruential generator; unsigned arithmetic wraps by
                // definition. Bits 16 to 20 add 0 to 31 to x ^ y, and the cast keeps the low 8
                // bits, so 250 + 20 becomes 14.
                semente = semente * 1103515245u + 12345u;
                *p++ = static_cast<unsigned char>(x);
                *p++ = static_cast<unsigned char>(y);
                *p++ = static_cast<unsigned char>((x ^ y) + ((semente >> 16) & 31));
            }
        imagem = fz_new_image_from_pixmap(ctx, pix, nullptr);
    }
    // Runs on success and on failure; the image keeps its own hold on the samples.
    fz_always(ctx) fz_drop_pixmap(ctx, pix);
    fz_catch(ctx) fz_rethrow(ctx);
    return imagem;
}

// Rosette of Bézier petals plus a frame and a caption.
std::string desenho_vetorial() {
    std::string s = "q 0.2 0.3 0.6 RG 0.8 w 30 30 535 782 re S Q\n";
    char linha[256];
    // The 120 petals stand 3 degrees apart and go once round the circle. At i = 30 the angle is a
    // quarter turn, so the first control point is (297, 450). No control point is more than 200
    // points from the centre, which keeps the rosette inside the frame and below the image at y =
    // 560.
    for (int i = 0; i < 120; ++i) {
        const double a = i * 3.14159265358979 / 60.0;
        const double cx = 297, cy = 300;
        std::snprintf(linha, sizeof linha,
                      "q %.3f %.3f 0.4 rg %.2f %.2f m %.2f %.2f %.2f %.2f %.2f %.2f c %.2f %.2f l f Q\n",
                      0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a), cx, cy, cx + 150 * std::cos(a),
                      cy + 150 * std::sin(a), cx + 200 * std::cos(a + 0.2), cy + 200 * std::sin(a + 0.2),
                      cx + 180 * std::cos(a + 0.05), cy + 180 * std::sin(a + 0.05), cx, cy);
        s += linha;
    }
    // An image fills the unit square, which this matrix scales to 220 by 220 points with its
    // corner at (330, 560). The names Im0 here and F1 below must match the resources that
    // criar_arte() registers.
    s += "q 220 0 0 220 330 560 cm /Im0 Do Q\n";
    s += "BT /F1 28 Tf 0 0 0 rg 50 760 Td (Velmora - arte de medida) Tj ET\n";
    s += "BT /F1 10 Tf 50 80 Td (Vetores, imagem e texto numa so pagina.) Tj ET\n";
    return s;
}

void criar_arte(const std::string& caminho) {
    fz_context* ctx = core::contexto_mupdf();
    pdf_document* doc = nullptr;
    fz_buffer* conteudo = nullptr;
    fz_image* imagem = nullptr;
    fz_font* fonte = nullptr;
    pdf_obj *recursos = nullptr, *pagina = nullptr;
    // MuPDF errors jump back to fz_try, and locals changed inside it could then hold stale values;
    // fz_var prevents that. Since they all start null, the drops below pass over whatever was
    // never created.
    fz_var(doc); fz_var(conteudo); fz_var(imagem); fz_var(fonte); fz_var(recursos); fz_var(pagina);
    fz_try(ctx) {
        doc = pdf_create_document(ctx);
        imagem = nova_imagem(ctx);
        fonte = fz_new_base14_font(ctx, "Helvetica");
        recursos = pdf_new_dict(ctx, doc, 2);
        // The path form creates the inner dictionary on the way, and the drop form takes over the
        // reference that pdf_add_image returns.
        pdf_dict_putp_drop(ctx, recursos, "XObject/Im0", pdf_add_image(ctx, doc, imagem));
        pdf_dict_putp_drop(ctx, recursos, "Font/F1", pdf_add_simple_font(ctx, doc, fonte, PDF_SIMPLE_ENCODING_LATIN));
        const std::string desenho = desenho_vetorial();
        // The bytes are copied because desenho ends with the try block while the buffer is still
        // held.
        conteudo = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(desenho.data()),
                                                  desenho.size());
        pagina = pdf_add_page(ctx, doc, fz_make_rect(0, 0, 595, 842), 0, recursos, conteudo);
        // pdf_add_page only creates the page object; without this call the saved document would
        // have no pages.
        pdf_insert_page(ctx, doc, -1, pagina);
        pdf_write_options opcoes = pdf_default_write_options;
        opcoes.do_compress = 1;
        pdf_save_document(ctx, doc, caminho.c_str(), &opcoes);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, pagina);
        pdf_drop_obj(ctx, recursos);
        fz_drop_buffer(ctx, conteudo);
        fz_drop_font(ctx, fonte);
        fz_drop_image(ctx, imagem);
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx) throw std::runtime_error(fz_caught_message(ctx));
}

// Four copies of the item per sheet, each with its own range (cut and stack).
core::Projeto projeto(const std::string& arte, std::int64_t folhas, const std::string& fonte) {
    core::Projeto p;
    p.arte_frente = arte;
    const char* alinhamentos[] = {"esquerda", "centro", "direita", "centro"};
    const std::int64_t rotacoes[] = {0, 90, 0, 270};
    for (int i = 0; i < 4; ++i) {
        auto n = std::make_shared<core::Numerador>();
        // With 1000 folhas the ranges are 1–1000, 1001–2000, 2001–3000 and 3001–4000, so each
        // numerator has one number per sheet.
        n->numero_inicial = 1 + i * folhas;
        n->numero_final = (i + 1) * folhas;
        n->digitos = 7;
        n->prefixo = "N\xC2\xBA ";  // "Nº "
        n->fonte = fonte;
        n->tamanho_pt = 14;
        n->cor = {200, 20, 20};
        n->alinhamento = alinhamentos[i];
        n->rotacao = rotacoes[i];
        // i % 2 picks the column and i / 2 the row: x is 40 or 160 mm, y is 60 or 220 mm.
        n->posicao_x_mm = 40 + 120 * (i % 2);
        n->posicao_y_mm = 60 + 160 * (i / 2);
        p.numeradores.push_back(n);
    }
    return p;
}

// Pads to `largura` characters, not bytes, so accented labels line up.
std::string coluna(const std::string& texto, std::size_t largura, bool direita = true) {
    std::size_t caracteres = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "págs/s" is 7 bytes but
    // 6 characters, so a width of 11 adds 5 spaces where printf would add 4.
    for (unsigned char c : texto) caracteres += (c & 0xC0) != 0x80;
    const std::string espacos(caracteres < largura ? largura - caracteres : 0, ' ');
    return direita ? espacos + texto : texto + espacos;
}

// Crosses the pipe as raw bytes, so it must not gain pointers or members that own memory, such as
// std::string. ok turns true only after the child's last measurement.
struct Medida {
    double segundos = 0;
    std::int64_t bytes = 0;
    long pico_kb = 0;
    bool ok = false;
};

// Runs one generation in a child so that the peak is this run's alone.
Medida medir(const std::string& arte, std::int64_t folhas, const std::string& fonte, const fs::path& saida) {
    int canal[2];
    if (pipe(canal) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(canal[0]);
        Medida m;
        try {
            const core::Projeto p = projeto(arte, folhas, fonte);
            // The project is built before the clock starts; the time covers gerar_pdf and the
            // printing of its warnings.
            const auto inicio = std::chrono::steady_clock::now();
            const core::ResultadoGeracao r = core::gerar_pdf(p, saida.string());
            for (const std::string& aviso : r.avisos) std::fprintf(stderr, "aviso: %s\n", aviso.c_str());
            m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            m.bytes = static_cast<std::int64_t>(fs::file_size(saida));
            rusage uso{};
            getrusage(RUSAGE_SELF, &uso);
            m.pico_kb = uso.ru_maxrss;
            m.ok = true;
        } catch (const std::exception& erro) {
            std::fprintf(stderr, "falhou: %s\n", erro.what());
        }
        // Sent after a caught failure as well, with ok still false.
        const ssize_t escrito = write(canal[1], &m, sizeof m);
        // _exit skips the stdio buffers copied from the parent, whose pending output would
        // otherwise appear twice.
        _exit(escrito == static_cast<ssize_t>(sizeof m) ? 0 : 1);
    }
    // The parent has to close its copy of the write end before reading. If the child died without
    // writing, read() would otherwise wait for an end of file that never comes.
    close(canal[1]);
    Medida m;
    // The record is small enough for a pipe to pass it in one piece, so a shorter read means that
    // the child ended early.
    const ssize_t lido = read(canal[0], &m, sizeof m);
    close(canal[0]);
    // Collects the finished child so that no zombie process stays behind.
    waitpid(pid, nullptr, 0);
    if (lido != static_cast<ssize_t>(sizeof m)) m.ok = false;
    // Does nothing if the run left no file; otherwise the next run starts without the old output.
    fs::remove(saida);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> tamanhos;
    for (int i = 1; i < argc; ++i) tamanhos.push_back(std::atoll(argv[i]));
    if (tamanhos.empty()) tamanhos = {1000, 10000, 100000};

    // The process id keeps benchmarks running at the same time out of each other's files.
    const fs::path pasta = fs::temp_directory_path() / ("velmora_bench_" + std::to_string(getpid()));
    fs::create_directories(pasta);
    const std::string arte = (pasta / "arte.pdf").string();
    criar_arte(arte);
    std::printf("arte: %lld bytes (vetores, imagem 256x256, texto)\n",
                static_cast<long long>(fs::file_size(arte)));

    struct Fonte {
        const char* rotulo;
        std::string nome;
    };
    const Fonte fontes[] = {{"Helvetica (padrão)", "Helvetica"}, {"DejaVu Sans (embutida)", "DejaVu Sans"}};
    if (const auto arquivo = core::resolver_arquivo("DejaVu Sans"))
        std::printf("DejaVu Sans: %s\n", arquivo->c_str());
    else
        std::printf("DejaVu Sans: não instalada, a segunda série cai em Helvetica\n");

    std::printf("\n%s %9s %9s %s %12s %s %10s\n", coluna("fonte", 24, false).c_str(), "folhas", "segundos",
                coluna("págs/s", 11).c_str(), "bytes", coluna("B/pág+", 10).c_str(), "pico MB");
    std::printf("(B/pág+: bytes por página além da parte fixa, a arte e a fonte uma vez)\n");
    for (const Fonte& fonte : fontes) {
        // One sheet gives the fixed part: the artwork and the font once.
        const Medida base = medir(arte, 1, fonte.nome, pasta / "saida.pdf");
        for (std::int64_t folhas : tamanhos) {
            const Medida m = medir(arte, folhas, fonte.nome, pasta / "saida.pdf");
            // Without the one-sheet base there is no size per page, so its failure marks all rows
            // of this font as failed.
            if (!m.ok || !base.ok) {
                std::printf("%s %9lld   falhou\n", coluna(fonte.rotulo, 24, false).c_str(), static_cast<long long>(folhas));
                continue;
            }
            // With a base of 50,000 bytes and 1,049,000 bytes for 1000 sheets, 999,000 / 999 gives
            // 1000 bytes per added page. A single sheet adds none and shows 0.
            const double por_pagina =
                folhas > 1 ? static_cast<double>(m.bytes - base.bytes) / static_cast<double>(folhas - 1) : 0.0;
            std::printf("%s %9lld %9.3f %11.0f %12lld %10.1f %10.1f\n", coluna(fonte.rotulo, 24, false).c_str(),
                        static_cast<long long>(folhas), m.segundos, folhas / m.segundos,
                        static_cast<long long>(m.bytes), por_pagina, m.pico_kb / 1024.0);
            // Shows the row at once even when stdout is redirected, and leaves no pending text for
            // the next fork to copy.
            std::fflush(stdout);
        }
    }
    fs::remove_all(pasta);
    return 0;
}
