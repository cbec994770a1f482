// The interface's texts and language: the table's completeness across the
// three languages, the lookup's fallbacks, the start-up language rule and the
// relabelling of Qt's standard buttons.
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSet>
#include <gtest/gtest.h>

#include "gui/botoes.h"
#include "gui/i18n.h"

namespace {

using gui::t;

// The keys the interface asks for, screen by screen.
const QStringList CHAVES_ESPERADAS = {
    "menu_arquivo", "menu_editar", "menu_visualizar", "menu_idioma", "menu_ajuda", "novo_projeto",
    "abrir_projeto", "salvar_projeto", "salvar_projeto_como", "abrir_arte_frente", "abrir_arte_verso",
    "gerar_pdf_menu", "sair", "desfazer", "refazer", "ver_regua", "ver_mira", "ver_frente", "ver_verso",
    "menu_suporte", "ajuda_sobre", "tb_abrir_frente", "tb_abrir_verso", "tb_remover_verso", "tb_ajustar",
    "sobre_titulo", "sobre_descricao", "sobre_direitos", "sobre_suporte", "sobre_site", "titulo_sem",
    "titulo_nao_salvo", "sair_titulo", "sair_msg", "fechar_titulo", "fechar_msg", "fechar_pergunta",
    "fechar_salvar", "fechar_descartar", "fechar_cancelar", "idioma_reiniciar_titulo", "idioma_reiniciar_msg",
    "status_inicial", "status_paginas", "filtro_artes", "filtro_todos", "filtro_projeto", "proj_novo_titulo",
    "proj_novo_msg", "proj_novo_status", "dlg_abrir_projeto", "dlg_salvar_projeto", "proj_abrir_erro",
    "proj_aberto_status", "proj_salvar_erro", "proj_salvo_status", "verso_detectado_titulo",
    "verso_detectado_msg", "status_frente", "status_verso", "status_verso_removido", "ajustar_titulo",
    "ajustar_sem_arte", "ajustar_status", "arte_invalida", "visualizando_status", "selecionado_status",
    "posicao_status", "inserir_titulo", "inserir_selecione", "inserir_ja_na_pagina", "inserir_clique",
    "insercao_cancelada", "colocado_status", "tirado_status", "gerar_titulo", "gerar_sem_arte",
    "dlg_salvar_pdf", "nome_sufixo", "gerar_progresso", "gerar_cancelar", "gerar_cancelada", "gerar_ok_msg",
    "gerar_avisos", "gerar_abrir_pdf", "gerar_fechar", "gerar_status_ok", "gerar_erro_titulo",
    "desfeito_status", "refeito_status", "nada_desfazer", "nada_refazer", "hist_mover", "hist_colocar",
    "hist_tirar", "hist_novo", "hist_clonar", "hist_excluir", "hist_dividir", "hist_propriedades", "hist_cor",
    "hist_folha", "hist_arte_abrir", "hist_arte_apagar", "hist_arte_girar", "hist_arte_mover",
    "hist_arte_alinhar", "hist_arte_ocupar", "hist_arte_original", "hist_ajustar_folha", "hist_aplicar_todos",
    "aba_pagina", "aba_imagem", "aba_numeradores", "folha_titulo", "lbl_tamanho", "lbl_orientacao",
    "orient_retrato", "orient_paisagem", "lbl_largura", "lbl_altura", "opt_personalizado", "btn_ajustar_folha",
    "dica_ajustar_folha", "rodape_folhas", "rodape_numeros", "rodape_vias", "rodape_verso", "btn_gerar",
    "lado_frente", "lado_verso", "art_nenhuma", "btn_abrir", "dica_girar_ccw", "dica_girar_cw", "btn_apagar",
    "lbl_alinhar_h", "lbl_alinhar_v", "al_esq_curto", "al_centro_curto", "al_dir_curto", "al_topo", "al_meio",
    "al_base", "btn_ocupar_folha", "dica_ocupar_folha", "btn_tamanho_original", "nota_imagem", "dica_arrastar",
    "btn_novo", "btn_clonar", "btn_excluir", "btn_dividir", "btn_inserir", "btn_tirar", "numerador_padrao",
    "canhoto_sufixo", "sem_nome", "marca_clone", "marca_fora", "msg_clonar_titulo", "msg_clonar_original",
    "msg_excluir_titulo", "msg_excluir_clones", "prop_titulo", "prop_nome", "prop_de", "prop_ate",
    "prop_digitos", "prop_prefixo", "prop_sufixo", "prop_fonte", "prop_tam", "prop_cor", "btn_cor",
    "cor_numerador_titulo", "prop_rot", "prop_estilo", "dica_negrito", "dica_italico", "prop_alinhar",
    "dica_al_texto_esq", "dica_al_texto_centro", "dica_al_texto_dir", "prop_aplicar_todos",
    "prop_aplicar_todos_dica", "prop_aplicar_todos_confirma", "prop_aplicar_todos_sozinho", "prop_clone_de",
    "msg_dividir_titulo", "vias_titulo", "vias_por_folha", "vias_jogos", "vias_jogos_dica", "vias_cor_titulo",
    "vias_previa_por", "vias_previa_jogos", "vias_previa_estendido", "sup_titulo", "sup_intro", "sup_nome",
    "sup_email", "sup_fone", "sup_fone_dica", "sup_msg_dica", "sup_enviar", "sup_enviando", "sup_ok",
    "sup_erro_campos", "sup_erro_contato", "sup_erro_rede", "sup_fallback", "sup_copiar_email", "sup_copiado",
    "botao_fechar", "botao_cancelar", "botao_ok", "botao_sim", "botao_nao"
};

// Reads the stored choice straight from the settings, apart from the code under test. An absent
// entry reads as an empty string, so tests that need to tell the two apart use contains().
QString idioma_guardado() { return QSettings().value("idioma").toString(); }

// The current language belongs to the process and the stored one outlives it, so both are reset
// before and after each test. Tests may therefore assume Portuguese and no stored choice at the
// start.
class I18n : public ::testing::Test {
protected:
    void SetUp() override { limpar(); }
    void TearDown() override { limpar(); }
    static void limpar() {
        QSettings().remove("idioma");
        gui::definir_idioma("pt");
    }
};

// The order is pt, en, es, and the placeholder comparison below relies on these positions. A null
// text becomes an empty string here, so the check for blank texts catches it as well.
QStringList textos_da_chave(const gui::Textos& textos) {
    return {QString::fromUtf8(textos.pt), QString::fromUtf8(textos.en), QString::fromUtf8(textos.es)};
}

// Collects the names inside braces: "'{nome}' has {n}" gives nome and n. As a set it ignores order
// and repetition, so a translation may place its placeholders where its grammar wants them.
QSet<QString> marcadores(const QString& texto) {
    static const QRegularExpression marcador(R"(\{([a-z_]+)\})");
    QSet<QString> nomes;
    for (auto it = marcador.globalMatch(texto); it.hasNext();) nomes.insert(it.next().captured(1));
    return nomes;
}

TEST(TabelaDeTextos, TemExatamenteAsChavesDaInterface) {
    const QSet<QString> esperadas(CHAVES_ESPERADAS.begin(), CHAVES_ESPERADAS.end());
    // The set drops duplicates, so a smaller size means that a key was listed twice. Checked
    // first, because the differences below could not show it.
    ASSERT_EQ(esperadas.size(), CHAVES_ESPERADAS.size()) << "key listed twice";
    QSet<QString> presentes;
    for (auto it = gui::TEXTOS.cbegin(); it != gui::TEXTOS.cend(); ++it) presentes.insert(it.key());
    // The difference is taken in both directions, and ADD_FAILURE does not stop the test, so one
    // run names each missing and each unexpected key.
    for (const auto& chave : esperadas - presentes) ADD_FAILURE() << "missing: " << chave.toStdString();
    for (const auto& chave : presentes - esperadas) ADD_FAILURE() << "unexpected: " << chave.toStdString();
}

TEST(TabelaDeTextos, CadaChaveTemTresTextosComOsMesmosMarcadores) {
    // Lowercase words joined by single underscores: "menu_ajuda" passes, while "menu__ajuda",
    // "_menu" and "menu2" do not.
    static const QRegularExpression chave_valida("^[a-z]+(_[a-z]+)*$");
    static const QRegularExpression marcador(R"(\{[a-z_]+\})");
    for (auto it = gui::TEXTOS.cbegin(); it != gui::TEXTOS.cend(); ++it) {
        const std::string chave = it.key().toStdString();
        EXPECT_TRUE(chave_valida.match(it.key()).hasMatch()) << chave;
        const QStringList textos = textos_da_chave(it.value());
        for (const auto& texto : textos) {
            EXPECT_FALSE(texto.trimmed().isEmpty()) << chave;
            // Invalid UTF-8 would decode to replacement characters.
            EXPECT_FALSE(texto.contains(QChar::ReplacementCharacter)) << chave;
            // Well-formed placeholders are removed from a copy, since remove() edits the string in
            // place. A brace left over comes from something like "{Nome}" or an unclosed "{n",
            // which the substitution pattern would not recognise.
            EXPECT_FALSE(QString(texto).remove(marcador).contains(QRegularExpression("[{}]")))
                << chave << ": brace outside a placeholder";
        }
        // English and Spanish are each compared with Portuguese, which also makes them equal to
        // each other. A name present in one language only would leave a raw placeholder on screen
        // or lose a value.
        EXPECT_EQ(marcadores(textos[0]), marcadores(textos[1])) << chave << " pt/en";
        EXPECT_EQ(marcadores(textos[0]), marcadores(textos[2])) << chave << " pt/es";
    }
}

// Qt takes a single '&' in a menu title or button caption as the mark of the shortcut letter and
// does not show it. Titles need exactly one in each language, though the letter may differ; in
// other texts a stray one would vanish from the caption.
TEST(TabelaDeTextos, SoOsTitulosDeMenuTemAceleradorEEmTodasAsLinguas) {
    const QStringList titulos = {"menu_arquivo", "menu_editar", "menu_visualizar", "menu_idioma", "menu_ajuda"};
    for (auto it = gui::TEXTOS.cbegin(); it != gui::TEXTOS.cend(); ++it) {
        for (const auto& texto : textos_da_chave(it.value())) {
            if (titulos.contains(it.key()))
                EXPECT_EQ(texto.count('&'), 1) << it.key().toStdString();
            else
                EXPECT_FALSE(texto.contains('&')) << it.key().toStdString();
        }
    }
}

TEST_F(I18n, TextoNoIdiomaCorrente) {
    struct Caso {
        const char* idioma;
        const char* chave;
        QString esperado;
    };
    const Caso casos[] = {
        {"pt", "botao_nao", QString::fromUtf8("Não")},
        {"en", "botao_nao", "No"},
        {"es", "botao_sim", QString::fromUtf8("Sí")},
        {"es", "menu_ajuda", "A&yuda"},
        {"en", "sair_msg", "Do you want to close Velmora?\n(Save your project first if needed.)"},
    };
    // The language is set anew for each case, so the cases do not depend on their order. The text
    // is looked up at the time of the call: a switch affects later calls to t(), not strings
    // already fetched.
    for (const auto& caso : casos) {
        gui::definir_idioma(caso.idioma);
        EXPECT_EQ(t(caso.chave), caso.esperado) << caso.idioma << " " << caso.chave;
    }
}

// Details that are easy to lose in an edit: the two spaces before the
// parenthesis, the straight quotes and the blank line, the accelerator letter.
TEST_F(I18n, TextosComDetalhesQueContam) {
    struct Caso {
        const char* idioma;
        const char* chave;
        const char* esperado;
    };
    const Caso casos[] = {
        {"pt", "inserir_clique", "Clique na página para posicionar '{nome}'.  (Esc cancela)"},
        {"en", "inserir_clique", "Click on the page to place '{nome}'.  (Esc cancels)"},
        {"es", "inserir_clique", "Haga clic en la página para colocar '{nome}'.  (Esc cancela)"},
        {"pt", "prop_aplicar_todos_confirma",
         "Aplicar a formatação de \"{nome}\" aos outros {n} numeradores?\n\n"
         "Numeração e posição de cada um não mudam. Ctrl+Z desfaz."},
        {"es", "proj_salvar_erro", "No se pudo guardar:\n{e}"},
        {"es", "menu_ajuda", "A&yuda"},
        {"en", "nome_sufixo", "_numbered"},
        {"es", "nome_sufixo", "_numerado"},
    };
    // No values are passed, so placeholders such as {nome} stay in the result and the stored text
    // is compared character by character.
    for (const auto& caso : casos) {
        gui::definir_idioma(caso.idioma);
        EXPECT_EQ(t(caso.chave), QString::fromUtf8(caso.esperado)) << caso.idioma << " " << caso.chave;
    }
}

// Showing the key makes a missing text visible on screen without stopping the program. Values
// given along with an unknown key change nothing, and an empty key gives an empty text.
TEST_F(I18n, ChaveDesconhecidaApareceComoElaMesma) {
    for (const char* idioma : {"pt", "en", "es"}) {
        gui::definir_idioma(idioma);
        EXPECT_EQ(t("chave_que_nao_existe"), "chave_que_nao_existe");
        EXPECT_EQ(t(""), "");
        EXPECT_EQ(t("chave_que_nao_existe", {{"nome", "x"}}), "chave_que_nao_existe");
    }
}

// Uses a small table of its own, because the real one is required to have no blank texts and could
// not reach the fallbacks. The language is a parameter here, so the current one plays no part and
// the fixture is not needed.
TEST(BuscaDeTexto, TextoVazioOuAusenteCaiNoPortuguesDepoisNaChave) {
    const QHash<QString, gui::Textos> tabela = {
        {"completa", {"pt", "en", "es"}},
        {"sem_ingles", {"so pt", "", "es"}},
        {"ingles_nulo", {"so pt", nullptr, "es"}},
        {"so_espanhol", {"", "", "es"}},
        {"nada", {nullptr, nullptr, nullptr}},
    };
    struct Caso {
        const char* chave;
        const char* idioma;
        const char* esperado;
    };
    // The order is the language asked for, then Portuguese, then the key. For "so_espanhol" in
    // English both texts are blank, so the key comes back and the Spanish text is not tried. Null
    // and empty count alike.
    const Caso casos[] = {
        {"completa", "en", "en"},       {"completa", "es", "es"},        {"completa", "pt", "pt"},
        {"sem_ingles", "en", "so pt"},  {"ingles_nulo", "en", "so pt"},  {"sem_ingles", "es", "es"},
        {"so_espanhol", "en", "so_espanhol"}, {"so_espanhol", "es", "es"}, {"nada", "es", "nada"},
        {"ausente", "en", "ausente"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(gui::texto_de(tabela, caso.chave, caso.idioma), caso.esperado) << caso.chave << " " << caso.idioma;
}

TEST_F(I18n, SubstituicaoNomeada) {
    gui::definir_idioma("en");
    // Values are matched by name and not by position, so their order in the call need not follow
    // the text.
    EXPECT_EQ(t("msg_excluir_clones", {{"nome", "N1"}, {"n", "2"}}),
              "'N1' has 2 clone(s). Delete the numerator and its clones?");
    EXPECT_EQ(t("ajustar_status", {{"l", "210.0"}, {"a", "297.0"}}),
              QString::fromUtf8("Sheet fit to artwork: 210.0 × 297.0 mm."));
    // A value that looks like a placeholder is copied, not substituted again.
    EXPECT_EQ(t("colocado_status", {{"nome", "{x}"}, {"x", "1.0"}, {"y", "2.0"}}),
              QString::fromUtf8("'{x}' placed at 1.0 × 2.0 mm."));
    // A placeholder without a value stays visible; extra values are ignored.
    EXPECT_EQ(t("status_frente", {{"outro", "z"}}), "Front: {nome}");
    EXPECT_EQ(t("botao_ok", {{"nome", "z"}}), "OK");
    // An empty value still counts as a value: the placeholder is replaced by nothing, unlike the
    // missing one two checks above, which stays in the text.
    EXPECT_EQ(t("status_frente", {{"nome", ""}}), "Front: ");
}

TEST_F(I18n, IdiomaDeArranquePelaConfiguracaoEPeloSistema) {
    struct Caso {
        // Null removes the entry, while "" stores an empty one; both must fall through to the
        // system's language.
        const char* guardado;  // nullptr: no setting at all
        const char* locale;
        const char* esperado;
    };
    // A stored code wins if it is exactly one of the supported ones. Otherwise the language part
    // of the locale decides, and Portuguese is the last resort. The locale ignores case, so
    // "EN_US" gives en, but the stored code does not: "EN" with pt_PT gives pt. Nor is "english"
    // cut down to en.
    const Caso casos[] = {
        {nullptr, "pt_BR", "pt"}, {nullptr, "en_GB", "en"}, {nullptr, "es_MX", "es"},
        {nullptr, "de_DE", "pt"}, {nullptr, "EN_US", "en"}, {nullptr, "C", "pt"},
        {nullptr, "", "pt"},      {"es", "en_US", "es"},    {"en", "pt_BR", "en"},
        {"pt", "es_ES", "pt"},    {"fr", "en_US", "en"},    {"fr", "de_DE", "pt"},
        {"", "es_AR", "es"},      {"EN", "pt_PT", "pt"},    {"english", "de_DE", "pt"},
    };
    for (const auto& caso : casos) {
        QSettings configuracoes;
        if (caso.guardado)
            configuracoes.setValue("idioma", caso.guardado);
        else
            configuracoes.remove("idioma");
        EXPECT_EQ(gui::idioma_salvo(caso.locale), caso.esperado)
            << (caso.guardado ? caso.guardado : "(none)") << " / " << caso.locale;
    }
}

// A language that was only detected must not be saved, or a later change of the system's language
// would have no effect. Had the first call stored es, the one with en_US would return es as well.
// The fixture sets Portuguese after clearing the entry, so this also shows that definir_idioma()
// does not store its choice.
TEST_F(I18n, IdiomaDetectadoNaoFicaGuardado) {
    EXPECT_EQ(gui::idioma_salvo("es_MX"), "es");
    EXPECT_FALSE(QSettings().contains("idioma"));
    EXPECT_EQ(gui::idioma_salvo("en_US"), "en");
    // Without an argument the result depends on the machine running the test, so only membership
    // in the supported list can be checked.
    EXPECT_TRUE(gui::IDIOMAS.contains(gui::idioma_salvo()));
    EXPECT_FALSE(QSettings().contains("idioma"));
}

TEST_F(I18n, CodigosInvalidosSaoIgnorados) {
    // The current and the stored language differ from each other and from the default. A rejected
    // code that reset either one to Portuguese, or copied one onto the other, would show up.
    gui::definir_idioma("en");
    gui::salvar_idioma("es");
    // Codes are compared as given: no change of case, no trimming of " es" and no cutting of
    // "pt_BR" down to its language.
    for (const char* invalido : {"fr", "", "EN", "pt_BR", " es"}) {
        gui::definir_idioma(invalido);
        gui::salvar_idioma(invalido);
        EXPECT_EQ(gui::idioma_atual(), "en") << invalido;
        EXPECT_EQ(idioma_guardado(), "es") << invalido;
    }
}

// Saving and switching are separate steps: salvar_idioma() writes only the setting, and the
// running interface stays in one language until the next start. The first assertion makes sure
// that en is a real change.
TEST_F(I18n, EscolherIdiomaGuardaSemMudarOCorrente) {
    ASSERT_EQ(gui::idioma_atual(), "pt");
    gui::salvar_idioma("en");
    EXPECT_EQ(gui::idioma_atual(), "pt");
    EXPECT_EQ(t("botao_sim"), "Sim");
    EXPECT_EQ(idioma_guardado(), "en");
    // The next start picks it up, whatever the system says.
    EXPECT_EQ(gui::idioma_salvo("es_ES"), "en");
}

TEST_F(I18n, BotoesPadraoDeUmaCaixaDeBotoesEmEspanhol) {
    gui::definir_idioma("es");
    QDialogButtonBox caixa(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Added by caption and role, so it is not a standard button and its text belongs to the
    // caller.
    QPushButton* proprio = caixa.addButton("Enviar solicitud", QDialogButtonBox::ActionRole);
    gui::traduzir_botoes_padrao(&caixa);
    EXPECT_EQ(caixa.button(QDialogButtonBox::Ok)->text(), "OK");
    EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(proprio->text(), "Enviar solicitud");
    // Two standard buttons and the custom one: relabelling changes captions and must not add or
    // remove buttons.
    EXPECT_EQ(caixa.buttons().size(), 3);
    // Relabelling happens before the dialog is opened, so it must not make the box visible as a
    // side effect.
    EXPECT_FALSE(caixa.isVisible());
}

TEST_F(I18n, BotoesPadraoDeUmaCaixaDeMensagem) {
    gui::definir_idioma("pt");
    QMessageBox caixa;
    caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Close | QMessageBox::Save);
    QPushButton* proprio = caixa.addButton("Salvar e sair", QMessageBox::AcceptRole);
    gui::traduzir_botoes_padrao(&caixa);
    EXPECT_EQ(caixa.button(QMessageBox::Yes)->text(), "Sim");
    EXPECT_EQ(caixa.button(QMessageBox::No)->text(), QString::fromUtf8("Não"));
    EXPECT_EQ(caixa.button(QMessageBox::Close)->text(), "Fechar");
    // Outside the relabelled set: Qt's own label stays.
    EXPECT_NE(caixa.button(QMessageBox::Save)->text(), "");
    EXPECT_EQ(proprio->text(), "Salvar e sair");
    // button() returns null for a kind the box does not have. Looking for an OK button in order to
    // relabel it must not create one.
    EXPECT_EQ(caixa.button(QMessageBox::Ok), nullptr);
    EXPECT_FALSE(caixa.isVisible());
}

TEST_F(I18n, CaixaSemBotoesPadraoNaoMuda) {
    gui::definir_idioma("en");
    QDialogButtonBox caixa;
    // Shares its role with a standard OK button, yet keeps its caption: what counts is the
    // standard kind, not the role.
    QPushButton* proprio = caixa.addButton("Abrir PDF", QDialogButtonBox::AcceptRole);
    gui::traduzir_botoes_padrao(&caixa);
    EXPECT_EQ(proprio->text(), "Abrir PDF");
    // A null box must be accepted without effect; the test passes if the call returns. The cast
    // gives the null pointer a box type, as the function is called with message boxes too.
    gui::traduzir_botoes_padrao(static_cast<QDialogButtonBox*>(nullptr));
}

}  // namespace
