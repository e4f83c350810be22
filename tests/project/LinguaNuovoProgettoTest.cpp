#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "app/mOpzioni.h"
#include "db/DataControl.h"

using project::mProgetto;

// A project made in one language and used in others: the archive texts it
// stores follow the designer's language.
namespace
{

constexpr int kTedesco = 3000, kFrancese = 2000, kCeco = 9000;

// The archive rows the project's texts are taken from: table, column
// prefix ("" for the [offset] columns, "D" for the pipe names), key field
// and key.
struct TestoArchivio {
    const char* tabella;
    const char* prefisso;
    const char* chiave;
    int id;
};
const TestoArchivio kOrientamento{"ComboOrientamento", "", "ID", 2};
const TestoArchivio kModello{"ComboModelli", "", "ID", 3};
const TestoArchivio kStruttura{"ComboStruttura", "", "rowid", 1};
const TestoArchivio kEsposizione{"ComboCoeffEsposizione", "", "rowid", 9};
const TestoArchivio kTubo{"Tubazioni", "D", "ID_Tubo", 1};

class LinguaNuovoProgetto : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + QStringLiteral("/archivi/ArchCalidorane.dat");
        app::IMPOSTAZIONI.LINGUA = kTedesco;
    }

    static QString Archivio(const TestoArchivio& t, int lingua)
    {
        db::Database a(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
        const QString colonna =
            *t.prefisso ? QString("%1%2").arg(t.prefisso).arg(lingua) : QString("[%1]").arg(lingua);
        return a
            .Valore(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(colonna, t.tabella, t.chiave),
                    {t.id})
            .toString();
    }

    // A zone's strip row, its simplified-calculation row and a calculated
    // pipe, written as the dialogs write them in the language `lingua`.
    void AggiungiRighe(int lingua) const
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiCalidorane (IDZona, Orientamento, Modello, TipoAndataRitorno, "
                  "lblAndataRitorno) VALUES (1, ?, ?, 1, ?)",
                  {Archivio(kOrientamento, lingua), Archivio(kModello, lingua),
                   app::TestoChiave(lingua + 11)});
        d.Execute("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura, CoefEsposizione) "
                  "VALUES (1, ?, ?)",
                  {Archivio(kStruttura, lingua), Archivio(kEsposizione, lingua)});
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, NomeTubo) VALUES (1, ?)",
                  {Archivio(kTubo, lingua)});
    }

    // Every stored archive text, and what it must read in `lingua`.
    QStringList Testi() const
    {
        db::Database d(FileLavoro());
        return {d.Valore("SELECT Orientamento FROM DatiCalidorane").toString(),
                d.Valore("SELECT Modello FROM DatiCalidorane").toString(),
                d.Valore("SELECT lblAndataRitorno FROM DatiCalidorane").toString(),
                d.Valore("SELECT Struttura FROM ZoneCalcSemplificato").toString(),
                d.Valore("SELECT CoefEsposizione FROM ZoneCalcSemplificato").toString(),
                d.Valore("SELECT NomeTubo FROM DatiTubiCalcolo").toString()};
    }
    static QStringList Attesi(int lingua)
    {
        return {Archivio(kOrientamento, lingua), Archivio(kModello, lingua),
                app::TestoChiave(lingua + 11),   Archivio(kStruttura, lingua),
                Archivio(kEsposizione, lingua),  Archivio(kTubo, lingua)};
    }

    // The language picked in the options dialog opened from the project.
    static void ScegliLingua(mProgetto* p, int lingua)
    {
        app::mOpzioni d;
        d.SetPathProgetto(p->NomeFileLavoro());
        d.SetProgetto(p);
        d.Form_Load();
        d.cmbLingua->setCurrentIndex(d.cmbLingua->findData(lingua));
        d.cmbLingua_Click();
    }
};

} // namespace

TEST_F(LinguaNuovoProgetto, TheArchiveTextsFollowEachLanguageTheDesignerPicks)
{
    // The rows the fixture writes differ from language to language, or the
    // test would prove nothing.
    ASSERT_NE(Attesi(kTedesco), Attesi(kFrancese));
    ASSERT_NE(Attesi(kFrancese), Attesi(kCeco));

    app::mMain m;
    mProgetto* p = ApriInArea(m.areaMdi(), false);
    EXPECT_EQ(Generale("OffsetLingua").toInt(), kTedesco) << "made in German";
    AggiungiRighe(kTedesco);

    for (int lingua : {kFrancese, kCeco}) {
        SCOPED_TRACE(lingua);
        ScegliLingua(p, lingua);
        EXPECT_EQ(Testi(), Attesi(lingua));
        EXPECT_EQ(Generale("OffsetLingua").toInt(), lingua);
    }
}

TEST_F(LinguaNuovoProgetto, AProjectClosedInGermanOpensInFrench)
{
    Apri(false)->close();
    AggiungiRighe(kTedesco);
    EXPECT_EQ(Testi(), Attesi(kTedesco));

    app::IMPOSTAZIONI.LINGUA = kFrancese;
    auto p = Apri(true);
    EXPECT_EQ(Testi(), Attesi(kFrancese));
    EXPECT_EQ(Generale("OffsetLingua").toInt(), kFrancese);
    EXPECT_EQ(p->DataDatiGenerali().Rs()["OffsetLingua"].Intero(), kFrancese);
}

// Made in Italian, the project records Italian: nothing to convert when it
// is opened again in Italian.
TEST_F(LinguaNuovoProgetto, EveryLanguageIsRecordedAsTheProjectIsMade)
{
    for (int lingua = 0; lingua <= kCeco; lingua += 1000) {
        SCOPED_TRACE(lingua);
        QFile::remove(FileLavoro());
        app::CreaMaster(FileLavoro());
        app::IMPOSTAZIONI.LINGUA = lingua;
        Apri(false)->close();
        EXPECT_EQ(Generale("OffsetLingua").toInt(), lingua);
    }
}
