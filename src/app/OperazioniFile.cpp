#include "app/OperazioniFile.h"

#include <QFile>
#include <cstdio>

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

void ImpostaGuastoFile(GuastoFile g)
{
    guasto() = std::move(g);
}

} // namespace app
