/*
 * Drives the strip sizing dialog end to end. Each case writes a zone and an unsized strip row to
 * the database, then opens the dialog on that row. The calculate button fills the row's line count
 * and the draw button lays the strips out. Static hooks stand in for the popup choice and the
 * sub-zone dialog, so they are reset after each test.
 */
#include "StrisceFixture.h"

#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiSottozone.h"

using namespace provastrisce;

namespace
{

// Button indices passed to tlbOpzioni_BtnClick.
constexpr int calcola = 4, disegna = 5;

class Dialogo : public StrisceFixture
{
protected:
    void TearDown() override
    {
        // Clearing both static hooks stops a lambda that captures a finished test's locals from
        // reaching the next test.
        sizing::mDatiCalidorane::ImpostaSceltaPopup(nullptr);
        sizing::mDatiSottozone::ImpostaEsecuzione(nullptr);
        StrisceFixture::TearDown();
    }

    // A zone of 40 x 20 m (drawn at 100 units a metre) needing 8 kW, with
    // a strip row the dialog has not sized yet.
    qint32 RigaDaDimensionare(int numero, int tipo, QString* idGrafico)
    {
        // Each zone number shifts the zone by 3000 units in y, so the zones of one test never
        // overlap.
        const qint32 zona =
            Zona(numero, 0, (numero - 1) * 3000, 4000, (numero - 1) * 3000 + 2000, idGrafico);
        db::Database d(File());
        d.Execute("UPDATE DatiZone SET LatoX = 40, LatoY = 20, \"Altezza CL\" = 6, Fabbisogno "
                  "= 8000 WHERE ID = ?",
                  {zona});
        d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico, TipoAndataRitorno, ValoreY, "
                  "\"Altezza CL\", Orientamento, LunghezzaLinee, TipoDiCalcolo, DaRicalcolare) "
                  "VALUES (?, ?, ?, 1, 6, ?, 30, 0, 0)",
                  {zona, *idGrafico, tipo, OrizzSinistro});
        // The highest ID is the row just inserted.
        return d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
    }

    std::unique_ptr<sizing::mDatiCalidorane> Apri(qint32 id)
    {
        // The sub-zone dialog returns 0 without being shown.
        sizing::mDatiSottozone::ImpostaEsecuzione([](sizing::mDatiSottozone&) { return 0; });
        db::DataControl& calid = progetto->DataDatiCalid();
        // Refreshed first so the row just inserted can be found and made current.
        calid.Refresh();
        calid.Rs().FindFirst("ID", id);
        auto d = std::make_unique<sizing::mDatiCalidorane>();
        sizing::ProgettoStrisce p;
        p.dataDatiCalid = &calid;
        p.strisce = &Strisce();
        // Does nothing with the ids it gets.
        p.cancellaLineeSottozone = [](const QStringList&) {};
        d->SetProgetto(p);
        d->SetUnita(U);
        d->SetNomeProgetto(File());
        d->SetTempMandata(80);
        d->SetDT(20);
        d->SetIDCalid(id);
        // Loaded and activated only after every setting above is in place.
        d->Form_Load();
        d->Form_Activate();
        return d;
    }
};

} // namespace

TEST_F(Dialogo, ZonesSizedThroughTheStripDialogAreLaidOut)
{
    struct Caso {
        const char* nome;
        int tipo;
        int popup;    // the start-connection entry chosen (0 none)
        int risposta; // the inlet question's answer (0 none)
        const char* primoCodice;
    };
    const std::vector<Caso> casi{{"same side", 0, 0, platform::rSi, "A"},
                                 {"opposite sides", 1, 0, 0, "A"},
                                 {"B series from a flow header", 4, 1, 0, "A"}};
    int numero = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString idGrafico;
        const qint32 id = RigaDaDimensionare(++numero, c.tipo, &idGrafico);
        // Answers the start-connection popup with the case's entry.
        sizing::mDatiCalidorane::ImpostaSceltaPopup([&] { return c.popup; });
        auto dialogo = Apri(id);
        // Messages raised while opening are discarded.
        testsupport::Messaggi().Azzera();
        dialogo->tlbOpzioni_BtnClick(calcola);
        db::Database d(File());
        const int linee = d.Valore("SELECT NLinee FROM DatiCalidorane WHERE ID = ?", {id}).toInt();
        ASSERT_GT(linee, 0);
        // Only the same-side case expects the inlet question, and it answers yes.
        if (c.risposta)
            testsupport::Messaggi().Prevedi(c.risposta);
        dialogo->tlbOpzioni_BtnClick(disegna);
        EXPECT_EQ(d.Valore("SELECT count(*) FROM LunghezzeStriscie WHERE ID_Calidorane = ?", {id})
                      .toInt(),
                  linee);
        // Strips of the sized length, centred in the zone, on its layer.
        const QString striscia = d.Valore("SELECT id_graficoStriscia FROM LunghezzeStriscie WHERE "
                                          "ID_Calidorane = ? ORDER BY ID",
                                          {id})
                                     .toString();
        const Entita s = Calid(striscia);
        ASSERT_TRUE(s.trovata);
        EXPECT_EQ(s.layer, IdLayerZona(idGrafico));
        // The zone runs from 0 to 4000 in x, so its centre is 2000. 3000 units is the 30 m
        // LunghezzaLinee at 100 units a metre.
        EXPECT_NEAR(s.x, 2000, 0.1);
        EXPECT_NEAR(s.vx2, 3000, 0.1);
        const QString attacco = d.Valore("SELECT id_graficoAttacco1 FROM LunghezzeStriscie WHERE "
                                         "ID_Calidorane = ? ORDER BY ID",
                                         {id})
                                    .toString();
        // The case's start code lands on the first connection of the first strip.
        EXPECT_EQ(Calid(attacco).text, QString::fromLatin1(c.primoCodice));
    }
}
