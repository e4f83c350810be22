#include "AerotermiFixture.h"
#include "Modali.h"

#include "canvas/mDimensioneTesti.h"
#include "engine/CacheTesti.h"
#include "engine/DatabaseGrafico.h"
#include "engine/StatoVista.h"
#include "graphicdb/RecordGrafici.h"
#include "units/PosizioniUSP.h"

#include <QFontMetricsF>
#include <QLineEdit>

using namespace provausp;

// Door-unit labels keep clear of the other labels of the strip drawing:
// a label that would cover another one at its unit's place takes the
// first other place of the table of positions that is clear.
namespace
{

// With KV_FOTO set, a picture of the window goes there (a look at it).
void Foto(QWidget& w, const QString& nome)
{
    const QString cartella = qEnvironmentVariable("KV_FOTO");
    if (!cartella.isEmpty())
        w.grab().save(cartella + QLatin1Char('/') + nome);
}

class EtichetteUSPTest : public AerotermiFixture
{
protected:
    // A unit of the sample model placed at (x, y), as the bar places it.
    struct Unita Posa(double x, double y)
    {
        const size_t prima = Unita().size();
        Inserisci("KVA 10-2", {{x, y}});
        const auto v = Unita();
        EXPECT_EQ(v.size(), prima + 1);
        return v.back();
    }
    // The labels of the strip drawing as the view paints them, in pixels:
    // each text's line of glyphs in its style at its painted size, centred
    // on its point and turned with it.
    std::vector<std::pair<QString, QPolygonF>> EtichetteDipinte()
    {
        QApplication::processEvents();
        std::vector<std::pair<QString, QPolygonF>> r;
        engine::DrawingEngine& dbc = p->DBC();
        const QTransform m = dbc.StatoDellaVista().Trasformazione(V()->size());
        const double scala = std::hypot(m.m11(), m.m12());
        for (const auto& passata : dbc.StatoDellaVista().passate) {
            if (!passata.db || passata.db->Nome() != p->NomeDBGraficoCALID)
                continue;
            const auto lista = dbc.Lista(passata.db);
            for (const engine::Primitiva& pr : lista->primitive) {
                if (pr.morto || pr.tipo != engine::Primitiva::Testo ||
                    !passata.layers.contains(pr.layer))
                    continue;
                const int pixel = std::max(1, int(std::lround(pr.r * scala)));
                const QFontMetricsF fm(
                    engine::CacheTesti::CreaFont(*lista, pr.font, pixel, V()->font()));
                const QString& testo = lista->testi[size_t(pr.testo)];
                const double w = fm.horizontalAdvance(testo), h = fm.ascent() + fm.descent();
                QTransform t;
                t.translate(m.map(pr.a).x(), m.map(pr.a).y());
                t.rotate(-pr.rotazione);
                r.emplace_back(testo, t.map(QPolygonF(QRectF(-w / 2, -h / 2, w, h))));
            }
        }
        return r;
    }
    // The pairs of painted labels that cover each other.
    QStringList Sovrapposte()
    {
        QStringList r;
        const auto e = EtichetteDipinte();
        EXPECT_FALSE(e.empty());
        for (size_t i = 0; i < e.size(); ++i)
            for (size_t j = i + 1; j < e.size(); ++j)
                if (e[i].second.intersects(e[j].second))
                    r << e[i].first + " / " + e[j].first;
        return r;
    }
    // A label's place as "x,y@rotation", to the hundredth.
    static QString Forma(double x, double y, double rotazione)
    {
        return QStringLiteral("%1,%2@%3")
            .arg(QString::number(x, 'f', 2), QString::number(y, 'f', 2),
                 QString::number(rotazione, 'f', 2));
    }
    // Where a unit's label stands.
    QString Etichetta(const struct Unita& u)
    {
        return Forma(CampoCalid(u.testo, "VX1").toDouble(), CampoCalid(u.testo, "VY1").toDouble(),
                     CampoCalid(u.testo, "VX2").toDouble());
    }
    // The table's label place for a unit at (x, y) and that angle; a new
    // unit's label is turned by 0.1.
    QString Posto(double x, double y, double angolo, bool nuova = false)
    {
        double a = angolo;
        const auto pos = units::CalcolaPosizioniUSP(x, y, a, U, p->DimTestoCalid);
        EXPECT_TRUE(pos);
        return Forma(pos->testo.x(), pos->testo.y(), nuova ? 0.1 : pos->rotazioneTesto);
    }
    // The first popup items that bring a unit from 0 to the angle.
    static QStringList Verso(int angolo)
    {
        switch (angolo) {
        case 90:
            return {"mnRuotaP90"};
        case 180:
            return {"mnRuotaP180"};
        case 270:
            return {"mnRuotaM90"};
        default:
            return {};
        }
    }
};

} // namespace

