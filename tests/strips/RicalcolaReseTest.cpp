/*
 * Checks that drawing a strip row, and the strip window's recalculation, store per-strip and
 * row-level output and pressure drop that agree with sizing::modCalcoli::CalcolaResaStriscia. The
 * Rese fixture recomputes the expected strip values straight from the sizing code, reads the
 * stored values back through a new database connection per query, and rounds the expected values
 * to whole numbers before comparing. The cases cover series rows with and without sub-zones, a row
 * that keeps the values it was given, and recalculation driven by the window's current strip row
 * source.
 */
#include "StrisceFixture.h"

#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "sizing/modCalcoli.h"

#include <cmath>

using namespace provastrisce;

namespace
{

class Rese : public StrisceFixture
{
protected:
    // One strip piece of the row as the sizing computes it (the project's
    // defaults: supply 80 C, drop 10 K, standard execution; zone 18 C, 3000 W).
    sizing::ResaStriscia Pezzo(const RigaStriscia& r, double lunghezza)
    {
        sizing::DatiStriscia dati;
        dati.TempMandata = 80;
        dati.DT = 10;
        dati.TempAmbiente = 18;
        dati.Fabbisogno = 3000;
        dati.LunghezzaLinee = lunghezza;
        dati.ValoreY = r.valoreY;
        dati.TipoAttacco = r.tipo;
        // The row's line count and the strip length are the only inputs taken from the case, so
        // pieces of different lengths in one row are computed by separate calls.
        return sizing::modCalcoli::CalcolaResaStriscia(Modello, int(r.nLinee), dati);
    }
    // Opens the project file for each query and returns what the query yields with id bound to its
    // single placeholder.
    QVariant Campo(const QString& sql, qint32 id)
    {
        db::Database d(File());
        return d.Valore(sql, {id});
    }
    // Stored figures are whole numbers; std::round takes halves away from zero, so 12.5 becomes
    // 13.
    static double Tondo(double v) { return std::round(v); }
};

} // namespace

TEST_F(Rese, ABSeriesTotalsEveryStripsPressureDrop)
{
    const RigaStriscia r{4, VertInferiore, 3, 1, 6, 0.3, 1};
    const qint32 zona = Zona(1, 0, 0, 300, 1000);
    const qint32 calid = Striscia(zona, r);
    Disegna(calid, false, "R", 4);
    const sizing::ResaStriscia p = Pezzo(r, 6);
    ASSERT_GT(p.DpLinea, 0);
    db::Database d(File());
    db::Recordset rs(d, "SELECT * FROM LunghezzeStriscie WHERE ID_Calidorane = ?", {calid});
    // One row per line of the strip row, whose third field is 3 here.
    ASSERT_EQ(rs.RecordCount(), 3);
    for (; !rs.EOF_(); rs.MoveNext()) {
        EXPECT_DOUBLE_EQ(rs["DPStriscia"].Reale(), Tondo(p.DpLinea));
        EXPECT_DOUBLE_EQ(rs["ResaStriscia"].Reale(), Tondo(p.ResaLinea));
    }
    // The row drop is rounded after summing the three strips in series: a per-strip drop of 1.4
    // gives Tondo(4.2) = 4, not 3 * Tondo(1.4) = 3.
    EXPECT_DOUBLE_EQ(Campo("SELECT DpLinea FROM DatiCalidorane WHERE ID = ?", calid).toDouble(),
                     Tondo(3 * p.DpLinea));
    EXPECT_DOUBLE_EQ(Campo("SELECT Resa FROM DatiCalidorane WHERE ID = ?", calid).toDouble(),
                     Tondo(3 * p.ResaLinea + p.ResaAggiuntiva));
    EXPECT_DOUBLE_EQ(
        Campo("SELECT LunghezzaLinee FROM DatiCalidorane WHERE ID = ?", calid).toDouble(), 6);
    EXPECT_EQ(Campo("SELECT TipoDiCalcolo FROM DatiCalidorane WHERE ID = ?", calid).toInt(), 1);
}

