/*
 * Drives InizializzaDBGrafico through VistaRegistrata, a view that records each call as a text
 * line in chiamate. It answers from fields the tests set: handle, larghezza, altezza and the
 * extents. The main graphics database is read back with Sezione as pipe-joined fields. The true
 * call builds the layers, blocks, styles and stored ids, but only while AreaDimensionata is false.
 * The false call is a drawing page: it lays the background chosen by OpzioneSfondo, sets the
 * origin and draws the border once, and the tests check dati and DatiGenerali alike.
 */
#include "project/DisegnoPrincipale.h"
#include "GraficoFixture.h"

#include <QFileInfo>

using namespace testgrafico;
using project::InizializzaDBGrafico;

namespace
{

class DisegnoPrincipale : public ProgettoGrafico
{
protected:
    void SetUp() override
    {
        ProgettoGrafico::SetUp();
        dati.DimensioneDisegnoH = 40000;
        dati.DimensioneDisegnoV = 30000;
        dati.Unita = 1000;
        // Background option 1, the blank raster, holds unless a test picks another.
        dati.OpzioneSfondo = 1;
    }

    // A new project: the database part alone, then a drawing page.
    void NuovoProgetto()
    {
        // Clearing the border id and the flag makes the true call build a fresh database and lets
        // the next page draw a border. Clearing chiamate leaves only the page's own calls to
        // check.
        dati.IDLineaBordo.clear();
        dati.AreaDimensionata = false;
        InizializzaDBGrafico(dbc, vista, dati, dataDatiGenerali, true);
        vista.chiamate.clear();
    }

    // An empty scegli means there is no file check for a missing plan: the name is kept and
    // nothing is laid.
    void Pagina(const project::ScegliFileSfondoFn& scegli = {})
    {
        InizializzaDBGrafico(dbc, vista, dati, dataDatiGenerali, false, scegli);
    }

    QString Piano(const QString& nome)
    {
        // The file written here is not a real image. With the recording view, what opening it
        // yields comes from vista's fields; on the engine these bytes cannot be read (see the last
        // test).
        const QString file = cartella + "/" + nome;
        QFile f(file);
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. The file
        // closes when f leaves scope.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plan");
        return file;
    }

    // The border lines: id|layer|x1|y1|x2|y2, in drawing order.
    QStringList Bordo()
    {
        // This reads every entity of section E, not only border lines, so any leftover entity
        // changes the count, as the five seen after a zone polygon show.
        return InOrdine(
            Sezione(dati.NomeDBGraficoMAIN, "E", {"#", "ID", "LAYER", "VX1", "VY1", "VX2", "VY2"}));
    }
    QStringList BordoAtteso(double x0, double y0, double h, double v)
    {
        const QString id = dati.IDLineaBordo.trimmed();
        auto L = [&](double a, double b, double c, double d) {
            return QStringList{id,
                               "0",
                               VistaRegistrata::N(a),
                               VistaRegistrata::N(b),
                               VistaRegistrata::N(c),
                               VistaRegistrata::N(d)}
                .join('|');
        };
        // The four sides run in drawing order, each starting where the last ended: bottom, right,
        // top, left. For (0, 0, 40000, 30000) the first runs from (0, 0) to (40000, 0), and all
        // four share the one border id on layer 0.
        return {L(x0, y0, x0 + h, y0), L(x0 + h, y0, x0 + h, y0 + v), L(x0 + h, y0 + v, x0, y0 + v),
                L(x0, y0 + v, x0, y0)};
    }

    VistaRegistrata vista;
};

} // namespace

