#include "SalvaLavoroFixture.h"

#include "platform/CausaSistema.h"
#include "platform/Errore.h"

using namespace salvalavoro;

// A rename of the swap refused by the system: the save-as names the cause the
// system gave (a full disk, a refused permission, another file system), with
// its own error number, and the target keeps its old project.
TEST_F(SalvaLavoroTest, ARenameOfTheSwapIsToldWithItsOwnCause)
{
    const struct {
        const char* nome;
        int causa;
        int numero;
    } casi[] = {{"ENOSPC", ENOSPC, platform::codici::DiscoPieno},
                {"EACCES", EACCES, platform::codici::PermessoNegato},
                {"EXDEV", EXDEV, platform::codici::AccessoPercorso}};
    int k = 0;
    for (const auto& c : casi) {
        // Moving the old files aside, and moving the copy in.
        for (const char* dove : {"aside", "in"}) {
            SCOPED_TRACE(std::string(c.nome) + ", moving " + dove);
            const QString sorgente = progetto(QString("Scuola%1").arg(k));
            const QString destinazione = progetto(QString("Vecchio%1").arg(k++));
            const auto vecchio = Contenuto(destinazione);
            InterfacciaProgetto* p = ApriLavoro(sorgente);
            ASSERT_NE(p, nullptr);
            const QString cartella = QFileInfo(destinazione).canonicalFilePath();
            const bool dentro = QString(dove) == "in";
            bool rifiutata = false;
            ImpostaGuastoFile([&](const QString& operazione, const QString& file) {
                if (rifiutata || operazione != "rinomina" ||
                    (QFileInfo(file).absolutePath() == cartella) == dentro)
                    return true;
                rifiutata = true;
                errno = c.causa;
                return false;
            });
            testsupport::Messaggi().Azzera();
            testsupport::Messaggi().Prevedi(platform::rOK);
            EXPECT_EQ(CopiaFileLavoro(*p, destinazione), nullptr);
            ImpostaGuastoFile(nullptr);
            ASSERT_TRUE(rifiutata);
            ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
            const QString detto = ultimoMessaggio();
            EXPECT_TRUE(detto.contains(TestoCausa(c.numero, {}))) << detto.toStdString();
            EXPECT_TRUE(detto.contains(platform::CausaSistema(c.causa))) << detto.toStdString();
            if (c.numero != platform::codici::PermessoNegato)
                EXPECT_FALSE(detto.contains(platform::CausaSistema(EACCES))) << detto.toStdString();
            EXPECT_EQ(Contenuto(destinazione), vecchio);
            ChiudiTuttiLavori();
        }
    }
}
