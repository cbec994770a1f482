/*
 * Turns a table of named colours into one Qt style sheet and puts it, with a font, on the running
 * application. Each rule function holds a literal with numbered markers and fills them with
 * colours, tints of one colour and image paths, so a value changed in the table reaches the rules
 * that ask for it by name. The fragments are joined in an order that matters: between selectors of
 * equal specificity Qt lets the later rule win, and the spin box rules build on that.
 */
#include "gui/tema.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

#include "gui/recursos.h"

namespace gui {

// A key that is not here raises no error: value() returns a default QColor, whose name is
// "#000000", so a misspelt colour shows as black. The table is filled during static
// initialisation, so initialisers of globals in other source files must not read it.
const QHash<QString, QColor> CORES{
    {QStringLiteral("primary"), QColor(0x63, 0x66, 0xF1)},
    {QStringLiteral("primary_hover"), QColor(0x4F, 0x46, 0xE5)},
    {QStringLiteral("primary_active"), QColor(0x43, 0x38, 0xCA)},
    {QStringLiteral("secondary"), QColor(0x8B, 0x5C, 0xF6)},
    {QStringLiteral("accent"), QColor(0x06, 0xB6, 0xD4)},
    {QStringLiteral("bg"), QColor(0xEE, 0xF2, 0xF7)},
    {QStringLiteral("surface"), QColor(0xFF, 0xFF, 0xFF)},
    {QStringLiteral("surface_alt"), QColor(0xF8, 0xFA, 0xFC)},
    {QStringLiteral("text"), QColor(0x1E, 0x29, 0x3B)},
    {QStringLiteral("text_muted"), QColor(0x64, 0x74, 0x8B)},
    {QStringLiteral("border"), QColor(0xE2, 0xE8, 0xF0)},
    {QStringLiteral("success"), QColor(0x10, 0xB9, 0x81)},
    {QStringLiteral("warning"), QColor(0xF5, 0x9E, 0x0B)},
    {QStringLiteral("error"), QColor(0xEF, 0x44, 0x44)},
    {QStringLiteral("sidebar"), QColor(0x1E, 0x1B, 0x4B)},
    {QStringLiteral("desk"), QColor(0xAE, 0xB7, 0xC6)},
};

namespace {

// "#RRGGBB" of a palette entry, upper case as the palette is written.
QString hex(const char* nome) {
    // For "primary" this gives "#6366F1". HexRgb leaves alpha out, so translucent colours go
    // through tinta instead.
    return CORES.value(QLatin1String(nome)).name(QColor::HexRgb).toUpper();
}

// The accent at a given opacity, for hover and selection tints.
QString tinta(double alfa) {
    // The base is the "primary" entry, not the one keyed "accent": tinta(0.12) gives "rgba(99,
    // 102, 241, 0.12)". With a plain marker, arg writes a decimal point in any locale.
    const QColor c = CORES.value(QStringLiteral("primary"));
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(alfa);
}

// A packaged image as a style sheet url; quoted, since the program's folder
// may hold spaces.
QString url_recurso(const char* nome) {
    return QStringLiteral("url(\"%1\")").arg(caminho_recurso(QLatin1String(nome)));
}

// The QWidget selector also matches subclasses, labels included, with the same specificity as
// QLabel. The QLabel rule must therefore stay after it, or labels would paint %1 over the surface
// they lie on.
QString regras_base() {
    return QStringLiteral(
        "* { font-family: \"Inter\", \"Segoe UI\", \"system-ui\", \"sans-serif\"; font-size: 13px; }\n"
        "QWidget { background: %1; color: %2; }\n"
        "QMainWindow, QDialog { background: %1; }\n"
        "QLabel { background: transparent; }\n"
        "QToolTip { background: %3; color: #fff; border: none; padding: 5px 8px; border-radius: 6px; }\n")
        .arg(hex("bg"), hex("text"), hex("sidebar"));
}

// Labels in the status bar need their own fill: the descendant selector outranks the transparent
// QLabel rule of regras_base wherever the two stand in the sheet.
QString regras_menus() {
    return QStringLiteral(
        "QMenuBar { background: %1; border-bottom: 1px solid %2; }\n"
        "QMenuBar::item { background: transparent; padding: 7px 12px; }\n"
        "QMenuBar::item:selected { background: %3; color: %4; border-radius: 6px; }\n"
        "QMenu { background: %1; border: 1px solid %2; border-radius: 8px; padding: 5px; }\n"
        "QMenu::item { padding: 7px 22px; border-radius: 6px; }\n"
        "QMenu::item:selected { background: %4; color: #fff; }\n"
        "QMenu::separator { height: 1px; background: %2; margin: 4px 8px; }\n"
        "QToolBar { background: %1; border-bottom: 1px solid %2; spacing: 4px; padding: 3px; }\n"
        "QToolBar QToolButton { padding: 6px 10px; border-radius: 8px; }\n"
        "QToolBar QToolButton:hover { background: %3; color: %4; }\n"
        "QStatusBar { background: %1; border-top: 1px solid %2; color: %5; }\n"
        "QStatusBar QLabel { background: %1; color: %5; }\n")
        .arg(hex("surface"), hex("border"), tinta(0.12), hex("primary"), hex("text_muted"));
}

// The pane is pulled up one pixel to meet the tab row, and the selected tab shares its fill %2, so
// the two read as one surface.
QString regras_abas() {
    return QStringLiteral(
        "QTabWidget::pane { border: 1px solid %1; border-radius: 10px; background: %2; top: -1px; }\n"
        "QTabBar::tab { background: transparent; color: %3; padding: 8px 8px; margin-right: 2px;"
        " font-weight: 600; border-top-left-radius: 8px; border-top-right-radius: 8px; }\n"
        "QTabBar::tab:selected { background: %2; color: %4; border: 1px solid %1;"
        " border-bottom: 2px solid %4; }\n"
        "QTabBar::tab:hover:!selected { color: %4; }\n")
        .arg(hex("border"), hex("surface"), hex("text_muted"), hex("primary"));
}

// The plain state rules are equally specific, so their order decides: a button both checked and
// pressed gets the 0.16 tint of :checked, not the 0.14 of :pressed, and :disabled comes last to
// override both. The object name in #primario outranks those states, which is why it needs hover
// and pressed rules of its own.
QString regras_botoes() {
    return QStringLiteral(
        "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 6px 12px; }\n"
        "QPushButton:hover { background: %4; border: 1px solid %5; color: %5; }\n"
        "QPushButton:pressed { background: %6; }\n"
        "QPushButton:checked { background: %7; border-color: %5; }\n"
        "QPushButton:disabled { color: #B6BECC; background: %4; border-color: %3; }\n"
        "QPushButton#primario { background: %5; color: #fff; border: none; font-weight: 600; padding: 8px 14px; }\n"
        "QPushButton#primario:hover { background: %8; }\n"
        "QPushButton#primario:pressed { background: %9; }\n")
        .arg(hex("surface"), hex("text"), hex("border"), hex("surface_alt"), hex("primary"),
             tinta(0.14), tinta(0.16), hex("primary_hover"), hex("primary_active"));
}

// A marker's number, not its place in the text, picks the argument: %5 and %6 are the arrow images
// although %4, the 0.08 tint, appears after them. One arg call with all the values replaces them
// in a single pass, so a path that happens to contain "%1" is not expanded again, as it would be
// with chained calls.
QString regras_campos() {
    return QStringLiteral(
        "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: %1; border: 1px solid %2;"
        " border-radius: 8px; padding: 5px 8px; selection-background-color: %3; }\n"
        "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus { border: 1px solid %3; }\n"
        "QComboBox::drop-down { border: none; width: 20px; }\n"
        "QComboBox::down-arrow { image: %5; width: 10px; height: 10px; }\n"
        "QComboBox::down-arrow:disabled { image: %6; }\n"
        // The editor inside an editable combo is part of the combo's own
        // frame: a second border and padding would hide the text.
        "QComboBox QLineEdit { background: transparent; border: none; border-radius: 0px; padding: 0px; }\n"
        "QComboBox QAbstractItemView { background: %1; border: 1px solid %2; border-radius: 8px;"
        " selection-background-color: %3; selection-color: #fff; outline: none; }\n"
        "QListWidget { background: %1; border: 1px solid %2; border-radius: 8px; padding: 3px; outline: none; }\n"
        "QListWidget::item { padding: 5px 8px; border-radius: 6px; }\n"
        "QListWidget::item:hover { background: %4; }\n"
        "QListWidget::item:selected { background: %3; color: #fff; }\n")
        .arg(hex("surface"), hex("border"), hex("primary"), tinta(0.08), url_recurso("seta_baixo.svg"),
             url_recurso("seta_baixo_inativa.svg"));
}

// The step buttons sit in the right padding of the field, one above the
// other, so the text keeps the whole rest of the width.
QString regras_setas() {
    // These rules must come after regras_campos: with equal specificity, padding-right: 2px
    // replaces the right side of its "padding: 5px 8px" and leaves the other three sides alone.
    // The :off state applies when a step is not possible, so an enabled field at its maximum shows
    // the inactive up arrow.
    return QStringLiteral(
        "QSpinBox, QDoubleSpinBox { padding-right: 2px; }\n"
        "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border;"
        " width: 16px; border: none; background: transparent; }\n"
        "QAbstractSpinBox::up-button { subcontrol-position: top right; margin: 2px 2px 0px 0px;"
        " border-top-right-radius: 7px; }\n"
        "QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin: 0px 2px 2px 0px;"
        " border-bottom-right-radius: 7px; }\n"
        "QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: %1; }\n"
        "QAbstractSpinBox::up-button:pressed, QAbstractSpinBox::down-button:pressed { background: %2; }\n"
        "QAbstractSpinBox::up-arrow { image: %3; width: 9px; height: 9px; }\n"
        "QAbstractSpinBox::down-arrow { image: %4; width: 9px; height: 9px; }\n"
        "QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off { image: %5; }\n"
        "QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off { image: %6; }\n")
        .arg(tinta(0.12), tinta(0.16), url_recurso("seta_cima.svg"), url_recurso("seta_baixo.svg"),
             url_recurso("seta_cima_inativa.svg"), url_recurso("seta_baixo_inativa.svg"));
}

// Some sizes depend on each other: the handle's 5px radius is half the bar's 10px thickness, which
// rounds its ends fully, and the progress chunk's 7px is the outer 8px less the 1px border.
// Zero-sized add-line and sub-line remove the scroll bar's end buttons.
QString regras_diversos() {
    return QStringLiteral(
        "QSplitter::handle { background: %1; }\n"
        "QFrame[frameShape=\"4\"] { border: none; border-top: 1px solid %1; max-height: 1px; }\n"
        "QScrollBar { background: transparent; margin: 0px; }\n"
        "QScrollBar:vertical { width: 10px; }\n"
        "QScrollBar:horizontal { height: 10px; }\n"
        "QScrollBar::handle { background: %2; border-radius: 5px; }\n"
        "QScrollBar::handle:vertical { min-height: 26px; }\n"
        "QScrollBar::handle:horizontal { min-width: 26px; }\n"
        "QScrollBar::handle:hover { background: %3; }\n"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }\n"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n"
        "QProgressBar { border: 1px solid %1; border-radius: 8px; background: %4; text-align: center; height: 18px; }\n"
        "QProgressBar::chunk { background: %5; border-radius: 7px; }\n")
        .arg(hex("border"), tinta(0.35), tinta(0.6), hex("surface"), hex("primary"));
}

}  // namespace

// No separator is needed, since each fragment ends its last rule with a newline.
QString qss() {
    return QStringList{regras_base(), regras_menus(), regras_abas(), regras_botoes(),
                       regras_campos(), regras_setas(), regras_diversos()}
        .join(QString());
}

void aplicar_aparencia() {
    // The "*" rule in the sheet sets its own family and 13px size, which take precedence on
    // widgets; this font serves code that asks the application for its font. The QApplication must
    // already exist, because the next line goes through qApp.
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    qApp->setStyleSheet(qss());
}

}  // namespace gui