TEST_F(DisegnoPrincipale, NewProjectDatabaseLayersInTheirFixedOrder)
{
    dati.TipoLineaCorrente = 0;
    NuovoProgetto();
    EXPECT_TRUE(dati.AreaDimensionata);
    EXPECT_TRUE(QFileInfo(dati.NomeDBGraficoMAIN + ".dbf").isFile());
    // Sixteen layers appear as id|name|colour|line type in textual id order, so 10 to 15 fall
    // between 1 and 2.
    EXPECT_EQ(Sezione(dati.NomeDBGraficoMAIN, "L", {"ID", "DESCR", "ECOLOR", "ELINE"}),
              QStringList({"0|0|1|0", "1|LOCALE|7|3", "10|NUMERIANDATA|6|1", "11|NUMERIRITORNO|4|1",
                           "12|ANDATA_DSERIE|13|2", "13|RITORNO_DSERIE|11|2", "14|B_DSERIE|10|2",
                           "15|LINEEAEROTERMI|7|1", "2|MODIFICA|6|0", "3|PILASTRO|10|0",
                           "4|ZONA|3|0", "5|VESTIZIONE|7|0", "6|ANDATARITORNO|5|2", "7|ANDATA|6|2",
                           "8|RITORNO|4|2", "9|ABBINATI|8|2"}));
    // No background, no border.
    EXPECT_TRUE(Sezione(dati.NomeDBGraficoMAIN, "E", {"ID"}).isEmpty());
    // The database call alone draws nothing. The border comes with the first page, so no id is
    // kept yet.
    EXPECT_TRUE(dati.IDLineaBordo.isEmpty());
    EXPECT_TRUE(Generale("IDLineaBordo").toString().isEmpty());
}

TEST_F(DisegnoPrincipale, NewProjectBlocksStylesAndStoredIds)
{
    dati.AreaDimensionata = false;
    InizializzaDBGrafico(dbc, vista, dati, dataDatiGenerali, true);
    // Building the database makes a single view call and releases the database afterwards.
    EXPECT_EQ(vista.chiamate, QStringList({"ModoVista 0"}));
    EXPECT_EQ(dbc.Stato().db, nullptr);

    const QStringList blocchi = Sezione(dati.NomeDBGraficoMAIN, "N", {"DESCR", "ID"});
    EXPECT_EQ(blocchi.size(), 2);
    EXPECT_TRUE(blocchi.contains("PILASTRO|" + dati.IDBloccoPilastro));
    EXPECT_TRUE(blocchi.contains("CENTRALE|" + dati.IDBloccoCentrale));
    EXPECT_EQ(Generale("IDBloccoPilastro").toString(), dati.IDBloccoPilastro);
    EXPECT_EQ(Generale("IDBloccoCentrale").toString(), dati.IDBloccoCentrale);
    EXPECT_EQ(dati.IDBloccoPilastro, dati.IDBloccoPilastro.trimmed());

    const QStringList campi{"#", "ID", "DESCR", "LAYER", "VX1", "VY1", "VX2", "VY2", "RAD"};
    auto Contenuto = [&](const QString& id) {
        QStringList r;
        for (const QString& x : InOrdine(Sezione(dati.NomeDBGraficoMAIN, "B" + id, campi)))
            if (x.section('|', 0, 0) == id)
                r << x.section('|', 1);
        return r;
    };
    // Once the id is dropped, each row reads type|layer|x1|y1|x2|y2|radius. The pillar is a 0.5
    // square on layer 3, PILASTRO.
    EXPECT_EQ(Contenuto(dati.IDBloccoPilastro),
              QStringList({"LINE|3|-0.25|-0.25|0.25|-0.25|0", "LINE|3|0.25|-0.25|0.25|0.25|0",
                           "LINE|3|0.25|0.25|-0.25|0.25|0", "LINE|3|-0.25|0.25|-0.25|-0.25|0"}));
    // The plant room is a 2 x 2 square on layer 6, with a circle of radius 0.1 and a point both at
    // (0, 1.1), just above its top edge.
    EXPECT_EQ(
        Contenuto(dati.IDBloccoCentrale),
        QStringList({"LINE|6|-1|-1|1|-1|0", "LINE|6|1|-1|1|1|0", "LINE|6|1|1|-1|1|0",
                     "LINE|6|-1|1|-1|-1|0", "CIRCLE|6|0|1.1|0|0|0.1", "POINT|6|0|1.1|0|0|0"}));

    EXPECT_EQ(Sezione(dati.NomeDBGraficoMAIN, "S", {"DESCR", "TEXT"}).size(), 3);
    QStringList stili = Sezione(dati.NomeDBGraficoMAIN, "S", {"DESCR", "TEXT"});
    stili.sort();
    EXPECT_EQ(stili, QStringList({"NUMERIANDATA|Arial", "NUMERIRITORNO|Arial", "STILE1|Arial"}));
}

