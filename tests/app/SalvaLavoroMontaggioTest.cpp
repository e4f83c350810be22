// A save-as onto a folder that is a file system of its own (a share or a
// stick mounted in the projects folder), and the private copies older runs
// left beside their targets.
#include "DiscoPieno.h"
#include "SalvaLavoroFixture.h"

using namespace salvalavoro;

// The target is a mount point: the save-as replaces the project there, whole,
// and killed at any of its file operations the next openings leave the old
// project or the copy, and nothing else.
TEST_F(SalvaLavoroTest, ASaveAsOntoAMountPointReplacesTheProjectThereAndSurvivesAKill)
{
    const QString sorgente = progetto("Scuola");
    const QString destinazione = lavori + "Montato";
    QString motivo;
    const QStringList righe = testsupport::InMontaggioPrivato(
        destinazione, "size=8m",
        [&]() -> QStringList {
            QStringList r;
            // The whole save-as first.
            progetto("Montato");
            InterfacciaProgetto* p = ApriLavoro(sorgente);
            InterfacciaProgetto* copia = p ? CopiaFileLavoro(*p, destinazione) : nullptr;
            for (const auto& m : testsupport::Messaggi().Messaggi())
                r << "box: " + m.testo;
            r << QString("whole: %1 %2")
                     .arg(copia ? "opened" : "not opened",
                          edificio(destinazione + "/PrjCalidorane.dat"));
            ChiudiTuttiLavori();
            int uccisi = 0;
            for (int n = 1; n <= 400; ++n) {
                for (const QString& f :
                     QDir(destinazione)
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                    QFileInfo(destinazione + "/" + f).isDir()
                        ? (void)QDir(destinazione + "/" + f).removeRecursively()
                        : (void)QFile::remove(destinazione + "/" + f);
                progetto("Montato");
                p = ApriLavoro(sorgente);
                if (!p)
                    return r << QString("%1: the source does not open").arg(n);
                const int stato = CopiaUccisaA(*p, destinazione, n);
                ChiudiTuttiLavori();
                if (stato == -1 || !WIFSIGNALED(stato))
                    break;
                ++uccisi;
                testsupport::Messaggi().Azzera();
                for (int i = 0; i < 4; ++i)
                    testsupport::Messaggi().Prevedi(platform::rOK); // a swap mended
                const bool bersaglio = ApriLavoro(destinazione) != nullptr;
                ChiudiTuttiLavori();
                const bool origine = ApriLavoro(sorgente) != nullptr;
                ChiudiTuttiLavori();
                const QString dentro = edificio(destinazione + "/PrjCalidorane.dat");
                const QStringList resti = Resti(lavori);
                if (!bersaglio || !origine || (dentro != "Montato" && dentro != "Scuola") ||
                    !resti.isEmpty())
                    r << QString("%1: target %2, source %3, holds %4, left %5")
                             .arg(n)
                             .arg(bersaglio)
                             .arg(origine)
                             .arg(dentro, resti.join(' '));
            }
            return r << QString("killed: %1").arg(uccisi);
        },
        &motivo);
    if (righe.isEmpty())
        GTEST_SKIP() << "no private mount here: " << motivo.toStdString();
    EXPECT_EQ(righe.first(), "whole: opened Scuola") << righe.join('\n').toStdString();
    ASSERT_EQ(righe.size(), 2) << righe.join('\n').toStdString();
    EXPECT_GT(righe.last().section(' ', 1).toInt(), 8) << righe.last().toStdString();
}

// The private copy of a save-as an older run made beside its target: named
// by the target's journal, the opening undoes or completes the swap; named
// only by the source's record, the source's opening removes it.
TEST_F(SalvaLavoroTest, ACopyAnOlderRunMadeBesideItsTargetIsStillSettled)
{
    const struct {
        const char* nome;
        int fase; // 0: no journal, only the source's record
        bool databaseDentro;
        const char* resta; // the project the target then holds
    } casi[] = {{"journal, old files aside", 1, false, "Vecchio"},
                {"journal, copy's database in", 2, true, "Scuola"},
                {"record only", 0, false, "Vecchio"}};
    int k = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString sorgente = progetto(QString("Scuola%1").arg(k));
        const QString nome = QString("Vecchio%1").arg(k++);
        const QString destinazione = progetto(nome);
        db::Database(destinazione + "/PrjCalidorane.dat")
            .Execute("UPDATE DatiGenerali SET edificio1 = 'Vecchio'");
        db::Database(sorgente + "/PrjCalidorane.dat")
            .Execute("UPDATE DatiGenerali SET edificio1 = 'Scuola'");
        const QString appoggio = lavori + "." + nome + ".salva-Ab12Cd";
        const QString riparo = destinazione + "/.salva-vecchio-Zy98Xw";
        QDir().mkpath(appoggio);
        for (const QString& f : noveFile)
            QFile::copy(sorgente + "/" + f, appoggio + "/" + f);
        RegistraCopiaInCorso(sorgente, appoggio, destinazione);
        if (c.fase > 0) {
            QDir().mkpath(riparo);
            for (const QString& f : noveFile)
                QFile::rename(destinazione + "/" + f, riparo + "/" + f);
            if (c.databaseDentro)
                QFile::rename(appoggio + "/PrjCalidorane.dat", destinazione + "/PrjCalidorane.dat");
            scrivi(destinazione + "/" + ScambioProgetto::NomeGiornale,
                   QString("fase=%1\nappoggio=.%2.salva-Ab12Cd\nriparo=.salva-vecchio-Zy98Xw\n"
                           "file=%3\n")
                       .arg(c.fase)
                       .arg(nome, noveFile.join('/'))
                       .toUtf8());
        }
        testsupport::Messaggi().Azzera();
        if (c.fase > 0)
            testsupport::Messaggi().Prevedi(platform::rOK); // completed or undone
        ASSERT_NE(ApriLavoro(destinazione), nullptr);
        ChiudiTuttiLavori();
        ASSERT_NE(ApriLavoro(sorgente), nullptr);
        ChiudiTuttiLavori();
        EXPECT_EQ(edificio(destinazione + "/PrjCalidorane.dat"), c.resta);
        EXPECT_EQ(Resti(lavori), QStringList());
    }
}

