// The generation driver end to end: order, progress, cancellation, failures
// and what the saved file holds.
#include <gtest/gtest.h>

#include <set>

#include "core/render_interno.h"
#include "render_teste_util.h"

using namespace core;
using teste::PaginaArte;

namespace {

// A small job that is valid as built; each test changes just what it is about. The folder must be
// declared before saida, whose initialiser uses it.
struct Trabalho {
    teste::PastaTemporaria pasta;
    Projeto projeto;
    std::string saida = pasta / "saida.pdf";

    // The single numerator runs from 1 to ate, so with one copy per number ate is also the count
    // of sheets.
    explicit Trabalho(std::int64_t ate = 3) {
        teste::criar_pdf_arte(pasta / "arte.pdf", {PaginaArte{100, 100, 0, {}, "FRENTE"},
                                                   PaginaArte{100, 100, 0, {}, "VERSO"}});
        projeto.arte_frente = pasta / "arte.pdf";
        projeto.largura_folha_mm = 100;
        projeto.altura_folha_mm = 100;
        projeto.numeradores.push_back(teste::numerador("A", 1, ate, 5, 50));
    }
    // The back uses page index 1 of the same artwork file, which doubles the pages: three sheets
    // give six.
    void com_verso() {
        projeto.arte_verso = pasta / "arte.pdf";
        projeto.pagina_arte_verso = 1;
    }
    // Only the target may be in the folder besides the artwork.
    std::vector<std::string> arquivos() const { return pasta.arquivos(); }
};

// Other exception types pass through and fail the calling test, so a library failure cannot be
// mistaken for a refusal. The fallback text matches none of the expected messages.
std::string mensagem_de(const std::function<void()>& f) {
    try {
        f();
    } catch (const ValidacaoError& e) {
        return e.what();
    }
    return "(sem erro)";
}

// Gives, page by page, the object number of the content stream. Two pages with the same number
// share one stream in the file, which is how the test on repeated objects recognises merged pages.
std::vector<int> conteudos_das_paginas(const std::string& caminho) {
    fz_context* ctx = contexto_mupdf();
    pdf_document* doc = nullptr;
    executar_mupdf(ctx, [&] { doc = pdf_open_document(ctx, caminho.c_str()); });
    // The raw pointer is handed to an owner as soon as the open succeeds, before the page loop
    // that can still fail. The calls below keep using doc, so dono has to live until the return.
    DocumentoPdf dono(doc);
    std::vector<int> r;
    executar_mupdf(ctx, [&] {
        for (int i = 0; i < pdf_count_pages(ctx, doc); ++i)
            r.push_back(pdf_to_num(ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, i), PDF_NAME(Contents))));
    });
    return r;
}

}  // namespace

TEST(GerarPdf, FrenteEVersoEmOrdemComProgressoEUmXObjectPorLado) {
    Trabalho t;
    t.com_verso();
    std::vector<std::pair<std::int64_t, std::int64_t>> progresso;
    int perguntas = 0;  // asked before each page, never after the last
    ResultadoGeracao r = gerar_pdf(
        t.projeto, t.saida, [&](std::int64_t a, std::int64_t b) { progresso.emplace_back(a, b); },
        [&] {
            ++perguntas;
            return false;
        });
    // Three numbers with front and back make 6 pages, so the question is asked 6 times.
    EXPECT_EQ(perguntas, 6);
    EXPECT_EQ(r.caminho, t.saida);
    EXPECT_EQ(r.total_paginas, 6);
    EXPECT_FALSE(r.cancelado);
    EXPECT_TRUE(r.avisos.empty());
    std::vector<std::pair<std::int64_t, std::int64_t>> esperado;
    // Progress is reported after each page as (done, total), from (1, 6) to (6, 6), with the total
    // already known at the first call.
    for (int i = 1; i <= 6; ++i) esperado.emplace_back(i, 6);
    EXPECT_EQ(progresso, esperado);

    auto paginas = teste::ler_pdf(t.saida);
    ASSERT_EQ(paginas.size(), 6u);
    // The number appears on fronts alone, and each front is followed by its back before the next
    // number starts.
    const std::vector<std::string> textos{"FRENTE1", "VERSO", "FRENTE2", "VERSO", "FRENTE3", "VERSO"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(paginas[i].texto(), textos[i]) << i;
        EXPECT_NEAR(paginas[i].largura_pt, 100 * MM_PARA_PT, 0.01);
        EXPECT_NEAR(paginas[i].altura_pt, 100 * MM_PARA_PT, 0.01);
    }
    // Both sides come from one file but from different pages, so two forms are expected for six
    // sheets.
    EXPECT_EQ(teste::contar_xobjects_de_formulario(t.saida), 2);
    EXPECT_EQ(t.arquivos(), (std::vector<std::string>{"arte.pdf", "saida.pdf"}));
}

