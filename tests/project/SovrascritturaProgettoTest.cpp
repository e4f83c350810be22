/*
 * Checks that replacing an open project with a new one in the same folder does not let the old
 * window, when it is deleted later, write its in-memory drawing over the new project's graphic
 * files. The fixture installs the real project window factory and points the master and job
 * folders at the temporary directory. The management dialog is replaced by a callback that picks
 * the folder and confirms.
 */
#include "ProgettoFixture.h"

#include "app/GestioneLavori.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "project/FabbricaProgetto.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QFile>

using project::mProgetto;

namespace
{

class SovrascritturaProgetto : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        // Lets ApriLavoro and NuovoLavoro2 build real mProgetto windows.
        project::InstallaFinestraProgetto();
        app::IMPOSTAZIONI.MASTER = testsupport::CartellaTemporanea() + "/Master";
        app::IMPOSTAZIONI.LAVORI = testsupport::CartellaTemporanea();
    }
    void TearDown() override
    {
        // Clears the dialog and factory hooks so that later tests get the defaults.
        app::ImpostaEsecuzioneGestione(nullptr);
        app::ImpostaFabbricaProgetto(nullptr);
        ProgettoFixture::TearDown();
    }
    // SHA-1 of a file in the project folder, or an empty array if the file cannot be opened, so a
    // missing file still compares equal to itself.
    QByteArray Impronta(const QString& file) const
    {
        QFile f(cartella + file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
};

} // namespace

// A new project made in the folder of the project that was open: the old
// window, destroyed after the new one is set up, writes nothing over the
// new drawing.
TEST_F(SovrascritturaProgetto, ClosedWindowWritesNothingOverTheNewProject)
{
    // Creates the project on disk and closes it, so that ApriLavoro finds an existing project.
    Apri(false).reset();
    app::mMain m;
    auto* vecchio = dynamic_cast<mProgetto*>(app::ApriLavoro(cartella));
    ASSERT_NE(vecchio, nullptr);
    // A drawing change still held in memory.
    vecchio->DBC().DbcSelezionaDatabase(vecchio->NomeDBGraficoMAIN);
    // An unsaved line in the main drawing database gives the old window something to write if it
    // saved while being deleted.
    vecchio->DBC().DbcAggiungiLinea(QStringLiteral("E"), 1, 1, 5, 5);

    app::ImpostaEsecuzioneGestione([&](app::mGestioneProgetti& d) {
        d.FilePath = cartella;
        d.ChiusoConOK = true;
    });
    app::NuovoLavoro2();
    QStringList file;
    for (const char* base : {"DBCMain", "DBCAppoggio", "DBCGrid", "DBCCalid"})
        for (const char* est : {".dbf", ".ndx"})
            file << QString::fromLatin1(base) + est;
    // Hashes are taken after the new project is set up but before deferred deletions run, so any
    // write the old window makes while being deleted shows up as a change.
    QList<QByteArray> prima;
    for (const QString& f : file)
        prima << Impronta(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < file.size(); ++i)
        EXPECT_EQ(Impronta(file[i]), prima[i]) << file[i].toStdString();
}
