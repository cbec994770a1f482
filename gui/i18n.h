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
// The same with named placeholders filled: t("status_frente", {{"nome", n}}).
QString t(const QString& chave, const QHash<QString, QString>& valores);

QString idioma_salvo();
void definir_idioma(const QString& cod);
void salvar_idioma(const QString& cod);
QString idioma_atual();

}  // namespace gui
