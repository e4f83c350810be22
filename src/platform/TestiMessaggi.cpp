/*
 * Looks up a message's text by number through the installed function. It falls back to the
 * caller's UTF-8 English text when no function is installed or the function returns an empty text.
 */
#include "platform/TestiMessaggi.h"

namespace platform
{
namespace
{

std::function<QString(int)>& testiMessaggi()
{
    static std::function<QString(int)> f;
    return f;
}

} // namespace

void ImpostaTestiMessaggi(std::function<QString(int)> testi)
{
    testiMessaggi() = std::move(testi);
}

QString TestoMessaggio(int numero, const char* inglese)
{
    QString t;
    if (testiMessaggi())
        t = testiMessaggi()(numero);
    return t.isEmpty() ? QString::fromUtf8(inglese) : t;
}

} // namespace platform