TEST_F(Rese, ADSeriesDividesByTheStripsOfOneChain)
{
    // Three sub-zones, two lines: six strips of 2, 3 and 3 m.
    const RigaStriscia r{3, VertInferiore, 2, 1, 10, 0.3, 1};
    const qint32 zona = Zona(1, 0, 0, 200, 1000);
    Sottozone(zona, {{3, 2}, {3, 3}, {4, 3}});
    const qint32 calid = Striscia(zona, r);
    Disegna(calid);
    const sizing::ResaStriscia p2 = Pezzo(r, 2), p3 = Pezzo(r, 3);
    // Sums all six strips, two of 2 m and four of 3 m.
    const double dp = 2 * (p2.DpLinea + 2 * p3.DpLinea);
    const double resa = 2 * (p2.ResaLinea + 2 * p3.ResaLinea);
    EXPECT_EQ(
        Campo("SELECT count(*) FROM LunghezzeStriscie WHERE ID_Calidorane = ?", calid).toInt(), 6);
    // Dividing by the two lines leaves the drop of one chain, and LunghezzaLinee below is that
    // chain's length, 2 + 3 + 3 = 8.
    EXPECT_DOUBLE_EQ(Campo("SELECT DpLinea FROM DatiCalidorane WHERE ID = ?", calid).toDouble(),
                     Tondo(dp / 2));
    EXPECT_DOUBLE_EQ(Campo("SELECT Resa FROM DatiCalidorane WHERE ID = ?", calid).toDouble(),
                     Tondo(resa + p2.ResaAggiuntiva));
    EXPECT_DOUBLE_EQ(
        Campo("SELECT LunghezzaLinee FROM DatiCalidorane WHERE ID = ?", calid).toDouble(), 8);
}

TEST_F(Rese, SameSideRowsKeepTheSizedValues)
{
    // The last two fields are the output and drop the row carries in; drawing must leave them
    // unchanged.
    const RigaStriscia r{0, VertInferiore, 2, 1, 6, 0.3, 1, 1234, 321};
    const qint32 calid = Striscia(Zona(1, 0, 0, 300, 1000), r);
    Disegna(calid);
    EXPECT_DOUBLE_EQ(Campo("SELECT Resa FROM DatiCalidorane WHERE ID = ?", calid).toDouble(), 1234);
    EXPECT_DOUBLE_EQ(Campo("SELECT DpLinea FROM DatiCalidorane WHERE ID = ?", calid).toDouble(),
                     321);
}

TEST_F(Rese, TheWindowsRecalculationWorksOnItsCurrentStripRow)
{
    const RigaStriscia r{4, VertInferiore, 2, 1, 6, 0.3, 1};
    const qint32 calid = Striscia(Zona(1, 0, 0, 300, 1000), r);
    Disegna(calid, false, "R", 4);
    // A stretched strip: 4 m instead of 6.
    {
        db::Database d(File());
        // The lowest ID is the first strip of the only row drawn in this test.
        d.Execute("UPDATE LunghezzeStriscie SET Lunghezza = 4 WHERE ID = (SELECT min(ID) FROM "
                  "LunghezzeStriscie)");
    }
    db::DataControl& lunghezze = progetto->dbDatiLunghezze();
    // No current row: nothing happens.
    lunghezze.SetRecordSource(QString());
    Strisce().RicalcolaRese(true);
    EXPECT_EQ(Campo("SELECT TipoDiCalcolo FROM DatiCalidorane WHERE ID = ?", calid).toInt(), 1);

    lunghezze.SetRecordSource("SELECT * FROM LunghezzeStriscie WHERE ID_Calidorane = ?", {calid});
    lunghezze.Refresh();
    Strisce().RicalcolaRese(false);
    const sizing::ResaStriscia p4 = Pezzo(r, 4), p6 = Pezzo(r, 6);
    EXPECT_DOUBLE_EQ(Campo("SELECT DpLinea FROM DatiCalidorane WHERE ID = ?", calid).toDouble(),
                     Tondo(p4.DpLinea + p6.DpLinea));
    EXPECT_DOUBLE_EQ(
        Campo("SELECT LunghezzaLinee FROM DatiCalidorane WHERE ID = ?", calid).toDouble(), 5);
    EXPECT_EQ(Campo("SELECT TipoDiCalcolo FROM DatiCalidorane WHERE ID = ?", calid).toInt(), 1);
    // Only the call with true writes the new calculation kind.
    Strisce().RicalcolaRese(true);
    EXPECT_EQ(Campo("SELECT TipoDiCalcolo FROM DatiCalidorane WHERE ID = ?", calid).toInt(), 3);
}

TEST_F(Rese, ADSeriesWhoseSubzonesWentIsLeftAsItIs)
{
    const RigaStriscia r{3, VertInferiore, 1, 1, 10, 0.3, 1};
    const qint32 zona = Zona(1, 0, 0, 100, 1000);
    Sottozone(zona, {{4, 3}, {6, 5}});
    const qint32 calid = Striscia(zona, r);
    Disegna(calid);
    // Snapshot of both tables taken while the sub-zones still exist.
    const QStringList prima = Righe("DatiCalidorane") + Righe("LunghezzeStriscie");
    // An empty list leaves the zone with no sub-zones.
    Sottozone(zona, {});
    db::DataControl& lunghezze = progetto->dbDatiLunghezze();
    lunghezze.SetRecordSource("SELECT * FROM LunghezzeStriscie WHERE ID_Calidorane = ?", {calid});
    lunghezze.Refresh();
    Strisce().RicalcolaRese(true);
    EXPECT_EQ(Righe("DatiCalidorane") + Righe("LunghezzeStriscie"), prima);
}