TEST_F(EtichetteUSPTest, ARotatedLabelMovesClearOfItsNeighbours)
{
    // Unit A stands at (300, 400), turned half round from the angle under
    // test; B is placed where its label (75 units above it, about 160 long
    // and 22 high at 0.2 m and 100 units a metre) covers A's place for that
    // angle; then "Rotate +180°" brings A to the angle. A's label takes the
    // next place in the order, the one beyond A's connections (the table's
    // place of the opposite angle), which is clear: worked out on paper
    // from the table (d1 75, d3 95 units).
    struct Caso {
        int angolo;
        QPointF b; // the neighbour
        int posto; // the table's angle whose label place A's label takes
    } casi[] = {
        {0, {420, 410}, 180},  // B's label above right: A's goes below
        {90, {180, 385}, 270}, // B's label on A's left: A's goes right, reading up
        {180, {420, 220}, 0},  // B's label below right: A's goes above
        {270, {420, 385}, 90}, // B's label on A's right: A's goes left, reading up
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.angolo);
        struct Unita a = Posa(300, 400);
        for (const QString& voce : Verso((c.angolo + 180) % 360))
            Popup(300, 400, voce.toLatin1().constData());
        struct Unita b = Posa(c.b.x(), c.b.y());
        ASSERT_EQ(Etichetta(b), Posto(c.b.x(), c.b.y(), 0, true));
        ASSERT_TRUE(Sovrapposte().isEmpty());
        const QString etichettaB = Etichetta(b);

        Popup(300, 400, "mnRuotaP180");
        EXPECT_EQ(CampoCalid(a.usp, "RAD").toDouble(), c.angolo);
        EXPECT_TRUE(Sovrapposte().isEmpty()) << Sovrapposte().join("; ").toStdString();
        EXPECT_EQ(Etichetta(a), Posto(300, 400, c.posto));
        EXPECT_EQ(Etichetta(b), etichettaB);
        // The label turned with the unit in the same change: the connections
        // stand at the table's places for the angle.
        double angolo = c.angolo;
        const auto pos = units::CalcolaPosizioniUSP(300, 400, angolo, U, p->DimTestoCalid);
        EXPECT_EQ(Punto(a.mandata), QString("%1,%2").arg(pos->mandata.x()).arg(pos->mandata.y()));
        if (c.angolo == 90) {
            Vista(0, 150, 600, 650);
            QApplication::processEvents();
            p->DBC().CompletaResa();
            Foto(*p, "etichette_usp_90.png");
            Vista(-200, -200, 2200, 1000);
        }

        testsupport::Messaggi().Prevedi(platform::rSi);
        Popup(c.b.x(), c.b.y(), "mnCancellaAerotermo");
        testsupport::Messaggi().Prevedi(platform::rSi);
        Popup(300, 400, "mnCancellaAerotermo");
        ASSERT_TRUE(Unita().empty());
    }
}

TEST_F(EtichetteUSPTest, WithNoPlaceClearTheLabelStaysAtItsAnglesPlace)
{
    const struct Unita a = Posa(300, 400);
    // A text as big as the zone over the whole unit: no place is clear.
    engine::DrawingEngine& dbc = p->DBC();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
    dbc.DbcLayerCorrente("0");
    dbc.DbcStileCorrente("NUMERICALID");
    dbc.DbcAggiungiTesto(QString(), 300, 400, "C", 600, 0, 0, "XX");
    dbc.DbcSelezionaDatabase(QString());
    Popup(300, 400, "mnRuotaP90");
    EXPECT_EQ(Etichetta(a), Posto(300, 400, 90));
}

