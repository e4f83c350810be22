#include "project/DisegnoCalidorane.h"
#include "GraficoFixture.h"
#include "platform/Errore.h"

#include <QFileInfo>

using namespace testgrafico;
using project::InizializzaDBGraficoCalid;

namespace
{

class DisegnoCalidorane : public ProgettoGrafico
{
protected:
    // Extent of a block's lines scaled by (sx, sy): minX|minY|maxX|maxY.
    QString Ingombro(const QString& idBlocco, double sx, double sy)
    {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const QString& r : Sezione(dati.NomeDBGraficoCALID, "B" + idBlocco,
                                        {"ID", "DESCR", "VX1", "VY1", "VX2", "VY2"})) {
            const QStringList f = r.split('|');
            if (f[0] != idBlocco || f[1] != "LINE")
                continue;
            for (int i : {2, 4}) {
                const double x = app::ValoreNumerico(f[i]) * sx;
                const double y = app::ValoreNumerico(f[i + 1]) * sy;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        return QStringList{VistaRegistrata::N(x0), VistaRegistrata::N(y0), VistaRegistrata::N(x1),
                           VistaRegistrata::N(y1)}
            .join('|');
    }
};

} // namespace

TEST_F(DisegnoCalidorane, NewStripDatabaseWithLayersBlocksAndStyle)
{
    dati.TipoLineaCorrente = 0;
    InizializzaDBGraficoCalid(dbc, dati, dataDatiGenerali);
    EXPECT_EQ(dbc.Stato().db, nullptr); // released
    EXPECT_TRUE(QFileInfo(dati.NomeDBGraficoCALID + ".dbf").isFile());

    EXPECT_EQ(Sezione(dati.NomeDBGraficoCALID, "L", {"ID", "DESCR", "ECOLOR", "ELINE"}),
              QStringList({"0|0|7|0", "1|NUMERICALIDORANE|7|1", "2|LINEEAEROTERMI|7|1"}));

    const QStringList blocchi =
        InOrdine(Sezione(dati.NomeDBGraficoCALID, "N", {"#", "DESCR", "ID"}));
    ASSERT_EQ(blocchi.size(), 3);
    EXPECT_EQ(blocchi[0], "CALIDORANA|" + dati.IDBloccoCalidorana);
    EXPECT_TRUE(blocchi[1].startsWith("AEROTERMOSB|"));
    EXPECT_EQ(blocchi[2], "ATTACCO|" + dati.IDBloccoAttacco);
    const QString idAero = blocchi[1].section('|', 1);

    // The ids are kept trimmed in the window and in DatiGenerali.
    EXPECT_FALSE(dati.IDBloccoCalidorana.isEmpty());
    EXPECT_EQ(dati.IDBloccoCalidorana, dati.IDBloccoCalidorana.trimmed());
    EXPECT_EQ(Generale("IDCalidStriscia").toString(), dati.IDBloccoCalidorana);
    EXPECT_EQ(Generale("IDBloccoAeroSoffittoBorean").toString(), idAero);
    EXPECT_EQ(Generale("IDBloccoStriscia").toString(), dati.IDBloccoAttacco);

    // The style is created; its id is kept by the window only.
    const QStringList stili = Sezione(dati.NomeDBGraficoCALID, "S", {"ID", "DESCR", "TEXT"});
    ASSERT_EQ(stili.size(), 1);
    EXPECT_EQ(stili[0], dati.IDStileTesto + "|NUMERICALID|Arial");

    // No entity outside the blocks.
    EXPECT_TRUE(Sezione(dati.NomeDBGraficoCALID, "E", {"ID"}).isEmpty());
}

TEST_F(DisegnoCalidorane, BlockGeometry)
{
    InizializzaDBGraficoCalid(dbc, dati, dataDatiGenerali);
    const QStringList campi{"#",   "ID",  "DESCR", "LAYER", "VX1",
                            "VY1", "VX2", "VY2",   "RAD",   "ECOLOR"};
    auto Contenuto = [&](const QString& id) {
        QStringList r;
        for (const QString& x : InOrdine(Sezione(dati.NomeDBGraficoCALID, "B" + id, campi)))
            if (x.section('|', 0, 0) == id)
                r << x.section('|', 1);
        return r;
    };
    const QStringList quadrato{"LINE|0|-0.5|-0.5|0.5|-0.5|0", "LINE|0|0.5|-0.5|0.5|0.5|0",
                               "LINE|0|0.5|0.5|-0.5|0.5|0", "LINE|0|-0.5|0.5|-0.5|-0.5|0"};
    auto SenzaColore = [](QStringList l) {
        for (QString& x : l)
            x = x.section('|', 0, -3) + "|" + x.section('|', -2, -2);
        return l;
    };
    EXPECT_EQ(SenzaColore(Contenuto(dati.IDBloccoCalidorana)), quadrato);

    // The door unit seen in plan at its door: on layer 0 the casing (its
    // bottom edge at y -0.5, where the connections come in) with its
    // outlet, the wall on both sides of the 1 m opening with the jambs, and
    // the threshold; on LINEEAEROTERMI three air streams with arrow heads
    // blown from the casing across the opening.
    const QString idAero = Generale("IDBloccoAeroSoffittoBorean").toString();
    const QStringList aero{
        "LINE|0|-0.5|-0.5|0.5|-0.5|0",      "LINE|0|0.5|-0.5|0.5|-0.2|0",
        "LINE|0|0.5|-0.2|-0.5|-0.2|0",      "LINE|0|-0.5|-0.2|-0.5|-0.5|0",
        "LINE|0|-0.45|-0.25|0.45|-0.25|0",  "LINE|0|-1.1|-0.1|-0.5|-0.1|0",
        "LINE|0|-1.1|0.1|-0.5|0.1|0",       "LINE|0|-0.5|-0.1|-0.5|0.1|0",
        "LINE|0|0.5|-0.1|1.1|-0.1|0",       "LINE|0|0.5|0.1|1.1|0.1|0",
        "LINE|0|0.5|-0.1|0.5|0.1|0",        "LINE|0|-0.5|0|0.5|0|0",
        "LINE|2|-0.3|-0.15|-0.3|0.45|0",    "LINE|2|-0.36|0.37|-0.3|0.45|0",
        "LINE|2|-0.24|0.37|-0.3|0.45|0",    "LINE|2|0|-0.15|0|0.45|0",
        "LINE|2|-0.06|0.37|0|0.45|0",       "LINE|2|0.06|0.37|0|0.45|0",
        "LINE|2|0.3|-0.15|0.3|0.45|0",      "LINE|2|0.24|0.37|0.3|0.45|0",
        "LINE|2|0.36|0.37|0.3|0.45|0"};
    EXPECT_EQ(SenzaColore(Contenuto(idAero)), aero);

    // The connection: circle and point on LINEEAEROTERMI, colour "0".
    EXPECT_EQ(Contenuto(dati.IDBloccoAttacco),
              QStringList({"CIRCLE|2|0|0|0|0|0.05|0", "POINT|2|0|0|0|0|0|0"}));

    // A strip reference scaled 12 x 0.3 covers (-6, -0.15) to (6, 0.15);
    // a door unit at scale 1 spans 2.2 units of wall.
    EXPECT_EQ(Ingombro(dati.IDBloccoCalidorana, 12, 0.3), "-6|-0.15|6|0.15");
    EXPECT_EQ(Ingombro(idAero, 1, 1), "-1.1|-0.5|1.1|0.45");
}

TEST_F(DisegnoCalidorane, RunningAgainLeavesOnlyThePreparedContent)
{
    InizializzaDBGraficoCalid(dbc, dati, dataDatiGenerali);
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(dati.NomeDBGraficoCALID);
    dbc.DbcCreaLayer("ZONA-7", 7, 2);
    dbc.DbcInserisciBlocco("", "CALIDORANA", 5, 5, 12, 0.3, 0, "");
    dbc.DbcAggiungiTesto("", 5, 5, "C", 0.2, 0, 0, "1");
    dbc.DbcSelezionaDatabase("");

    InizializzaDBGraficoCalid(dbc, dati, dataDatiGenerali);
    EXPECT_TRUE(Sezione(dati.NomeDBGraficoCALID, "E", {"ID"}).isEmpty());
    EXPECT_EQ(Sezione(dati.NomeDBGraficoCALID, "L", {"DESCR"}),
              QStringList({"0", "NUMERICALIDORANE", "LINEEAEROTERMI"}));
    EXPECT_EQ(Sezione(dati.NomeDBGraficoCALID, "N", {"DESCR"}).size(), 3);
    EXPECT_EQ(Generale("IDCalidStriscia").toString(), dati.IDBloccoCalidorana);
}

TEST_F(DisegnoCalidorane, LayerZeroTakesTheWindowsLineType)
{
    dati.TipoLineaCorrente = 3;
    InizializzaDBGraficoCalid(dbc, dati, dataDatiGenerali);
    EXPECT_EQ(Sezione(dati.NomeDBGraficoCALID, "L0", {"ELINE"}).value(0), "3");
}

TEST_F(DisegnoCalidorane, AFailurePassesToTheCallerAndLeavesDatiGeneraliUnchanged)
{
    db::DataControl nonAperto; // never refreshed: its recordset fails
    EXPECT_THROW(InizializzaDBGraficoCalid(dbc, dati, nonAperto), platform::Errore);
    // The steps before the failure stay done.
    EXPECT_FALSE(dati.IDBloccoCalidorana.isEmpty());
    EXPECT_TRUE(dati.IDBloccoAttacco.isEmpty());
    EXPECT_TRUE(Generale("IDCalidStriscia").toString().isEmpty());
}
