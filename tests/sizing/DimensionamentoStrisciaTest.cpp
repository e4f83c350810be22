/*
 * Tests the strip sizing step, where DimensionamentoStriscia::Esegui reads one DatiCalidorane row
 * and sizes it against the strip archive. On success it writes the results back into the row; on
 * refusal it shows a message and leaves the file unchanged. Each test builds a zone and its row
 * with Riga, runs Esegui with an InputStriscia and a ProgettoStriscia, and checks the outcome.
 * Stored fields are compared with what the modCalcoli functions give for the same data, rounded
 * the way the row keeps them. Refusals are checked by their message text and by a SHA-256 of the
 * whole file taken before and after.
 */
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Recordset.h"
#include "sizing/DimensionamentoStriscia.h"
#include "sizing/modCalcoli.h"

#include <QCryptographicHash>
#include <QFile>
#include <cmath>

using namespace sizing;

namespace
{

const char* const orizzontale = "Horizontal - left side connection"; // along LatoX, across LatoY
const char* const verticale = "Vertical - top side connection";      // along LatoY, across LatoX

// The stored value is expected to equal the calculation formatted with zero decimals and read
// back, so the test rounds through the same pair of functions rather than with std::round.
double Intero(double v)
{
    return app::ValoreNumerico(app::Formatta(v, 0));
}

} // namespace

class DimensionamentoStrisciaTest : public ZonaFixture
{
protected:
    void SetUp() override
    {
        ZonaFixture::SetUp();
        // The archive is loaded after the fixture's own SetUp has run and is shared by every
        // Esegui call in the test.
        archivio = ArchivioStrisce(app::IMPOSTAZIONI.ARCHIVIOTH, 1000);
    }

    // A zone 40 x 20 m needing fabbisogno W at 18 C, 6 m high, with its
    // strip row of connection type tipo.
    qint32 Riga(int tipo, double fabbisogno = 20000, int valoreY = 1)
    {
        zona = AggiungiZona({1, 800, 6, 1, fabbisogno});
        db::Database d(file);
        // Sets the sizes the orientation strings refer to, so a horizontal row runs along 40 m and
        // spans 20 m, and a vertical row the reverse.
        d.Execute("UPDATE DatiZone SET LatoX = 40, LatoY = 20 WHERE ID = ?", {zona});
        // The row starts with DaRicalcolare = 1 so a test can check that a successful Esegui
        // clears it to 0; Orientamento is always horizontal here, and the input passed to Esegui
        // gives its own.
        d.Execute("INSERT INTO DatiCalidorane (IDZona, TipoAndataRitorno, ValoreY, "
                  "\"Altezza CL\", Orientamento, DaRicalcolare) VALUES (?, ?, ?, 6, ?, 1)",
                  {zona, tipo, valoreY, QString(orizzontale)});
        return d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
    }
    // Sub-zones are numbered from 1 in the order given; each pair is Lunghezza and LunghezzaCalid.
    void Sottozone(const std::vector<std::pair<double, int>>& s)
    {
        db::Database d(file);
        int n = 1;
        for (const auto& [l, c] : s)
            d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, LunghezzaCalid) "
                      "VALUES (?, ?, ?, ?)",
                      {zona, n++, l, c});
    }
    // The field name is quoted because some, such as "Altezza CL", contain a space.
    QVariant Campo(qint32 id, const QString& f) const
    {
        db::Database d(file);
        return d.Valore(QStringLiteral("SELECT \"%1\" FROM DatiCalidorane WHERE ID = ?").arg(f),
                        {id});
    }
    // Hashes the whole file, so a write by Esegui to any table changes the result.
    QByteArray Impronta() const
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // Builds the DatiStriscia the expected results are computed from: 80 supply and 20 drop match
    // progetto, and 18 room temperature and 6 m height match the zone made by Riga.
    DatiStriscia Dati(double lunghezza, double larghezza, int tipo, double fabbisogno = 20000)
    {
        DatiStriscia d;
        d.TempMandata = 80;
        d.DT = 20;
        d.TempAmbiente = 18;
        d.LunghezzaLinee = lunghezza;
        d.LarghezzaZona = larghezza;
        d.AltezzaInstallazione = 6;
        d.TipoAttacco = tipo;
        d.Fabbisogno = fabbisogno;
        return d;
    }

    ArchivioStrisce archivio;
    qint32 zona = 0;
    const ProgettoStriscia progetto{80, 20, 0};
};

