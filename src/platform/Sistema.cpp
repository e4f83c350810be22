#include "platform/Sistema.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cstdlib>

namespace platform
{
namespace
{

QString& cartellaImpostata()
{
    static QString cartella;
    return cartella;
}

std::function<bool(const QUrl&)>& apertura()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}

std::function<void(int)>& terminazione()
{
    static std::function<void(int)> f;
    return f;
}

QString conBarra(QString cartella)
{
    if (!cartella.endsWith('/'))
        cartella += '/';
    return cartella;
}

} // namespace

QString CartellaProgramma()
{
    if (!cartellaImpostata().isEmpty())
        return cartellaImpostata();
    return conBarra(QCoreApplication::applicationDirPath());
}

void ImpostaCartellaProgramma(const QString& cartella)
{
    cartellaImpostata() = cartella.isEmpty() ? QString() : conBarra(cartella);
}

QString CartellaConfigurazione()
{
    return conBarra(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString CartellaDocumenti()
{
    QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (cartella.isEmpty())
        cartella = QDir::homePath();
    return conBarra(cartella);
}

void Attendi(int millisecondi)
{
    QEventLoop attesa;
    QTimer::singleShot(millisecondi, &attesa, &QEventLoop::quit);
    attesa.exec();
}

bool ApriConApplicazione(const QUrl& indirizzo)
{
    if (apertura())
        return apertura()(indirizzo);
    return QDesktopServices::openUrl(indirizzo);
}

void ImpostaApertura(std::function<bool(const QUrl&)> f)
{
    apertura() = std::move(f);
}

void TerminaProgramma(int codice)
{
    if (terminazione())
        terminazione()(codice);
    std::exit(codice);
}

void ImpostaTerminazione(std::function<void(int)> f)
{
    terminazione() = std::move(f);
}

} // namespace platform
