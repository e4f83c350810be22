#include "ProgettoFixture.h"
#include "TestiLingua.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "app/mOpzioni.h"
#include "db/DataControl.h"
#include "project/LinguaProgetto.h"

using project::mProgetto;

namespace
{

// A small archive with the look-up columns of Italian (0) and English (1000).
void CreaArchivio(const QString& percorso)
{
    db::Database a(percorso, db::Apertura::Crea);
    for (const char* tabella :
         {"ComboOrientamento", "ComboModelli", "ComboStruttura", "ComboCoeffEsposizione"})
        a.Execute(QString("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, [0] TEXT, [1000] TEXT)")
                      .arg(tabella));
    a.Execute("CREATE TABLE Tubazioni (ID INTEGER PRIMARY KEY, D0 TEXT, D1000 TEXT)");
    const std::vector<std::array<const char*, 3>> righe = {
        {"ComboOrientamento", "Orizzontale", "Horizontal"},
        {"ComboOrientamento", "Verticale", "Vertical"},
        {"ComboModelli", "Striscia 600", "Strip 600"},
        {"ComboModelli", "Modello d'arte", "Art's model"},
        {"ComboModelli", "Doppio", "Double first"},
        {"ComboModelli", "Doppio", "Double second"},
        {"ComboStruttura", "Parete esterna", "Outer wall"},
        {"ComboCoeffEsposizione", "Nord", "North"},
        {"Tubazioni", "Acciaio nero", "Black steel"},
    };
    for (const auto& r : righe) {
        const QString colonne = QString(r[0]) == "Tubazioni" ? "D0, D1000" : "[0], [1000]";
        a.Execute(QString("INSERT INTO %1 (%2) VALUES (?, ?)").arg(r[0], colonne), {r[1], r[2]});
    }
}

class ConversioneLingua : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH = cartella + "archivio.dat";
        CreaArchivio(app::IMPOSTAZIONI.ARCHIVIOTH);
        Apri(false)->close();
        db::Database d(FileLavoro());
        const std::vector<QVariantList> strisce = {
            {"Orizzontale", "Striscia 600", 3, "Serie D"},
            {"Verticale", QVariant(), 0, "D - stesso lato"}, // a zone without strips yet
            {"Dell'utente", "Modello d'arte", 1, "B - lati opposti"},
            {QVariant(), "Doppio", 7, "scritto a mano"},
        };
        for (const QVariantList& s : strisce)
            d.Execute("INSERT INTO DatiCalidorane (Orientamento, Modello, TipoAndataRitorno, "
                      "lblAndataRitorno) VALUES (?, ?, ?, ?)",
                      s);
        d.Execute("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura, CoefEsposizione) "
                  "VALUES (1, 'Parete esterna', 'Nord'), (1, NULL, 'Sud')");
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, NomeTubo) VALUES (1, 'Acciaio nero'), "
                  "(2, NULL), (3, 'Rame')");
    }

    QStringList Testi() const { return testsupport::TestiInLingua(FileLavoro()); }
};

} // namespace

// Italian to English and back: every archive text follows, texts the
// archive does not know stay, Nulls stay Null, the first of two equal
// texts gives the translation, and the project records its language.
TEST_F(ConversioneLingua, ItalianToEnglishAndBack)
{
    const QStringList italiano = Testi();
    auto p = Apri(true);
    p->ConvertiLavoroPerLingua(0, 1000);
    const QStringList inglese = {
        "Horizontal",  "Strip 600",    "D series",          // TipoAndataRitorno 3
        "Vertical",    "<Null>",       "D - same side",     // no model: converted all the same
        "Dell'utente", "Art's model",  "B - opposite side", // a quote in the text
        "<Null>",      "Double first", "scritto a mano",    // no text for type 7
        "Outer wall",  "North",        "<Null>",
        "Sud",         "Black steel",  "<Null>",
        "Rame"};
    EXPECT_EQ(Testi(), inglese);
    EXPECT_EQ(Generale("OffsetLingua").toInt(), 1000);
    EXPECT_EQ(p->DataDatiGenerali().Rs()["OffsetLingua"].Intero(), 1000);

    p->ConvertiLavoroPerLingua(1000, 0);
    QStringList ritorno = italiano;
    ritorno[5] = app::TestoChiave(10); // the connection type comes from the string table
    ritorno[8] = app::TestoChiave(11);
    ritorno[2] = app::TestoChiave(661);
    EXPECT_EQ(Testi(), ritorno);
    EXPECT_EQ(Generale("OffsetLingua").toInt(), 0);
}