TEST_F(DisegnoPrincipale, DatabaseOnlyWhileTheAreaIsNotSetUp)
{
    dati.AreaDimensionata = true;
    // With the area already set up, the true call does nothing: no view call, no database file, no
    // block id.
    InizializzaDBGrafico(dbc, vista, dati, dataDatiGenerali, true);
    EXPECT_TRUE(vista.chiamate.isEmpty());
    EXPECT_FALSE(QFileInfo(dati.NomeDBGraficoMAIN + ".dbf").exists());
    EXPECT_TRUE(dati.IDBloccoPilastro.isEmpty());
}

TEST_F(DisegnoPrincipale, FirstDrawingPageLaysABlankRasterAndTheBorderOnce)
{
    NuovoProgetto();
    // These start values are written first, so the reset to 0 below can be seen in both dati and
    // DatiGenerali.
    ScriviGenerale("StartX", 7.0);
    ScriviGenerale("StartY", 8.0);
    dati.StartX = 7;
    dati.StartY = 8;
    Pagina();
    // The order is fixed: white colour, a 25 x 20 blank raster, calibration mapping pixel (0, 0)
    // to world (0, 30000) and pixel (20, 15) to (40000, 0), then a regeneration.
    EXPECT_EQ(vista.chiamate.mid(0, 4),
              QStringList({"ColoreRaster 255 255 255", "CreaRasterVuoto 25 20",
                           "CalibraRaster 0 0 0 30000 20 15 40000 0", "Rigenera"}));
    EXPECT_EQ(dati.StartX, 0);
    EXPECT_EQ(dati.StartY, 0);
    EXPECT_EQ(Generale("StartX").toDouble(), 0);
    EXPECT_EQ(Generale("StartY").toDouble(), 0);

    ASSERT_FALSE(dati.IDLineaBordo.trimmed().isEmpty());
    EXPECT_EQ(Generale("IDLineaBordo").toString(), dati.IDLineaBordo);
    EXPECT_EQ(Bordo(), BordoAtteso(0, 0, 40000, 30000));
    // Each border line gets one highlight call, all under the border id.
    EXPECT_EQ(vista.Con("Evidenzia").size(), 4);
    EXPECT_EQ(vista.Con("Evidenzia").value(0),
              "Evidenzia " + dati.IDLineaBordo.trimmed() + " -256");
    EXPECT_EQ(dbc.Stato().db, nullptr);

    // The next page lays the raster again but draws no second border.
    vista.chiamate.clear();
    const QString id = dati.IDLineaBordo;
    // A second page with the id already set lays the raster again but neither draws nor highlights
    // a border.
    Pagina();
    EXPECT_EQ(vista.Con("CreaRasterVuoto"), QStringList({"CreaRasterVuoto 25 20"}));
    EXPECT_TRUE(vista.Con("Evidenzia").isEmpty());
    EXPECT_EQ(dati.IDLineaBordo, id);
    EXPECT_EQ(Bordo().size(), 4);
}

TEST_F(DisegnoPrincipale, BlankRasterSizesRoundHalfToEven)
{
    NuovoProgetto();
    // 9000 / 1000 x 0.5 + 5 = 9.5 -> 10; 7000 / 1000 x 0.5 + 5 = 8.5 -> 8.
    dati.DimensioneDisegnoH = 9000;
    dati.DimensioneDisegnoV = 7000;
    Pagina();
    EXPECT_EQ(vista.Con("CreaRasterVuoto"), QStringList({"CreaRasterVuoto 10 8"}));
    // The calibration uses the unrounded pixel area, 4.5 x 3.5; only the raster size is rounded.
    EXPECT_EQ(vista.Con("CalibraRaster"), QStringList({"CalibraRaster 0 0 0 7000 4.5 3.5 9000 0"}));
}

TEST_F(DisegnoPrincipale, ZeroUnitsSkipsTheRasterButNotTheRest)
{
    NuovoProgetto();
    dati.Unita = 0;
    dati.StartX = 3;
    // With Unita 0 no raster is laid, but the origin is still reset and the border still spans the
    // whole area.
    Pagina();
    EXPECT_TRUE(vista.Con("CreaRasterVuoto").isEmpty());
    EXPECT_TRUE(vista.Con("CalibraRaster").isEmpty());
    EXPECT_EQ(dati.StartX, 0);
    EXPECT_EQ(Bordo(), BordoAtteso(0, 0, 40000, 30000));
}

