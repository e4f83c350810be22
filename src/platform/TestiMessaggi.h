#pragma once

#include <QString>
#include <functional>

namespace platform
{

// The words of the program's messages by number, in the user's language:
// the folders below the string table ask for them here. An empty text or no
// function keeps the English one given by the caller.
void ImpostaTestiMessaggi(std::function<QString(int)> testi);
QString TestoMessaggio(int numero, const char* inglese);

} // namespace platform
