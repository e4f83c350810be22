#pragma once

// The fixture of the save commands' tests: a projects folder with a master,
// the main window, and projects of nine files made on demand.
#include "ProgettoFinto.h"
#include "TestSupport.h"
#include "app/BloccoProgetto.h"
#include "app/DatabaseProgetto.h"
#include "app/GestioneErrori.h"
#include "app/GestioneLavori.h"
#include "app/Impostazioni.h"
#include "app/OperazioniFile.h"
#include "app/RegistroLavori.h"
#include "app/SalvaLavoro.h"
#include "app/ScambioProgetto.h"
#include "app/TabellaStringhe.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/ScritturaFile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace app;

namespace salvalavoro
{

inline const QStringList noveFile = {"DBCAppoggio.dbf", "DBCAppoggio.ndx", "DBCCalid.dbf",
                                     "DBCCalid.ndx",    "DBCGrid.dbf",     "DBCGrid.ndx",
                                     "DBCMain.dbf",     "DBCMain.ndx",     "PrjCalidorane.dat"};

// What a save-as makes for its own use and must not leave behind under a
// folder: partial copies, its private folders, journals, records and locks
// (paths relative to the folder).
inline QStringList Resti(const QString& cartella)
{
    QStringList resti;
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString nome = it.fileName();
        if (nome.endsWith(".tmp") || nome.contains(".kv-copia") || nome.contains(".salva") ||
            nome == NomeFileBlocco || nome == ScambioProgetto::NomeGiornale ||
            nome == NomeRecordCopia)
            resti << QDir(cartella).relativeFilePath(p);
    }
    return resti;
}

// A save-as of `p` into `destinazione` run in a child killed before its
// n-th file operation; the child's wait status (-1 when it cannot be had).
inline int CopiaUccisaA(InterfacciaProgetto& p, const QString& destinazione, int n)
{
    testsupport::SvuotaPoolQt();
    const pid_t figlio = fork();
    if (figlio == 0) {
        engine::ScritturaFile::SimulaArresto(n);
        CopiaFileLavoro(p, destinazione);
        _exit(0);
    }
    int stato = 0;
    return figlio > 0 && waitpid(figlio, &stato, 0) == figlio ? stato : -1;
}

// Every file under a folder (relative path -> hash), but the lock an open
// project holds.
inline QMap<QString, QByteArray> Contenuto(const QString& cartella)
{
    QMap<QString, QByteArray> file;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (it.fileName() == NomeFileBlocco)
            continue;
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        file.insert(QDir(cartella).relativeFilePath(p),
                    QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return file;
}

class SalvaLavoroTest : public testing::Test
{
protected:
    QString lavori;
    std::unique_ptr<mMain> principale;
    int create = 0;

    void SetUp() override
    {
        IMPOSTAZIONI = Impostazioni{};
        lavori = testsupport::CartellaTemporanea() + "/lavori/";
        IMPOSTAZIONI.LAVORI = lavori;
        IMPOSTAZIONI.MASTER = testsupport::CartellaTemporanea() + "/Master/";
        QDir().mkpath(lavori);
        CreaMaster(IMPOSTAZIONI.MASTER + NomeFileMaster);
        principale = std::make_unique<mMain>();
        ImpostaFabbricaProgetto([this] {
            ++create;
            return new ProgettoFinto(QString(), false);
        });
    }
    void TearDown() override
    {
        ImpostaFabbricaProgetto(nullptr);
        ImpostaEsecuzioneGestione(nullptr);
        ImpostaSceltaFileSalvataggio(nullptr);
        principale.reset();
    }
    // A project folder with its nine files (the graphic ones hold their name).
    QString progetto(const QString& nome)
    {
        const QString cartella = lavori + nome;
        QDir().mkpath(cartella);
        QFile::copy(IMPOSTAZIONI.MASTER + NomeFileMaster, cartella + "/" + NomeFileProgetto);
        db::Database(cartella + "/" + NomeFileProgetto)
            .Execute("UPDATE DatiGenerali SET edificio1 = ?", {nome});
        for (const QString& f : noveFile)
            if (f != NomeFileProgetto)
                scrivi(cartella + "/" + f, (nome + "/" + f).toUtf8());
        return cartella;
    }
    static void scrivi(const QString& file, const QByteArray& dati = "dati")
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }
    static QString edificio(const QString& fileDb)
    {
        return db::Database(fileDb).Valore("SELECT edificio1 FROM DatiGenerali").toString();
    }
    InterfacciaProgetto* aperto(const QString& cartella)
    {
        return dynamic_cast<InterfacciaProgetto*>(FinestraDelLavoro(cartella));
    }
    QStringList avanzi() const // private folders left beside the targets
    {
        return QDir(lavori).entryList({".*.salva-*"}, QDir::AllEntries | QDir::Hidden);
    }
    QString ultimoMessaggio() const { return testsupport::Messaggi().Messaggi().last().testo; }
};

} // namespace salvalavoro

using salvalavoro::SalvaLavoroTest;