TEST(GerarPdf, SalvaComprimidoSemObjetosRepetidos) {
    Trabalho t(10);
    // Ten numbers, two copies and two sides give 40 pages. The copies of a number share their
    // front's content and all 20 backs share one, which leaves 10 + 1 = 11 distinct streams.
    t.projeto.copias_por_numero = 2;
    t.com_verso();
    gerar_pdf(t.projeto, t.saida);
    auto conteudos = conteudos_das_paginas(t.saida);
    ASSERT_EQ(conteudos.size(), 40u);
    // Ten distinct fronts, and every back draws the same thing.
    EXPECT_EQ(std::set<int>(conteudos.begin(), conteudos.end()).size(), 11u);
    // A dictionary with Length but no Filter is a stream stored without compression, and none may
    // remain.
    EXPECT_EQ(teste::contar_objetos(t.saida, [](fz_context* ctx, pdf_obj* o) {
                  return pdf_dict_get(ctx, o, PDF_NAME(Length)) && !pdf_dict_get(ctx, o, PDF_NAME(Filter));
              }),
              0);
}

TEST(GerarPdf, CancelarAntesDaPrimeiraPaginaNaoTocaNoArquivo) {
    Trabalho t;
    // The old content stands in the target beforehand, so the check below notices if the target
    // was truncated or replaced before the cancellation was seen.
    teste::escrever_arquivo(t.saida, "ANTIGO");
    int progresso = 0;
    ResultadoGeracao r = gerar_pdf(
        t.projeto, t.saida, [&](std::int64_t, std::int64_t) { ++progresso; }, [] { return true; });
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.total_paginas, 0);
    // A cancelled run reports no path, even though a file with that name exists here from before.
    EXPECT_FALSE(r.caminho);
    EXPECT_EQ(progresso, 0);
    EXPECT_EQ(teste::ler_arquivo(t.saida), "ANTIGO");
    EXPECT_EQ(t.arquivos(), (std::vector<std::string>{"arte.pdf", "saida.pdf"}));
}

TEST(GerarPdf, CancelarNoMeioTerminaAPaginaEmCursoEParaNaSeguinte) {
    Trabalho t(1000);
    int perguntas = 0, progresso = 0;
    ResultadoGeracao r = gerar_pdf(
        t.projeto, t.saida, [&](std::int64_t, std::int64_t) { ++progresso; },
        [&] { return perguntas++ == 500; });  // asked before page index 500
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.total_paginas, 500);
    EXPECT_EQ(progresso, 500);
    // The 500 finished pages are thrown away: neither a partial target nor a temporary file stays
    // in the folder.
    EXPECT_EQ(t.arquivos(), std::vector<std::string>{"arte.pdf"});
}

TEST(GerarPdf, FonteNaoEncontradaEmTodasAsPaginasDaUmAviso) {
    Trabalho t(300);
    // Two numerators ask for the same missing font on 300 sheets, one regular and one bold. The
    // 600 uses must collapse into a single warning, so neither the page nor the weight may make it
    // distinct.
    for (int i = 0; i < 2; ++i) {
        auto n = teste::numerador("B" + std::to_string(i), 1, 300, 5, 10.0 + 10 * i);
        n->fonte = "Fonte Que Ninguem Tem";
        n->negrito = i == 1;
        t.projeto.numeradores.push_back(n);
    }
    ResultadoGeracao r = gerar_pdf(t.projeto, t.saida);
    EXPECT_EQ(r.avisos, std::vector<std::string>{
                            "Fonte 'Fonte Que Ninguem Tem' não encontrada no sistema — usando Helvetica no lugar."});
}