TEST_F(DisegnoPrincipale, RasterPlanStretchedOverTheDrawingArea)
{
    NuovoProgetto();
    dati.OpzioneSfondo = 2;
    dati.NomeFileSfondo = Piano("pianta.bmp");
    dati.StartX = 5;
    vista.larghezza = 800;
    vista.altezza = 600;
    // The plan is opened, closed again by its handle, calibrated to the view's last pixel (800 x
    // 600 gives 799, 599), then loaded, and the origin is reset.
    Pagina();
    EXPECT_EQ(vista.chiamate.mid(0, 4),
              QStringList({"ApriFileSfondo " + dati.NomeFileSfondo, "ChiudiFileSfondo 7",
                           "CalibraRaster 0 0 0 30000 799 599 40000 0",
                           "CaricaSfondoRaster " + dati.NomeFileSfondo}));
    EXPECT_EQ(dati.StartX, 0);
    EXPECT_EQ(Generale("StartX").toDouble(), 0);
    EXPECT_EQ(Bordo(), BordoAtteso(0, 0, 40000, 30000));
}

TEST_F(DisegnoPrincipale, UnreadableRasterPlanIsNotLaid)
{
    NuovoProgetto();
    dati.OpzioneSfondo = 2;
    dati.NomeFileSfondo = Piano("rotto.bmp");
    dati.StartX = 5;
    ScriviGenerale("StartX", 5.0);
    // A negative handle makes opening fail. Nothing is calibrated or loaded, the origin stays 5 in
    // dati and DatiGenerali, and the border is still drawn.
    vista.handle = -1;
    Pagina();
    EXPECT_TRUE(vista.Con("CalibraRaster").isEmpty());
    EXPECT_TRUE(vista.Con("CaricaSfondoRaster").isEmpty());
    EXPECT_EQ(dati.StartX, 5);
    EXPECT_EQ(Generale("StartX").toDouble(), 5);
    EXPECT_EQ(Bordo().size(), 4);
}

// Holds the plan extents the view reports, with the calibration and blank-raster calls expected
// for them.
struct CasoVettoriale {
    double xmin, ymin, xmax, ymax;
    QString calibra, raster;
};

// Lets gtest print a failing case by its extents.
void PrintTo(const CasoVettoriale& c, std::ostream* os)
{
    *os << "(" << c.xmin << ", " << c.ymin << ") to (" << c.xmax << ", " << c.ymax << ")";
}

class PianoVettoriale : public DisegnoPrincipale, public testing::WithParamInterface<CasoVettoriale>
{
};

TEST_P(PianoVettoriale, AttachedOverItsExtents)
{
    const CasoVettoriale& c = GetParam();
    NuovoProgetto();
    dati.OpzioneSfondo = 3;
    dati.NomeFileSfondo = Piano("pianta.dxf");
    vista.xmin = c.xmin, vista.ymin = c.ymin, vista.xmax = c.xmax, vista.ymax = c.ymax;
    // A vector plan is attached as reference BK_Vect over a blank raster created without a colour
    // call. Its extents become the drawing size and origin in dati and DatiGenerali, and the
    // border follows them.
    Pagina();
    EXPECT_EQ(vista.Con("CalibraRaster"), QStringList({c.calibra}));
    EXPECT_EQ(vista.Con("CreaRasterVuoto"), QStringList({c.raster}));
    EXPECT_TRUE(vista.Con("ColoreRaster").isEmpty());
    EXPECT_EQ(vista.Con("AllegaRiferimento"),
              QStringList({"AllegaRiferimento [] " + dati.NomeFileSfondo + " BK_Vect nessuno"}));
    const double dx = c.xmax - c.xmin, dy = c.ymax - c.ymin;
    EXPECT_EQ(dati.DimensioneDisegnoH, dx);
    EXPECT_EQ(dati.DimensioneDisegnoV, dy);
    EXPECT_EQ(dati.StartX, c.xmin);
    EXPECT_EQ(dati.StartY, c.ymin);
    EXPECT_EQ(Generale("StartX").toDouble(), c.xmin);
    EXPECT_EQ(Generale("StartY").toDouble(), c.ymin);
    EXPECT_EQ(Bordo(), BordoAtteso(c.xmin, c.ymin, dx, dy));
}

