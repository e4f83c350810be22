#pragma once

#include <QString>

namespace canvas
{

// The prompt line of the drawing commands: the first panel of the main
// window's status bar. The last text written is also kept here, so that a
// window without a main window (and its tests) reads it back the same way.
class Prompt
{
public:
    // The text of message `messaggio` in the user's language.
    static void Scrivi(int messaggio);
    static void ScriviTesto(const QString& testo);
    static void Pulisci() { ScriviTesto(QString()); }
    static QString Testo();

    // How long a refusal stays in the prompt line (milliseconds).
    static int AttesaRifiuto;
};

} // namespace canvas
