// The archive shipped with the program: every table and field the program
// reads, every language filled, and figures an engineer would accept.

#include "sizing/ArchivioCalidorane.h"
#include "sizing/modCalcoli.h"

#include "TestSupport.h"
#include "app/NomiIniziali.h"

#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace sizing;

namespace
{

// The archive file lies under the program folder that testsupport reports; each test opens it
// afresh through the fixture below.
const QString percorsoArchivio = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";

// Builds the ten language column names 0, 1000, … 9000 with an optional prefix, so Lingue("D")
// gives D0 … D9000; the order matters because field lists are compared as ordered lists.
QStringList Lingue(const QString& prefisso = {})
{
    QStringList l;
    for (int i = 0; i <= 9000; i += 1000)
        l << prefisso + QString::number(i);
    return l;
}

// Price column names m2 through m50, 49 in all; the price test reads them back by index 0…48 in
// this same order.
QStringList Metri()
{
    QStringList m;
    for (int i = 2; i <= 50; ++i)
        m << QString("m%1").arg(i);
    return m;
}

// Each test gets its own ArchivioCalidorane on the shipped file, and Query and Conta run plain SQL
// on its connection.
class CatalogoArchivio : public testing::Test
{
protected:
    ArchivioCalidorane archivio{percorsoArchivio};