TEST(GerarPdf, FonteInstaladaEmbutidaUmaVez) {
    Trabalho t(50);
    t.projeto.numeradores[0]->fonte = "DejaVu Sans";
    // B also has 50 numbers, 101 to 150, so both numerators advance together and the last sheet
    // shows 50 next to 150. The font must be installed on the machine that runs the test.
    auto b = teste::numerador("B", 101, 150, 5, 10);
    b->fonte = "DejaVu Sans";
    t.projeto.numeradores.push_back(b);
    gerar_pdf(t.projeto, t.saida);
    EXPECT_EQ(teste::contar_fontes_embutidas(t.saida), 1);
    auto paginas = teste::ler_pdf(t.saida);
    ASSERT_EQ(paginas.size(), 50u);
    EXPECT_EQ(paginas[49].texto(), "FRENTE50150");
}

TEST(GerarPdf, MensagensNaOrdemFrenteVersoIndiceDaFrenteIndiceDoVerso) {
    {
        Trabalho t;
        // Both faults are present at first, so the message shows which check runs first. Adding a
        // numerator then uncovers the missing front.
        t.projeto.numeradores.clear();
        t.projeto.arte_frente.reset();
        EXPECT_EQ(mensagem_de([&] { gerar_pdf(t.projeto, t.saida); }), "Nenhum numerador foi colocado na página.");
        t.projeto.numeradores.push_back(teste::numerador("A", 1, 2));
        EXPECT_EQ(mensagem_de([&] { gerar_pdf(t.projeto, t.saida); }), "Nenhuma arte de frente foi carregada.");
    }
    Trabalho t;
    // Neither of these two files is ever created.
    const std::string sumida_f = t.pasta / "sumida_f.pdf", sumida_v = t.pasta / "sumida_v.pdf";
    const std::string arte = t.pasta / "arte.pdf";
    struct Caso {
        std::string frente, verso;
        // Indices count from 0 and the messages from 1, so index 9 is reported as page 10.
        std::int64_t pag_f, pag_v;
        std::string msg;
    };
    // Each row repairs the fault the previous one reported and leaves the later ones in place, so
    // the rows together fix the order of the checks. Index 1 is valid in a two-page file and 2 is
    // the first that is not.
    const std::vector<Caso> casos{
        {sumida_f, sumida_v, 9, 9, "Arquivo de arte não encontrado: " + sumida_f},
        {arte, sumida_v, 9, 9, "Arquivo de arte não encontrado: " + sumida_v},
        {arte, arte, 9, 9, "A arte '" + arte + "' tem 2 página(s) — página 10 não existe."},
        {arte, arte, 1, 2, "A arte '" + arte + "' tem 2 página(s) — página 3 não existe."},
    };
    for (const Caso& c : casos) {
        // The project is shared by all rows, so every field a row depends on is set again.
        t.projeto.arte_frente = c.frente;
        t.projeto.arte_verso = c.verso;
        t.projeto.pagina_arte_frente = c.pag_f;
        t.projeto.pagina_arte_verso = c.pag_v;
        EXPECT_EQ(mensagem_de([&] { gerar_pdf(t.projeto, t.saida); }), c.msg);
    }
    EXPECT_EQ(t.arquivos(), std::vector<std::string>{"arte.pdf"});
}

