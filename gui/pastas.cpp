/*
 * Keeps one folder path in QSettings and turns it into the starting point of a file dialog.
 * lembrar stores the folder of a chosen file, pasta_inicial reads it back, and caminho_inicial
 * joins a suggested name to it. Paths are checked on writing and again on reading, so a folder
 * deleted in between gives way to the documents folder.
 */
#include "gui/pastas.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace gui {

QString _valida(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QString();
    const QString texto = valor.toString();
    if (texto.isEmpty() || !QFileInfo(texto).isDir()) return QString();
    return texto;
}

QString _documentos() {
    return _valida(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString pasta_inicial() {
    const QString lembrada = _valida(QSettings().value(CHAVE));
    if (!lembrada.isEmpty()) return lembrada;
    return _documentos();
}

void lembrar(const QString& caminho_arquivo) {
    if (caminho_arquivo.isEmpty()) return;
    // Only the parent folder has to exist, so a file not yet saved works too.
    const QString pasta = _valida(QFileInfo(caminho_arquivo).absolutePath());
    if (pasta.isEmpty()) return;
    QSettings().setValue(CHAVE, QDir::toNativeSeparators(pasta));
}

QString caminho_inicial(const QString& sugerido) {
    if (!sugerido.isEmpty() && QFileInfo(sugerido).isAbsolute()) return sugerido;
    const QString pasta = pasta_inicial();
    if (sugerido.isEmpty()) return pasta;
    if (pasta.isEmpty()) return sugerido;
    return QDir::toNativeSeparators(QDir(pasta).filePath(sugerido));
}

}  // namespace gui