    // A failed exec records a non-fatal failure carrying the statement, and the query is still
    // returned, so the caller's next() simply finds no row.
    QSqlQuery Query(const QString& sql)
    {
        QSqlQuery q(archivio.Database().Sql());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q;
    }
    // Returns -1 when no row comes back, so a check that expects a count of 0 fails on a broken
    // statement instead of passing.
    int Conta(const QString& sql)
    {
        QSqlQuery q = Query(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace

// Each table must list exactly these fields in this order and hold at least one row.
TEST_F(CatalogoArchivio, OgniTabellaConOgniCampo)
{
    // Both price tables share the same layout: Modello, Lingua, then m2…m50.
    const QStringList prezzi = QStringList{"Modello", "Lingua"} + Metri();
    const std::map<QString, QStringList> tabelle = {
        {"Calidorane",
         {"ID", "Modello", "IDComboModelli", "Larghezza", "C1", "N1", "C2", "N2", "Ntubi",
          "PassoTubi", "KdpCollD", "KdpCollB", "Espdp", "ContH2O_ST", "ContH2O_SP",
          "ContH2O_Coll"}},
        {"ComboModelli", QStringList{"ID"} + Lingue() + QStringList{"ModelloBreve"}},
        {"ComboOrientamento",
         QStringList{"ID"} + Lingue() +
             QStringList{"QualeLato", "QualeLarghezza", "OrientamentoStriscia", "VersoStriscia"}},
        {"ComboStruttura", Lingue() + QStringList{"datoStruttura"}},
        {"ComboCoeffEsposizione", Lingue() + QStringList{"datoEsposizione"}},
        {"ComboRicambi", Lingue() + QStringList{"Valore"}},
        {"Tubazioni",
         QStringList{"ID_Tubo"} + Lingue("D") + Lingue("I") +
             QStringList{"Massa volumica", "N° formula Dp", "DNom", "DExt", "DInt", "Prezzo"}},
        {"USP_Modelli", {"ID", "modello", "classe", "grandezza", "rango", "TAcqua"}},
        {"USP_DatiTecnici",
         {"ID_Modello", "PortataAria", "LivelloSonoro", "HMinPorta", "HMaxPorta", "LMaxPorta",
          "ResaAcqua1", "Kae", "Esp", "ContenutoAcqua"}},
        {"USP_Prezzi", {"ID_Modello", "Lingua", "PrezzoTubiAll", "PrezzoTubiRame"}},
        {"PrezziTempMinore100", prezzi},
        {"PrezziTempMaggiore100", prezzi},
        {"ValutePrezzi", {"Lingua", "SimboloValuta", "Formattazione"}},
    };
    for (const auto& [tabella, campi] : tabelle) {
        // A table missing from the archive gives an empty record, so the comparison fails and
        // names the table.
        const QSqlRecord r = archivio.Database().Sql().record(tabella);
        QStringList trovati;
        for (int i = 0; i < r.count(); ++i)
            trovati << r.fieldName(i);
        EXPECT_EQ(campi, trovati) << tabella.toStdString();
        EXPECT_GT(Conta("SELECT count(*) FROM " + tabella), 0) << tabella.toStdString();
    }
}

// Every language cell must be filled, and within a column no two rows may share a name.
TEST_F(CatalogoArchivio, OgniLinguaCompilataENomiDistinti)
{
    const std::map<QString, QStringList> colonne = {
        {"ComboModelli", Lingue()},   {"ComboOrientamento", Lingue()},
        {"ComboStruttura", Lingue()}, {"ComboCoeffEsposizione", Lingue()},
        {"ComboRicambi", Lingue()},   {"Tubazioni", Lingue("D") + Lingue("I")},
    };
    for (const auto& [tabella, nomi] : colonne) {
        const int righe = Conta("SELECT count(*) FROM " + tabella);
        for (const QString& c : nomi) {
            // The plain language columns are named by digits alone and must be bracketed,
            // otherwise SQLite reads them as number literals.
            const QString col = c.front().isDigit() ? "[" + c + "]" : c;
            // trim(coalesce(…, '')) treats NULL, empty and whitespace-only cells alike as
            // unfilled.
            EXPECT_EQ(0, Conta(QString("SELECT count(*) FROM %1 WHERE trim(coalesce(%2, '')) = ''")
                                   .arg(tabella, col)))
                << tabella.toStdString() << " " << c.toStdString();
            // Texts are looked up by name: one row per name in each language.
            if (!c.startsWith('I')) {
                EXPECT_EQ(righe, Conta(QString("SELECT count(DISTINCT %2 COLLATE NOCASE) FROM %1")
                                           .arg(tabella, col)))
                    << tabella.toStdString() << " " << c.toStdString();
            }
        }
    }
}

TEST_F(CatalogoArchivio, ModelliDiStriscePlausibili)
{
    const auto modelli = archivio.Modelli();
    EXPECT_GE(modelli.size(), 8u);
    EXPECT_LE(modelli.size(), 12u);
    for (const DatiModello& m : modelli) {
        SCOPED_TRACE(m.Modello.toStdString());
        EXPECT_GE(m.Larghezza, 0.3);
        EXPECT_LE(m.Larghezza, 1.5);
        EXPECT_GE(m.Ntubi, 2);
        EXPECT_LE(m.Ntubi, 10);
        EXPECT_GE(m.N1, 1.1);
        EXPECT_LE(m.N1, 1.2);
        // One metre at 55 K, per 0.6 m of width.
        const double resa = m.C1 * std::pow(55, m.N1) * 0.6 / m.Larghezza;
        EXPECT_GE(resa, 300);
        EXPECT_LE(resa, 380);
        EXPECT_GT(m.C2 * std::pow(55, m.N2), 0);
        // A 50 m line at 150-250 kg/h per tube: about 1-15 kPa (1 kPa = 100 daPa).
        for (double perTubo : {150.0, 250.0}) {
            // The flow through the whole strip is the per-tube flow times the tube count: with
            // Ntubi = 4 this gives 600 and 1000 kg/h.
            const double q = perTubo * m.Ntubi;
            const double dpB = std::pow(q, m.Espdp) * m.KdpCollB * 50 / 100;
            const double dpD = std::pow(q, m.Espdp) * m.KdpCollD * 50 / 100;
            EXPECT_GE(dpB, 0.5) << perTubo;
            EXPECT_LE(dpD, 25) << perTubo;
            // For the same flow, the D coefficient must give the larger drop.
            EXPECT_GT(dpD, dpB);
        }
        EXPECT_GT(m.ContH2O_ST, m.ContH2O_SP);
        EXPECT_GT(m.ContH2O_Coll, 0);
    }
    // Model and name list share their keys.
    EXPECT_EQ(0, Conta("SELECT count(*) FROM Calidorane c LEFT JOIN ComboModelli m "
                       "ON m.ID = c.IDComboModelli WHERE m.ID IS NULL OR m.ID <> c.ID"));
}

// Each orientation row names two different sides, and together the rows must cover all four pairs
// of strip orientation and direction.
TEST_F(CatalogoArchivio, OrientamentiSulleDueDirezioni)
{
    QSqlQuery q = Query("SELECT QualeLato, QualeLarghezza, OrientamentoStriscia, VersoStriscia "
                        "FROM ComboOrientamento ORDER BY ID");
    QSet<QString> combinazioni;
    while (q.next()) {
        const QString lato = q.value(0).toString(), larghezza = q.value(1).toString();
        EXPECT_TRUE(lato == "LatoX" || lato == "LatoY");
        EXPECT_TRUE(larghezza == "LatoX" || larghezza == "LatoY");
        EXPECT_NE(lato, larghezza);
        // Horizontal strips (1) run along x.
        EXPECT_EQ(q.value(2).toInt() == 1 ? "LatoX" : "LatoY", lato);
        EXPECT_TRUE(q.value(3).toInt() == 4 || q.value(3).toInt() == 8);
        // Each row adds its OrientamentoStriscia/VersoStriscia pair, and the set must then equal
        // exactly the four pairs.
        combinazioni << QString("%1/%2").arg(q.value(2).toInt()).arg(q.value(3).toInt());
    }
    EXPECT_EQ((QSet<QString>{"1/4", "1/8", "2/4", "2/8"}), combinazioni);

    // A new zone's default orientation text is found in every language.
    app::RiempiNomiIniziali();
    // Language i is read from column ColonnaLingua(i * 1000). The text that RiempiNomiIniziali
    // stores for that language must match a row with OrientamentoStriscia 1, and the first
    // language that misses it stops the test.
    for (int i = 0; i < 10; ++i) {
        QSqlQuery t(archivio.Database().Sql());
        t.prepare(QString("SELECT OrientamentoStriscia FROM ComboOrientamento WHERE %1 = ?")
                      .arg(ColonnaLingua(i * 1000)));
        t.addBindValue(app::NomiOrientamentoIniziale[i]);
        ASSERT_TRUE(t.exec());
        ASSERT_TRUE(t.next()) << app::NomiOrientamentoIniziale[i].toStdString();
        EXPECT_EQ(1, t.value(0).toInt());
    }
}

TEST_F(CatalogoArchivio, TubazioniPerDiametroInterno)
{
    QSqlQuery q = Query("SELECT ID_Tubo, DInt, DExt, [N° formula Dp] FROM Tubazioni ORDER BY DInt");
    QSet<int> formule;
    int idPrecedente = 0;
    while (q.next()) {
        // IDs rise strictly with internal diameter, so ID order is size order; starting from 0
        // also requires every ID to be positive.
        EXPECT_GT(q.value(0).toInt(), idPrecedente);
        idPrecedente = q.value(0).toInt();
        EXPECT_GT(q.value(1).toDouble(), 0);
        EXPECT_GT(q.value(2).toDouble(), q.value(1).toDouble());
        formule << q.value(3).toInt();
    }
    // The Dp formula numbers in use must be exactly 1, 2 and 3.
    EXPECT_EQ((QSet<int>{1, 2, 3}), formule);
    // Quotes and accents of the SQL text arrive whole.
    EXPECT_EQ(7, Conta("SELECT count(*) FROM Tubazioni WHERE [N° formula Dp] = 3 "
                       "AND I2000 = 'Raccordements jusqu''à 95 °C'"));
    // BETWEEN is inclusive, so pipes of exactly 12 and 110 count toward the ten formula-1 pipes.
    EXPECT_EQ(10, Conta("SELECT count(*) FROM Tubazioni WHERE [N° formula Dp] = 1 "
                        "AND DInt BETWEEN 12 AND 110"));
}

TEST_F(CatalogoArchivio, AerotermiCoerentiColCalcoloDiPortata)
{
    EXPECT_GE(Conta("SELECT count(*) FROM USP_Modelli"), 6);
    EXPECT_LE(Conta("SELECT count(*) FROM USP_Modelli"), 10);
    // Each class needs at least one model whose TAcqua is that class or 3.
    for (int classe : {1, 2})
        EXPECT_GT(
            Conta(QString("SELECT count(*) FROM USP_Modelli WHERE TAcqua IN (%1, 3)").arg(classe)),
            0);
    // Supply 80, drop 20, room 15 as the flow calculation of a unit does it.
    QSqlQuery q = Query("SELECT m.modello, t.ResaAcqua1, t.Kae, t.Esp, t.HMinPorta, t.HMaxPorta "
                        "FROM USP_Modelli m JOIN USP_DatiTecnici t ON t.ID_Modello = m.ID");
    int n = 0;
    while (q.next()) {
        ++n;
        SCOPED_TRACE(q.value(0).toString().toStdString());
        // Worked: ResaAcqua1 = 10000 gives 10000 × 55/65 = 8461.5, times 1 − 0.0028 × √300 ≈
        // 0.9515, rounded to 8051.
        const double resa =
            std::round(q.value(1).toDouble() * 55 / 65 * (1 - 0.0028 * std::sqrt(20.0 * 20 - 100)));
        // Continuing the example: 8051 × 0.86 / 20 = 346.2, rounded to 346, the flow fed into Kae
        // × portata^Esp.
        const double portata = std::round(resa * 0.86 / 20);
        const double dp = q.value(2).toDouble() * std::pow(portata, q.value(3).toDouble());
        EXPECT_GE(dp, 1000); // daPa
        EXPECT_LE(dp, 3000);
        EXPECT_LT(q.value(4).toDouble(), q.value(5).toDouble());
    }
    // The joined rows must number the same as the models, so a model without a technical row shows
    // up here.
    EXPECT_EQ(Conta("SELECT count(*) FROM USP_Modelli"), n);
    // Every model pairs with every language in ValutePrezzi, and a missing price row or a price of
    // zero or less is counted.
    EXPECT_EQ(0, Conta("SELECT count(*) FROM USP_Modelli m CROSS JOIN ValutePrezzi v "
                       "LEFT JOIN USP_Prezzi p ON p.ID_Modello = m.ID AND p.Lingua = v.Lingua "
                       "WHERE p.ID_Modello IS NULL OR p.PrezzoTubiAll <= 0 "
                       "OR p.PrezzoTubiRame <= 0"));
}

TEST_F(CatalogoArchivio, PrezziPerOgniModelloELingua)
{
    const std::map<int, QString> valute = {
        {0, "EUR"},    {1000, "EUR"}, {2000, "EUR"}, {3000, "EUR"}, {4000, "EUR"},
        {5000, "EUR"}, {6000, "SEK"}, {7000, "NOK"}, {8000, "RON"}, {9000, "CZK"}};
    QSqlQuery v = Query("SELECT Lingua, SimboloValuta, Formattazione FROM ValutePrezzi");
    int righe = 0;
    while (v.next()) {
        ++righe;
        // at() throws for a Lingua absent from the map, and gtest reports that as a failure of
        // this test.
        EXPECT_EQ(valute.at(v.value(0).toInt()), v.value(1).toString());
        EXPECT_FALSE(v.value(2).toString().isEmpty());
    }
    EXPECT_EQ(10, righe);

    const int modelli = Conta("SELECT count(*) FROM ComboModelli");
    for (const QString tabella : {"PrezziTempMinore100", "PrezziTempMaggiore100"}) {
        // Each model and language pair must match exactly one price row: a gap lowers the count
        // and a duplicate raises it.
        EXPECT_EQ(modelli * 10,
                  Conta("SELECT count(*) FROM ComboModelli m CROSS JOIN ValutePrezzi v JOIN " +
                        tabella + " p ON p.Modello = m.ID AND p.Lingua = v.Lingua"));
        QSqlQuery p = Query("SELECT " + Metri().join(", ") + " FROM " + tabella);
        while (p.next()) {
            // Column i is m(i+2), so the check walks every length from 2 to 50 m.
            for (int i = 0; i < 49; ++i) {
                EXPECT_GT(p.value(i).toDouble(), 0);
                // A longer piece never costs more per metre.
                if (i > 0) {
                    EXPECT_LE(p.value(i).toDouble(), p.value(i - 1).toDouble());
                }
            }
        }
    }
    // For the same model and language, the m10 price in PrezziTempMaggiore100 is never below the
    // one in PrezziTempMinore100.
    EXPECT_EQ(0, Conta("SELECT count(*) FROM PrezziTempMinore100 a JOIN PrezziTempMaggiore100 b "
                       "ON a.Modello = b.Modello AND a.Lingua = b.Lingua WHERE b.m10 < a.m10"));
}

TEST_F(CatalogoArchivio, DimensionamentoDiUnCapannone)
{
    // A hall 40 x 20 m, strips at 6 m, 60 kW, supply 80, drop 20, room 16,
    // lines of 38 m across the 20 m side.
    DatiStriscia d;
    d.TempMandata = 80;
    d.DT = 20;
    d.TempAmbiente = 16;
    d.LunghezzaLinee = 38;
    d.LarghezzaZona = 20;
    d.AltezzaInstallazione = 6;
    d.Fabbisogno = 60000;
    // A single {0, 0} entry stands for a zone without sub-zones.
    const std::vector<LunghezzaSottozona> nessuna{{0, 0}};
    const RisultatoCalcolo r = modCalcoli::CalcolaLineeArchivio(archivio.Modelli(), d, nessuna);
    EXPECT_GT(r.IDModello, 0);
    EXPECT_GE(r.Resa, d.Fabbisogno);
    // Lines sit closer together than the installation height and farther apart than a strip is
    // wide.
    EXPECT_LT(r.InterasseLinee, d.AltezzaInstallazione);
    EXPECT_GT(r.InterasseLinee, r.LarghezzaStriscia);
    EXPECT_GT(r.DpLinea, 100);
    EXPECT_LT(r.DpLinea, 2500);
}
