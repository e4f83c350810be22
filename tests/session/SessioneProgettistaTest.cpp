#include "CanvasFixture.h"

#include "Modali.h"
#include "TestSupport.h"
#include "app/mOpzioni.h"
#include "app/modGenerale.h"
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
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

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
    EXPECT_EQ(x->text(), "12,00");
    EXPECT_EQ(y->text(), "34,00");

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

TEST_F(Sessione, ANewBuildingTotalSharesEveryZoneAgainAndTheGridShowsTheSumAgainstIt)
{
    EdificioETreZone();
    p->sdOptions_BtnClick(2);
    ASSERT_EQ(p->PaginaCorrente, project::Pagina::DatiZone);
    // Each zone its share of a 20,000 W building: 60, 50 and 20 %, through
    // the dialog's own window; beyond 100 % the designer is told, once a sum.
    const char* quote[] = {"60", "50", "20"};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            testsupport::Messaggi().Prevedi(platform::rOK);
        testsupport::AlDialogo<sizing::mDatiZona>([&, i](sizing::mDatiZona& d) {
            if (i == 0) {
                d.OptCalcOption[2]->click();
                d.txtFabbisognoTotale1->setText("20000");
                d.txtFabbisognoTotale1_LostFocus();
            }
            d.cmbHCalidoraneZona->setEditText("4");
            d.txtPercentuale->setText(quote[i]);
            d.txtPercentuale_LostFocus();
            // The last zone: the building turns out to need 10,000 W.
            if (i == 2) {
                d.txtFabbisognoTotale1->setText("10000");
                d.txtFabbisognoTotale1_LostFocus();
            }
            d.tlbOpzioni_BtnClick(0);
        });
        p->DataDatiZone().ImpostaRigaCorrente(i);
        p->Griglie().btnDettaglioZona()->click();
    }
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 2);
    // 10,000 W x 60, 50, 20 % (worked by hand): every share follows the new total.
    QStringList righe;
    {
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT Zona, TipoDiCalcolo, Fabbisogno FROM DatiZone ORDER BY Zona");
        for (; !rs.EOF_(); rs.MoveNext())
            righe << rs["Zona"].Testo() + "|" + rs["TipoDiCalcolo"].Testo() + "|" +
                         QString::number(rs["Fabbisogno"].Reale());
    }
    EXPECT_EQ(righe, (QStringList{"1|3|6000", "2|3|5000", "3|3|2000"}));
    EXPECT_EQ(Valore("SELECT FabbisognoTotaleEdificio FROM DatiGenerali").toDouble(), 10000);
    // The grid shows 13,000 W against the building's 10,000 W.
    const auto* somma = p->findChild<QLabel*>("lblSommaZone");
    ASSERT_NE(somma, nullptr);
    EXPECT_TRUE(somma->isVisible());
    EXPECT_EQ(somma->text(),
              app::CaricaTesto(855).arg(app::Formatta(13000, 0), app::Formatta(10000, 0)));
}

