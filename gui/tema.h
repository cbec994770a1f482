// The interface's one visual identity: a named palette and the
// application-wide style sheet built from it.
#pragma once

#include <QColor>
#include <QHash>
#include <QString>

namespace gui {

// Colour name -> colour, all opaque ("primary", "bg", "desk", ...).
extern const QHash<QString, QColor> CORES;

// The style sheet for the whole application, built from CORES on each call.
QString qss();

// The program's look on the running application: its font ("Segoe UI",
// 10 points) and the style sheet.
void aplicar_aparencia();

}  // namespace gui
