#include "GuastoSqlite.h"
#include "ProgettoFixture.h"

#include <QFile>

#include "app/GestioneErrori.h"
#include "db/DataControl.h"
#include "project/ZoneProgetto.h"
#include "ui/buttonbar/sdBar.h"

using project::mProgetto;

namespace
{

class Zone : public ProgettoFixture
{
protected:
    std::unique_ptr<mProgetto> Progetto(double unita)
    {
        auto p = Apri(false);
        p->Unita = unita;
        return p;
    }
    // A zone from the first corner to the second; its id, empty when refused.
    static QString Crea(mProgetto& p, double x1, double y1, double x2, double y2)
    {
        p.AgganciaPuntoAlLocale(x1, y1);
        QString id;
        return p.CreaZonaDaPoligono(x2, y2, id, "Orizzontale", "D - stesso lato") ? id : QString();
    }
    // Zone rows: "Zona|Descrizione|Sup_pianta|LatoX|LatoY|id_grafico".
    QStringList RigheZone() const
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
        QStringList r;
        for (; !rs.EOF_(); rs.MoveNext())
            r << QStringList{rs["Zona"].Testo(),       rs["Descrizione"].Testo(),
                             rs["Sup_pianta"].Testo(), rs["LatoX"].Testo(),
                             rs["LatoY"].Testo(),      rs["id_grafico"].Testo()}
                     .join('|');
        return r;
    }
    QStringList PoligoniZona(const mProgetto& p) const
    {
        QStringList r;
        for (const QString& e : Sezione(p.NomeDBGraficoMAIN, "E"))
            if (e.section('|', 1, 1) == "4")
                r << e;
        return r;
    }
};

} // namespace

// Sides in whole metres, each rounded on its own, the area from the
// unrounded sides.
TEST(MisureZona, SidesAndAreaInWholeMetres)
{
    struct Caso {
        double dx, dy;
        double sup, latoX, latoY;
    };
    const Caso casi[] = {
        {1240, 430, 53, 12, 4}, {-1250, 430, 54, 13, 4}, {50, 50, 0, 1, 1}, {149, 251, 4, 1, 3}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dx);
        const project::MisureZona m = project::CalcolaMisureZona(c.dx, c.dy, 100);
        EXPECT_EQ(m.Sup_pianta, c.sup);
        EXPECT_EQ(m.LatoX, c.latoX);
        EXPECT_EQ(m.LatoY, c.latoY);
    }
}

// A zone is its polygon, its zone row and its strip row, and it opens the
// data pages; a zone touching another along a side is accepted, an
// overlapping or flat one refused with nothing written.
TEST_F(Zone, NewZonesGetTheirRowsPolygonAndPages)
{
    auto p = Progetto(100);
    const QString id1 = Crea(*p, 0, 0, 1240, 430);
    ASSERT_FALSE(id1.isEmpty());
    const QString id2 = Crea(*p, 1240, 0, 2000, 430);
    ASSERT_FALSE(id2.isEmpty());
    EXPECT_EQ(RigheZone(), QStringList({"1|Z-1|53|12|4|" + id1, "2|Z-2|33|8|4|" + id2}));
    EXPECT_EQ(PoligoniZona(*p).size(), 2);

    struct Rifiuto {
        double x1, y1, x2, y2;
    };
    const Rifiuto rifiuti[] = {{100, 100, 500, 300},    // inside zone 1
                               {0, 0, 1240, 430},       // equal to zone 1
                               {3000, 0, 3000, 500},    // flat
                               {3000, 200, 3500, 200},  // flat
                               {1000, 200, 1500, 800}}; // across zones 1 and 2
    for (const Rifiuto& r : rifiuti) {
        SCOPED_TRACE(r.x1);
        EXPECT_TRUE(Crea(*p, r.x1, r.y1, r.x2, r.y2).isEmpty());
    }
    EXPECT_EQ(RigheZone().size(), 2);
    EXPECT_EQ(PoligoniZona(*p).size(), 2);

    db::Database d(FileLavoro());
    db::Recordset strisce(d, "SELECT c.*, z.Zona FROM DatiCalidorane c JOIN DatiZone z "
                             "ON z.ID = c.IDZona ORDER BY z.Zona");
    ASSERT_EQ(strisce.RecordCount(), 2);
    EXPECT_EQ(strisce["id_grafico"].Testo(), id1);
    EXPECT_EQ(strisce["Orientamento"].Testo(), "Orizzontale");
    EXPECT_EQ(strisce["lblAndataRitorno"].Testo(), "D - stesso lato");
    for (const char* campo : {"StatoBtn3", "StatoBtn4", "StatoBtn8"})
        EXPECT_TRUE(Generale(campo).toBool()) << campo;
    for (qint16 i = 2; i <= 4; ++i)
        EXPECT_TRUE(p->sdOptions()->BottoneAbilitato(i)) << i;
    EXPECT_EQ(p->DataDatiZone().Rs().RecordCount(), 2);
    EXPECT_EQ(p->DataDatiCalid().Rs().RecordCount(), 2);
}