// A failure in the middle leaves the project in its language, untouched.
TEST_F(ConversioneLingua, FailurePartWayChangesNothing)
{
    {
        db::Database d(FileLavoro());
        d.Execute("CREATE TRIGGER guasto BEFORE UPDATE ON DatiTubiCalcolo BEGIN "
                  "SELECT RAISE(ABORT, 'disco pieno'); END");
    }
    const QStringList prima = Testi();
    auto p = Apri(true);
    QString descrizione;
    EXPECT_NE(testsupport::NumeroErrore([&] { p->ConvertiLavoroPerLingua(0, 1000); }, &descrizione),
              0);
    EXPECT_TRUE(descrizione.contains("disco pieno"));
    EXPECT_EQ(Testi(), prima);
    EXPECT_EQ(Generale("OffsetLingua").toInt(), 0);
    EXPECT_EQ(p->DataDatiGenerali().Rs()["OffsetLingua"].Intero(), 0);
}

// Equal offsets, or a project already in the new language, touch nothing
// (not even the archive).
TEST_F(ConversioneLingua, NothingToConvert)
{
    auto p = Apri(true);
    app::IMPOSTAZIONI.ARCHIVIOTH = cartella + "manca.dat";
    const QStringList prima = Testi();
    p->ConvertiLavoroPerLingua(0, 0);
    p->ConvertiLavoroPerLingua(1000, 0); // the project records Italian already
    EXPECT_EQ(Testi(), prima);
}

// Only the ten language offsets name archive columns.
TEST_F(ConversioneLingua, UnknownLanguageIsRefused)
{
    auto p = Apri(true);
    const QStringList prima = Testi();
    for (int offset : {500, -1000, 10000})
        EXPECT_NE(testsupport::NumeroErrore([&] { p->ConvertiLavoroPerLingua(0, offset); }), 0)
            << offset;
    EXPECT_EQ(Testi(), prima);
    EXPECT_EQ(Generale("OffsetLingua").toInt(), 0);
}

// A language chosen in the options dialog reaches every open project
// window, not only the one the dialog was opened from.
TEST_F(ConversioneLingua, EveryOpenProjectFollowsTheOptionsDialog)
{
    const QString altra = testsupport::CartellaTemporanea() + "/Altro/";
    QDir().mkpath(altra);
    app::CreaMaster(altra + "PrjCalidorane.dat");
    {
        db::Database d(altra + "PrjCalidorane.dat");
        d.Execute("INSERT INTO DatiCalidorane (Orientamento, Modello, TipoAndataRitorno) "
                  "VALUES ('Verticale', 'Striscia 600', 0)");
    }
    app::mMain m;
    mProgetto* p1 = ApriInArea(m.areaMdi(), true);
    mProgetto* p2 = ApriInArea(m.areaMdi(), false, altra);
    app::mOpzioni d;
    d.SetPathProgetto(p1->NomeFileLavoro());
    d.SetProgetto(p1);
    d.Form_Load();
    d.cmbLingua->setCurrentIndex(d.cmbLingua->findData(1000));
    d.cmbLingua_Click();

    for (mProgetto* p : {p1, p2}) {
        EXPECT_EQ(p->lblDatiGenerali()->text(), "Project general data");
        EXPECT_EQ(p->DataDatiGenerali().Rs()["OffsetLingua"].Intero(), 1000);
    }
    EXPECT_EQ(Testi()[0], "Horizontal");
    db::Database a(altra + "PrjCalidorane.dat");
    EXPECT_EQ(a.Valore("SELECT Orientamento || '/' || Modello || '/' || lblAndataRitorno FROM "
                       "DatiCalidorane")
                  .toString(),
              "Vertical/Strip 600/D - same side");
    EXPECT_EQ(a.Valore("SELECT OffsetLingua FROM DatiGenerali").toInt(), 1000);
}

// A project that earlier versions stored with the connection dialog's own
// captions for the series types is read with one wording for each type:
// opened in its language those captions become the type's stored text (a
// text the program did not write stays), opened in another language every
// connection text is converted by its type.
TEST_F(ConversioneLingua, EarlierWordingsOfTheSeriesTypesAreRecognised)
{
    const auto semina = [this] {
        db::Database d(FileLavoro());
        d.Execute("DELETE FROM DatiCalidorane");
        d.Execute("INSERT INTO DatiCalidorane (Modello, TipoAndataRitorno, lblAndataRitorno) "
                  "VALUES ('Striscia 600', 3, 'D - serie'), ('Striscia 600', 4, 'B - serie'), "
                  "('Striscia 600', 3, 'serie mia'), ('Striscia 600', 0, 'B - serie')");
        d.Execute("UPDATE DatiGenerali SET OffsetLingua = 0");
    };
    const auto testi = [this] {
        db::Database d(FileLavoro());
        QStringList r;
        db::Recordset rs(d, "SELECT lblAndataRitorno FROM DatiCalidorane ORDER BY ID");
        for (; !rs.EOF_(); rs.MoveNext())
            r << rs[0].Testo();
        return r;
    };

    semina();
    Apri(true)->close();
    EXPECT_EQ(testi(), QStringList({app::TestoChiave(661), app::TestoChiave(662), "serie mia",
                                    "B - serie"}));

    semina();
    app::IMPOSTAZIONI.LINGUA = 1000;
    Apri(true)->close();
    EXPECT_EQ(testi(), QStringList({"D series", "B series", "D series", "D - same side"}));
}