TEST_F(EtichetteUSPTest, APlacedOrMovedUnitsLabelKeepsClear)
{
    const struct Unita a = Posa(300, 400);
    // B's place 60 units right and 10 above A: its label would cover A's;
    // beyond B's connections (95 below B) it is clear.
    const struct Unita b = Posa(360, 410);
    EXPECT_TRUE(Sovrapposte().isEmpty()) << Sovrapposte().join("; ").toStdString();
    EXPECT_EQ(Etichetta(a), Posto(300, 400, 0, true));
    EXPECT_EQ(Etichetta(b), Posto(360, 410, 180));

    // C moved below B: its own label place (75 above) covers B's label
    // (315); beyond C's connections is clear.
    const struct Unita c = Posa(700, 400);
    Popup(700, 400, "mnSpostaAerotermo");
    Punta(470, 240);
    EXPECT_EQ(Punto(c.usp), "470,240");
    EXPECT_TRUE(Sovrapposte().isEmpty()) << Sovrapposte().join("; ").toStdString();
    EXPECT_EQ(Etichetta(c), Posto(470, 240, 180));
}

TEST_F(EtichetteUSPTest, AChangeOfTypeOrOfTextHeightPlacesTheLabelsClear)
{
    const struct Unita a = Posa(300, 400);
    const struct Unita b = Posa(300, 480);
    ASSERT_TRUE(Sovrapposte().isEmpty());
    // A project drawn before labels kept clear: A's label over B's.
    const QString posB = Punto(b.testo);
    engine::DrawingEngine& dbc = p->DBC();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
    ASSERT_TRUE(graphicdb::CercaEntitaEsatta(dbc, a.testo));
    dbc.DbcScriviCampo("VX1", "320");
    dbc.DbcScriviCampo("VY1", "560");
    dbc.DbcAggiorna();
    dbc.DbcSelezionaDatabase(QString());
    p->RidisegnaTutto();
    ASSERT_FALSE(Sovrapposte().isEmpty());
    // The change of type writes the new name and puts the label back at
    // its unit's place, which is clear.
    Rispondi({{"KVA 08-2", 0, true}});
    Popup(300, 400, "mnCambiaTipoAerotermo");
    EXPECT_EQ(CampoCalid(a.testo, "TEXT"), "1,1S - (KVA 08-2)");
    EXPECT_TRUE(Sovrapposte().isEmpty()) << Sovrapposte().join("; ").toStdString();
    EXPECT_EQ(Etichetta(a), Posto(300, 400, 0));
    EXPECT_EQ(Punto(b.testo), posB);

    // Labels 0.8 m high (about 90 units with ascent and descent): A's at
    // its place (d1 = 0.4 + 0.65 m: 460 .. 550) would meet B's (585:
    // 540 .. 630), which is placed first: A's moves aside, B's stays.
    testsupport::AlDialogo<canvas::mDimensioneTesti>([](canvas::mDimensioneTesti& d) {
        d.txtDimensione()->setText("0.8");
        d.cmdOK_Click();
    });
    C().Comando("mnDimensioneTestoCalidorana");
    ASSERT_EQ(p->DimTestoCalid, 0.8);
    EXPECT_TRUE(Sovrapposte().isEmpty()) << Sovrapposte().join("; ").toStdString();
    EXPECT_EQ(Etichetta(b), Posto(300, 480, 0));
    EXPECT_NE(Etichetta(a), Posto(300, 400, 0));
}

TEST_F(EtichetteUSPTest, StripNumbersAreKeptClearTooInTheTablesOrder)
{
    const struct Unita a = Posa(300, 400);
    // Two strip numbers as the layout writes them beside vertical strips:
    // on the zone's layer, centred, reading up, about 107 units long, where
    // A's label goes at 90 (225, 400) and beyond its connections (395, 400).
    engine::DrawingEngine& dbc = p->DBC();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
    dbc.DbcLayerCorrente(a.zona);
    dbc.DbcStileCorrente("NUMERICALID");
    dbc.DbcAggiungiTesto(QString(), 215, 390, "C", p->DimTestoCalid * U, 0, 90, "1,2 (KV600)");
    dbc.DbcAggiungiTesto(QString(), 405, 390, "C", p->DimTestoCalid * U, 0, 90, "1,3 (KV600)");
    dbc.DbcSelezionaDatabase(QString());
    p->RidisegnaTutto();
    ASSERT_TRUE(Sovrapposte().isEmpty());
    Popup(300, 400, "mnRuotaP90");
    EXPECT_TRUE(Sovrapposte().isEmpty()) << Sovrapposte().join("; ").toStdString();
    // The four corner places (the table's at 135, 45, 225, 315) each cross
    // a strip number; the first door end (the table's place at 180, below
    // the unit) is clear.
    EXPECT_EQ(Etichetta(a), Posto(300, 400, 180));
}