// Zone ids beyond 16 bits are carried into the strip row.
TEST_F(Zone, LargeZoneIdsReachTheStripRow)
{
    auto p = Progetto(1);
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiZone (ID, Zona, Descrizione) VALUES (70000, 5, 'Z-5')");
    }
    p->DataDatiZone().Refresh();
    ASSERT_FALSE(Crea(*p, 10, 10, 20, 20).isEmpty());
    db::Database d(FileLavoro());
    EXPECT_EQ(d.Valore("SELECT Zona FROM DatiZone WHERE ID = 70001").toInt(), 6);
    EXPECT_EQ(d.Valore("SELECT IDZona FROM DatiCalidorane").toLongLong(), 70001);
}

// A database failure while the zone is registered leaves no half-made
// zone: no rows, no polygon, the pages as they were, and the user is told.
TEST_F(Zone, DatabaseFailureLeavesNoHalfMadeZone)
{
    const char* guasti[] = {
        "CREATE TRIGGER guasto BEFORE INSERT ON DatiCalidorane BEGIN SELECT RAISE(ABORT, "
        "'disco pieno'); END",
        "CREATE TRIGGER guasto BEFORE UPDATE ON DatiGenerali WHEN NEW.StatoBtn3 <> "
        "OLD.StatoBtn3 BEGIN SELECT RAISE(ABORT, 'disco pieno'); END",
        // After the polygon is drawn: the drawing goes with the rows.
        "CREATE TRIGGER guasto BEFORE UPDATE OF id_grafico ON DatiCalidorane BEGIN SELECT "
        "RAISE(ABORT, 'disco pieno'); END",
    };
    for (const char* guasto : guasti) {
        SCOPED_TRACE(guasto);
        app::CreaMaster(FileLavoro());
        auto p = Progetto(1);
        ASSERT_FALSE(Crea(*p, 0, 0, 10, 10).isEmpty());
        {
            db::Database d(FileLavoro());
            d.Execute("UPDATE DatiGenerali SET StatoBtn3 = 0, StatoBtn4 = 0, StatoBtn8 = 0");
            d.Execute(guasto);
        }
        p->sdOptions()->SetBottoneAbilitato(2, false);
        const QStringList prima = RigheZone();
        const QStringList poligoni = PoligoniZona(*p);

        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_TRUE(Crea(*p, 20, 0, 30, 10).isEmpty());
        EXPECT_EQ(RigheZone(), prima);
        EXPECT_EQ(PoligoniZona(*p), poligoni);
        db::Database d(FileLavoro());
        EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiCalidorane").toInt(), 1);
        EXPECT_FALSE(Generale("StatoBtn3").toBool());
        EXPECT_FALSE(p->sdOptions()->BottoneAbilitato(2));
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("disco pieno"));
        p->close();
    }
}

