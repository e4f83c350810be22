#pragma once

#include "platform/MessageService.h"

// Answers Yes to every question (the layout replacement's, in the strip
// benchmarks) and cancels every input box.
class RispondeSi : public platform::MessageResponder
{
public:
    int Rispondi(const platform::RichiestaMessaggio&) override { return platform::rSi; }
    bool RispondiInput(const platform::RichiestaInput&, QString&) override { return false; }
};
