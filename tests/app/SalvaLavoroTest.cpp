/*
 * Exercises the project save commands end to end: saving in place, saving as a file, and saving as
 * a folder with CopiaFileLavoro or SalvaConNomeCartella. Each test builds project folders under
 * the fixture's lavori directory, opens them with ApriLavoro, runs a command, and then compares
 * folder contents, open windows and the message boxes the fixture recorded. The message boxes are
 * answered in advance with testsupport::Messaggi().Prevedi. Failures are injected in three ways:
 * ScritturaFile::SimulaGuasto fails the n-th write, ImpostaGuastoFile intercepts renames and
 * removals, and death tests kill a child process partway through a swap. The following opening is
 * then expected to mend or undo the interrupted swap.
 */
#include "SalvaLavoroFixture.h"

using namespace salvalavoro;

TEST_F(SalvaLavoroTest, SaveAsToAFolderCopiesTheNineFilesAndOpensTheCopy)
{
    const QString sorgente = progetto("Scuola");
    scrivi(sorgente + "/pianta.dxf");
    scrivi(sorgente + "/Relazioni/relazione.rtf");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    const InterfacciaProgetto* altro = ApriLavoro(progetto("Altro"));
    // With no active subwindow, the copy has to work from p alone rather than from whatever window
    // has focus.
    principale->areaMdi()->setActiveSubWindow(nullptr);
    const auto prima = Contenuto(sorgente);

    InterfacciaProgetto* copia = CopiaFileLavoro(*p, lavori + "Copia");
    ASSERT_NE(copia, nullptr);
    // Flushes deleteLater requests so the closed source window is really destroyed before
    // aperto(sorgente) is checked below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto copiati = Contenuto(lavori + "Copia");
    // Only the nine project files are copied, so pianta.dxf and Relazioni/relazione.rtf, written
    // into the source above, must not appear in the copy.
    EXPECT_EQ(copiati.keys(), noveFile);
    for (const QString& f : noveFile)
        EXPECT_EQ(copiati.value(f), prima.value(f)) << f.toStdString();
    EXPECT_EQ(Contenuto(sorgente), prima);
    EXPECT_EQ(copia->Finestra()->windowTitle(), "Copia");
    EXPECT_EQ(copia->NomeFileLavoro(), lavori + "Copia/PrjCalidorane.dat");
    EXPECT_EQ(aperto(lavori + "Copia"), copia);
    // The source window is closed and replaced by the copy, while the unrelated project Altro
    // keeps its own window.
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
    // A stale journal beside the old database; the key list checked below leaves no room for it,
    // so the overwrite must remove it.
    scrivi(destinazione + "/PrjCalidorane.dat-journal", "vecchio giornale");
    InterfacciaProgetto* p = ApriLavoro(sorgente);

    ASSERT_NE(CopiaFileLavoro(*p, destinazione), nullptr);
    const auto dopo = Contenuto(destinazione);
    // Files that are not project files, such as appunti.txt, survive beside the nine replaced
    // ones.
    EXPECT_EQ(dopo.keys(), QStringList(noveFile) << "appunti.txt");
    EXPECT_EQ(edificio(destinazione + "/PrjCalidorane.dat"), "Scuola");
    EXPECT_EQ(dopo.value("DBCMain.dbf"), Contenuto(sorgente).value("DBCMain.dbf"));
    // With the copy open, the lock file is the only hidden entry left, so no staging folder or
    // journal remains.
    EXPECT_EQ(QDir(destinazione)
                  .entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{NomeFileBlocco}); // the copy is open
}