TEST_F(DimensionamentoStrisciaTest, TheFourVariantsStoreWhatTheCalculationsGive)
{
    namespace mc = modCalcoli;
    struct Caso {
        const char* nome;
        int tipo;
        InputStriscia input;
        std::function<RisultatoCalcolo(const ArchivioStrisce&)> atteso;
        // For "3.5" typed with type 4, the row is expected at 4 lines and ResaMl = Resa / (4 ×
        // 30).
        int lineePerMetro; // lines in the output per metre; 0: the result's
    };
    // Widths follow the orientation: horizontal cases span LatoY (20 m), the vertical one spans
    // LatoX (40 m); "18,5" is expected to be read as 18.5.
    const auto dati = [this](double l, double w, int t) { return Dati(l, w, t); };
    const auto modello = [](const ArchivioStrisce& a, const char* nome) {
        return *a.ModelloPerNome(nome);
    };
    const Caso casi[] = {
        {"automatic",
         0,
         {0, "30", "", "", orizzontale, 6},
         [&](const ArchivioStrisce& a) {
             return mc::CalcolaLineeArchivio(a.Modelli(), dati(30, 20, 0), {{}});
         },
         0},
        {"lines given, vertical",
         1,
         {1, "18,5", "5", "", verticale, 6},
         [&](const ArchivioStrisce& a) {
             return mc::CalcolaArchivio(a.Modelli(), 5, dati(18.5, 40, 1), {{}});
         },
         0},
        {"model given",
         2,
         {2, "30", "", "Radiant strip KV 600", orizzontale, 6},
         [&](const ArchivioStrisce& a) {
             return mc::CalcolaLineeModello(modello(a, "Radiant strip KV 600"), dati(30, 20, 2),
                                            {{}});
         },
         0},
        {"both given, 3.5 lines are 4",
         4,
         {3, "30", "3.5", "radiant strip kv 900", orizzontale, 6},
         [&](const ArchivioStrisce& a) {
             return mc::CalcolaResaModello(modello(a, "Radiant strip KV 900"), 4, dati(30, 20, 4),
                                           {{}});
         },
         4},
        {"both given, 2.5 lines are 2",
         1,
         {3, "30", "2,5", "Radiant strip KV 1500", orizzontale, 6},
         [&](const ArchivioStrisce& a) {
             return mc::CalcolaResaModello(modello(a, "Radiant strip KV 1500"), 2, dati(30, 20, 1),
                                           {{}});
         },
         2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a fresh project file so rows from earlier cases are not present.
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 id = Riga(c.tipo);
        db::Database d(file);
        ASSERT_TRUE(DimensionamentoStriscia(archivio).Esegui(d, id, c.input, progetto));
        const RisultatoCalcolo r = c.atteso(archivio);
        ASSERT_GT(r.IDModello, 0);
        const VoceModello* voce = archivio.VocePerModello(r.IDModello);
        EXPECT_EQ(Campo(id, "Modello").toString(), voce->Descr);
        EXPECT_EQ(Campo(id, "ModelloBreve").toString(), voce->ModelloBreve);
        EXPECT_DOUBLE_EQ(Campo(id, "NLinee").toDouble(), r.NLinee);
        EXPECT_DOUBLE_EQ(Campo(id, "Resa").toDouble(), Intero(r.Resa));
        EXPECT_DOUBLE_EQ(Campo(id, "DpLinea").toDouble(), Intero(r.DpLinea));
        EXPECT_DOUBLE_EQ(Campo(id, "Portata").toDouble(), Intero(r.PortataTubo));
        EXPECT_DOUBLE_EQ(Campo(id, "PortataLinea").toDouble(), Intero(r.Portata));
        EXPECT_DOUBLE_EQ(Campo(id, "ContH2O").toDouble(), Intero(r.ContH2O));
        // Line spacing is stored with two decimals, while the strip width is compared unrounded.
        EXPECT_DOUBLE_EQ(Campo(id, "InterasseLinee").toDouble(),
                         app::ValoreNumerico(app::Formatta(r.InterasseLinee, 2)));
        EXPECT_DOUBLE_EQ(Campo(id, "LarghezzaStriscia").toDouble(), r.LarghezzaStriscia);
        EXPECT_EQ(Campo(id, "DaRicalcolare").toInt(), 0);
        // The length is taken from the typed text, which is what the row is expected to store.
        const double lunghezza = app::ValoreNumerico(c.input.lunghezzaLinee);
        EXPECT_DOUBLE_EQ(Campo(id, "LunghezzaLinee").toDouble(), lunghezza);
        const double linee = c.lineePerMetro ? c.lineePerMetro : r.NLinee;
        EXPECT_DOUBLE_EQ(Campo(id, "ResaMl").toDouble(), Intero(r.Resa / (linee * lunghezza)));
        // A message-free run is required only when the spacing exceeds the strip width.
        if (r.InterasseLinee > r.LarghezzaStriscia)
            EXPECT_EQ(Testi(), QString());
        // Clears collected messages so the next case's Testi() starts empty.
        testsupport::Messaggi().Azzera();
    }
}

TEST_F(DimensionamentoStrisciaTest, ADSeriesRowIsSizedAsTypeZeroOverItsSubZones)
{
    // A type 3 row, expected to be sized as type 0 over its sub-zones. The input length 36 is 14 +
    // 10 + 12, while ResaMl divides by 30 = 12 + 8 + 10, the sum of the LunghezzaCalid values.
    const qint32 id = Riga(3);
    Sottozone({{14, 12}, {10, 8}, {12, 10}});
    db::Database d(file);
    ASSERT_TRUE(DimensionamentoStriscia(archivio).Esegui(d, id, {0, "36", "", "", orizzontale, 6},
                                                         progetto));
    const std::vector<LunghezzaSottozona> s = {{14, 12}, {10, 8}, {12, 10}};
    const RisultatoCalcolo r =
        modCalcoli::CalcolaLineeArchivio(archivio.Modelli(), Dati(36, 20, 0), s);
    EXPECT_DOUBLE_EQ(Campo(id, "Resa").toDouble(), Intero(r.Resa));
    EXPECT_DOUBLE_EQ(Campo(id, "NLinee").toDouble(), r.NLinee);
    EXPECT_DOUBLE_EQ(Campo(id, "ResaMl").toDouble(), Intero(r.Resa / (r.NLinee * 30)));
}

TEST_F(DimensionamentoStrisciaTest, RefusalsShowTheirMessageAndWriteNothing)
{
    struct Caso {
        const char* nome;
        int tipo;
        InputStriscia input;
        QString messaggio;
        ProgettoStriscia progetto{80, 20, 0};
        std::function<void(db::Database&)> prepara = {};
    };
    // Temperature and zone refusals are checked as text 66, a newline, then the specific text.
    const QString m66 = app::CaricaTesto(66) + '\n';
    const auto zona0 = [this](const char* campo) {
        return [this, campo](db::Database& d) {
            // No WHERE clause is used; the zone created by Riga is the only row in DatiZone.
            d.Execute(QStringLiteral("UPDATE DatiZone SET \"%1\" = 0").arg(campo));
        };
    };
    const auto sotto = [this](std::vector<std::pair<double, int>> s) {
        return [this, s](db::Database&) { Sottozone(s); };
    };
    const Caso casi[] = {
        {"no temperature drop", 0, {0, "30"}, m66 + app::CaricaTesto(67), {80, 0, 0}},
        {"no supply temperature", 0, {0, "30"}, m66 + app::CaricaTesto(67), {0, 20, 0}},
        {"supply below the room", 0, {0, "30"}, m66 + app::CaricaTesto(67), {30, 40, 0}},
        {"zone without requirement",
         0,
         {0, "30"},
         m66 + app::CaricaTesto(68),
         {80, 20, 0},
         zona0("Fabbisogno")},
        {"zone without height",
         0,
         {0, "30"},
         m66 + app::CaricaTesto(68),
         {80, 20, 0},
         zona0("Altezza CL")},
        {"length empty", 0, {0, ""}, app::CaricaTesto(69)},
        {"length letters", 0, {0, "abc"}, app::CaricaTesto(69)},
        {"length with two points",
         2,
         {2, "1.2.3", "", "Radiant strip KV 600"},
         app::CaricaTesto(76)},
        {"length negative", 0, {0, "-5"}, app::CaricaTesto(71)},
        {"length zero", 0, {0, "0"}, app::CaricaTesto(71)},
        {"length huge", 0, {0, "5000"}, app::CaricaTesto(71)},
        {"lines empty", 0, {1, "30", ""}, app::CaricaTesto(77)},
        {"lines letters", 0, {3, "30", "x", "Radiant strip KV 600"}, app::CaricaTesto(77)},
        {"model empty", 0, {3, "30", "3", ""}, app::CaricaTesto(79)},
        {"lines rounding to none", 0, {1, "30", "0,4"}, app::CaricaTesto(78)},
        {"lines negative", 0, {1, "30", "-2"}, app::CaricaTesto(78)},
        {"lines huge", 0, {1, "30", "100000"}, app::CaricaTesto(78)},
        {"model not in the archive", 0, {2, "30", "", "Radiant strip XX"}, app::CaricaTesto(72)},
        {"D series without sub-zones", 3, {0, "30"}, app::CaricaTesto(673)},
        {"D series with one sub-zone",
         3,
         {0, "30"},
         app::CaricaTesto(673),
         {80, 20, 0},
         sotto({{10, 8}})},
        {"D series, last one empty",
         3,
         {0, "30"},
         app::CaricaTesto(673),
         {80, 20, 0},
         sotto({{10, 8}, {10, 0}})},
        {"B series with one line", 4, {1, "30", "1"}, app::CaricaTesto(717)},
        {"B series with one line, model given",
         4,
         {3, "30", "1", "Radiant strip KV 600"},
         app::CaricaTesto(717)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 id = Riga(c.tipo);
        // Preparation runs before the hash, so its own change is part of the "before" image.
        if (c.prepara) {
            db::Database d(file);
            c.prepara(d);
        }
        const QByteArray prima = Impronta();
        testsupport::Messaggi().Azzera();
        // Queues the OK answer for the message box Esegui is expected to show.
        testsupport::Messaggi().Prevedi(platform::rOK);
        {
            db::Database d(file);
            InputStriscia input = c.input;
            // Cases give only the leading input fields; orientation and height are set the same
            // for all.
            input.orientamento = orizzontale;
            input.altezzaInstallazione = 6;
            EXPECT_FALSE(DimensionamentoStriscia(archivio).Esegui(d, id, input, c.progetto));
        }
        // Exactly one message is expected, followed by the separator Testi appends.
        EXPECT_EQ(Testi(), c.messaggio + " | ");
        EXPECT_EQ(Impronta(), prima);
    }
}

TEST_F(DimensionamentoStrisciaTest, TheModelListRowIsFoundThroughTheArchiveLink)
{
    // An archive whose list rows are numbered apart from the models.
    const QString copia = testsupport::CartellaTemporanea() + "/Arch.dat";
    QFile::copy(app::IMPOSTAZIONI.ARCHIVIOTH, copia);
    // Makes the copy writable for the owner so the renumbering below can run.
    QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        db::Database a(copia);
        // Foreign keys are turned off so renumbering ComboModelli does not trip its links. With
        // list IDs shifted by 100, a lookup that used the model ID as the list row would fail.
        a.Execute("PRAGMA foreign_keys = OFF");
        a.Execute("UPDATE ComboModelli SET ID = ID + 100");
        a.Execute("UPDATE Calidorane SET IDComboModelli = IDComboModelli + 100");
    }
    const ArchivioStrisce altro(copia, 1000);
    const DatiModello* m = altro.ModelloPerNome("Radiant strip KV 900");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Modello, "KV 900");
    EXPECT_EQ(altro.VocePerModello(m->ID)->ModelloBreve, "KV900");
    const qint32 id = Riga(1);
    db::Database d(file);
    ASSERT_TRUE(DimensionamentoStriscia(altro).Esegui(
        d, id, {3, "30", "4", "Radiant strip KV 900", orizzontale, 6}, progetto));
    EXPECT_EQ(Campo(id, "Modello").toString(), "Radiant strip KV 900");
    EXPECT_EQ(Campo(id, "ModelloBreve").toString(), "KV900");
}

