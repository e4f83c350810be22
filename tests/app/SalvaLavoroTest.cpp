#include "app/SalvaLavoro.h"
#include "ProgettoFinto.h"
#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/GestioneLavori.h"
#include "app/Impostazioni.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "db/DataControl.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <gtest/gtest.h>

using namespace app;

namespace
{

const QStringList noveFile = {"DBCAppoggio.dbf", "DBCAppoggio.ndx", "DBCCalid.dbf",
                              "DBCCalid.ndx",    "DBCGrid.dbf",     "DBCGrid.ndx",
                              "DBCMain.dbf",     "DBCMain.ndx",     "PrjCalidorane.dat"};

// Every file under a folder (relative path -> hash).
QMap<QString, QByteArray> Contenuto(const QString& cartella)
{
    QMap<QString, QByteArray> file;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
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

} // namespace

TEST_F(SalvaLavoroTest, SaveAsToAFolderCopiesTheNineFilesAndOpensTheCopy)
{
    const QString sorgente = progetto("Scuola");
    scrivi(sorgente + "/pianta.dxf");
    scrivi(sorgente + "/Relazioni/relazione.rtf");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    const InterfacciaProgetto* altro = ApriLavoro(progetto("Altro"));
    principale->areaMdi()->setActiveSubWindow(nullptr);
    const auto prima = Contenuto(sorgente);

    InterfacciaProgetto* copia = CopiaFileLavoro(*p, lavori + "Copia");
    ASSERT_NE(copia, nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto copiati = Contenuto(lavori + "Copia");
    EXPECT_EQ(copiati.keys(), noveFile);
    for (const QString& f : noveFile)
        EXPECT_EQ(copiati.value(f), prima.value(f)) << f.toStdString();
    EXPECT_EQ(Contenuto(sorgente), prima);
    EXPECT_EQ(copia->Finestra()->windowTitle(), "Copia");
    EXPECT_EQ(copia->NomeFileLavoro(), lavori + "Copia/PrjCalidorane.dat");
    EXPECT_EQ(aperto(lavori + "Copia"), copia);
    EXPECT_EQ(aperto(sorgente), nullptr);
    EXPECT_EQ(aperto(lavori + "Altro"), altro);
    EXPECT_TRUE(avanzi().isEmpty());
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}

TEST_F(SalvaLavoroTest, SaveAsOverAnotherProjectReplacesOnlyItsProjectFiles)
{
    const QString sorgente = progetto("Scuola");
    const QString destinazione = progetto("Vecchio");
    scrivi(destinazione + "/appunti.txt", "appunti");
    scrivi(destinazione + "/PrjCalidorane.dat-journal", "vecchio giornale");
    InterfacciaProgetto* p = ApriLavoro(sorgente);

    ASSERT_NE(CopiaFileLavoro(*p, destinazione), nullptr);
    const auto dopo = Contenuto(destinazione);
    EXPECT_EQ(dopo.keys(), QStringList(noveFile) << "appunti.txt");
    EXPECT_EQ(edificio(destinazione + "/PrjCalidorane.dat"), "Scuola");
    EXPECT_EQ(dopo.value("DBCMain.dbf"), Contenuto(sorgente).value("DBCMain.dbf"));
    EXPECT_EQ(QDir(destinazione)
                  .entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(SalvaLavoroTest, FoldersOfOpenProjectsAreRefused)
{
    const QString sorgente = progetto("Scuola");
    const QString altro = progetto("Altro");
    InterfacciaProgetto* a = ApriLavoro(altro);
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    const auto primaAltro = Contenuto(altro);

    for (const QString& destinazione : {altro, sorgente + "/", altro + "/../Altro"}) {
        SCOPED_TRACE(destinazione.toStdString());
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_EQ(CopiaFileLavoro(*p, destinazione), nullptr);
        EXPECT_EQ(ultimoMessaggio(), "Il lavoro è già aperto");
        EXPECT_EQ(testsupport::Messaggi().Messaggi().last().icona, platform::Icona::Esclamazione);
    }
    EXPECT_EQ(Contenuto(altro), primaAltro);
    EXPECT_EQ(aperto(sorgente), p);
    EXPECT_EQ(aperto(altro), a);
    EXPECT_EQ(create, 2);
}

TEST_F(SalvaLavoroTest, FailureBeforeTheCopyKeepsTheSameWindowOpen)
{
    struct Caso {
        const char* nome;
        std::function<QString(const QString& sorgente)> prepara; // returns the target
    };
    const Caso casi[] = {
        {"a file of the project is missing",
         [](const QString& s) {
             QFile::remove(s + "/DBCGrid.ndx");
             return s + "/../Copia";
         }},
        {"the target's parent cannot be made",
         [this](const QString&) {
             scrivi(lavori + "file");
             return lavori + "file/Copia";
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString sorgente = progetto("Scuola");
        InterfacciaProgetto* p = ApriLavoro(sorgente);
        const QString destinazione = c.prepara(sorgente);
        const auto prima = Contenuto(sorgente);
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_EQ(CopiaFileLavoro(*p, destinazione), nullptr);
        EXPECT_TRUE(ultimoMessaggio().contains("Il progetto di partenza non è stato modificato"))
            << ultimoMessaggio().toStdString();
        EXPECT_EQ(aperto(sorgente), p); // never closed
        EXPECT_EQ(Contenuto(sorgente), prima);
        EXPECT_FALSE(QFileInfo::exists(lavori + "Copia"));
        EXPECT_TRUE(avanzi().isEmpty());
        ScaricaFinestra(p->Finestra());
        QDir(sorgente).removeRecursively();
    }
}

// In English the whole box is English: the cause as well as its frame.
TEST_F(SalvaLavoroTest, FailureIsToldInOneLanguage)
{
    const QString sorgente = progetto("Scuola");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    QFile::remove(sorgente + "/DBCGrid.ndx");
    IMPOSTAZIONI.LINGUA = 1000;
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_EQ(CopiaFileLavoro(*p, lavori + "Copia"), nullptr);
    IMPOSTAZIONI.LINGUA = 0;
    EXPECT_TRUE(ultimoMessaggio().contains("The project file")) << ultimoMessaggio().toStdString();
    EXPECT_FALSE(ultimoMessaggio().contains("progetto")) << ultimoMessaggio().toStdString();
    ScaricaFinestra(p->Finestra());
}

TEST_F(SalvaLavoroTest, FailureMidwayReopensTheUnchangedSource)
{
    const QString sorgente = progetto("Scuola");
    // A folder where a file of the copy must go: the move into the target fails.
    const QString destinazione = lavori + "Copia";
    scrivi(destinazione + "/DBCGrid.ndx/dentro.txt");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    const auto prima = Contenuto(sorgente);
    testsupport::Messaggi().Prevedi(platform::rOK);

    EXPECT_EQ(CopiaFileLavoro(*p, destinazione), nullptr);
    EXPECT_TRUE(ultimoMessaggio().contains("Copia"));
    EXPECT_EQ(Contenuto(sorgente), prima);
    EXPECT_NE(aperto(sorgente), nullptr);
    EXPECT_EQ(create, 2); // closed, then opened again
    EXPECT_EQ(aperto(destinazione), nullptr);
    EXPECT_EQ(Contenuto(destinazione).keys(), QStringList{"DBCGrid.ndx/dentro.txt"});
    EXPECT_TRUE(avanzi().isEmpty());
}

TEST_F(SalvaLavoroTest, FailureMidwayOverAnotherProjectPutsItsFilesBack)
{
    const QString sorgente = progetto("Scuola");
    const QString destinazione = progetto("Vecchio");
    scrivi(destinazione + "/PrjCalidorane.dat-journal", "vecchio giornale");
    scrivi(destinazione + "/appunti.txt", "appunti");
    // A folder where a file of the copy must go: the move into the target
    // fails after the database and DBCMain are already in place.
    QFile::remove(destinazione + "/DBCCalid.dbf");
    scrivi(destinazione + "/DBCCalid.dbf/dentro.txt", "dentro");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    const auto primaSorgente = Contenuto(sorgente);
    const auto primaDestinazione = Contenuto(destinazione);
    const QStringList vociPrima =
        QDir(destinazione).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    testsupport::Messaggi().Prevedi(platform::rOK);

    EXPECT_EQ(CopiaFileLavoro(*p, destinazione), nullptr);
    EXPECT_TRUE(ultimoMessaggio().contains("Il progetto di partenza non è stato modificato"))
        << ultimoMessaggio().toStdString();
    EXPECT_EQ(Contenuto(destinazione), primaDestinazione);
    EXPECT_EQ(QDir(destinazione).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              vociPrima);
    EXPECT_EQ(Contenuto(sorgente), primaSorgente);
    EXPECT_NE(aperto(sorgente), nullptr);
    EXPECT_EQ(aperto(destinazione), nullptr);
    EXPECT_TRUE(avanzi().isEmpty());
    // Last: opening the database clears the stale journal.
    EXPECT_EQ(edificio(destinazione + "/PrjCalidorane.dat"), "Vecchio");
}

TEST_F(SalvaLavoroTest, AWindowThatRefusesToCloseEndsTheCommand)
{
    const QString sorgente = progetto("Scuola");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    dynamic_cast<ProgettoFinto*>(p)->rifiutaChiusura = true;
    EXPECT_EQ(CopiaFileLavoro(*p, lavori + "Copia"), nullptr);
    EXPECT_EQ(aperto(sorgente), p);
    EXPECT_FALSE(QFileInfo::exists(lavori + "Copia/PrjCalidorane.dat"));
    EXPECT_TRUE(avanzi().isEmpty());
    dynamic_cast<ProgettoFinto*>(p)->rifiutaChiusura = false;
}

TEST_F(SalvaLavoroTest, SaveAsCommandSetsUpTheProjectManagerInSaveAsMode)
{
    const QString sorgente = progetto("Scuola");
    progetto("Esistente");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    QString titolo, corrente;
    bool apertura = true;
    ImpostaEsecuzioneGestione([&](mGestioneProgetti& d) {
        titolo = d.windowTitle();
        corrente = d.ProgettoCorrente;
        apertura = d.AperturaProgetto;
        d.Cancel_Click();
    });
    EXPECT_EQ(SalvaConNomeCartella(*p), nullptr);
    EXPECT_EQ(titolo, CaricaTesto(650));
    EXPECT_EQ(corrente, p->NomeDirLavoro());
    EXPECT_FALSE(apertura);
    EXPECT_EQ(aperto(sorgente), p);

    // An existing project is overwritten after the dialog's own question.
    ImpostaEsecuzioneGestione([](mGestioneProgetti& d) {
        d.ScegliNome("Esistente");
        d.OK_Click();
    });
    testsupport::Messaggi().Prevedi(platform::rSi);
    InterfacciaProgetto* copia = SalvaConNomeCartella(*p);
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(edificio(lavori + "Esistente/PrjCalidorane.dat"), "Scuola");
    EXPECT_EQ(copia->Finestra()->windowTitle(), "Esistente");
}

TEST_F(SalvaLavoroTest, SaveWritesPendingEditsAndKeepsTheDatabase)
{
    const QString cartella = progetto("Scuola");
    InterfacciaProgetto* p = ApriLavoro(cartella);
    auto* dati = new db::DataControl(p->Finestra());
    dati->SetDatabaseName(p->NomeFileLavoro());
    dati->SetRecordSource("DatiGenerali");
    dati->Refresh();
    auto* casella = new QLineEdit(p->Finestra());
    dati->Associa(casella, "edificio2");
    casella->setText("Palestra");
    StatoLavori[p->Tag().toInt()].Modificato = true;

    principale->mnSalva_Click();
    EXPECT_FALSE(StatoLavori[p->Tag().toInt()].Modificato);
    EXPECT_EQ(db::Database(p->NomeFileLavoro()).Valore("SELECT edificio2 FROM DatiGenerali"),
              "Palestra");
    EXPECT_EQ(p->NomeFileLavoro(), cartella + "/PrjCalidorane.dat");
    EXPECT_EQ(edificio(p->NomeFileLavoro()), "Scuola");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SalvaLavoroTest, SaveAsToAFile)
{
    const QString cartella = progetto("Scuola");
    const QString altro = progetto("Altro");
    ApriLavoro(altro);
    InterfacciaProgetto* p = ApriLavoro(cartella);
    QString risposta, proposto;
    ImpostaSceltaFileSalvataggio([&](const QString& iniziale) {
        proposto = iniziale;
        return risposta;
    });
    const auto prima = Contenuto(cartella);

    // Cancel: nothing.
    principale->mnSalvaNome_Click();
    EXPECT_EQ(proposto, p->NomeFileLavoro());

    // The database of another open project.
    risposta = altro + "/PrjCalidorane.dat";
    testsupport::Messaggi().Prevedi(platform::rOK);
    principale->mnSalvaNome_Click();
    EXPECT_EQ(ultimoMessaggio(), "Il lavoro è già aperto");
    EXPECT_EQ(edificio(risposta), "Altro");

    // A graphic file of an open project.
    risposta = cartella + "/DBCMain.dbf";
    testsupport::Messaggi().Prevedi(platform::rOK);
    principale->mnSalvaNome_Click();
    EXPECT_EQ(ultimoMessaggio(), "Il lavoro è già aperto");

    // The project's own database: saved in place, never deleted.
    risposta = " " + p->NomeFileLavoro() + " ";
    principale->mnSalvaNome_Click();
    EXPECT_EQ(edificio(p->NomeFileLavoro()), "Scuola");

    // Another file: replaced by a copy; the window stays on its project.
    risposta = testsupport::CartellaTemporanea() + "/esportato.MDB";
    scrivi(risposta, "vecchio");
    principale->mnSalvaNome_Click();
    EXPECT_EQ(edificio(risposta), "Scuola");
    EXPECT_EQ(p->NomeFileLavoro(), cartella + "/PrjCalidorane.dat");
    EXPECT_EQ(Contenuto(cartella), prima);
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SalvaLavoroTest, TemporaryFilesAreNewAndEmpty)
{
    QString a = "prima", b;
    ASSERT_TRUE(CreaFileTemporaneo(a));
    ASSERT_TRUE(CreaFileTemporaneo(b));
    EXPECT_NE(a, b);
    for (const QString& f : {a, b}) {
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith("mvf"));
        EXPECT_TRUE(QFileInfo(f).isFile());
        EXPECT_EQ(QFileInfo(f).size(), 0);
        QFile::remove(f);
    }
}
