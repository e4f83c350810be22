#include "CanvasFixture.h"

#include "db/DataControl.h"
#include "pipes/ComandiTubi.h"
#include "ui/buttonbar/sdBar.h"
#include "ui/buttonbar/sdBarEX.h"

// A designer's session on a new project, step by step through the real
// project window: later subsystems add their steps (zone data, strips,
// pipes, network, print) to this story.
namespace
{

class Sessione : public CanvasFixture
{
protected:
    void SetUp() override
    {
        pipes::InstallaTubi();
        CanvasFixture::SetUp();
    }
    void TearDown() override
    {
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }
    // The pipe rows: "pipe number|segment|kind|x1,y1-x2,y2|start node kind>end node kind".
    QStringList RigheTubi()
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM DatiTubi ORDER BY OrdineTubo, OrdineSegmento");
        for (; !rs.EOF_(); rs.MoveNext())
            r << QStringList{rs["OrdineTubo"].Testo(), rs["OrdineSegmento"].Testo(),
                             rs["Tipologia"].Testo(),
                             QStringLiteral("%1,%2-%3,%4")
                                 .arg(rs["VX1"].Reale())
                                 .arg(rs["VY1"].Reale())
                                 .arg(rs["VX2"].Reale())
                                 .arg(rs["VY2"].Reale()),
                             rs["TipoNodoI"].Testo() + ">" + rs["TipoNodoF"].Testo()}
                     .join('|');
        return r;
    }
    // The rows of every zone: "number|name|sides|area|strip row present".
    QStringList RigheZone()
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d,
                         "SELECT DatiZone.Zona, DatiZone.Descrizione, DatiZone.LatoX, "
                         "DatiZone.LatoY, DatiZone.Sup_pianta, COUNT(DatiCalidorane.ID) AS "
                         "Strisce, MAX(DatiCalidorane.Orientamento) AS Orientamento FROM DatiZone "
                         "LEFT JOIN DatiCalidorane ON DatiCalidorane.IDZona = DatiZone.ID AND "
                         "DatiCalidorane.id_grafico = DatiZone.id_grafico GROUP BY DatiZone.ID "
                         "ORDER BY DatiZone.Zona");
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            r << QStringList{rs["Zona"].Testo(),
                             rs["Descrizione"].Testo(),
                             rs["LatoX"].Testo() + "x" + rs["LatoY"].Testo(),
                             rs["Sup_pianta"].Testo(),
                             rs["Strisce"].Testo(),
                             rs["Orientamento"].Testo().isEmpty() ? "-" : "orientamento"}
                     .join('|');
        return r;
    }
};

TEST_F(Sessione, NewProjectOutlineAndZonesEachWithItsRows)
{
    // A new project opens on its general data; the designer goes to the
    // building-and-zones page (the fixture did) and draws the building.
    EXPECT_EQ(p->PaginaCorrente, project::Pagina::DisegnoZone);
    EXPECT_FALSE(p->azione("mnZone")->isVisible()) << "no zones before the building";
    DisegnaLocale({{0, 0}, {80, 0}, {80, 40}, {40, 40}, {40, 70}, {0, 70}});
    EXPECT_EQ(EntitaMain("1").size(), 1);
    EXPECT_TRUE(p->azione("mnZone")->isVisible());

    // Three zones, one of them refused for lying over another.
    EXPECT_TRUE(DisegnaZona(0, 0, 40, 40));
    EXPECT_TRUE(DisegnaZona(40, 0, 80, 40));
    EXPECT_FALSE(DisegnaZona(30, 30, 50, 50));
    EXPECT_TRUE(DisegnaZona(0, 40, 40, 70));
    EXPECT_EQ(RigheZone(),
              (QStringList{"1|Z-1|40x40|1600|1|orientamento", "2|Z-2|40x40|1600|1|orientamento",
                           "3|Z-3|40x30|1200|1|orientamento"}));
    EXPECT_EQ(EntitaMain("4").size(), 3);
    EXPECT_EQ(p->DataDatiZone().Rs().RecordCount(), 3) << "the zone grid shows them";
    for (qint16 i = 2; i <= 4; ++i)
        EXPECT_TRUE(p->sdOptions()->BottoneAbilitato(i)) << "page button " << i;

    // Closed and opened again: the drawing and the rows are kept.
    p->close();
    ApriFinestra(true);
    EXPECT_EQ(EntitaMain("1").size(), 1);
    EXPECT_EQ(EntitaMain("4").size(), 3);
    EXPECT_EQ(RigheZone().size(), 3);
    EXPECT_TRUE(p->azione("mnZone")->isVisible());

    // The pipe page: the plant room in the first zone, and a supply and
    // return main from it, round a corner, into the second zone.
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
    EXPECT_EQ(p->PaginaCorrente, project::Pagina::DisegnoTubi);
    RispondiPick({{20, 20}});
    emit p->tlbFunzioniTubi()->BtnClick(0, QString());
    EXPECT_EQ(EntitaMain().filter("INSERT").size(), 1) << "the plant room";
    emit p->tlbFunzioniTubi()->BtnClick(1, QString());
    Punta(20.2, 21.2);
    Punta(60, 20);
    Punta(20, 30);
    Scegli("mnTerminaIns");
    Destro(20, 30);
    EXPECT_EQ(Modo(), 0);
    const QStringList tubi = {"1|1|1|20,21.1-20,30|4>1", "1|2|1|20,30-60,20|4>1"};
    EXPECT_EQ(RigheTubi(), tubi);

    // Closed and opened again: the pipe is kept, drawn and stored.
    p->close();
    ApriFinestra(true);
    EXPECT_EQ(RigheTubi(), tubi);
    const QString tubo = Valore("SELECT id_grafico FROM DatiTubi").toString();
    QStringList linee;
    for (const QString& e : EntitaMain())
        if (Id(e) == tubo)
            linee << e;
    EXPECT_EQ(linee.size(), 2);
}

TEST_F(Sessione, AnAnnotationPolylineEndsAndCancelsFromTheMenuItSharesWithThePipes)
{
    const struct {
        const char* voce;
        int segmenti;
    } casi[] = {{"mnTerminaIns", 2}, {"mnAnnullaIns", 0}};
    for (const auto& c : casi) {
        const int prima = EntitaMain("5").size();
        C().Comando("mnDisegnaPolilinea");
        Punta(10, 10);
        Punta(30, 10);
        Punta(30, 30);
        ASSERT_EQ(EntitaMain("5").size(), prima + 2) << c.voce;
        Scegli(c.voce);
        Destro(30, 30);
        EXPECT_EQ(EntitaMain("5").size(), prima + c.segmenti) << c.voce;
        EXPECT_EQ(Modo(), 0) << c.voce;
        EXPECT_TRUE(C().Stato().IDEntitaCorrente.isEmpty()) << c.voce;
    }
}

} // namespace
