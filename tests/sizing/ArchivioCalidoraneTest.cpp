/*
 * Tests the strip archive reader and the window's kept archive against small SQLite files built on
 * the spot, plus an unreadable file, a folder and a missing path. ArchivioProva gives each file a
 * ComboModelli table with one text column per language and a Calidorane table with untyped
 * columns, so a test can store text, nulls or huge numbers where the reader wants numbers. Each
 * test writes its rows first, then opens an ArchivioCalidorane or ArchivioFinestra on the path and
 * checks the models read, the error numbers caught by NumeroErrore and the error descriptions.
 * Tests that change the archive path or the language keep an ImpostazioniSalvate alive for their
 * whole body.
 */
#include "sizing/ArchivioCalidorane.h"
#include "ConnessioniAperte.h"
#include "TestSupport.h"
#include "sizing/ArchivioFinestra.h"
#include "sizing/modCalcoli.h"

#include "../support/TestSupport.h"
#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "db/Errori.h"
#include "platform/Errore.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

using namespace sizing;

namespace
{

// Restores the settings globals a test changes.
struct ImpostazioniSalvate {
    // The copy is taken at construction and assigned back in the destructor, so the globals return
    // to their earlier values even when an ASSERT leaves the test early.
    app::Impostazioni copia = app::IMPOSTAZIONI;
    ~ImpostazioniSalvate() { app::IMPOSTAZIONI = copia; }
};

// A small archive of our own, without the constraints of the shipped one,
// so that it can hold the damaged rows a replaced archive might.
class ArchivioProva
{
public:
    // Each name gives a separate file in the temporary folder, so one test can hold several
    // archives at once; the connection name is shared because no method keeps it open.
    explicit ArchivioProva(const QString& nome = "prova.dat")
        : percorso_(testsupport::CartellaTemporanea() + "/" + nome)
    {
        {
            // The inner braces end the QSqlDatabase and its queries before removeDatabase below,
            // since Qt wants no live handle on a connection it removes.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prova");
            db.setDatabaseName(percorso_);
            EXPECT_TRUE(db.open());
            QString lingue;
            // Builds ", [0] TEXT, [1000] TEXT, … , [9000] TEXT": ten language columns, one every
            // 1000.
            for (int l = 0; l <= 9000; l += 1000)
                lingue += QString(", [%1] TEXT").arg(l);
            Esegui(db, "CREATE TABLE ComboModelli (ID INTEGER" + lingue + ", ModelloBreve TEXT)");
            // Calidorane's columns have no declared type, so SQLite stores each value as given;
            // text such as "1,5", nulls and out-of-range integers reach the reader unchanged.
            Esegui(db, "CREATE TABLE Calidorane (ID, Modello, IDComboModelli, Larghezza, C1, N1, "
                       "C2, N2, Ntubi, PassoTubi, KdpCollD, KdpCollB, Espdp, ContH2O_ST, "
                       "ContH2O_SP, ContH2O_Coll)");
        }
        QSqlDatabase::removeDatabase("prova");
    }

    // A model like the hand-computed one of the calculation tests; campi
    // replaces some of its values.
    void Aggiungi(int id, const QString& nome, const QVariantMap& campi = {})
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prova");
            db.setDatabaseName(percorso_);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            // Only three language columns are filled: [0] gets "IT " plus the name, [1000] the
            // bare name, [9000] "CS " plus the name; the other seven stay null.
            q.prepare("INSERT INTO ComboModelli (ID, [0], [1000], [9000], ModelloBreve) "
                      "VALUES (?, ?, ?, ?, ?)");
            for (const QVariant& v : {QVariant(id), QVariant("IT " + nome), QVariant(nome),
                                      QVariant("CS " + nome), QVariant(nome)})
                q.addBindValue(v);
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            // The defaults of a usable model; IDComboModelli equals ID, so the Calidorane row
            // points at the ComboModelli row inserted just above.
            QVariantMap v{{"ID", id},           {"Modello", nome},   {"IDComboModelli", id},
                          {"Larghezza", 0.6},   {"C1", 0.04},        {"N1", 2},
                          {"C2", 0.2},          {"N2", 2},           {"Ntubi", 4},
                          {"PassoTubi", 0.15},  {"KdpCollD", 0.001}, {"KdpCollB", 0.0005},
                          {"Espdp", 2},         {"ContH2O_ST", 1.0}, {"ContH2O_SP", 0.8},
                          {"ContH2O_Coll", 2.0}};
            // Each entry of campi replaces a default by key; an empty QVariant stores a null, and
            // a key that is not a Calidorane column would make the insert fail.
            for (auto it = campi.begin(); it != campi.end(); ++it)
                v[it.key()] = it.value();
            // QVariantMap keeps its keys sorted, and keys() and iteration follow that same order,
            // so the column list and the bound values line up one to one.
            q.prepare("INSERT INTO Calidorane (" + v.keys().join(", ") + ") VALUES (" +
                      QStringList(v.size(), "?").join(", ") + ")");
            for (const QVariant& x : v)
                q.addBindValue(x);
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("prova");
    }