TEST_F(DimensionamentoStrisciaTest, OverlappingStripsAreRefusedWithTheMostThatFit)
{
    // 20 m across the zone, strips 1.5 m wide: 40 would overlap, 13 fit.
    const qint32 id = Riga(1, 200000);
    db::Database d(file);
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_FALSE(DimensionamentoStriscia(archivio).Esegui(
        d, id, {3, "30", "40", "Radiant strip KV 1500", orizzontale, 6}, progetto));
    EXPECT_EQ(Testi(), app::CaricaTesto(995).arg(13) + " | ");
    // The refused run must leave NLinee unwritten: either null or 0.
    EXPECT_TRUE(Campo(id, "NLinee").isNull() || Campo(id, "NLinee").toDouble() == 0);
    testsupport::Messaggi().Azzera();
    ASSERT_TRUE(DimensionamentoStriscia(archivio).Esegui(
        d, id, {3, "30", "13", "Radiant strip KV 1500", orizzontale, 6}, progetto));
    EXPECT_EQ(Testi(), QString());
    EXPECT_DOUBLE_EQ(Campo(id, "NLinee").toDouble(), 13);
    // 12 / 0.3 = 40; with 2 as the second argument, the result halves to 20; a zero width gives 0
    // rather than a division by zero.
    EXPECT_EQ(sizing::MassimoStrisce(12, 1, 0.3), 40);
    EXPECT_EQ(sizing::MassimoStrisce(12, 2, 0.3), 20);
    EXPECT_EQ(sizing::MassimoStrisce(12, 1, 0), 0);
}
