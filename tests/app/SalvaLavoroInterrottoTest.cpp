// A save-as cut short by a kill, onto a folder whose lock names no owner,
// and into a folder at another depth than its source's.
#include "SalvaLavoroFixture.h"

using namespace salvalavoro;

TEST_F(SalvaLavoroTest, ASaveAsOntoAProjectWhoseOldLockNamesNoOwnerReplacesIt)
{
    const QString sorgente = progetto("Scuola");
    const QByteArray contenuti[] = {QByteArray(), QByteArray("\xff\x00\x93garbage\n", 11)};
    int k = 0;
    for (const QByteArray& contenuto : contenuti) {
        const QString destinazione = progetto(QString("Vecchio%1").arg(k++));
        {
            QFile blocco(destinazione + "/" + NomeFileBlocco);
            ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
            blocco.write(contenuto);
            blocco.flush();
            ASSERT_TRUE(blocco.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                           QFileDevice::FileModificationTime));
        }
        InterfacciaProgetto* p = ApriLavoro(sorgente);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(CopiaFileLavoro(*p, destinazione), nullptr);
        EXPECT_EQ(edificio(destinazione + "/PrjCalidorane.dat"), "Scuola");
        EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
        ChiudiTuttiLavori();
    }
}

// Killed at each file operation, over a project and into a new folder: the
// next opening of each folder, by path or by the menu, leaves nothing of it.
TEST_F(SalvaLavoroTest, NothingOfASaveAsKilledAtAnyFileOperationOutlivesTheNextOpenings)
{
    int k = 0;
    for (const bool sopra : {true, false}) {
        int uccisi = 0;
        for (int n = 1; n <= 400; ++n) {
            SCOPED_TRACE((sopra ? "over a project, kill before operation "
                                : "new folder, kill before operation ") +
                         std::to_string(n));
            const QString sorgente = progetto(QString("Sorgente%1").arg(k));
            const QString nome = QString("Bersaglio%1").arg(k++);
            const QString destinazione = sopra ? progetto(nome) : lavori + nome;
            InterfacciaProgetto* p = ApriLavoro(sorgente);
            ASSERT_NE(p, nullptr);
            const int stato = CopiaUccisaA(*p, destinazione, n);
            ASSERT_NE(stato, -1);
            ChiudiTuttiLavori();
            if (!WIFSIGNALED(stato)) {
                for (const QString& c : {sorgente, destinazione})
                    QDir(c).removeRecursively();
                break;
            }
            ++uccisi;
            testsupport::Messaggi().Azzera();
            for (int i = 0; i < 4; ++i)
                testsupport::Messaggi().Prevedi(platform::rOK); // a swap mended, no project
            // The target by the menu, the source by path.
            ImpostaEsecuzioneGestione([nome](mGestioneProgetti& d) {
                d.ScegliNome(nome);
                d.OK_Click();
            });
            ApriLavoro2();
            ChiudiTuttiLavori();
            ASSERT_NE(ApriLavoro(sorgente), nullptr);
            ChiudiTuttiLavori();
            EXPECT_EQ(Resti(lavori), QStringList());
            // Every project stays openable.
            EXPECT_NE(ApriLavoro(sorgente), nullptr);
            if (sopra)
                EXPECT_NE(ApriLavoro(destinazione), nullptr);
            ChiudiTuttiLavori();
            for (const QString& c : {sorgente, destinazione})
                QDir(c).removeRecursively();
        }
        EXPECT_GT(uccisi, 8);
    }
}

// The plan stored relative to the project's folder stays reachable from a
// copy in a folder at another depth; the source keeps its own path.
TEST_F(SalvaLavoroTest, ACopyAtAnotherDepthFindsThePlanWhereItIs)
{
    const QString pianta = testsupport::CartellaTemporanea() + "/out/officina.dxf";
    scrivi(pianta, "0\nEOF\n");
    const QString sorgente = progetto("a/b/c/Scuola");
    auto sfondo = [](const QString& cartella) {
        return db::Database(cartella + "/PrjCalidorane.dat")
            .Valore("SELECT NomeFileSfondo FROM DatiGenerali")
            .toString();
    };
    const QString altrove = testsupport::CartellaTemporanea() + "/altrove/pianta.dxf";
    const QString relativo = QDir(sorgente).relativeFilePath(pianta);
    ASSERT_EQ(relativo, "../../../../../out/officina.dxf");
    const std::pair<QString, QString> salvati[] = {{relativo, pianta}, {altrove, altrove}};
    for (const auto& [salvato, file] : salvati)
        for (const char* copia :
             {"a/b/c/d/Uno", "a/b/c/d/e/Due", "a/b/c/d/e/f/Tre", "a/b/Su1", "a/Su2", "Su3"}) {
            SCOPED_TRACE(salvato.toStdString() + " -> " + std::string(copia));
            db::Database(sorgente + "/PrjCalidorane.dat")
                .Execute("UPDATE DatiGenerali SET OpzioneSfondo = 3, NomeFileSfondo = ?",
                         {salvato});
            const QString destinazione = lavori + copia;
            QDir(destinazione).removeRecursively();
            InterfacciaProgetto* p = ApriLavoro(sorgente);
            ASSERT_NE(p, nullptr);
            ASSERT_NE(CopiaFileLavoro(*p, destinazione), nullptr);
            ChiudiTuttiLavori();
            const QString nellaCopia = sfondo(destinazione);
            EXPECT_EQ(QDir::isRelativePath(nellaCopia), QDir::isRelativePath(salvato))
                << nellaCopia.toStdString();
            EXPECT_EQ(QDir::cleanPath(QDir(destinazione).absoluteFilePath(nellaCopia)), file);
            EXPECT_EQ(sfondo(sorgente), salvato);
        }
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}
