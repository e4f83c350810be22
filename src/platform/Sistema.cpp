/*
 * Wraps the system services the program uses: its folders, syncing a folder to disk, waits and
 * desktop hand-offs that keep the event loop running, and ending the process. The program folder,
 * the hand-off wait, the opener and the ending each sit in a function-local static that tests may
 * set. An empty or null value there means the real behaviour.
 */
#include "platform/Sistema.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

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

// Every folder returned ends in one "/", so a file name can be appended directly; an empty string
// becomes "/".
QString conBarra(QString cartella)
{
    if (!cartella.endsWith('/'))
        cartella += '/';
    return cartella;
}

int& attesaConsegna()
{
    static int attesa = 0;
    return attesa;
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
    // An empty folder clears the override, so CartellaProgramma goes back to the executable's
    // folder.
    cartellaImpostata() = cartella.isEmpty() ? QString() : conBarra(cartella);
}

QString CartellaConfigurazione()
{
    return conBarra(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString CartellaDatiUtente()
{
    return conBarra(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("Kestrel Vane/");
}

QString CartellaDocumenti()
{
    QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (cartella.isEmpty())
        cartella = QDir::homePath();
    return conBarra(cartella);
}

int SincronizzaCartella(const QString& cartella)
{
    // O_DIRECTORY makes the open fail when the path is not a folder; that errno is returned as the
    // cause.
    const int fd =
        ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int causa = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // EINVAL or EBADF means the file system cannot sync a folder, and that counts as done.
    return causa == EINVAL || causa == EBADF ? 0 : causa;
}

void Attendi(int millisecondi)
{
    QEventLoop attesa;
    QTimer::singleShot(millisecondi, &attesa, &QEventLoop::quit);
    attesa.exec();
}

int AttesaConsegna()
{
    constexpr int unMinuto = 60000;
    return attesaConsegna() > 0 ? attesaConsegna() : unMinuto;
}

void ImpostaAttesaConsegna(int millisecondi)
{
    attesaConsegna() = millisecondi;
}

EsitoConsegna AvviaConsegna(const QString& programma, const QStringList& argomenti)
{
    // Not owned: a hand-off still running when the program ends is left
    // alone (a QProcess that is destroyed kills its process).
    auto* processo = new QProcess;
    // The output is sent to the null device, so it is neither buffered in memory nor read.
    processo->setStandardOutputFile(QProcess::nullDevice());
    processo->setStandardErrorFile(QProcess::nullDevice());
    // The process deletes itself when it ends, even after this function has already returned
    // InAttesa.
    QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
    QEventLoop attesa;
    std::optional<EsitoConsegna> esito;
    // The lambda writes to locals of this frame. Its context is attesa, whose destruction on
    // return breaks the connection before those locals are gone.
    QObject::connect(processo, &QProcess::finished, &attesa,
                     [&](int codice, QProcess::ExitStatus stato) {
                         const bool presa = stato == QProcess::NormalExit && codice == 0;
                         esito = presa ? EsitoConsegna::Presa : EsitoConsegna::Rifiutata;
                         attesa.quit();
                     });
    processo->start(programma, argomenti);
    // A program that cannot start counts as refused. This wait blocks without the event loop.
    if (!processo->waitForStarted()) {
        processo->deleteLater();
        return EsitoConsegna::Rifiutata;
    }
    // The loop ends at finished or after AttesaConsegna milliseconds, whichever comes first.
    if (!esito) {
        QTimer::singleShot(AttesaConsegna(), &attesa, &QEventLoop::quit);
        attesa.exec();
    }
    // With no outcome, the program is still running: the result is InAttesa, which
    // ApriConApplicazione counts as taken.
    return esito.value_or(EsitoConsegna::InAttesa);
}

bool ApriConApplicazione(const QUrl& indirizzo)
{
    if (apertura())
        return apertura()(indirizzo);
    // Without xdg-open on the PATH, Qt's opener is used and its result returned as is.
    const QString apri = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (apri.isEmpty())
        return QDesktopServices::openUrl(indirizzo);
    // xdg-open ends with a non-zero code when no program takes the file or
    // no browser the address.
    const QString argomento =
        indirizzo.isLocalFile() ? indirizzo.toLocalFile() : indirizzo.toString(QUrl::FullyEncoded);
    return AvviaConsegna(apri, {argomento}) != EsitoConsegna::Rifiutata;
}

void ImpostaApertura(std::function<bool(const QUrl&)> f)
{
    apertura() = std::move(f);
}

void TerminaProgramma(int codice)
{
    // A replacement runs first; if it returns instead of throwing, std::exit still ends the
    // process.
    if (terminazione())
        terminazione()(codice);
    std::exit(codice);
}

void ImpostaTerminazione(std::function<void(int)> f)
{
    terminazione() = std::move(f);
}

} // namespace platform
