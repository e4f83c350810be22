#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace engine
{

// A file written in place with plain POSIX calls, so that every failure is
// seen at once and reported with its real cause (a full disk, a refused
// permission, a device error) as a platform::Errore naming the file.
class ScritturaFile
{
public:
    enum class Modo { Esistente, Nuovo };
    ScritturaFile(const QString& percorso, Modo modo);
    ~ScritturaFile();
    ScritturaFile(const ScritturaFile&) = delete;
    ScritturaFile& operator=(const ScritturaFile&) = delete;

    const QString& Percorso() const { return percorso_; }
    qint64 Dimensione() const;
    void Leggi(qint64 posizione, char* dati, size_t n) const;
    void Scrivi(qint64 posizione, const char* dati, size_t n);
    void Tronca(qint64 dimensione);
    void Sincronizza();

    static void Rinomina(const QString& da, const QString& a);
    // A whole file: written beside the target under a name of its own,
    // synced, then renamed over it. A failure leaves the target as it was,
    // removes the partial file and names the target.
    static void ScriviIntero(const QString& percorso, const QByteArray& dati);
    // A file that is not there counts as removed.
    static void Rimuovi(const QString& percorso);
    // The renames and removals done in a folder made durable
    // (platform::SincronizzaCartella), as an operation that changes a file
    // for the test hooks; a failure is raised naming the folder.
    static void SincronizzaNomi(const QString& cartella);
    [[noreturn]] static void Solleva(int codiceErrno, const QString& percorso);
    // FNV-1a over 64-bit words: the same on every machine, so a file's
    // checksum can be checked anywhere.
    static uint64_t Impronta(const char* dati, size_t n);

    // Test hook: the n-th operation from now that changes a file (creating,
    // writing, truncating, syncing, renaming or removing) fails with the
    // errno; with `ancora` every later one fails too. n = 0 ends it.
    static void SimulaGuasto(int n, int codiceErrno, bool ancora = false);
    // Test hook: the process is killed (SIGKILL) just before the n-th
    // operation from now that changes a file. n = 0 ends it.
    static void SimulaArresto(int n);
    // True once the simulated failure has happened.
    static bool GuastoAvvenuto();
    // The operations that change a file made since SimulaGuasto or
    // SimulaArresto was last called.
    static int OperazioniContate();
    // Counts a file operation made elsewhere (an SQLite commit) for the test
    // hooks: it may fail or be killed there like the others.
    static void Operazione(const QString& percorso);

private:
    QString percorso_;
    int fd_ = -1;
};

} // namespace engine