// SQLite's own writes of the project database failing as on a full disk,
// at each of them in turn: the zone is refused with one box naming the
// full disk and the file, and nothing of it stays.
TEST_F(Zone, AFullDiskAtTheDatabasesOwnWritesIsToldOnce)
{
    testsupport::GuastoSqlite::Installa();
    const struct {
        int risultato;
        const char* nome;
        bool giornali;
    } guasti[] = {{SQLITE_FULL, "SQLITE_FULL", false},
                  {SQLITE_IOERR_WRITE, "SQLITE_IOERR_WRITE", true}};
    for (const auto& g : guasti) {
        app::CreaMaster(FileLavoro());
        auto p = Progetto(1);
        ASSERT_FALSE(Crea(*p, 0, 0, 10, 10).isEmpty());
        const QStringList prima = RigheZone();
        const QStringList poligoni = PoligoniZona(*p);
        bool fallita = true;
        // A refused zone leaves the project as it was: the next write is tried.
        for (int n = 1; fallita && n < 50; ++n) {
            SCOPED_TRACE(QString("%1 at write %2").arg(g.nome).arg(n).toStdString());
            testsupport::Messaggi().Azzera();
            for (int r = 0; r < 3; ++r)
                testsupport::Messaggi().Prevedi(platform::rOK);
            testsupport::GuastoSqlite::Da(n, g.risultato, ENOSPC, "PrjCalidorane.dat", g.giornali);
            const QString id = Crea(*p, 20, 0, 30, 10);
            testsupport::GuastoSqlite::Fine();
            fallita = testsupport::GuastoSqlite::Fallite() > 0;
            const auto& box = testsupport::Messaggi().Messaggi();
            QStringList testi;
            for (const auto& m : box)
                testi << m.titolo + ": " + m.testo;
            if (!fallita) {
                EXPECT_FALSE(id.isEmpty());
                EXPECT_TRUE(box.isEmpty()) << testi.join('\n').toStdString();
                break;
            }
            EXPECT_TRUE(id.isEmpty());
            EXPECT_EQ(RigheZone(), prima);
            EXPECT_EQ(PoligoniZona(*p), poligoni);
            ASSERT_EQ(box.size(), 1) << testi.join('\n').toStdString();
            EXPECT_EQ(box[0].titolo, app::TitoloMostraErrore(platform::codici::DiscoPieno))
                << testi.join('\n').toStdString();
            EXPECT_TRUE(box[0].testo.contains(FileLavoro())) << box[0].testo.toStdString();
        }
        p->close();
        EXPECT_FALSE(fallita) << "the zone was never made";
    }
}

// Zone numbers stay dense: after a deletion and renumbering the next zone
// follows the last.
TEST_F(Zone, RenumberingClosesTheGaps)
{
    auto p = Progetto(1);
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(Crea(*p, 10.0 * i, 0, 10.0 * i + 10, 10).isEmpty());
    {
        db::Database d(FileLavoro());
        d.Execute("DELETE FROM DatiZone WHERE Zona = 2");
    }
    p->RinumeraZone();
    ASSERT_FALSE(Crea(*p, 50, 0, 60, 10).isEmpty());
    QStringList numeri;
    for (const QString& r : RigheZone())
        numeri << r.section('|', 0, 1);
    EXPECT_EQ(numeri, QStringList({"1|Z-1", "2|Z-3", "3|Z-4"}));
}

// A new zone takes the number after the highest and a default name no
// other zone has, whatever order the rows were stored in.
TEST_F(Zone, NumberAfterTheHighestAndAnUnusedName)
{
    struct Caso {
        const char* righe; // "ID:Zona:Descrizione" separated by ';'
        const char* attesa;
    };
    const Caso casi[] = {{"", "1|Z-1"},
                         {"1:5:Z-5;2:2:Z-2", "6|Z-6"},
                         {"1:1:Z-1;2:2:Z-3", "3|Z-4"},
                         {"1:2:Z-3;2:1:Z-4", "3|Z-5"},
                         {"1:1:Atrio", "2|Z-2"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.righe);
        app::CreaMaster(FileLavoro());
        {
            db::Database d(FileLavoro());
            for (const QString& r : QString(c.righe).split(';', Qt::SkipEmptyParts)) {
                const QStringList f = r.split(':');
                d.Execute("INSERT INTO DatiZone (ID, Zona, Descrizione) VALUES (?, ?, ?)",
                          {f[0].toInt(), f[1].toInt(), f[2]});
            }
        }
        auto p = Progetto(1);
        const QString id = Crea(*p, 0, 0, 10, 10);
        ASSERT_FALSE(id.isEmpty());
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT Zona, Descrizione FROM DatiZone WHERE id_grafico = ?", {id});
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs["Zona"].Testo() + "|" + rs["Descrizione"].Testo(), c.attesa);
        p->close();
    }
}