// A target the system will not let the copy's folder be made in (a
// read-only mount): the box names that cause, not a refused permission.
TEST_F(SalvaLavoroTest, ACopysFolderThatCannotBeMadeIsToldWithTheSystemsCause)
{
    const QString sorgente = progetto("Scuola");
    const QString destinazione = lavori + "SolaLettura";
    QString motivo;
    const QStringList righe = testsupport::InMontaggioPrivato(
        destinazione, "ro,size=1m",
        [&]() -> QStringList {
            InterfacciaProgetto* p = ApriLavoro(sorgente);
            if (!p)
                return {"the source does not open"};
            testsupport::Messaggi().Azzera();
            testsupport::Messaggi().Prevedi(platform::rOK);
            const bool copia = CopiaFileLavoro(*p, destinazione) != nullptr;
            QStringList r{QString("copy: %1").arg(copia)};
            for (const auto& m : testsupport::Messaggi().Messaggi())
                r << m.testo.simplified();
            return r;
        },
        &motivo);
    if (righe.isEmpty())
        GTEST_SKIP() << "no private mount here: " << motivo.toStdString();
    ASSERT_EQ(righe.size(), 2) << righe.join('\n').toStdString();
    EXPECT_EQ(righe[0], "copy: 0");
    EXPECT_TRUE(righe[1].contains(platform::CausaSistema(EROFS).simplified()))
        << righe[1].toStdString();
    EXPECT_FALSE(righe[1].contains(platform::CausaSistema(EACCES).simplified()))
        << righe[1].toStdString();
}
