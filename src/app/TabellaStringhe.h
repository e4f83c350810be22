#pragma once

#include <QString>
#include <optional>

class QObject;
class QWidget;

namespace app
{

// The program's string table: one text per key, key = language offset
// (LINGUA, 0..9000) + message number. The texts are compiled in from
// resources/strings/<language>.tsv.

// Language files in offset order (0 = Italian, 1000 = English, ...).
QString CodiceLingua(int lingua);
// The language names shown in the options dialog, by index 0..9.
QString NomeLingua(int indice);

// The text of a key; a key that is not defined raises the missing-resource
// error to the caller.
QString TestoChiave(int chiave);
// The key of message numero (0..9999) in a language (offset 0..9000): the
// offset plus the number below 1000, a key of its own from 1000 on.
int ChiaveMessaggio(int lingua, int numero);
// The text of a message in the current language.
QString CaricaTesto(int numero);
bool EsisteChiave(int chiave);
// A typed value refused: message 900 with the field's name and the text
// typed (when given; a long one shortened to its start and "…"), then
// message 901 with the values the field takes.
QString TestoValoreNonValido(const QString& campo, const std::optional<QString>& digitato,
                             const QString& ammessi);

// Keys kept on controls (dynamic properties) for TraduciForm:
//  - "msgKey" (int): frames (QGroupBox), labels, buttons, option and check
//    boxes, text boxes, menu items (QAction, a menu's menuAction());
//  - "tooltipKey" (text): toolbar buttons (QAction in a toolbar), whose
//    tooltip it sets;
//  - a tab's data (QTabBar::tabData, read as a number): its caption;
//  - "stileGrafico" (bool) on a button: a picture button, left alone.
inline constexpr const char* ProprietaChiave = "msgKey";
inline constexpr const char* ProprietaChiaveTooltip = "tooltipKey";
inline constexpr const char* ProprietaStileGrafico = "stileGrafico";

void ImpostaChiave(QObject* controllo, int numero);

// Translates every control of a window from the keys it keeps. Failing
// controls keep their text; nothing is reported. The window's own caption
// is not touched.
void TraduciForm(QWidget* finestra);

} // namespace app
