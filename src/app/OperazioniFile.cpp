#include "app/OperazioniFile.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace app
{
namespace
{

GuastoFile& guasto()
{
    static GuastoFile g;
    return g;
}

bool consentito(const char* operazione, const QString& file)
{
    return !guasto() || guasto()(QString::fromLatin1(operazione), file);
}

} // namespace

bool RinominaFile(const QString& da, const QString& a)
{
    return consentito("rinomina", da) && QFile::rename(da, a);
}

bool SostituisciFile(const QString& da, const QString& a)
{
    return consentito("rinomina", da) &&
           std::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

bool RimuoviFile(const QString& file)
{
    return consentito("rimuovi", file) && QFile::remove(file);
}

void SincronizzaCartella(const QString& cartella)
{
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void ImpostaGuastoFile(GuastoFile g)
{
    guasto() = std::move(g);
}

} // namespace app