// The longer side gets 400 px and the shorter one follows in proportion, then 5 is added to each.
// A tall 50 x 100 plan gives 200 x 400 and a 202 x 405 raster.
INSTANTIATE_TEST_SUITE_P(
    Casi, PianoVettoriale,
    testing::Values(
        // Wider than tall: 405 x N(202.5) = 202.
        CasoVettoriale{10, 20, 110, 70, "CalibraRaster 0 0 10 70 400 200 110 20",
                       "CreaRasterVuoto 405 202"},
        CasoVettoriale{10, 20, 60, 120, "CalibraRaster 0 0 10 120 200 400 60 20",
                       "CreaRasterVuoto 202 405"},
        // Square: the branch of a plan at least as wide as tall.
        CasoVettoriale{0, 0, 50, 50, "CalibraRaster 0 0 0 50 400 400 50 0",
                       "CreaRasterVuoto 405 405"}));

TEST_F(DisegnoPrincipale, VectorPlanThatCannotBeOpened)
{
    NuovoProgetto();
    dati.OpzioneSfondo = 3;
    dati.NomeFileSfondo = Piano("rotto.dxf");
    dati.StartX = 4;
    // Handle -2 makes the vector plan fail to open. Nothing is attached, the origin and area size
    // are kept, and the default border is drawn.
    vista.handle = -2;
    Pagina();
    EXPECT_TRUE(vista.Con("CalibraRaster").isEmpty());
    EXPECT_TRUE(vista.Con("AllegaRiferimento").isEmpty());
    EXPECT_EQ(dati.StartX, 4);
    EXPECT_EQ(dati.DimensioneDisegnoH, 40000);
    EXPECT_EQ(Bordo(), BordoAtteso(0, 0, 40000, 30000));
}

TEST_F(DisegnoPrincipale, OtherBackgroundOptionsLayNothingButTheBorder)
{
    // Options 0 and 4 lay no background and leave the origin as it was, 9.
    for (int opzione : {0, 4}) {
        NuovoProgetto();
        dati.OpzioneSfondo = opzione;
        dati.StartX = 9;
        Pagina();
        EXPECT_TRUE(vista.Con("Raster").isEmpty()) << opzione;
        EXPECT_TRUE(vista.Con("Sfondo").isEmpty()) << opzione;
        EXPECT_EQ(dati.StartX, 9);
        EXPECT_EQ(Bordo(), BordoAtteso(0, 0, 40000, 30000)) << opzione;
    }
}

TEST_F(DisegnoPrincipale, ExistingBorderIdDrawsNoBorder)
{
    // The area is marked as set up, so the database is created by hand. With a border id already
    // stored, the page draws no border and keeps the id.
    dati.AreaDimensionata = true;
    dati.IDLineaBordo = "77";
    ScriviGenerale("IDLineaBordo", "77");
    dbc.DbcPrepara(1);
    dbc.DbcCreaDatabase(dati.NomeDBGraficoMAIN, 50);
    dbc.DbcSelezionaDatabase("");
    Pagina();
    EXPECT_TRUE(Bordo().isEmpty());
    EXPECT_EQ(Generale("IDLineaBordo").toString(), "77");
    EXPECT_EQ(dati.IDLineaBordo, "77");
}

TEST_F(DisegnoPrincipale, MissingPlanGoesToTheFileCheck)
{
    NuovoProgetto();
    dati.OpzioneSfondo = 2;
    dati.NomeFileSfondo = cartella + "/sparito.bmp";
    dati.StartX = 6;
    QStringList controlli;
    // The user gives up: no background, origin unchanged, border drawn.
    Pagina([&](QString& file, bool vettoriale) {
        // The check receives the file and whether the plan is vector; option 2 is a raster plan,
        // hence r. Clearing the file means the user gives up.
        controlli << file + (vettoriale ? " v" : " r");
        file.clear();
        return true;
    });
    EXPECT_EQ(controlli, QStringList({cartella + "/sparito.bmp r"}));
    EXPECT_TRUE(vista.Con("ApriFileSfondo").isEmpty());
    EXPECT_EQ(dati.StartX, 6);
    EXPECT_EQ(Bordo().size(), 4);

    // The user locates the plan: it is laid.
    const QString trovato = Piano("trovato.bmp");
    dati.NomeFileSfondo = cartella + "/sparito.bmp";
    vista.larghezza = vista.altezza = 10;
    // Putting a found path into file makes the page use it: the name is replaced, the plan is
    // loaded and the origin is reset.
    Pagina([&](QString& file, bool) {
        file = trovato;
        return true;
    });
    EXPECT_EQ(dati.NomeFileSfondo, trovato);
    EXPECT_EQ(vista.Con("CaricaSfondoRaster"), QStringList({"CaricaSfondoRaster " + trovato}));
    EXPECT_EQ(dati.StartX, 0);
}

