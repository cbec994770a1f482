// One shared memory of the last folder used by every file dialog, kept in the
// settings store so it survives restarts.
#pragma once

#include <QString>
#include <QVariant>

namespace gui {

inline const QString CHAVE = QStringLiteral("pastas/ultima");

// The value as text when it names an existing folder, else empty.
QString _valida(const QVariant& valor);
// The user's documents folder when it exists, else empty.
QString _documentos();
// Where the next file dialog opens: remembered folder, documents, or empty.
QString pasta_inicial();
// Remembers the folder holding the chosen FILE (not a folder path).
void lembrar(const QString& caminho_arquivo);
// Folder plus suggested name for a save dialog; an absolute suggestion is
// returned unchanged.
QString caminho_inicial(const QString& sugerido = QString());

}  // namespace gui
