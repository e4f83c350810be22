/*
 * Tests the sub-zone definition. Dividing lines are clicked along a 10 m by 5 m zone, each click
 * adds a length in metres, and ending writes those lengths with their strip lengths into
 * DatiSottozone in place of the rows typed before. A fake dimensioning extension stands in for the
 * dialog that the definition reopens. It records each call in riaperture, which shows whether the
 * definition ended as defined and saved. The zone's style is POLYGON 7 while the definition runs,
 * and it is POLYGON 1 again after end, cancel or closing the window.
 */
#include "CanvasFixture.h"

#include "canvas/ComandiSottozone.h"
#include "project/EstensioneDimensionamento.h"

namespace
{

// The strip dialog that the definition reopens: records how.
QStringList riaperture;
// The three arguments are recorded as numbers, with the bools as 1 or 0.
class DialogoFinto : public project::EstensioneDimensionamento
{
public:
    void MostraDatiCalidorane(qint32 IDCalid, bool definito, bool salvato) override
    {
        riaperture << QStringLiteral("%1 %2 %3").arg(IDCalid).arg(definito).arg(salvato);
    }
};

// A zone drawn from (0, 500) to (1000, 0) with 100 drawing units per
// metre, its strips along x, and three sub-zones typed before.
class Sottozone : public CanvasFixture
{
protected:
    void SetUp() override
    {
        riaperture.clear();
        // The fake is installed before the base SetUp runs and removed after the base TearDown.
        project::InstallaEstensione<project::EstensioneDimensionamento>(
            [](project::mProgetto&) { return std::make_unique<DialogoFinto>(); });
        CanvasFixture::SetUp();
        // With 100 drawing units per metre, x 420 lies 4.2 m from the zone's start.
        p->Unita = 100;
        p->PassoHSnap = p->PassoVSnap = 0.01;
        Vista(-100, -100, 1200, 700);
        ASSERT_TRUE(DisegnaZona(0, 500, 1000, 0));
        idGrafico = Valore("SELECT id_grafico FROM DatiZone").toString();
        idZona = Valore("SELECT ID FROM DatiZone").toInt();
        idCalid = Valore("SELECT ID FROM DatiCalidorane").toInt();
        db::Database d(FileLavoro());
        // These are three rows of 3.3 m with strip length 2: the old values that a definition must
        // either replace or keep.
        for (int i = 1; i <= 3; ++i)
            d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                      "LunghezzaCalid) VALUES (?, ?, 3.3, 2)",
                      {idZona, i});
    }
    void TearDown() override
    {
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
    }
    QStringList Righe()
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d,
                         "SELECT Progressivo, Lunghezza, LunghezzaCalid FROM DatiSottozone "
                         "WHERE IDZona = ? ORDER BY Progressivo",
                         {idZona});
        // Each row reads as Progressivo|Lunghezza|LunghezzaCalid. The length is printed to 4
        // significant digits, so 3.0 prints as 3.
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            r << QString::number(rs["Progressivo"].Intero()) + "|" +
                     QString::number(rs["Lunghezza"].Reale(), 'g', 4) + "|" +
                     QString::number(rs["LunghezzaCalid"].Intero());
        return r;
    }
    QString Stile() { return Campo(p->NomeDBGraficoMAIN, idGrafico, "DESCR"); }
    void Inizia()
    {
        // Starts the definition on the zone with the graphic id. While it runs the mode is 46 and
        // the zone is drawn in style 7.
        ASSERT_TRUE(p->DefinisciSottozone(idZona, idCalid, idGrafico, 1));
        ASSERT_EQ(Modo(), 46);
        EXPECT_EQ(Prompt(), Testo(690));
        EXPECT_EQ(Stile(), "POLYGON   7");
    }

    QString idGrafico;
    int idZona = 0, idCalid = 0;
};

TEST_F(Sottozone, EndStoresTheDrawnLengthsInPlaceOfTheOldOnes)
{
    const QStringList prima = Righe();
    ASSERT_EQ(prima.size(), 3);
    Inizia();
    // The click at 420 gives 4.2 m and the one at 700 a further 2.8 m. The move to 800 only shows
    // a line, so ending adds the remaining 3 m as the third row.
    Punta(420, 250);
    EXPECT_EQ(C().Sottozone().Lunghezze(), QList<double>{4.2});
    EXPECT_EQ(C().Sottozone().NumeroSuddivisione(), 2);
    EXPECT_EQ(Modo(), 46);
    Punta(700, 250);
    EXPECT_EQ(C().Sottozone().Lunghezze(), (QList<double>{4.2, 2.8}));
    Muovi(800, 250);
    Scegli("mnFineDefinizione");
    Destro(800, 250);
    EXPECT_EQ(menuAperti, QStringList{"mnPopupSuddivisioni"});

    EXPECT_EQ(Righe(), (QStringList{"1|4.2|2", "2|2.8|2", "3|3|2"}));
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    EXPECT_EQ(Stile(), "POLYGON   1") << "the zone is drawn as before";
    // The dialog is reopened once, with definito and salvato both 1.
    EXPECT_EQ(riaperture, QStringList{QStringLiteral("%1 1 1").arg(idCalid)});
}

