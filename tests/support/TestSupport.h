#pragma once

#include "platform/Errore.h"
#include "platform/ScriptedResponder.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <ostream>

namespace testsupport
{

// Every test runs with a fresh temporary folder (also $XDG_CONFIG_HOME)
// and a scripted responder for message boxes. A box the test did not
// script fails the test.
platform::ScriptedResponder& Messaggi();
QString CartellaTemporanea();

// The built program's folder (archive, master, help beside it) and the
// tests' fixtures, read at run time so that the test sources compile the same
// in every working copy.
QString CartellaProgramma();
QString CartellaFixture();

// Thrown in place of ending the program (the Abort answer of the error box).
struct ProgrammaTerminato { // not a std::exception: error handlers must let it through
    explicit ProgrammaTerminato(int c) : codice(c) {}
    int codice;
};

// The number of the platform::Errore a step raises (0 when it raises
// none); its description goes to *descrizione when asked for.
inline int NumeroErrore(const std::function<void()>& passo, QString* descrizione = nullptr)
{
    try {
        passo();
    } catch (const platform::Errore& e) {
        if (descrizione)
            *descrizione = e.Descrizione();
        return e.Numero();
    }
    return 0;
}

} // namespace testsupport

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