TEST_F(DisegnoPrincipale, MissingPlanWithoutAFileCheckIsKeptAndNotLaid)
{
    NuovoProgetto();
    dati.OpzioneSfondo = 3;
    dati.NomeFileSfondo = cartella + "/sparito.dxf";
    // Without a check, the missing plan's name is kept and nothing is opened; the border is drawn
    // anyway.
    Pagina();
    EXPECT_EQ(dati.NomeFileSfondo, cartella + "/sparito.dxf");
    EXPECT_TRUE(vista.Con("ApriFileSfondo").isEmpty());
    EXPECT_EQ(Bordo().size(), 4);
}

TEST_F(DisegnoPrincipale, FailingStepsAreSkipped)
{
    // DatiGenerali cannot be written: the drawing is prepared all the same.
    db::DataControl nonAperto;
    dati.AreaDimensionata = false;
    // The false call with the area not set up also builds the database. A never-refreshed
    // DataControl makes writing DatiGenerali fail, yet the flag, blocks, all 16 layers and the
    // border are still done.
    InizializzaDBGrafico(dbc, vista, dati, nonAperto, false);
    EXPECT_TRUE(dati.AreaDimensionata);
    EXPECT_FALSE(dati.IDBloccoPilastro.isEmpty());
    EXPECT_EQ(Sezione(dati.NomeDBGraficoMAIN, "L", {"ID"}).size(), 16);
    EXPECT_EQ(Bordo().size(), 4);
}

TEST_F(DisegnoPrincipale, DrawingAreaCommandStartsTheDrawingAgain)
{
    NuovoProgetto();
    Pagina();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(dati.NomeDBGraficoMAIN);
    dbc.DbcLayerCorrente("ZONA");
    dbc.DbcIniziaPoligono("", 1, "");
    dbc.DbcAggiungiVertice(0, 0);
    dbc.DbcSelezionaDatabase("");
    ASSERT_EQ(Bordo().size(), 5);

    // The command empties the border id, clears the flag, calls with True
    // then False.
    dati.IDLineaBordo.clear();
    dati.AreaDimensionata = false;
    dati.DimensioneDisegnoH = 20000;
    // Rebuilding with the area reset leaves only the new 20000-wide border and still 16 layers,
    // not a second set.
    InizializzaDBGrafico(dbc, vista, dati, dataDatiGenerali, true);
    InizializzaDBGrafico(dbc, vista, dati, dataDatiGenerali, false);
    EXPECT_EQ(Bordo(), BordoAtteso(0, 0, 20000, 30000));
    EXPECT_EQ(Sezione(dati.NomeDBGraficoMAIN, "L", {"ID"}).size(), 16);
}

TEST_F(DisegnoPrincipale, DatabaseWithEntitiesIsRecognised)
{
    // The result is false before the database exists and false while it holds only layers and
    // blocks. It turns true once a page has drawn the border, and the database is released
    // afterwards.
    EXPECT_FALSE(project::DBGraficoConEntita(dbc, dati.NomeDBGraficoMAIN));
    NuovoProgetto();
    EXPECT_FALSE(project::DBGraficoConEntita(dbc, dati.NomeDBGraficoMAIN));
    Pagina();
    EXPECT_TRUE(project::DBGraficoConEntita(dbc, dati.NomeDBGraficoMAIN));
    EXPECT_EQ(dbc.Stato().db, nullptr);
}

TEST_F(DisegnoPrincipale, PlanTheEngineCannotReadKeepsTheOrigin)
{
    dati.AreaDimensionata = false;
    dati.OpzioneSfondo = 2;
    dati.NomeFileSfondo = Piano("pianta.bmp");
    dati.StartX = 2;
    // The overload without a recording view goes to the engine, which cannot read these bytes as
    // an image. The origin stays 2, while the database and border are still made.
    InizializzaDBGrafico(dbc, dati, dataDatiGenerali, false);
    EXPECT_EQ(dati.StartX, 2);
    EXPECT_EQ(Bordo(), BordoAtteso(0, 0, 40000, 30000));
}