// A German designer's project: the rows the dialogs write in German follow
// the designer into French when the language is changed in the options,
// and the French strip dialog shows the strip's orientation.
TEST_F(Sessione, AGermanProjectsArchiveTextsFollowTheLanguageChangedInTheOptions)
{
    constexpr int tedesco = 3000, francese = 2000;
    p.reset();
    QFile::remove(FileLavoro());
    app::CreaMaster(FileLavoro());
    app::IMPOSTAZIONI.LINGUA = tedesco;
    ApriFinestra();
    EdificioETreZone();
    auto archivio = [](const char* tabella, const char* colonna, const QString& testo) {
        db::Database a(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
        return a
            .Valore(QStringLiteral("SELECT [%1] FROM %2 WHERE [%3] = ?")
                        .arg(francese)
                        .arg(tabella, colonna),
                    {testo})
            .toString();
    };

    // The first zone's requirement by the simplified calculation: one
    // uninsulated masonry wall, not exposed; the others a known one.
    p->sdOptions_BtnClick(2);
    QStringList misure; // area, sides and volume as the German dialog shows them
    for (int i = 0; i < 3; ++i) {
        testsupport::AlDialogo<sizing::mDatiZona>([i, &misure](sizing::mDatiZona& d) {
            d.cmbHCalidoraneZona->setEditText("5");
            d.cmbHCalidoraneZona_LostFocus();
            d.cmbTemperaturaAmbiente->setEditText("18");
            d.cmbTemperaturaAmbiente_LostFocus();
            misure << d.lblSupPiantaZona->text() + " | " + d.lblLatoXZona->text() + " x " +
                          d.lblLatoYZona->text() + " | " + d.lblVolume->text();
            if (i > 0) {
                d.OptCalcOption[0]->click();
                d.txtFabbisognoDellaZona->setText("9000");
                d.tlbOpzioni_BtnClick(0);
                return;
            }
            d.OptCalcOption[3]->click();
            d.cmdAggiungiElemento_Click();
            QAbstractItemModel* m = d.grdCalcoloSemplificato->model();
            const int riga = m->rowCount() - 1;
            for (const auto& [campo, testo] : {std::pair{"Struttura", "Vollmauerwerk ungedämmt"},
                                               {"CoefEsposizione", "Horizontal / nicht exponiert"},
                                               {"Sup", "100"},
                                               {"DT", "20"}})
                for (int c = 0; c < m->columnCount(); ++c)
                    if (d.dbCalcSemplificato().Rs().FieldName(c) == QLatin1String(campo))
                        EXPECT_TRUE(m->setData(m->index(riga, c), QString::fromUtf8(testo)));
            d.cmdAggiornaSemplificato->click();
            d.tlbOpzioni_BtnClick(0);
        });
        p->DataDatiZone().ImpostaRigaCorrente(i);
        p->Griglie().btnDettaglioZona()->click();
    }
    // Each zone's strips calculated: the model is chosen from the archive.
    p->sdOptions_BtnClick(3);
    for (int i = 0; i < 3; ++i) {
        testsupport::AlDialogo<sizing::mDatiCalidorane>([](sizing::mDatiCalidorane& d) {
            d.optCalcoli[0]->click();
            d.tlbOpzioni_BtnClick(4);
            d.tlbOpzioni_BtnClick(0);
        });
        p->DataDatiCalid().ImpostaRigaCorrente(i);
        p->Griglie().btnDettaglioCalid()->click();
    }
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty())
        << testsupport::Messaggi().Messaggi().value(0).testo.toStdString();
    // Worked out by hand from the zones drawn, 5 m high, with the German
    // decimal comma.
    EXPECT_EQ(misure,
              QStringList({"1600,00 | 40,00 x 40,00 | 8000,0", "1600,00 | 40,00 x 40,00 | 8000,0",
                           "1200,00 | 40,00 x 30,00 | 6000,0"}));

    // The texts as the German dialogs wrote them.
    auto righe = [this] {
        QStringList r;
        db::Database d(FileLavoro());
        for (const char* sql :
             {"SELECT Orientamento || '|' || Modello || '|' || lblAndataRitorno FROM "
              "DatiCalidorane ORDER BY ID",
              "SELECT Struttura || '|' || CoefEsposizione FROM ZoneCalcSemplificato"})
            for (db::Recordset rs(d, sql); !rs.EOF_(); rs.MoveNext())
                r << rs[0].Testo();
        return r;
    };
    const QStringList tedeschi = righe();
    ASSERT_EQ(tedeschi.size(), 4);
    EXPECT_EQ(tedeschi[3], "Vollmauerwerk ungedämmt|Horizontal / nicht exponiert");

    // French, picked in the options dialog of the project window.
    testsupport::AlDialogo<app::mOpzioni>([](app::mOpzioni& d) {
        const int i = d.cmbLingua->findData(francese);
        d.cmbLingua->setCurrentIndex(i);
        emit d.cmbLingua->activated(i);
        d.btnOK->click();
    });
    p->azione("mnOpzioni")->trigger();
    EXPECT_EQ(app::IMPOSTAZIONI.LINGUA, francese);
    EXPECT_EQ(Valore("SELECT OffsetLingua FROM DatiGenerali").toInt(), francese);
    QStringList attesi;
    for (int i = 0; i < 3; ++i) {
        const QStringList t = tedeschi[i].split('|');
        attesi << archivio("ComboOrientamento", "3000", t[0]) + "|" +
                      archivio("ComboModelli", "3000", t[1]) + "|" +
                      app::TestoChiave(francese + 10);
    }
    attesi << archivio("ComboStruttura", "3000", "Vollmauerwerk ungedämmt") + "|" +
                  archivio("ComboCoeffEsposizione", "3000", "Horizontal / nicht exponiert");
    EXPECT_EQ(attesi[3], "Maçonnerie pleine non isolée|Horizontal / non exposé");
    EXPECT_EQ(righe(), attesi);

    // The French strip dialog shows the strip's orientation.
    QString orientamento;
    testsupport::AlDialogo<sizing::mDatiCalidorane>([&](sizing::mDatiCalidorane& d) {
        orientamento = d.cmbOrientamento->currentText();
        d.tlbOpzioni_BtnClick(0);
    });
    p->DataDatiCalid().ImpostaRigaCorrente(0);
    p->Griglie().btnDettaglioCalid()->click();
    EXPECT_EQ(orientamento, attesi[0].section('|', 0, 0));
    EXPECT_FALSE(orientamento.isEmpty());
}
