// The packaged asset files (logo, icon), found beside the running program.
#pragma once

#include <QPixmap>
#include <QString>

namespace gui {

inline const QString LOGO = QStringLiteral("numerador_logo.svg");

// The folder "assets" beside the executable, joined with the name; whether
// the file exists is not checked. An absolute name is returned unchanged.
QString caminho_recurso(const QString& nome);

// The asset drawn at `altura` pixels high, keeping its aspect ratio: PNG files
// (any letter case) are scaled, anything else is rendered as SVG. A null
// pixmap when the file cannot be read.
QPixmap pixmap_logo(int altura, const QString& nome = LOGO);

}  // namespace gui
