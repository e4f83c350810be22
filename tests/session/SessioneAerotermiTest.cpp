#include "CanvasFixture.h"

#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/ComandiTubi.h"
#include "ui/buttonbar/sdBarEX.h"
#include "units/Aerotermi.h"
#include "units/mSceltaUSP.h"

#include <QPushButton>
#include <QTableView>

// The designer's session with door air-curtain units: two units placed at
// the doors of a hall, a supply-and-return main from the plant room, and
// each unit's supply and return connection joined to the main.
namespace
{

class SessioneAerotermi : public CanvasFixture
{
protected:
    static constexpr double U = 100;

    void SetUp() override
    {
        pipes::InstallaTubi();
        units::InstallaAerotermi();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        p->Unita = U;
        p->PassoHSnap = p->PassoVSnap = 1 / U;
        Vista(-400, -200, 2200, 1000);
        QObject::connect(&scelta, &QTimer::timeout, [this] { RispondiScelta(); });
        scelta.start(0);
    }
    void TearDown() override
    {
        scelta.stop();
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneUSP>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }
    void Pagina(int pagina)
    {
        p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(pagina)));
        QApplication::processEvents();
    }
    // The model choice: the first answer picks the model, the next ones keep
    // it while units remain to place, then the choice closes.
    void RispondiScelta()
    {
        if (!p)
            return;
        for (auto* d : p->findChildren<units::mSceltaUSP*>()) {
            if (!d->isVisible())
                continue;
            if (daPosare == 0) {
                d->cmdAnnulla_Click();
                return;
            }
            --daPosare;
            QAbstractItemModel* m = d->Griglia()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 1).data().toString() == modello)
                    d->Griglia()->setCurrentIndex(m->index(r, 1));
            modello.clear();
            d->PulsanteOK()->click();
            return;
        }
    }
    // A pipe run of the pipe bar's button from node to node.
    void Tubo(int pulsante, QPointF da, QPointF a)
    {
        emit p->tlbFunzioniTubi()->BtnClick(qint16(pulsante), QString());
        Punta(da.x(), da.y());
        Punta(a.x(), a.y());
        Scegli("mnTerminaIns");
        Destro(a.x(), a.y());
    }
    QString Attacco(const QString& id)
    {
        return Campo(p->NomeDBGraficoCALID, id, "VX1") + "," +
               Campo(p->NomeDBGraficoCALID, id, "VY1");
    }

    QTimer scelta;
    QString modello;
    int daPosare = 0;
};

} // namespace

