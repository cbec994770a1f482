// Addresses of the maker that the program shows or talks to.
#pragma once

#include <QString>

namespace gui {

inline const QString SITE_PADRAO = QStringLiteral("https://velmora.app");
inline const QString SUPORTE_EMAIL_PADRAO = QStringLiteral("suporte@velmora.app");
inline const QString URL_SUPORTE = QStringLiteral("https://velmora.app/api/suporte");

}  // namespace gui