    // Runs one statement on its own connection, as used to drop tables or columns or to rewrite
    // values after the rows are in.
    void Sql(const QString& sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prova");
            db.setDatabaseName(percorso_);
            EXPECT_TRUE(db.open());
            Esegui(db, sql);
        }
        QSqlDatabase::removeDatabase("prova");
    }

    QString Percorso() const { return percorso_; }

private:
    static void Esegui(QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        // A failed statement is reported with the driver's message but does not stop the test.
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

    QString percorso_;
};

using testsupport::NumeroErrore;

// Fixed strip conditions with only the requirement varying; the expected line counts and outputs
// of the calculation tests rest on these values.
DatiStriscia DatiFabbisogno(double fabbisogno)
{
    DatiStriscia d;
    d.TempMandata = 80;
    d.DT = 20;
    d.TempAmbiente = 20;
    d.LunghezzaLinee = 10;
    d.LarghezzaZona = 9;
    d.AltezzaInstallazione = 5;
    d.Fabbisogno = fabbisogno;
    return d;
}

// A single subzone of zero length.
const std::vector<LunghezzaSottozona> SenzaSottozone{{0, 0}};

} // namespace

// Only the ten values from 0 to 9000 in steps of 1000 name a column; negatives, off-step values
// and values past 9000 raise ChiamataNonValida instead of yielding a column name.
TEST(ArchivioCalidorane, ColonneDiLinguaSoloDaElencoFisso)
{
    EXPECT_EQ("[0]", ColonnaLingua(0));
    EXPECT_EQ("[1000]", ColonnaLingua(1000));
    EXPECT_EQ("[9000]", ColonnaLingua(9000));
    for (int l : {-1000, 500, 1001, 10000, 32767})
        EXPECT_EQ(platform::codici::ChiamataNonValida, NumeroErrore([&] { ColonnaLingua(l); }))
            << l;
}

// IDs go in as 5, 2, 9 and come back in that order, so Modelli keeps the table's order rather than
// sorting by ID.
TEST(ArchivioCalidorane, ModelliNellOrdineDellaTabella)
{
    ArchivioProva a;
    a.Aggiungi(5, "E");
    // Row B stores N1 as "1,5" with a comma and N2 as " 1.25 " with spaces, both as text, while C1
    // stays numeric.
    a.Aggiungi(2, "B", {{"C1", 0.05}, {"N1", "1,5"}, {"N2", " 1.25 "}});
    a.Aggiungi(9, "I");
    const auto modelli = ArchivioCalidorane(a.Percorso()).Modelli();
    ASSERT_EQ(3u, modelli.size());
    EXPECT_EQ(5, modelli[0].ID);
    EXPECT_EQ(2, modelli[1].ID);
    EXPECT_EQ(9, modelli[2].ID);
    // N1 and N2 as text, with a comma or a point.
    EXPECT_DOUBLE_EQ(1.5, modelli[1].N1);
    EXPECT_DOUBLE_EQ(1.25, modelli[1].N2);
    EXPECT_DOUBLE_EQ(0.05, modelli[1].C1);
    EXPECT_EQ(4, modelli[1].Ntubi);
    EXPECT_EQ("B", modelli[1].Modello);
}

