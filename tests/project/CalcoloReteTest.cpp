/*
 * Tests that resetting a network calculation uses the installed network subsystem's own reset when
 * it has one, and otherwise empties the result tables, and that emptying the results follows the
 * caller's transaction. The fixture's Risultati puts one row in each of three tables of the
 * working file, Conta counts a table's rows, and TearDown uninstalls the subsystem so the next
 * test starts without one.
 */
#include "ProgettoFixture.h"

#include "db/DataControl.h"
#include "db/Recordset.h"
#include "project/CalcoloRete.h"
#include "project/EstensioneRete.h"
#include "project/RegistroEstensioni.h"

namespace
{

// A network subsystem whose reset is counted; `propria` false leaves the
// reset to the interface's default, which raises.
class ReteContata : public project::EstensioneRete
{
public:
    ReteContata(bool propria, int& chiamate) : propria_(propria), chiamate_(chiamate) {}
    void AzzeraCalcoloTubi() override
    {
        // Without its own reset the base reset raises before the count, so that case expects zero
        // calls.
        if (!propria_)
            project::EstensioneRete::AzzeraCalcoloTubi();
        ++chiamate_;
    }

private:
    bool propria_;
    // Refers to the test's counter, so the test can read the count after the reset.
    int& chiamate_;
};

class CalcoloRete : public ProgettoFixture
{
protected:
    void TearDown() override
    {
        project::DisinstallaEstensione<project::EstensioneRete>();
        ProgettoFixture::TearDown();
    }
    void Risultati() const
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, id_grafico) VALUES (1, 'E1')");
        d.Execute("INSERT INTO DatiAnalisiReti (QualeRete) VALUES (2)");
        d.Execute("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (1, 'E1')");
    }
    int Conta(const char* tabella) const
    {
        db::Database d(FileLavoro());
        return d.Valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella)))
            .toInt();
    }
};

TEST_F(CalcoloRete, TheNetworkResetsItselfWhenItCanOtherwiseTheResultsAreEmptied)
{
    const struct {
        const char* caso;
        bool installata, propria;
        int chiamate, righe;
    } casi[] = {
        {"no network subsystem", false, false, 0, 0},
        {"network without a reset of its own", true, false, 0, 0},
        {"network with its own reset", true, true, 1, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        int chiamate = 0;
        // Uninstalling first keeps a factory from an earlier case, holding that case's counter,
        // out of this one.
        project::DisinstallaEstensione<project::EstensioneRete>();
        if (c.installata)
            project::InstallaEstensione<project::EstensioneRete>(
                [&chiamate, propria = c.propria](project::mProgetto&) {
                    return std::make_unique<ReteContata>(propria, chiamate);
                });
        auto p = Apri(false);
        {
            db::Database d(FileLavoro());
            // Clearing first makes Risultati leave exactly one row per table, which the record
            // count below checks.
            d.Execute("DELETE FROM DatiTubiCalcolo");
            d.Execute("DELETE FROM DatiAnalisiReti");
        }
        Risultati();
        p->DataDatiTubazioni().Refresh();
        ASSERT_TRUE(p->DataDatiTubazioni().Aperto());
        ASSERT_EQ(p->DataDatiTubazioni().Rs().RecordCount(), 1);

        project::AzzeraCalcoloRete(*p);
        EXPECT_EQ(chiamate, c.chiamate);
        // The subsystem's own reset owns the tables; the fake leaves them.
        EXPECT_EQ(Conta("DatiTubiCalcolo"), c.righe);
        EXPECT_EQ(Conta("DatiAnalisiReti"), c.righe);
        // The data control is checked only when the tables were emptied; the fake reset leaves its
        // row in place.
        if (c.righe == 0)
            EXPECT_EQ(p->DataDatiTubazioni().Rs().RecordCount(), 0);
    }
}

TEST_F(CalcoloRete, TheResultsGoOrStayWithTheCallersTransaction)
{
    Risultati();
    // Rolling back comes first, so the single seeded row is still there for the committed pass to
    // remove.
    for (bool conferma : {false, true}) {
        SCOPED_TRACE(conferma ? "committed" : "rolled back");
        {
            db::Database d(FileLavoro());
            db::Transaction tx(d);
            project::SvuotaRisultatiRete(d);
            if (conferma)
                tx.Commit();
        }
        EXPECT_EQ(Conta("DatiTubiCalcolo"), conferma ? 0 : 1);
        EXPECT_EQ(Conta("DatiAnalisiReti"), conferma ? 0 : 1);
        // The lines of the old segments go with them.
        EXPECT_EQ(Conta("DatiIDGraficiTubi"), conferma ? 0 : 1);
    }
}

} // namespace
