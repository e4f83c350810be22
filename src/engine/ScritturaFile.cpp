/*
 * Wraps a POSIX file descriptor for positioned reads and writes, truncation, data sync, rename and
 * unlink. Each failure is thrown as platform::Errore carrying the path and the system cause. Every
 * call that changes the disk first passes through Operazione. Operazione counts calls and, once
 * armed by SimulaGuasto or SimulaArresto, fails or kills the process at the n-th one; this state
 * is a single global shared by all instances. ScriviIntero combines the calls in order: create a
 * temporary, write it, sync it, then rename it onto the target.
 */
#include "engine/ScritturaFile.h"

#include "platform/CausaSistema.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"
#include "platform/Sistema.h"
#include "platform/TestiMessaggi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

namespace
{

// When ancora is set, every later operation fails too; when arresto is set, the process is killed
// instead of throwing.
struct Guasto {
    int mancanti = 0; // operations left before the failure; 0 = none planned
    int codice = 0;
    bool ancora = false;
    bool arresto = false;
    bool avvenuto = false;
    int contate = 0; // operations since the hook was set
} guasto;

QByteArray Locale(const QString& percorso)
{
    return QFile::encodeName(percorso);
}

} // namespace

void ScritturaFile::Solleva(int codiceErrno, const QString& percorso)
{
    throw platform::Errore(platform::NumeroCausa(codiceErrno),
                           platform::TestoMessaggio(890, "Cannot write %1: %2")
                               .arg(percorso, platform::CausaSistema(codiceErrno)));
}

uint64_t ScritturaFile::Impronta(const char* p, size_t n)
{
    // XORs and then multiplies, first over 8-byte little-endian words and then over the leftover
    // bytes, so the result does not depend on the host's byte order.
    uint64_t h = 14695981039346656037ull;
    auto passo = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        passo(qFromLittleEndian<quint64>(p + i));
    for (; i < n; ++i)
        passo(static_cast<unsigned char>(p[i]));
    return h;
}

void ScritturaFile::SimulaGuasto(int n, int codiceErrno, bool ancora)
{
    // contate restarts at 0 too, taking its default.
    guasto = Guasto{n, codiceErrno, ancora, false, false};
}

void ScritturaFile::SimulaArresto(int n)
{
    guasto = Guasto{n, 0, false, true, false};
}

bool ScritturaFile::GuastoAvvenuto()
{
    return guasto.avvenuto;
}

int ScritturaFile::OperazioniContate()
{
    return guasto.contate;
}

// With mancanti set to 3, the first two calls count down and the third fails. When ancora is set,
// mancanti stays 1, so every later call fails as well.
void ScritturaFile::Operazione(const QString& percorso)
{
    ++guasto.contate;
    if (guasto.mancanti == 0)
        return;
    if (guasto.mancanti > 1) {
        --guasto.mancanti;
        return;
    }
    guasto.avvenuto = true;
    if (guasto.arresto)
        ::kill(::getpid(), SIGKILL);
    if (!guasto.ancora)
        guasto.mancanti = 0;
    Solleva(guasto.codice, percorso);
}

ScritturaFile::ScritturaFile(const QString& percorso, Modo modo) : percorso_(percorso)
{
    // Only creating a file counts as an operation; opening an existing one does not.
    const bool nuovo = modo == Modo::Nuovo;
    if (nuovo)
        Operazione(percorso_);
    const int flag = O_RDWR | O_CLOEXEC | (nuovo ? O_CREAT | O_TRUNC : 0);
    fd_ = ::open(Locale(percorso_).constData(), flag, 0666);
    if (fd_ < 0)
        Solleva(errno, percorso_);
    // A new file is held while it is written: a partial copy under a
    // temporary's name is never taken for an abandoned one.
    if (nuovo)
        platform::TrattieniProvvisorio(fd_);
}

ScritturaFile::~ScritturaFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

qint64 ScritturaFile::Dimensione() const
{
    struct stat st {
    };
    if (::fstat(fd_, &st) != 0)
        Solleva(errno, percorso_);
    return st.st_size;
}

void ScritturaFile::Leggi(qint64 posizione, char* dati, size_t n) const
{
    while (n > 0) {
        // Short reads continue where they stopped and EINTR is retried; reaching end of file
        // before n bytes throws EIO.
        const ssize_t r = ::pread(fd_, dati, n, posizione);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            Solleva(r < 0 ? errno : EIO, percorso_);
        dati += r;
        n -= size_t(r);
        posizione += r;
    }
}

void ScritturaFile::Scrivi(qint64 posizione, const char* dati, size_t n)
{
    Operazione(percorso_);
    while (n > 0) {
        // A write that returns zero bytes is reported as ENOSPC.
        const ssize_t r = ::pwrite(fd_, dati, n, posizione);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            Solleva(r < 0 ? errno : ENOSPC, percorso_);
        dati += r;
        n -= size_t(r);
        posizione += r;
    }
}

void ScritturaFile::Tronca(qint64 dimensione)
{
    Operazione(percorso_);
    if (::ftruncate(fd_, dimensione) != 0)
        Solleva(errno, percorso_);
}

void ScritturaFile::Sincronizza()
{
    Operazione(percorso_);
    if (::fdatasync(fd_) != 0)
        Solleva(errno, percorso_);
}

void ScritturaFile::Rinomina(const QString& da, const QString& a)
{
    Operazione(a);
    if (::rename(Locale(da).constData(), Locale(a).constData()) != 0)
        Solleva(errno, a);
}

void ScritturaFile::ScriviIntero(const QString& percorso, const QByteArray& dati)
{
    const QFileInfo info(percorso);
    const QString bersaglio = info.absoluteFilePath();
    // What a writer killed earlier left beside it goes first.
    platform::RimuoviProvvisoriAbbandonati(info.absolutePath());
    const QString parziale = platform::NomeProvvisorio(bersaglio);
    try {
        ScritturaFile f(parziale, Modo::Nuovo);
        f.Scrivi(0, dati.constData(), size_t(dati.size()));
        f.Sincronizza();
        Rinomina(parziale, bersaglio); // still held until it has its name
    } catch (const platform::Errore& e) {
        try {
            Rimuovi(parziale);
        } catch (const platform::Errore&) {
        }
        // The message names the target rather than the temporary the user never chose.
        QString descrizione = e.Descrizione();
        throw platform::Errore(e.Numero(), descrizione.replace(parziale, bersaglio));
    }
}

void ScritturaFile::Rimuovi(const QString& percorso)
{
    Operazione(percorso);
    // A file that is already gone is not an error.
    if (::unlink(Locale(percorso).constData()) != 0 && errno != ENOENT)
        Solleva(errno, percorso);
}

void ScritturaFile::SincronizzaNomi(const QString& cartella)
{
    Operazione(cartella);
    // A nonzero result is taken as an errno cause.
    if (const int causa = platform::SincronizzaCartella(cartella))
        Solleva(causa, cartella);
}

} // namespace engine