// The name is matched in the column of the given language and without regard to case; a name found
// only in another language's column gives no model.
TEST(ArchivioCalidorane, ModelloPerNomeNellaLingua)
{
    ArchivioProva a;
    a.Aggiungi(1, "Strip A");
    a.Aggiungi(2, "Strip O'Neil 600");
    ArchivioCalidorane archivio(a.Percorso());
    // A name with an apostrophe reaches the query as a value.
    auto m = archivio.ModelloPerNome("Strip O'Neil 600", 1000);
    ASSERT_TRUE(m);
    EXPECT_EQ(2, m->ID);
    m = archivio.ModelloPerNome("strip o'neil 600", 1000);
    ASSERT_TRUE(m);
    EXPECT_EQ(2, m->ID);
    m = archivio.ModelloPerNome("IT Strip A", 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(1, m->ID);
    EXPECT_FALSE(archivio.ModelloPerNome("IT Strip A", 1000));
    // The quote trick finds nothing, which a name pasted into the SQL would not guarantee.
    EXPECT_FALSE(archivio.ModelloPerNome("x' OR '1'='1", 1000));
    // 1500 is not one of the language columns, so the lookup is refused before any query.
    EXPECT_EQ(platform::codici::ChiamataNonValida,
              NumeroErrore([&] { archivio.ModelloPerNome("Strip A", 1500); }));
}

// Each case gets its own file with a good row "Buono" before the faulty row "Guasto", whose one
// field is null, not a number or too large; reading the models must raise the listed error number.
TEST(ArchivioCalidorane, ValoriMancantiONonNumerici)
{
    struct {
        const char* campo;
        QVariant valore;
        int numero;
    } casi[] = {
        {"C1", QVariant(), platform::codici::UsoNonValidoDiNull},
        {"N1", QVariant(), platform::codici::UsoNonValidoDiNull},
        {"N1", "uno", platform::codici::TipoNonCorrispondente},
        {"C2", "abc", platform::codici::TipoNonCorrispondente},
        {"Espdp", "1.8x", platform::codici::TipoNonCorrispondente},
        {"Ntubi", 70000, platform::codici::Overflow},
        {"ID", 40000, platform::codici::Overflow},
    };
    int n = 0;
    for (const auto& c : casi) {
        ArchivioProva a(QString("difetto%1.dat").arg(n++));
        a.Aggiungi(1, "Buono");
        a.Aggiungi(2, "Guasto", {{c.campo, c.valore}});
        QString descrizione;
        EXPECT_EQ(c.numero,
                  NumeroErrore([&] { ArchivioCalidorane(a.Percorso()).Modelli(); }, &descrizione))
            << c.campo;
        // Only the Ntubi overflow case goes on to the description checks, which require both the
        // field name and the model name in the text.
        if (c.numero != platform::codici::Overflow || QString(c.campo) == "ID")
            continue;
        EXPECT_TRUE(descrizione.contains(c.campo)) << descrizione.toStdString();
        EXPECT_TRUE(descrizione.contains("Guasto")) << descrizione.toStdString();
    }
}

// Each text form of C1 stored as a string must read as the listed number: a decimal comma, spaces
// around or inside, a D or spaced E exponent, a leading plus with no integer digit, and the &H
// hexadecimal prefix, where "&H10" gives 16.
TEST(ArchivioCalidorane, CoefficientiScrittiComeLiLeggeValoreNumerico)
{
    const struct {
        const char* testo;
        double atteso;
    } casi[] = {
        {"0,04", 0.04},   {" 0.04 ", 0.04}, {"0, 04", 0.04}, {"4D-2", 0.04},
        {"4 E -2", 0.04}, {"+.5", 0.5},     {"&H10", 16},
    };
    int n = 0;
    for (const auto& c : casi) {
        ArchivioProva a(QString("testo%1.dat").arg(n++));
        a.Aggiungi(1, "Scritto", {{"C1", c.testo}});
        const auto modelli = ArchivioCalidorane(a.Percorso()).Modelli();
        ASSERT_EQ(modelli.size(), 1u) << c.testo;
        EXPECT_DOUBLE_EQ(modelli[0].C1, c.atteso) << c.testo;
    }
}

// Null, a value too large for a double ("1E400") and a text with two commas each raise their own
// error, yet all three give the same full Italian description, accented letters included.
TEST(ArchivioCalidorane, DifettiDescrittiConLeLettereAccentate)
{
    // What is wrong is the number's own text; the description names the
    // field and the model, in the interface language (Italian here).
    const struct {
        QVariant valore;
        int numero;
    } casi[] = {
        {QVariant(), platform::codici::UsoNonValidoDiNull},
        {"1E400", platform::codici::Overflow},
        {"1,2,3", platform::codici::TipoNonCorrispondente},
    };
    int n = 0;
    for (const auto& c : casi) {
        ArchivioProva a(QString("accento%1.dat").arg(n++));
        a.Aggiungi(1, "Guasto", {{"C2", c.valore}});
        QString descrizione;
        EXPECT_EQ(c.numero,
                  NumeroErrore([&] { ArchivioCalidorane(a.Percorso()).Modelli(); }, &descrizione));
        EXPECT_EQ(descrizione, QString::fromUtf8("Nell'archivio il campo C2 del modello «Guasto» "
                                                 "non è valido."));
    }
}

// A missing file fails when the archive is constructed, not when models are read, and the text
// shown in the error box carries its full path; a folder path fails the same way.
TEST(ArchivioCalidorane, ArchivioMancanteODanneggiato)
{
    ImpostazioniSalvate salvate;
    app::IMPOSTAZIONI.LINGUA = 1000;
    const QString cartella = testsupport::CartellaTemporanea();
    QString descrizione;
    EXPECT_EQ(db::codici::FileNonTrovato,
              NumeroErrore([&] { ArchivioCalidorane(cartella + "/nessuno.dat"); }, &descrizione));
    // The error box names the missing file.
    EXPECT_TRUE(app::TestoMostraErrore(db::codici::FileNonTrovato, "Calcola", descrizione)
                    .contains(cartella + "/nessuno.dat"));
    EXPECT_EQ(db::codici::FileNonTrovato, NumeroErrore([&] { ArchivioCalidorane a(cartella); }));

    // 4096 bytes of 'x' are not a database, so the format error comes only when the models are
    // read.
    QFile rotto(cartella + "/rotto.dat");
    ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
    rotto.write(QByteArray(4096, 'x'));
    rotto.close();
    EXPECT_EQ(db::codici::FormatoNonRiconosciuto,
              NumeroErrore([&] { ArchivioCalidorane(rotto.fileName()).Modelli(); }));

    // Removing the table, or later one column the reader needs, gives a table-not-found or
    // field-not-found error rather than an empty list.
    ArchivioProva vuoto("vuoto.dat");
    vuoto.Sql("DROP TABLE Calidorane");
    EXPECT_EQ(db::codici::TabellaNonTrovata,
              NumeroErrore([&] { ArchivioCalidorane(vuoto.Percorso()).Modelli(); }));

    ArchivioProva senzaCampo("senzacampo.dat");
    senzaCampo.Sql("ALTER TABLE Calidorane DROP COLUMN Espdp");
    EXPECT_EQ(db::codici::CampoNonTrovato,
              NumeroErrore([&] { ArchivioCalidorane(senzaCampo.Percorso()).Modelli(); }));
}

// A write through the archive's own database is refused with SolaLettura, and the one row is still
// there afterwards.
TEST(ArchivioCalidorane, ApertoInSolaLettura)
{
    ArchivioProva a;
    a.Aggiungi(1, "A");
    ArchivioCalidorane archivio(a.Percorso());
    EXPECT_EQ(db::codici::SolaLettura,
              NumeroErrore([&] { archivio.Database().Execute("DELETE FROM Calidorane"); }));
    EXPECT_EQ(1u, archivio.Modelli().size());
}

// The three models differ only in C1, so which one is picked shows how output grows with C1; the
// archive path and the language come from the settings.
TEST(ArchivioCalidorane, CalcoliSullArchivioDelleImpostazioni)
{
    ImpostazioniSalvate salvate;
    ArchivioProva a;
    a.Aggiungi(1, "Piccolo", {{"C1", 0.03}});
    a.Aggiungi(2, "Medio", {{"C1", 0.04}});
    a.Aggiungi(3, "Grande", {{"C1", 0.05}});
    app::IMPOSTAZIONI.ARCHIVIOTH = a.Percorso();
    app::IMPOSTAZIONI.LINGUA = 1000;

    // 3000 W over 3 lines: 1000 W a line, which the middle model gives.
    EXPECT_EQ(2, modCalcoli::CalcolaArchivio(3, DatiFabbisogno(3000), SenzaSottozone).IDModello);
    // Lines of 750, 1000 and 1250 W: 4, 3 and 3 lines, spaced 2.25, 3 and 3 m.
    EXPECT_EQ(2, modCalcoli::CalcolaLineeArchivio(DatiFabbisogno(3000), SenzaSottozone).IDModello);
    // The same requirement with the installation height lowered to 2.9 m leads to the smallest
    // model.
    DatiStriscia basso = DatiFabbisogno(3000);
    basso.AltezzaInstallazione = 2.9;
    EXPECT_EQ(1, modCalcoli::CalcolaLineeArchivio(basso, SenzaSottozone).IDModello);

    RisultatoCalcolo r =
        modCalcoli::CalcolaResaModello("Medio", 3, DatiFabbisogno(2300), SenzaSottozone);
    EXPECT_EQ(2, r.IDModello);
    EXPECT_NEAR(3500, r.Resa, 1e-9);
    // The model name is matched without regard to case here too.
    r = modCalcoli::CalcolaLineeModello("medio", DatiFabbisogno(2300), SenzaSottozone);
    EXPECT_EQ(2, r.IDModello);
    EXPECT_EQ(3, r.NLinee);
    // An unknown name: no suitable model.
    EXPECT_EQ(-1, modCalcoli::CalcolaResaModello("Nessuno", 3, DatiFabbisogno(2300), SenzaSottozone)
                      .IDModello);
    EXPECT_EQ(
        -1,
        modCalcoli::CalcolaLineeModello("Nessuno", DatiFabbisogno(2300), SenzaSottozone).IDModello);

    // The Italian column under the Italian interface.
    app::IMPOSTAZIONI.LINGUA = 0;
    EXPECT_EQ(3, modCalcoli::CalcolaLineeModello("IT Grande", DatiFabbisogno(2300), SenzaSottozone)
                     .IDModello);
    EXPECT_EQ(
        -1,
        modCalcoli::CalcolaLineeModello("Grande", DatiFabbisogno(2300), SenzaSottozone).IDModello);
    // A language that is not a multiple of 1000 is refused with ChiamataNonValida rather than
    // falling back to a column.
    app::IMPOSTAZIONI.LINGUA = 1234;
    EXPECT_EQ(platform::codici::ChiamataNonValida, NumeroErrore([&] {
                  modCalcoli::CalcolaLineeModello("Grande", DatiFabbisogno(2300), SenzaSottozone);
              }));
}

// Pieces of 7, 3.5 and 0 m of model A give 700, 350 and 0 W, proportional to length; the
// single-strip call on 3.5 m must match the second piece in every output.
TEST(ArchivioCalidorane, ResePezziConUnaSolaLettura)
{
    ImpostazioniSalvate salvate;
    ArchivioProva a;
    a.Aggiungi(1, "A");
    app::IMPOSTAZIONI.ARCHIVIOTH = a.Percorso();
    app::IMPOSTAZIONI.LINGUA = 1000;
    DatiStriscia d = DatiFabbisogno(2300);
    const auto rese = modCalcoli::CalcolaReseStrisce("A", 3, d, {7, 3.5, 0});
    ASSERT_EQ(3u, rese.size());
    EXPECT_NEAR(700, rese[0].ResaLinea, 1e-9);
    EXPECT_NEAR(350, rese[1].ResaLinea, 1e-9);
    EXPECT_NEAR(0, rese[2].ResaLinea, 1e-9);
    d.LunghezzaLinee = 3.5;
    const ResaStriscia una = modCalcoli::CalcolaResaStriscia("A", 3, d);
    EXPECT_DOUBLE_EQ(una.ResaLinea, rese[1].ResaLinea);
    EXPECT_DOUBLE_EQ(una.DpLinea, rese[1].DpLinea);
    EXPECT_DOUBLE_EQ(una.ResaAggiuntiva, rese[1].ResaAggiuntiva);

    // An unknown model name raises NessunRecordCorrente from both calls, and a missing archive
    // file raises FileNonTrovato.
    EXPECT_EQ(db::codici::NessunRecordCorrente,
              NumeroErrore([&] { modCalcoli::CalcolaResaStriscia("B", 3, d); }));
    EXPECT_EQ(db::codici::NessunRecordCorrente,
              NumeroErrore([&] { modCalcoli::CalcolaReseStrisce("B", 3, d, {1}); }));
    app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaTemporanea() + "/manca.dat";
    EXPECT_EQ(db::codici::FileNonTrovato,
              NumeroErrore([&] { modCalcoli::CalcolaResaStriscia("A", 3, d); }));
}

// The window's archive: opened once and kept, its answers kept with it,
// opened anew for another or a replaced file, closed when told or gone.
TEST(ArchivioFinestra, OpenedOnceAndKeptUntilClosed)
{
    // The archive also gets an orientation table with only Italian and English columns, for the
    // Orientamento lookups below.
    ArchivioProva a;
    a.Aggiungi(1, "A");
    a.Sql("CREATE TABLE ComboOrientamento (ID INTEGER, [0] TEXT, [1000] TEXT, "
          "OrientamentoStriscia SMALLINT, VersoStriscia SMALLINT)");
    a.Sql("INSERT INTO ComboOrientamento VALUES (1, 'Verticale', 'Vertical', 2, 8)");
    {
        ArchivioFinestra f;
        // Nothing is opened until the first request.
        EXPECT_FALSE(f.Aperto());
        EXPECT_EQ(testsupport::ConnessioniAperte(a.Percorso()), 0);
        EXPECT_NEAR(f.Modello(a.Percorso(), "A", 1000).C1, 0.04, 1e-12);
        ArchivioCalidorane* aperto = &f.Archivio(a.Percorso());
        // The text is matched after trimming its spaces, and only in the column of the given
        // language: "Vertical" under language 0 gives (-1, -1).
        EXPECT_EQ(f.Orientamento(a.Percorso(), 1000, " Vertical "), std::make_pair(2, 8));
        EXPECT_EQ(f.Orientamento(a.Percorso(), 0, "Vertical"), std::make_pair(-1, -1));
        EXPECT_NEAR(f.Modello(a.Percorso(), "IT A", 0).C1, 0.04, 1e-12);
        EXPECT_EQ(&f.Archivio(a.Percorso()), aperto); // the same connection all along
        EXPECT_EQ(testsupport::ConnessioniAperte(a.Percorso()), 1);
        EXPECT_EQ(db::codici::NessunRecordCorrente,
                  NumeroErrore([&] { f.Modello(a.Percorso(), "B", 1000); }));
        // Chiudi drops the connection, and the next request opens it again on its own.
        f.Chiudi();
        EXPECT_FALSE(f.Aperto());
        EXPECT_EQ(testsupport::ConnessioniAperte(a.Percorso()), 0);
        EXPECT_EQ(f.Orientamento(a.Percorso(), 1000, "Vertical"), std::make_pair(2, 8));
        EXPECT_TRUE(f.Aperto());
    }
    // Gone, it is closed: not kept idle for anyone.
    EXPECT_EQ(testsupport::ConnessioniAperte(a.Percorso()), 0);
}

TEST(ArchivioFinestra, AnotherOrAReplacedFileIsReadAnew)
{
    // Three archives whose model A differs only in C1 (0.04, 0.05, 0.06), so each read shows which
    // file was used.
    ArchivioProva a, b("altro.dat"), c("nuovo.dat");
    a.Aggiungi(1, "A");
    b.Aggiungi(1, "A", {{"C1", 0.05}});
    c.Aggiungi(1, "A", {{"C1", 0.06}});
    ArchivioFinestra f;
    EXPECT_NEAR(f.Modello(a.Percorso(), "A", 1000).C1, 0.04, 1e-12);
    // The setting names another archive.
    EXPECT_NEAR(f.Modello(b.Percorso(), "A", 1000).C1, 0.05, 1e-12);
    // Moving to another path closes the connection to the earlier file.
    EXPECT_EQ(testsupport::ConnessioniAperte(a.Percorso()), 0);
    // A manufacturer's new archive put in place of the one in use.
    ASSERT_TRUE(QFile::remove(b.Percorso()));
    ASSERT_TRUE(QFile::rename(c.Percorso(), b.Percorso()));
    EXPECT_NEAR(f.Modello(b.Percorso(), "A", 1000).C1, 0.06, 1e-12);
    // The same file written in place.
    b.Sql("UPDATE Calidorane SET C1 = 0.07");
    QFile file(b.Percorso());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The modification time is moved a minute ahead so that the file rewritten in place differs in
    // time from the one read before; the next request then sees C1 = 0.07.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_NEAR(f.Modello(b.Percorso(), "A", 1000).C1, 0.07, 1e-12);
    EXPECT_EQ(testsupport::ConnessioniAperte(b.Percorso()), 1);
    // A missing archive is told, and nothing stays open.
    EXPECT_EQ(db::codici::FileNonTrovato,
              NumeroErrore([&] { f.Modello(a.Percorso() + ".manca", "A", 1000); }));
    // After the failure no archive is open, not even the one kept for b.
    EXPECT_FALSE(f.Aperto());
    EXPECT_EQ(testsupport::ConnessioniAperte(b.Percorso()), 0);
}