TEST_F(Sottozone, CancelWritesNothingAndReopensTheDialogUnsaved)
{
    const QStringList prima = Righe();
    Inizia();
    Punta(420, 250);
    Muovi(600, 250);
    Scegli("mnAnnullaDefinizione");
    Destro(600, 250);
    EXPECT_EQ(Righe(), prima);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    EXPECT_EQ(Stile(), "POLYGON   1");
    // Cancel reopens the dialog with salvato 0.
    EXPECT_EQ(riaperture, QStringList{QStringLiteral("%1 1 0").arg(idCalid)});
}

TEST_F(Sottozone, ARightClickBeforeAnyLineCancelsWithoutAMenu)
{
    const QStringList prima = Righe();
    Inizia();
    Muovi(420, 250);
    // With no dividing line placed, the right click cancels at once instead of opening
    // mnPopupSuddivisioni.
    Destro(420, 250);
    EXPECT_TRUE(menuAperti.isEmpty());
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Righe(), prima);
    EXPECT_EQ(riaperture.size(), 1);
}

TEST_F(Sottozone, TheDividingLineStaysOnTheGuideLine)
{
    Inizia();
    Muovi(990, 250); // beyond the guide line's end at 900
    Clic(990, 250);
    // The line is held at 900 while the pointer is at 990, which gives 9 m.
    EXPECT_EQ(C().Sottozone().Lunghezze(), QList<double>{9});
    Muovi(20, 250); // before the next line's start at 1000 (900 + 1 m)
    Scegli("mnFineDefinizione");
    Destro(20, 250);
    // When ending, the pointer at 20 is taken to 1000, so the last sub-zone is 1 m. That leaves
    // two rows: 9 m with strip 8, and 1 m with strip 1.
    EXPECT_EQ(Righe(), (QStringList{"1|9|8", "2|1|1"}));
}

TEST_F(Sottozone, AnUnknownZoneStartsNothing)
{
    // 999999 names no graphic entity here, so the call returns false.
    EXPECT_FALSE(p->DefinisciSottozone(idZona, idCalid, "999999", 1));
    EXPECT_EQ(Modo(), 0);
}

TEST(LunghezzaCalid, StripLengthOfASubZone)
{
    const struct {
        double metri;
        int striscia;
    } casi[] = {{1.0, 1}, {1.4, 1}, {2.5, 1}, {4.2, 2}, {2.8, 2}, {3.0, 2}, {5.0, 4},
                {6.0, 4}, {8.6, 8}, {9.0, 8}, {4.5, 3}, {6.5, 5}, {5.5, 4}};
    // Worked values: 4.2, 2.8 and 3.0 m all give strip 2, 4.5 m gives 3, and 5.0 to 6.0 m give 4.
    for (const auto& c : casi)
        EXPECT_EQ(canvas::ComandiSottozone::LunghezzaCalid(c.metri), c.striscia) << c.metri;
}

} // namespace

namespace
{

TEST_F(Sottozone, AFailedSaveKeepsTheOldRowsAndSaysSo)
{
    const QStringList prima = Righe();
    {
        db::Database d(FileLavoro());
        // The trigger aborts the insert of the second row after the first has gone in. The old
        // rows must still all be there, so the save is undone as a whole.
        d.Execute("CREATE TRIGGER guasto BEFORE INSERT ON DatiSottozone WHEN NEW.Progressivo = 2 "
                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    Inizia();
    Punta(420, 250);
    Muovi(800, 250);
    // This answers the error message that the failed save shows.
    testsupport::Messaggi().Prevedi(platform::rIgnora);
    Scegli("mnFineDefinizione");
    Destro(800, 250);
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("SALVA SUDDIVISIONI NEL DB"))
        << testsupport::Messaggi().Messaggi()[0].testo.toStdString();
    EXPECT_EQ(Righe(), prima);
    EXPECT_EQ(Modo(), 0);
    // The save failed, so the dialog reopens with salvato 0.
    EXPECT_EQ(riaperture, QStringList{QStringLiteral("%1 1 0").arg(idCalid)});
}

TEST_F(Sottozone, ClosingTheWindowMidDefinitionKeepsTheRowsAndTheZoneStyle)
{
    const QStringList prima = Righe();
    Inizia();
    Punta(420, 250);
    // Closing mid-definition reopens nothing. On the reopened window the zone style is restored
    // and the old rows are kept.
    p->close();
    EXPECT_TRUE(riaperture.isEmpty()) << "no dialog opens over a closing window";
    ApriFinestra(true);
    EXPECT_EQ(Stile(), "POLYGON   1");
    EXPECT_EQ(Righe(), prima);
    EXPECT_EQ(Modo(), 0);
}

// A click with no dividing line under the pointer (the second click of a
// double click, a click before any move) places nothing: no length of the
// zone goes missing.
TEST_F(Sottozone, AClickWithoutALineUnderThePointerPlacesNothing)
{
    Inizia();
    Clic(300, 250); // no move yet: no line
    EXPECT_EQ(C().Sottozone().NumeroSuddivisione(), 1);
    Punta(420, 250);
    Clic(420, 250); // the second click of a double click
    EXPECT_EQ(C().Sottozone().NumeroSuddivisione(), 2);
    Punta(700, 250);
    Muovi(800, 250);
    Scegli("mnFineDefinizione");
    Destro(800, 250);
    // The two extra clicks added no length: the rows match a plain 4.2 m and 2.8 m definition.
    EXPECT_EQ(Righe(), (QStringList{"1|4.2|2", "2|2.8|2", "3|3|2"}));
}

} // namespace
