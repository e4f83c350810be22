#include "CanvasFixture.h"

#include "TestSupport.h"
#include "db/DataControl.h"
#include "pipes/ComandiTubi.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "project/GriglieProgetto.h"
#include "sizing/DettaglioZona.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiZona.h"
#include "strips/Strisce.h"
#include "ui/buttonbar/sdBar.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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
        strips::InstallaStrisce();
        sizing::InstallaDimensionamento();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    }
    void TearDown() override
    {
        sizing::ImpostaEsecuzioneDettaglioZona(nullptr);
        sizing::ImpostaEsecuzioneDatiCalidorane(nullptr);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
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
    // The building of the story and its three zones.
    void EdificioETreZone()
    {
        DisegnaLocale({{0, 0}, {80, 0}, {80, 40}, {40, 40}, {40, 70}, {0, 70}});
        ASSERT_TRUE(DisegnaZona(0, 0, 40, 40));
        ASSERT_TRUE(DisegnaZona(40, 0, 80, 40));
        ASSERT_TRUE(DisegnaZona(0, 40, 40, 70));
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

TEST_F(Sessione, EachZoneGetsItsRequirementThenItsStripsAreSized)
{
    EdificioETreZone();
    // The pointer over the drawing shows where it is, in metres.
    ASSERT_EQ(p->Unita, 1);
    const auto* x = p->findChild<QLabel*>("lblValX");
    const auto* y = p->findChild<QLabel*>("lblValY1");
    ASSERT_TRUE(x && y);
    Muovi(12, 34);
    EXPECT_EQ(x->text(), "12.00");
    EXPECT_EQ(y->text(), "34.00");

    // The zone page: each zone's dialog, from the grid's detail button,
    // with its height, room temperature and known requirement.
    struct Zona {
        const char* altezza;
        const char* temperatura;
        const char* fabbisogno;
    };
    const Zona zone[] = {{"6", "18", "24000"}, {"5", "16", "18000"}, {"4", "20", "9000"}};
    p->sdOptions_BtnClick(2);
    ASSERT_EQ(p->PaginaCorrente, project::Pagina::DatiZone);
    int aperte = 0;
    for (int i = 0; i < 3; ++i) {
        const Zona& z = zone[i];
        sizing::ImpostaEsecuzioneDettaglioZona([&](sizing::mDatiZona& d) {
            ++aperte;
            d.Form_Load();
            d.Form_Activate();
            d.cmbHCalidoraneZona->setEditText(z.altezza);
            d.cmbHCalidoraneZona_LostFocus();
            d.cmbTemperaturaAmbiente->setEditText(z.temperatura);
            d.cmbTemperaturaAmbiente_LostFocus();
            d.OptCalcOption[0]->click();
            d.txtFabbisognoDellaZona->setText(z.fabbisogno);
            d.tlbOpzioni_BtnClick(0);
        });
        p->DataDatiZone().ImpostaRigaCorrente(i);
        p->Griglie().btnDettaglioZona()->click();
    }
    EXPECT_EQ(aperte, 3);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
    QStringList righe;
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT Zona, \"Altezza CL\", Temperatura, Fabbisogno, VolumeZona "
                            "FROM DatiZone ORDER BY Zona");
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            righe << QStringList{rs["Zona"].Testo(), rs["Altezza CL"].Testo(),
                                 rs["Temperatura"].Testo(), rs["Fabbisogno"].Testo(),
                                 rs["VolumeZona"].Testo()}
                         .join('|');
    }
    EXPECT_EQ(righe, (QStringList{"1|6|18|24000|9600", "2|5|16|18000|8000", "3|4|20|9000|4800"}));

    // The strip page: each strip row's dialog, from the grid's detail
    // button; Calculate chooses the model and the number of strips.
    p->sdOptions_BtnClick(3);
    ASSERT_EQ(p->PaginaCorrente, project::Pagina::DatiCalid);
    QList<qint32> calcolate;
    for (int i = 0; i < 3; ++i) {
        sizing::ImpostaEsecuzioneDatiCalidorane([&](sizing::mDatiCalidorane& d) {
            d.Form_Load();
            d.Form_Activate();
            calcolate << d.IDCalid();
            d.optCalcoli[0]->click();
            d.tlbOpzioni_BtnClick(4);
            EXPECT_FALSE(d.lblResaTot->text().isEmpty());
            d.tlbOpzioni_BtnClick(0);
        });
        p->DataDatiCalid().ImpostaRigaCorrente(i);
        p->Griglie().btnDettaglioCalid()->click();
    }
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty())
        << testsupport::Messaggi().Messaggi().value(0).testo.toStdString();
    ASSERT_EQ(calcolate.size(), 3);

    db::Database d(FileLavoro());
    db::Recordset rs(d, "SELECT c.ID, c.Modello, c.NLinee, c.Resa, c.DaRicalcolare, "
                        "z.Fabbisogno, z.Zona FROM DatiCalidorane c JOIN DatiZone z ON "
                        "z.ID = c.IDZona ORDER BY z.Zona");
    ASSERT_EQ(rs.RecordCount(), 3);
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        SCOPED_TRACE(rs["Zona"].Testo().toStdString());
        EXPECT_TRUE(calcolate.contains(qint32(rs["ID"].Lungo())));
        EXPECT_FALSE(rs["Modello"].Testo().isEmpty());
        EXPECT_GT(rs["NLinee"].Lungo(), 0);
        EXPECT_GE(rs["Resa"].Valore().toDouble(), rs["Fabbisogno"].Valore().toDouble())
            << "the chosen strips cover the zone";
        EXPECT_EQ(rs["DaRicalcolare"].Lungo(), 0);
    }
    p->DataDatiCalid().Refresh();
    EXPECT_EQ(p->DataDatiCalid().Rs().RecordCount(), 3) << "the strip grid shows them";
}

} // namespace