// The polygon of a new zone is drawn in the colour that follows the zones
// already drawn, also in a window opened on an existing project.
TEST_F(Zone, ColourFollowsTheZonesPresent)
{
    QStringList colori;
    {
        auto p = Progetto(1);
        for (int i = 0; i < 7; ++i)
            ASSERT_FALSE(Crea(*p, 10.0 * i, 0, 10.0 * i + 10, 10).isEmpty());
        p->close();
    }
    auto p = Apri(true);
    ASSERT_FALSE(Crea(*p, 0, 20, 10, 30).isEmpty());
    db::Database d(FileLavoro());
    db::Recordset rs(d, "SELECT id_grafico FROM DatiZone ORDER BY Zona");
    QHash<QString, QString> colore;
    for (const QString& e : Sezione(p->NomeDBGraficoMAIN, "E"))
        colore.insert(e.section('|', 0, 0), e.section('|', 3, 3));
    for (; !rs.EOF_(); rs.MoveNext())
        colori << colore.value(rs["id_grafico"].Testo());
    EXPECT_EQ(colori.join(','), "8,9,10,11,12,13,8,9");
    EXPECT_EQ(p->IndiceColoreZona, 2) << "the zone after them takes the third colour";
}

// The rows come first: when they cannot be written nothing is drawn, and
// the main graphic database stays as it was on disk.
TEST_F(Zone, RowsThatFailLeaveTheDrawingUntouched)
{
    auto p = Progetto(1);
    ASSERT_FALSE(Crea(*p, 0, 0, 10, 10).isEmpty());
    {
        db::Database d(FileLavoro());
        d.Execute("CREATE TRIGGER guasto BEFORE INSERT ON DatiZone BEGIN SELECT RAISE(ABORT, "
                  "'disco pieno'); END");
    }
    QFile dbf(p->NomeDBGraficoMAIN + ".dbf");
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    const QByteArray prima = dbf.readAll();
    dbf.close();
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_TRUE(Crea(*p, 20, 0, 30, 10).isEmpty());
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dbf.readAll() == prima) << "the main graphic database was written";
    EXPECT_EQ(RigheZone().size(), 1);
}

// A corner clicked near a zone's vertex lands on it; the zone style is
// written into every zone polygon.
TEST_F(Zone, CornerSnapsAndZoneStyles)
{
    auto p = Progetto(1);
    const QString id = Crea(*p, 10, 10, 40, 30);
    ASSERT_FALSE(id.isEmpty());
    double x = 40.05, y = 9.95;
    p->AgganciaPuntoAlLocale(x, y);
    EXPECT_DOUBLE_EQ(p->Curr_X_Click, 40);
    EXPECT_DOUBLE_EQ(p->Curr_Y_Click, 10);
    x = 40.2;
    y = 50;
    p->AgganciaPuntoAlLocale(x, y);
    EXPECT_DOUBLE_EQ(p->Curr_X_Click, 40.2);

    for (const char* stile : {"7", "1"}) {
        p->AggiornaStileZone(stile);
        ASSERT_EQ(PoligoniZona(*p).size(), 1);
        EXPECT_EQ(PoligoniZona(*p)[0].section('|', 2, 2), QString("POLYGON   ") + stile);
        EXPECT_EQ(PoligoniZona(*p)[0].section('|', 4, 4), "256");
    }
    p->EvidenziaZonaSelezionata(id, "7", false);
    EXPECT_EQ(PoligoniZona(*p)[0].section('|', 2, 2), "POLYGON   7");
}