TEST_F(SalvaLavoroTest, FoldersOfOpenProjectsAreRefused)
{
    const QString sorgente = progetto("Scuola");
    const QString altro = progetto("Altro");
    InterfacciaProgetto* a = ApriLavoro(altro);
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    const auto primaAltro = Contenuto(altro);

    // Three spellings of open folders: the other project, the source with a trailing slash, and a
    // path through "..". All must be recognised as open once the path is normalised.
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
    // Two windows were created by the two openings above; a refusal must not close and reopen
    // anything.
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
             // Without this index file the source is incomplete, so the copy fails before anything
             // is moved; "s/../Copia" resolves to lavori + "Copia".
             QFile::remove(s + "/DBCGrid.ndx");
             return s + "/../Copia";
         }},
        {"the target's parent cannot be made",
         [this](const QString&) {
             // A plain file named "file" stands where a folder is needed, so the target's parent
             // folder cannot be created.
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
        // Both failures come before the source window is closed, so the very same pointer must
        // still be the open project.
        EXPECT_EQ(aperto(sorgente), p); // never closed
        EXPECT_EQ(Contenuto(sorgente), prima);
        EXPECT_FALSE(QFileInfo::exists(lavori + "Copia"));
        EXPECT_TRUE(avanzi().isEmpty());
        // The window is unloaded and the folder deleted so the next case can recreate Scuola from
        // scratch.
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
    // The language is switched for the call only and reset before the assertions, which read the
    // message already recorded.
    IMPOSTAZIONI.LINGUA = 1000;
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_EQ(CopiaFileLavoro(*p, lavori + "Copia"), nullptr);
    IMPOSTAZIONI.LINGUA = 0;
    EXPECT_TRUE(ultimoMessaggio().contains("The project file")) << ultimoMessaggio().toStdString();
    EXPECT_FALSE(ultimoMessaggio().contains("progetto")) << ultimoMessaggio().toStdString();
    ScaricaFinestra(p->Finestra());
}

// The disk filling up at any write of the copy: the box says so (error 61)
// and names the file that could not be written.
TEST_F(SalvaLavoroTest, AFullDiskIsToldAsSuchNamingTheFile)
{
    const QString sorgente = progetto("Scuola");
    const QString destinazione = lavori + "Copia";
    // The expected cause text for the full-disk error code, built the same way the message box
    // builds it.
    const QString discoPieno = TestoCausa(platform::codici::DiscoPieno, {});
    int detti = 0;
    // Each n fails the n-th write with ENOSPC. Once n is past the last write, the copy succeeds
    // with no fault and the loop ends; 300 is only an upper bound.
    for (int n = 1; n <= 300; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        // A failed copy may leave the source open or reopen it, so the existing window is reused
        // when there is one.
        InterfacciaProgetto* p = aperto(sorgente) ? aperto(sorgente) : ApriLavoro(sorgente);
        ASSERT_NE(p, nullptr);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        engine::ScritturaFile::SimulaGuasto(n, ENOSPC);
        InterfacciaProgetto* copia = CopiaFileLavoro(*p, destinazione);
        const bool guasto = engine::ScritturaFile::GuastoAvvenuto();
        engine::ScritturaFile::SimulaGuasto(0, 0);
        // A copy that succeeds even though a write failed is tolerated; it is cleaned up so the
        // next n starts from a missing target.
        if (copia) {
            ScaricaFinestra(copia->Finestra());
            QDir(destinazione).removeRecursively();
            if (!guasto)
                break; // every write of the copy has failed once
            continue;
        }
        // A failed copy must come from the injected fault, and must have told the user about it.
        ASSERT_TRUE(guasto);
        ASSERT_FALSE(testsupport::Messaggi().Messaggi().isEmpty());
        EXPECT_TRUE(ultimoMessaggio().contains(discoPieno)) << ultimoMessaggio().toStdString();
        // The file writing's cause in the session's Italian: it.tsv 890.
        EXPECT_TRUE(ultimoMessaggio().contains("Impossibile scrivere " + lavori))
            << ultimoMessaggio().toStdString();
        ++detti;
    }
    // More than nine reported failures means each of the nine files had at least one failing
    // write.
    EXPECT_GT(detti, 9); // at least one write of each file
}

TEST_F(SalvaLavoroTest, FailureMidwayReopensTheUnchangedSource)
{
    const QString sorgente = progetto("Scuola");
    // A folder where a file of the copy must go: the move into the target fails.
    const QString destinazione = lavori + "Copia";
    // Creating dentro.txt makes DBCGrid.ndx a folder inside the target, so moving the copied index
    // file into it fails midway.
    scrivi(destinazione + "/DBCGrid.ndx/dentro.txt");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    const auto prima = Contenuto(sorgente);
    testsupport::Messaggi().Prevedi(platform::rOK);

    EXPECT_EQ(CopiaFileLavoro(*p, destinazione), nullptr);
    EXPECT_TRUE(ultimoMessaggio().contains("Copia"));
    EXPECT_EQ(Contenuto(sorgente), prima);
    EXPECT_NE(aperto(sorgente), nullptr);
    // Reaching 2 shows the source window was closed for the copy and opened again after the
    // failure.
    EXPECT_EQ(create, 2); // closed, then opened again
    EXPECT_EQ(aperto(destinazione), nullptr);
    // The target keeps only the blocker that was already there; nothing of the partial copy stays
    // behind.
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
    // Hidden entries are compared too, so leftover staging folders or journals would show up even
    // though Contenuto matches.
    const QStringList vociPrima =
        QDir(destinazione).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    testsupport::Messaggi().Prevedi(platform::rOK);

    EXPECT_EQ(CopiaFileLavoro(*p, destinazione), nullptr);
    EXPECT_TRUE(ultimoMessaggio().contains("Il progetto di partenza non è stato modificato"))
        << ultimoMessaggio().toStdString();
    // The old project's files, including the blocker folder, the journal and appunti.txt, are back
    // exactly as before.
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
    // ProgettoFinto is the fixture's project type; this flag makes the window refuse to close. It
    // is reset at the end so later closing of this window is not refused.
    dynamic_cast<ProgettoFinto*>(p)->rifiutaChiusura = true;
    EXPECT_EQ(CopiaFileLavoro(*p, lavori + "Copia"), nullptr);
    EXPECT_EQ(aperto(sorgente), p);
    // The command stops before copying anything, because the source could not be closed first.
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
    // The hook runs in place of showing the dialog. Here it records the dialog's setup and
    // cancels, so the command returns nullptr.
    ImpostaEsecuzioneGestione([&](mGestioneProgetti& d) {
        titolo = d.windowTitle();
        corrente = d.ProgettoCorrente;
        apertura = d.AperturaProgetto;
        d.Cancel_Click();
    });
    EXPECT_EQ(SalvaConNomeCartella(*p), nullptr);
    // Compared with the string loaded by CaricaTesto rather than a literal.
    EXPECT_EQ(titolo, CaricaTesto(650));
    EXPECT_EQ(corrente, p->NomeDirLavoro());
    EXPECT_FALSE(apertura);
    EXPECT_EQ(aperto(sorgente), p);

    // An existing project is overwritten after the dialog's own question.
    ImpostaEsecuzioneGestione([](mGestioneProgetti& d) {
        d.ScegliNome("Esistente");
        d.OK_Click();
    });
    // Answers yes to the dialog's question about overwriting the existing project.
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
    // A data control bound to a line edit leaves an edit pending in the form, not yet in the
    // database.
    auto* dati = new db::DataControl(p->Finestra());
    dati->SetDatabaseName(p->NomeFileLavoro());
    dati->SetRecordSource("DatiGenerali");
    dati->Refresh();
    auto* casella = new QLineEdit(p->Finestra());
    dati->Associa(casella, "edificio2");
    casella->setText("Palestra");
    // StatoLavori is indexed by the window's Tag read as an int.
    StatoLavori[p->Tag().toInt()].Modificato = true;

    principale->mnSalva_Click();
    // Saving writes the pending edit to edificio2 and clears the modified flag. The file name and
    // the edificio field stay as they were.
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
    // The hook replaces the file chooser: it records the proposed path and returns risposta, which
    // is empty at first and so acts as a cancel.
    ImpostaSceltaFileSalvataggio([&](const QString& iniziale) {
        proposto = iniziale;
        return risposta;
    });
    const auto prima = Contenuto(cartella);

    // Cancel: nothing.
    principale->mnSalvaNome_Click();
    // The chooser is offered the project's own database path.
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

    // The database of a project another copy of the program has open.
    const QString altrove = progetto("Altrove");
    // Holding the lock file from this process stands for another running copy of the program.
    QLockFile bloccoAltrove(altrove + "/" + NomeFileBlocco);
    ASSERT_TRUE(bloccoAltrove.tryLock(0));
    risposta = altrove + "/PrjCalidorane.dat";
    testsupport::Messaggi().Prevedi(platform::rOK);
    principale->mnSalvaNome_Click();
    EXPECT_TRUE(ultimoMessaggio().contains("«Altrove»")) << ultimoMessaggio().toStdString();
    EXPECT_EQ(edificio(risposta), "Altrove");

    // The project's own database: saved in place, never deleted.
    risposta = " " + p->NomeFileLavoro() + " ";
    principale->mnSalvaNome_Click();
    EXPECT_EQ(edificio(p->NomeFileLavoro()), "Scuola");

    // Another file: replaced by a copy; the window stays on its project.
    risposta = testsupport::CartellaTemporanea() + "/esportato.MDB";
    scrivi(risposta, "vecchio");
    principale->mnSalvaNome_Click();
    // The exported file is replaced by a copy of the project, while the window keeps pointing at
    // the original folder.
    EXPECT_EQ(edificio(risposta), "Scuola");
    EXPECT_EQ(p->NomeFileLavoro(), cartella + "/PrjCalidorane.dat");
    EXPECT_EQ(Contenuto(cartella), prima);
    // Only the three refusals showed boxes; cancelling, saving in place and exporting tell
    // nothing.
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SalvaLavoroTest, SaveAsToAFileOnAFullDiskSaysSoNamingTheTarget)
{
    const QString cartella = progetto("Scuola");
    ApriLavoro(cartella);
    const QString risposta = testsupport::CartellaTemporanea() + "/esportato.MDB";
    scrivi(risposta, "vecchio");
    ImpostaSceltaFileSalvataggio([&](const QString&) { return risposta; });
    // The save in place writes nothing here: the copy's first write fails.
    engine::ScritturaFile::SimulaGuasto(2, ENOSPC);
    // The single full-disk box is answered with Ignora.
    testsupport::Messaggi().Prevedi(platform::rIgnora);
    principale->mnSalvaNome_Click();
    engine::ScritturaFile::SimulaGuasto(0, 0);
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    const auto& box = testsupport::Messaggi().Messaggi().last();
    EXPECT_EQ(box.titolo, TitoloMostraErrore(platform::codici::DiscoPieno));
    EXPECT_TRUE(box.testo.contains(risposta)) << box.testo.toStdString();
    // The box names the target file, not the names of the staging files written beside it.
    EXPECT_FALSE(box.testo.contains(".kv-copia")) << box.testo.toStdString();
    EXPECT_FALSE(box.testo.contains(".tmp")) << box.testo.toStdString();
    // The old file is untouched and nothing is left beside it.
    QFile f(risposta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "vecchio");
    EXPECT_FALSE(QFile::exists(risposta + ".kv-copia"));
    // Hidden siblings named after the target would be staging files left behind; none may remain.
    EXPECT_EQ(QDir(testsupport::CartellaTemporanea())
                  .entryList({".esportato.MDB.*"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

TEST_F(SalvaLavoroTest, TheCopyOfAnInterruptedSaveAsGoesAtTheSourcesNextOpening)
{
    const QString sorgente = progetto("Scuola");
    // As a crash during the copy leaves it: the record, and the copy's files.
    const QString destinazione = lavori + "Nuova";
    // The folder name follows the pattern of a save-as staging copy, unlike ".Altro.copia" below,
    // which must be left alone.
    const QString copia = lavori + ".Nuova.salva-Ab12Cd";
    for (const QString& f : noveFile)
        scrivi(copia + "/" + f);
    scrivi(copia + "/" + NomeFileProgetto + ".kv-copia");
    // Records, in the source folder, that a copy into destinazione was in progress.
    RegistraCopiaInCorso(sorgente, copia, destinazione);
    // A record naming a folder that is not a save-as copy touches nothing.
    const QString altra = lavori + "Altro";
    const QString estranea = lavori + ".Altro.copia";
    scrivi(estranea + "/" + NomeFileProgetto);
    const QString sorgente2 = progetto("Scuola2");
    RegistraCopiaInCorso(sorgente2, estranea, altra);

    ASSERT_NE(ApriLavoro(sorgente), nullptr);
    EXPECT_FALSE(QFileInfo::exists(copia));
    // Opening the source removes both the stale copy and its record.
    EXPECT_FALSE(QFileInfo::exists(sorgente + "/" + NomeRecordCopia));
    ASSERT_NE(ApriLavoro(sorgente2), nullptr);
    EXPECT_TRUE(QFileInfo::exists(estranea + "/" + NomeFileProgetto));
    // For the record naming a foreign folder, both that folder and the record itself are kept.
    EXPECT_TRUE(QFileInfo::exists(sorgente2 + "/" + NomeRecordCopia));
    // Cleaning up after an interrupted copy shows no message.
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}

TEST_F(SalvaLavoroTest, TemporaryFilesAreNewAndEmpty)
{
    // a starts non-empty to show that CreaFileTemporaneo overwrites the argument with a fresh
    // path.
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

TEST_F(SalvaLavoroTest, AKillAtAnyStepOfTheSwapIsMendedAtTheNextOpening)
{
    // The fast style forks without re-running the binary, so the child keeps this process's open
    // window and the lambdas' captures.
    GTEST_FLAG_SET(death_test_style, "fast");
    int k = 0;
    // true copies over an existing project, false copies into a folder that does not exist yet.
    for (const bool sopra : {true, false}) { // over another project, into a new folder
        bool completata = false, annullata = false, finita = false;
        // n grows until the child exits with 0, meaning the copy needed fewer than n operations
        // and so was never killed.
        for (int n = 1; !finita; ++n) {
            SCOPED_TRACE((sopra ? "over a project, kill before operation "
                                : "new folder, kill "
                                  "before operation ") +
                         std::to_string(n));
            // k makes every iteration use new folder names, so no attempt sees what an earlier
            // kill left behind.
            const QString sorgente = progetto(QString("Scuola%1").arg(k));
            const QString destinazione =
                sopra ? progetto(QString("Vecchio%1").arg(k)) : lavori + QString("Nuova%1").arg(k);
            ++k;
            if (sopra)
                scrivi(destinazione + "/appunti.txt", "appunti");
            const auto vecchio = Contenuto(destinazione);
            InterfacciaProgetto* p = ApriLavoro(sorgente);
            const auto copia = Contenuto(sorgente);
            int uscita = -1;
            // The child process dies just before the n-th rename or removal,
            // as a kill would: nothing after it runs, no destructor either.
            EXPECT_EXIT(
                {
                    int contate = 0;
                    ImpostaGuastoFile([&](const QString&, const QString&) {
                        // Each rename or removal goes through this hook; the n-th one ends the
                        // child with code 3 before it runs.
                        if (++contate == n)
                            _exit(3);
                        return true;
                    });
                    CopiaFileLavoro(*p, destinazione);
                    _exit(0);
                },
                [&](int stato) {
                    // Only a clean exit (0) or the deliberate kill (3) is accepted; any other
                    // status fails the death test.
                    uscita = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
                    return uscita == 0 || uscita == 3;
                },
                "");
            if (uscita != 3) {
                finita = true;
                continue;
            }
            // The parent still has the source open; closing it lets the source be reopened below.
            ScaricaFinestra(p->Finestra()); // this process's window of the source

            // The opening mends the folder first and tells what it did; a new
            // folder whose swap was undone holds no project to open after it.
            // The project-manager dialog still offers the folder.
            EXPECT_TRUE(mGestioneProgetti::ContieneProgetto(destinazione));
            const auto detti = testsupport::Messaggi().Messaggi().size();
            testsupport::Messaggi().Prevedi(platform::rOK);
            InterfacciaProgetto* aperto = nullptr;
            if (sopra)
                aperto = ApriLavoro(destinazione);
            else
                RiprendiScambioInterrotto(destinazione);
            const auto dopo = Contenuto(destinazione);
            // The expected result of a completed swap: the nine source files, plus appunti.txt
            // when copying over a project.
            QMap<QString, QByteArray> nuovo;
            for (const QString& f : noveFile)
                nuovo.insert(f, copia.value(f));
            if (sopra)
                nuovo.insert("appunti.txt", vecchio.value("appunti.txt"));
            // No new box means the swap had already finished, and only the source's record of the
            // copy was still there.
            if (testsupport::Messaggi().Messaggi().size() == detti) {
                // Killed before the copy's record went, the swap whole:
                // nothing to tell; the source's next opening drops the record.
                testsupport::Messaggi().Azzera();
                EXPECT_EQ(dopo, nuovo);
                EXPECT_TRUE(QFileInfo::exists(sorgente + "/" + NomeRecordCopia));
                ChiudiTuttiLavori();
                ASSERT_NE(ApriLavoro(sorgente), nullptr);
                EXPECT_FALSE(QFileInfo::exists(sorgente + "/" + NomeRecordCopia));
                EXPECT_EQ(Contenuto(destinazione), nuovo);
                ChiudiTuttiLavori();
                continue;
            }
            // Exactly one box tells whether the mend completed or undid the swap.
            ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), detti + 1);
            const QString detto = ultimoMessaggio();
            if (dopo == nuovo) {
                completata = true;
                EXPECT_TRUE(detto.contains("completato")) << detto.toStdString();
                EXPECT_NE(sopra ? aperto : ApriLavoro(destinazione), nullptr);
            } else {
                annullata = true;
                EXPECT_EQ(dopo, vecchio);
                EXPECT_TRUE(detto.contains("annullato")) << detto.toStdString();
                // After an undo, only the over-project case has a project left to open.
                EXPECT_EQ(aperto != nullptr, sopra);
                EXPECT_EQ(mGestioneProgetti::ContieneProgetto(destinazione), sopra);
            }
            EXPECT_FALSE(ScambioInterrotto(destinazione));
            EXPECT_TRUE(avanzi().isEmpty()) << avanzi().join(' ').toStdString();
            // No ".salva" staging entry may remain in the target.
            EXPECT_EQ(QDir(destinazione).entryList({".salva*"}, QDir::AllEntries | QDir::Hidden),
                      QStringList());
            ChiudiTuttiLavori();
        }
        // Kills both before and after the copy's database moved in.
        EXPECT_TRUE(annullata);
        EXPECT_TRUE(completata);
    }
}

TEST_F(SalvaLavoroTest, ANewFolderNeverHoldsAPartialCopyThatOpensAsAProject)
{
    const QString sorgente = progetto("Scuola");
    InterfacciaProgetto* p = ApriLavoro(sorgente);
    const QString destinazione = lavori + "Copia";
    QStringList prima; // what the target held before each rename into it
    // For every rename of a file from outside the target, records whether the target already
    // looked like an openable project.
    ImpostaGuastoFile([&](const QString& operazione, const QString& file) {
        if (operazione == "rinomina" && QFileInfo(file).absolutePath() != destinazione)
            prima << (mGestioneProgetti::ContieneProgetto(destinazione) &&
                              QFileInfo::exists(destinazione + "/PrjCalidorane.dat")
                          ? "progetto"
                          : "nessuno");
        return true;
    });
    ASSERT_NE(CopiaFileLavoro(*p, destinazione), nullptr);
    ImpostaGuastoFile(nullptr);
    // Nine renames come in from outside, and before each of them the target still holds no
    // project, so a crash at any of them leaves nothing that would open.
    EXPECT_EQ(prima, QStringList(noveFile.size(), "nessuno"));
}

TEST_F(SalvaLavoroTest, ASaveAsIntoAProjectOpenElsewhereOrWithAnOverlongNameIsRefused)
{
    const QString sorgente = progetto("Scuola");
    const QString altrove = progetto("Altrove");
    // The lock held here stands for another running copy of the program that has Altrove open.
    QLockFile blocco(altrove + "/" + NomeFileBlocco); // the other copy of the program
    ASSERT_TRUE(blocco.tryLock(0));
    const auto primaAltrove = Contenuto(altrove);
    InterfacciaProgetto* p = ApriLavoro(sorgente);

    const std::pair<QString, QString> casi[] = {
        {altrove, "«Altrove»"},
        {lavori + QString(242, 'a'), "Not valid project name"},
    };
    IMPOSTAZIONI.LINGUA = 1000;
    for (const auto& [destinazione, testo] : casi) {
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_EQ(CopiaFileLavoro(*p, destinazione), nullptr);
        EXPECT_TRUE(ultimoMessaggio().contains(testo)) << ultimoMessaggio().toStdString();
        EXPECT_EQ(aperto(sorgente), p);
    }
    IMPOSTAZIONI.LINGUA = 0;
    EXPECT_EQ(Contenuto(altrove), primaAltrove);
    // The refused overlong name leaves no folder behind.
    EXPECT_FALSE(QFileInfo::exists(lavori + QString(242, 'a')));
    EXPECT_TRUE(avanzi().isEmpty());
}

TEST_F(SalvaLavoroTest, AJournalNamingFoldersItNeverMakesTouchesNothing)
{
    const QString destinazione = progetto("Vecchio");
    const QString fuori = testsupport::CartellaTemporanea() + "/fuori";
    scrivi(fuori + "/PrjCalidorane.dat", "altrui");
    // Each journal points outside the target, through the staging field, the backup field or the
    // file field.
    const QByteArray giornali[] = {
        "fase=2\nappoggio=../fuori\nriparo=\nfile=PrjCalidorane.dat\n",
        "fase=1\nappoggio=.Vecchio.salva-abc123\nriparo=../../fuori\nfile=PrjCalidorane.dat\n",
        "fase=2\nappoggio=.Vecchio.salva-abc123\nriparo=\nfile=../fuori/PrjCalidorane.dat\n",
    };
    for (const QByteArray& giornale : giornali) {
        scrivi(destinazione + "/" + ScambioProgetto::NomeGiornale, giornale);
        const auto prima = Contenuto(destinazione);
        testsupport::Messaggi().Prevedi(platform::rOK);
        // The opening refuses to follow such a journal, says so, and leaves both the target and
        // the outside folder unchanged.
        EXPECT_EQ(ApriLavoro(destinazione), nullptr);
        EXPECT_TRUE(ultimoMessaggio().contains("non riconosce")) << ultimoMessaggio().toStdString();
        EXPECT_EQ(Contenuto(destinazione), prima);
        EXPECT_EQ(Contenuto(fuori).size(), 1);
    }
}

// A save-as killed while it writes the swap's journal or the source's record
// of its copy leaves their temporary files; the next opening of each folder
// removes them.
TEST_F(SalvaLavoroTest, TheTemporaryFilesOfAKilledSaveAsGoAtTheNextOpening)
{
    const QStringList filtro = {QString("%1.*").arg(ScambioProgetto::NomeGiornale),
                                QString("%1.*").arg(NomeRecordCopia)};
    int lasciati = 0;
    // Each n kills a copy into a fresh pair of folders just before the n-th operation; 400 is only
    // an upper bound.
    for (int n = 1; n <= 400; ++n) {
        SCOPED_TRACE("kill before operation " + std::to_string(n));
        const QString sorgente = progetto(QString("Sorgente%1").arg(n));
        const QString destinazione = progetto(QString("Bersaglio%1").arg(n));
        InterfacciaProgetto* p = ApriLavoro(sorgente);
        ASSERT_NE(p, nullptr);
        // The return value is the child's wait status; -1 means it could not be obtained.
        const int stato = CopiaUccisaA(*p, destinazione, n);
        ASSERT_NE(stato, -1);
        ChiudiTuttiLavori();
        // A status that is not from a signal means the copy finished before operation n, so there
        // is nothing left to kill.
        if (!WIFSIGNALED(stato))
            break;
        const QStringList prima = QDir(destinazione).entryList(filtro, QDir::Files | QDir::Hidden) +
                                  QDir(sorgente).entryList(filtro, QDir::Files | QDir::Hidden);
        // Kills that left no temporary journal or record files are not what this test is checking.
        if (prima.isEmpty())
            continue;
        ++lasciati;
        testsupport::Messaggi().Azzera();
        // Up to four boxes are answered in advance, because mending a swap during the openings is
        // reported.
        for (int i = 0; i < 4; ++i)
            testsupport::Messaggi().Prevedi(platform::rOK); // a swap mended is told
        ASSERT_NE(ApriLavoro(destinazione), nullptr);
        ASSERT_NE(ApriLavoro(sorgente), nullptr);
        ChiudiTuttiLavori();
        EXPECT_EQ(QDir(destinazione).entryList(filtro, QDir::Files | QDir::Hidden), QStringList())
            << prima.join(' ').toStdString();
        EXPECT_EQ(QDir(sorgente).entryList(filtro, QDir::Files | QDir::Hidden), QStringList())
            << prima.join(' ').toStdString();
    }
    // More than one kill point must have left temporary files, or the loop never reached the
    // window it checks.
    EXPECT_GT(lasciati, 1);
}