TEST_F(SessioneAerotermi, TwoUnitsAtTheDoorsJoinedToTheMain)
{
    // A hall of one zone at 15 °C, water 80/20.
    DisegnaLocale({{0, 0}, {2000, 0}, {2000, 800}, {0, 800}});
    ASSERT_TRUE(DisegnaZona(0, 0, 2000, 800));
    Valore("UPDATE DatiZone SET Temperatura = 15");
    Valore("UPDATE DatiGenerali SET TMandata = 80, DT = 20");
    p->DataDatiGenerali().Refresh();

    // The door-unit page: two units of the smallest model at the doors.
    Pagina(project::Pagina::DisegnoUSP);
    modello = "KVA 08-2";
    daPosare = 2;
    RispondiPick({{600, 600}, {1400, 600}});
    emit p->tlbFunzioniUSP()->BtnClick(0, QString());
    db::Database d(FileLavoro());
    db::Recordset usp(d, "SELECT * FROM DatiUSP ORDER BY IDusp");
    QStringList numeri, mandate, ritorni;
    for (; !usp.EOF_(); usp.MoveNext()) {
        numeri << usp["NumeroAerotermoSuDisegno"].Testo();
        EXPECT_EQ(usp["PortataUSP"].Reale(), 346);
        EXPECT_EQ(usp["DpUSP"].Reale(), 1859);
        mandate << usp["id_graficoAttacco1"].Testo().trimmed();
        ritorni << usp["id_graficoAttacco2"].Testo().trimmed();
    }
    ASSERT_EQ(numeri, QStringList({"1,1S", "1,2S"}));
    EXPECT_EQ(Attacco(mandate[0]), "625,545");
    EXPECT_EQ(Attacco(ritorni[1]), "1375,545");

    // The pipe page: the plant room west of the hall, the main along the
    // south wall, then each unit's supply and return down to it.
    Pagina(project::Pagina::DisegnoTubi);
    RispondiPick({{-200, 100}});
    emit p->tlbFunzioniTubi()->BtnClick(0, QString());
    emit p->tlbFunzioniTubi()->BtnClick(1, QString());
    Punta(-200, 210); // the plant room's connection
    Punta(1800, 200); // the free end
    Punta(-200, 200); // the corner
    Scegli("mnTerminaIns");
    Destro(1800, 200);
    ASSERT_EQ(Conta("DatiTubi"), 2);
    for (int i = 0; i < 2; ++i) {
        const double x = 600 + 800 * i;
        Tubo(2, {x + 25, 545}, {x + 25, 200});
        Tubo(3, {x - 25, 545}, {x - 25, 200});
    }
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());

    // Every unit connection carries its pipe, recorded as a door-unit node
    // of the strip drawing, and the pipe ends at the connection.
    for (const QString& id : mandate + ritorni) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(pipes::EsisteTuboAlNodo(*p, id, "DBCCalid"));
        const QVariant tipo = Valore("SELECT TipoNodoI FROM DatiTubi WHERE id_graficoNodoI = ? "
                                     "AND DBGraficoNodoI = 'DBCCalid'",
                                     {id});
        EXPECT_EQ(tipo.toInt(), 11);
    }
    // The supply run is a supply pipe, the return run a return pipe. The
    // ids are those of the strip drawing: a pipe of the main drawing may
    // carry the same id text.
    auto Tipologia = [&](const QString& id) {
        return Valore("SELECT Tipologia FROM DatiTubi WHERE id_graficoNodoI = ? AND "
                      "DBGraficoNodoI = 'DBCCalid'",
                      {id})
            .toInt();
    };
    for (const QString& id : mandate)
        EXPECT_EQ(Tipologia(id), 2);
    for (const QString& id : ritorni)
        EXPECT_EQ(Tipologia(id), 3);

    // Back on the door-unit page the second unit turns half round: its
    // connections come above it and the two pipes' ends go with them.
    Pagina(project::Pagina::DisegnoUSP);
    Scegli("mnRuotaP180");
    Destro(1400, 600);
    auto Inizio = [&](const QString& id) {
        db::Recordset rs(d,
                         "SELECT VX1, VY1 FROM DatiTubi WHERE id_graficoNodoI = ? AND "
                         "DBGraficoNodoI = 'DBCCalid' AND OrdineSegmento = 1",
                         {id});
        return rs.EOF_() ? QString() : rs["VX1"].Testo() + "," + rs["VY1"].Testo();
    };
    EXPECT_EQ(Attacco(mandate[1]), "1375,655");
    EXPECT_EQ(Inizio(mandate[1]), "1375,655");
    EXPECT_EQ(Inizio(ritorni[1]), "1425,655");

    // The first unit goes, with the pipes at both its connections; the
    // main and the second unit's pipes stay.
    const int tubiPrima = Conta("DatiTubi");
    testsupport::Messaggi().Prevedi(platform::rSi);
    Scegli("mnCancellaAerotermo");
    Destro(600, 600);
    EXPECT_EQ(Conta("DatiUSP"), 1);
    EXPECT_FALSE(pipes::EsisteTuboAlNodo(*p, mandate[0], "DBCCalid"));
    EXPECT_FALSE(pipes::EsisteTuboAlNodo(*p, ritorni[0], "DBCCalid"));
    EXPECT_TRUE(pipes::EsisteTuboAlNodo(*p, mandate[1], "DBCCalid"));
    EXPECT_EQ(Conta("DatiTubi"), tubiPrima - 2);
    EXPECT_GT(Valore("SELECT COUNT(*) FROM DatiTubi WHERE Tipologia = 1").toInt(), 0);
}