TEST(GerarPdf, FalhasNaoDeixamArquivoNemTemporario) {
    struct Caso {
        std::string nome;
        std::function<void(Trabalho&)> preparar;
        // True when the job must be refused with ValidacaoError, as for a character the font
        // lacks; false when the failure must arrive as another exception type.
        bool validacao;
    };
    const std::vector<Caso> casos{
        {"pdf danificado",
         [](Trabalho& t) {
             teste::escrever_arquivo(t.pasta / "ruim.pdf", "%PDF-1.4\n" + std::string(200, 'x'));
             t.projeto.arte_frente = t.pasta / "ruim.pdf";
         },
         false},
        {"pdf truncado",
         [](Trabalho& t) {
             std::string bytes = teste::ler_arquivo(t.pasta / "arte.pdf");
             // Keeping the first 30% of the bytes drops the end of the file, where a PDF holds its
             // cross-reference data and trailer.
             teste::escrever_arquivo(t.pasta / "cortado.pdf", bytes.substr(0, bytes.size() * 3 / 10));
             t.projeto.arte_frente = t.pasta / "cortado.pdf";
         },
         false},
        {"imagem que nao e imagem",
         [](Trabalho& t) {
             teste::escrever_arquivo(t.pasta / "ruim.png", "nada");
             t.projeto.arte_frente = t.pasta / "ruim.png";
             // The size is given so that the case fails on the image bytes and not on the request
             // for a page size.
             t.projeto.largura_pagina_mm = 10;
             t.projeto.altura_pagina_mm = 10;
         },
         false},
        {"caractere fora da fonte",
         [](Trabalho& t) { t.projeto.numeradores[0]->prefixo = "Ω"; }, true},
        {"fonte ilegivel",
         [](Trabalho& t) {
             teste::escrever_arquivo(t.pasta / "ruim.ttf", "nao e fonte");
             t.projeto.numeradores[0]->fonte = "x";
             // An unreadable font file reached through the fonts folder.
             teste::definir_ambiente("WINDIR", t.pasta.caminho.string());
             std::filesystem::create_directories(t.pasta.caminho / "Fonts");
             // The file takes the name x.ttf to match the font name x set above, so the search
             // finds it and the failure comes from loading it.
             std::filesystem::rename(t.pasta / "ruim.ttf", t.pasta.caminho / "Fonts" / "x.ttf");
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Trabalho t;
        teste::escrever_arquivo(t.saida, "ANTIGO");
        c.preparar(t);
        // Listed after preparar, because the cases add files of their own. Comparing with this
        // list shows that gerar_pdf itself neither added nor removed anything.
        auto antes = t.arquivos();
        bool validacao = false, outra = false;
        try {
            gerar_pdf(t.projeto, t.saida);
        } catch (const ValidacaoError&) {
            validacao = true;
        } catch (const std::exception& e) {
            outra = true;
            EXPECT_GT(std::string(e.what()).size(), 0u);
        }
        // The variable belongs to the whole process, so it is cleared after each case, whether or
        // not gerar_pdf threw. Otherwise later tests would look for fonts in this case's folder.
        teste::definir_ambiente("WINDIR", std::nullopt);
        EXPECT_EQ(validacao, c.validacao);
        EXPECT_EQ(outra, !c.validacao);
        EXPECT_EQ(teste::ler_arquivo(t.saida), "ANTIGO");
        EXPECT_EQ(t.arquivos(), antes);
    }
}

TEST(GerarPdf, PastaDeDestinoInexistenteFalhaSemCriarNada) {
    Trabalho t;
    // The missing parent folders must not be created. The type is left broad: what matters here is
    // that the call fails and leaves the folder unchanged.
    EXPECT_THROW(gerar_pdf(t.projeto, t.pasta / "nao/existe/saida.pdf"), std::exception);
    EXPECT_EQ(t.arquivos(), std::vector<std::string>{"arte.pdf"});
}

TEST(GerarPdf, SubstituiUmArquivoExistente) {
    Trabalho t;
    teste::escrever_arquivo(t.saida, "ANTIGO");
    gerar_pdf(t.projeto, t.saida);
    // ANTIGO is not a PDF, so reading three pages back shows that the old content was replaced and
    // not kept or appended to.
    EXPECT_EQ(teste::ler_pdf(t.saida).size(), 3u);
    EXPECT_EQ(t.arquivos(), (std::vector<std::string>{"arte.pdf", "saida.pdf"}));
}

TEST(GerarPdf, NomeLongoNoLimiteDoSistemaAindaSalva) {
    // The temporary file's name must not grow with the target's.
    Trabalho t;
    // The name is 246 + 4 = 250 bytes, close to the usual limit of 255 for one path component. A
    // temporary name made by adding more than five bytes to it would be too long to create.
    const std::string longo = t.pasta / (std::string(246, 'p') + ".pdf");
    gerar_pdf(t.projeto, longo);
    EXPECT_EQ(teste::ler_pdf(longo).size(), 3u);
    // The artwork and the target are the two files; a third would be a leftover temporary.
    EXPECT_EQ(t.arquivos().size(), 2u);
}
