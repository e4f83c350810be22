#pragma once

#include "db/ConnessioniInattive.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace testsupport
{

// SQLite's own file writes failing as on a full or failing disk: a VFS in
// front of the default one, installed as the default. Between Da and Fine,
// the n-th write to a database file (and every later one) fails; with
// `giornali` its journals' writes count and fail too. The write returns
// `risultato` (SQLITE_FULL as SQLite's file layer gives for ENOSPC, or
// SQLITE_IOERR_WRITE) with `codiceErrno` as the system's cause.
class GuastoSqlite
{
public:
    // Idle connections are closed: every later one goes through the shim.
    static void Installa()
    {
        Stato& s = S();
        if (!s.reale) {
            s.reale = sqlite3_vfs_find(nullptr);
            s.vfs = *s.reale;
            s.vfs.zName = "kv-guasto";
            s.vfs.szOsFile = int(sizeof(File)) + s.reale->szOsFile;
            s.vfs.pAppData = nullptr;
            s.vfs.xOpen = &Apri;
            s.vfs.pNext = nullptr;
            s.metodi = Metodi();
            sqlite3_vfs_register(&s.vfs, 1);
        }
        db::dettaglio::ConnessioniInattive::Chiudi();
    }
    // The n-th write from now (1 = the next) to a database whose path ends
    // with `file` (any database when empty) fails, and with `ancora` every
    // later one.
    static void Da(int n, int risultato = SQLITE_FULL, int codiceErrno = ENOSPC,
                   const QString& file = {}, bool giornali = false, bool ancora = true)
    {
        Installa();
        Stato& s = S();
        s.mancanti = n;
        s.risultato = risultato;
        s.codice = codiceErrno;
        s.file = QFile::encodeName(file);
        s.giornali = giornali;
        s.ancora = ancora;
        s.fallite = 0;
    }
    static void Fine() { S().mancanti = 0; }
    // Writes refused since Da.
    static int Fallite() { return S().fallite; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* reale;
        const char* nome;
        bool giornale;
    };
    struct Stato {
        sqlite3_vfs* reale = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods metodi{};
        int mancanti = 0;
        int codice = ENOSPC;
        int risultato = SQLITE_FULL;
        QByteArray file;
        bool giornali = false;
        bool ancora = true;
        int fallite = 0;
    };
    static Stato& S()
    {
        static Stato s;
        return s;
    }
    // A write of a watched database, or of its journal when those count.
    static bool Conta(const File& f)
    {
        const Stato& s = S();
        if (!f.nome || (f.giornale && !s.giornali))
            return false;
        if (s.file.isEmpty())
            return true;
        const QByteArray nome(f.nome);
        return f.giornale ? nome.contains(s.file + '-') : nome.endsWith(s.file);
    }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->reale; }

    static int Scrivi(sqlite3_file* f, const void* dati, int n, sqlite3_int64 posizione)
    {
        Stato& s = S();
        if (s.mancanti > 0 && Conta(*reinterpret_cast<File*>(f))) {
            if (s.mancanti > 1) {
                --s.mancanti;
            } else {
                ++s.fallite;
                if (!s.ancora)
                    s.mancanti = 0;
                errno = s.codice;
                return s.risultato;
            }
        }
        return R(f)->pMethods->xWrite(R(f), dati, n, posizione);
    }

    // Every method passes through to the file's own; only the write is
    // watched. Those a file's own table lacks answer as SQLite expects.
    static sqlite3_io_methods Metodi()
    {
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); };
        m.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
            return R(f)->pMethods->xRead(R(f), d, n, o);
        };
        m.xWrite = &Scrivi;
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return R(f)->pMethods->xTruncate(R(f), n);
        };
        m.xSync = [](sqlite3_file* f, int fl) { return R(f)->pMethods->xSync(R(f), fl); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return R(f)->pMethods->xFileSize(R(f), n);
        };
        m.xLock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return R(f)->pMethods->xCheckReservedLock(R(f), r);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return R(f)->pMethods->xFileControl(R(f), op, a);
        };
        m.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return R(f)->pMethods->xDeviceCharacteristics(R(f));
        };
        m.xShmMap = [](sqlite3_file* f, int i, int n, int b, void volatile** pp) {
            return R(f)->pMethods->iVersion >= 2 ? R(f)->pMethods->xShmMap(R(f), i, n, b, pp)
                                                 : SQLITE_IOERR_SHMMAP;
        };
        m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return R(f)->pMethods->iVersion >= 2 ? R(f)->pMethods->xShmLock(R(f), o, n, fl)
                                                 : SQLITE_IOERR_SHMLOCK;
        };
        m.xShmBarrier = [](sqlite3_file* f) {
            if (R(f)->pMethods->iVersion >= 2)
                R(f)->pMethods->xShmBarrier(R(f));
        };
        m.xShmUnmap = [](sqlite3_file* f, int d) {
            return R(f)->pMethods->iVersion >= 2 ? R(f)->pMethods->xShmUnmap(R(f), d) : SQLITE_OK;
        };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** pp) {
            if (R(f)->pMethods->iVersion >= 3)
                return R(f)->pMethods->xFetch(R(f), o, n, pp);
            *pp = nullptr;
            return SQLITE_OK;
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return R(f)->pMethods->iVersion >= 3 ? R(f)->pMethods->xUnfetch(R(f), o, p) : SQLITE_OK;
        };
        return m;
    }

    static int Apri(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flag, int* uscita)
    {
        Stato& s = S();
        File* p = reinterpret_cast<File*>(f);
        p->reale = reinterpret_cast<sqlite3_file*>(p + 1);
        const int rc = s.reale->xOpen(s.reale, nome, p->reale, flag, uscita);
        if (rc != SQLITE_OK || !p->reale->pMethods) {
            p->base.pMethods = nullptr;
            return rc;
        }
        // SQLite keeps the name for as long as the file is open.
        p->nome = (flag & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))
                      ? nome
                      : nullptr;
        p->giornale = !(flag & SQLITE_OPEN_MAIN_DB);
        p->base.pMethods = &s.metodi;
        return SQLITE_OK;
    }
};

} // namespace testsupport
