#include "platform/TraduzioniQt.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace platform
{
namespace
{

struct Installata {
    std::unique_ptr<QTranslator> traduttore;
    QString codice;
};

Installata& installata()
{
    static Installata i;
    return i;
}

} // namespace

QString CartellaTraduzioniQt()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool InstallaTraduzioniQt(const QString& codice)
{
    Installata& i = installata();
    if (i.traduttore && i.codice == codice)
        return true;
    if (i.traduttore) {
        QCoreApplication::removeTranslator(i.traduttore.get());
        i.traduttore.reset();
        i.codice.clear();
    }
    // English is Qt's own language; only an exact file is taken, so that a
    // neighbouring language never stands in for the designer's.
    if (codice.isEmpty() || codice == QLatin1String("en"))
        return false;
    const QString file = CartellaTraduzioniQt() + QStringLiteral("/qtbase_%1.qm").arg(codice);
    auto traduttore = std::make_unique<QTranslator>();
    if (!QFileInfo::exists(file) || !traduttore->load(file))
        return false;
    QCoreApplication::installTranslator(traduttore.get());
    i.traduttore = std::move(traduttore);
    i.codice = codice;
    return true;
}

QString LinguaTraduzioniQt()
{
    return installata().codice;
}

} // namespace platform
