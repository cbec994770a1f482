// The interface's texts in three languages and the interface language.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace gui {

inline const QString VERSAO_APP = QStringLiteral("1.2.7");
extern const QStringList IDIOMAS;
extern const QHash<QString, QString> NOMES_IDIOMA;

// One key's text in "pt", "en" and "es".
struct Textos {
    const char* pt;
    const char* en;
    const char* es;
};
extern const QHash<QString, Textos> TEXTOS;

// The key's text in the current language (Portuguese, then the key itself,
// when a text is missing).
QString t(const QString& chave);
// The lookup of t() over any table and language, so that its fallbacks can be
// exercised with rows the real table never holds.
QString texto_de(const QHash<QString, Textos>& tabela, const QString& chave, const QString& cod);
// The same with named placeholders filled: t("status_frente", {{"nome", n}}).
QString t(const QString& chave, const QHash<QString, QString>& valores);

QString idioma_salvo();
// The start-up language for a given system locale name ("pt_BR", "en_US"):
// the stored choice when valid, else the locale's language when offered,
// else Portuguese.
QString idioma_salvo(const QString& nome_locale);
void definir_idioma(const QString& cod);
void salvar_idioma(const QString& cod);
QString idioma_atual();

}  // namespace gui
