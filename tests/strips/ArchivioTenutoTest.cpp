// The manufacturer archive as a project window keeps it for the strip
// commands: opened at the first command that reads it, kept for the next
// ones, closed with the window; the next window opens it again.
#include "ConnessioniAperte.h"
#include "StrisceFixture.h"

#include "app/TabellaStringhe.h"
#include "sizing/ArchivioFinestra.h"

#include <QFile>

using namespace provastrisce;

namespace
{

class ArchivioTenuto : public StrisceFixture
{
protected:
    // A B-series strip row of a new zone, laid out: the Draw command reads
    // the orientation and recalculates the strips from the archive.
    qint32 Serie(int numero)
    {
        const qint32 zona = Zona(numero, numero * 400, 0, numero * 400 + 300, 1000);
        const qint32 calid = Striscia(zona, RigaStriscia{4, VertInferiore, 3, 1, 6, 0.3, 1});
        Disegna(calid, false, "R", 4);
        return calid;
    }
    double Resa(qint32 calid)
    {
        db::Database d(File());
        return d.Valore("SELECT Resa FROM DatiCalidorane WHERE ID = ?", {calid}).toDouble();
    }
    int Aperte() const { return testsupport::ConnessioniAperte(app::IMPOSTAZIONI.ARCHIVIOTH); }
};

TEST_F(ArchivioTenuto, TheWindowKeepsTheArchiveOpenAndClosesItWithItself)
{
    const int prima = Aperte(); // idle ones other users left
    sizing::ArchivioFinestra& archivio = strips::Strisce::Di(*progetto)->Archivio();
    EXPECT_FALSE(archivio.Aperto());
    const qint32 a = Serie(1);
    ASSERT_TRUE(archivio.Aperto());
    const sizing::ArchivioCalidorane* aperto = &archivio.Archivio(app::IMPOSTAZIONI.ARCHIVIOTH);
    EXPECT_EQ(Aperte(), prima + 1);
    const qint32 b = Serie(2);
    Strisce().RicalcolaRese(false); // no current strip row: nothing happens
    EXPECT_EQ(&archivio.Archivio(app::IMPOSTAZIONI.ARCHIVIOTH), aperto);
    EXPECT_EQ(Aperte(), prima + 1);
    const double resa = Resa(a);
    EXPECT_GT(resa, 0);
    EXPECT_DOUBLE_EQ(Resa(b), resa);

    progetto.reset();
    EXPECT_EQ(Aperte(), prima);

    // The next window opens it again, and reads the same models.
    ApriFinestra();
    EXPECT_FALSE(strips::Strisce::Di(*progetto)->Archivio().Aperto());
    const qint32 c = Serie(3);
    EXPECT_TRUE(strips::Strisce::Di(*progetto)->Archivio().Aperto());
    EXPECT_EQ(Aperte(), prima + 1);
    EXPECT_DOUBLE_EQ(Resa(c), resa);
}

TEST_F(ArchivioTenuto, AnotherArchiveNamedByTheSettingIsReadByTheNextCommand)
{
    Serie(1);
    const QString primo = app::IMPOSTAZIONI.ARCHIVIOTH;
    const QString copia = cartella + QStringLiteral("Copia.dat");
    ASSERT_TRUE(QFile::copy(primo, copia));
    {
        db::Database d(copia);
        d.Execute("UPDATE ComboOrientamento SET OrientamentoStriscia = 0");
    }
    const int primoAperte = Aperte();
    const int copiaAperte = testsupport::ConnessioniAperte(copia); // the writer's, idle
    app::IMPOSTAZIONI.ARCHIVIOTH = copia;
    const qint32 calid = Striscia(Zona(2, 400, 0, 700, 1000), RigaStriscia{});
    testsupport::Messaggi().Prevedi(platform::rOK);
    Disegna(calid);
    // The copy's orientation codes refuse the layout: it was read.
    const auto& messaggi = testsupport::Messaggi().Messaggi();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0].testo, app::CaricaTesto(980).arg(VertInferiore));
    EXPECT_EQ(Righe("LunghezzeStriscie").size(), 3);
    EXPECT_EQ(testsupport::ConnessioniAperte(copia), copiaAperte + 1);
    EXPECT_EQ(testsupport::ConnessioniAperte(primo), primoAperte - 1);
}

} // namespace
