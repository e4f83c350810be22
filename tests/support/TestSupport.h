#pragma once

#include "platform/ScriptedResponder.h"

#include <QString>
#include <stdexcept>

namespace testsupport {

// Every test runs with a fresh temporary folder (also $XDG_CONFIG_HOME)
// and a scripted responder for message boxes. A box the test did not
// script fails the test.
platform::ScriptedResponder& Messaggi();
QString CartellaTemporanea();

// Thrown in place of ending the program (the Abort answer of the error box).
struct ProgrammaTerminato : std::runtime_error {
    explicit ProgrammaTerminato(int c) : std::runtime_error("program ended"), codice(c) {}
    int codice;
};

} // namespace testsupport
