/*
 * Looks up interface texts by key in the current language, fills their named placeholders and
 * keeps the language choice between runs. Both forms of t() end in texto_de, which reads the
 * language from idioma_corrente. definir_idioma changes only that variable and salvar_idioma only
 * the stored setting, so a saved choice shows once idioma_salvo has read it back and
 * definir_idioma has received it.
 */
#include "gui/i18n.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>

namespace gui {

const QStringList IDIOMAS = {QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("es")};

const QHash<QString, QString> NOMES_IDIOMA = {
    {QStringLiteral("pt"), QString::fromUtf8("Português")},
    {QStringLiteral("en"), QStringLiteral("English")},
    {QStringLiteral("es"), QString::fromUtf8("Español")},
};

namespace {

const QString CHAVE_IDIOMA = QStringLiteral("idioma");

// Written once at start-up, before any other thread exists.
QString idioma_corrente = QStringLiteral("pt");

const char* texto_no_idioma(const Textos& textos, const QString& cod) {
    // A code other than "en" or "es" gets the Portuguese text, so this never fails on an unknown
    // language.
    if (cod == QLatin1String("en")) return textos.en;
    if (cod == QLatin1String("es")) return textos.es;
    return textos.pt;
}

bool vazio(const char* texto) { return texto == nullptr || *texto == '\0'; }

}  // namespace

QString texto_de(const QHash<QString, Textos>& tabela, const QString& chave, const QString& cod) {
    const auto it = tabela.constFind(chave);
    if (it == tabela.constEnd()) return chave;
    const char* texto = texto_no_idioma(it.value(), cod);
    // A null or empty translation falls back to Portuguese; if that is missing too, the key itself
    // becomes visible on screen.
    if (vazio(texto)) texto = it.value().pt;
    if (vazio(texto)) return chave;
    return QString::fromUtf8(texto);
}

QString t(const QString& chave) { return texto_de(TEXTOS, chave, idioma_corrente); }

QString t(const QString& chave, const QHash<QString, QString>& valores) {
    // One pass over the template: a value that itself holds braces is copied
    // as it is and never read as a placeholder.
    static const QRegularExpression marcador(QStringLiteral("\\{([a-z_]+)\\}"));
    const QString modelo = t(chave);
    QString resultado;
    qsizetype inicio = 0;
    auto achados = marcador.globalMatch(modelo);
    while (achados.hasNext()) {
        const auto achado = achados.next();
        resultado += QStringView(modelo).mid(inicio, achado.capturedStart() - inicio);
        const auto valor = valores.constFind(achado.captured(1));
        // A name without a value keeps its braces: "{nome}" stays "{nome}" in the result.
        resultado += valor != valores.constEnd() ? valor.value() : achado.captured(0);
        inicio = achado.capturedEnd();
    }
    // The text after the last placeholder, or the whole template when it has none.
    resultado += QStringView(modelo).mid(inicio);
    return resultado;
}

QString idioma_salvo(const QString& nome_locale) {
    const QString guardado = QSettings().value(CHAVE_IDIOMA).toString();
    if (IDIOMAS.contains(guardado)) return guardado;
    // "pt_BR" gives "pt", which is offered; "fr_FR" gives "fr", which is not, and ends in
    // Portuguese.
    const QString do_sistema = nome_locale.left(2).toLower();
    if (IDIOMAS.contains(do_sistema)) return do_sistema;
    return QStringLiteral("pt");
}

QString idioma_salvo() { return idioma_salvo(QLocale::system().name()); }

void definir_idioma(const QString& cod) {
    if (IDIOMAS.contains(cod)) idioma_corrente = cod;
}

void salvar_idioma(const QString& cod) {
    if (!IDIOMAS.contains(cod)) return;
    QSettings configuracoes;
    configuracoes.setValue(CHAVE_IDIOMA, cod);
    configuracoes.sync();
}

QString idioma_atual() { return idioma_corrente; }

}  // namespace gui
