// Boxes that show a stored number rounded (ten significant digits, or the
// box's decimals) keep the number whole through the commands that read
// them, unless the designer types in them: the strip and zone dialogs
// through their real modal exec().

#include "Modali.h"
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "project/EstensioneStrisce.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiSottozone.h"
#include "ui/buttonbar/sdBar.h"

#include <QLabel>

using namespace sizing;
using testsupport::AlDialogo;

namespace
{

const char* const lungoX = "Horizontal - left side connection"; // lines along LatoX
constexpr double kProfondita = 6.123456789012;                  // the zone's LatoX, m
constexpr int kEsciStriscia = 0, kCopiaStriscia = 3, kCalcolaStriscia = 4;

struct StrisceMute : project::EstensioneStrisce {
    bool ConfermaCancellazione(qint32) override { return true; }
    void CancellaStrisceDisegnate(qint32) override {}
    void DisegnaStrisce(qint32, double, bool&, const QString&, qint16) override {}
};

} // namespace

class ValoriMostrati : public ZonaFixture
{
protected:
    void TearDown() override
    {
        datiCalid.reset();
        mDatiSottozone::ImpostaEsecuzione(nullptr);
        ZonaFixture::TearDown();
    }

    // A strip row on a new zone kProfondita m along X and 20 m across.
    qint32 Riga(const QVariant& lunghezza, const QString& modello = "Radiant strip KV 600")
    {
        const qint32 zona = AggiungiZona({int(++zone), kProfondita * 20, 6, 1, 12000});
        db::Database d(file);
        d.Execute("UPDATE DatiZone SET LatoX = ?, LatoY = 20 WHERE ID = ?", {kProfondita, zona});
        d.Execute("INSERT INTO DatiCalidorane (IDZona, TipoAndataRitorno, ValoreY, \"Altezza CL\", "
                  "Orientamento, Modello, LunghezzaLinee, TipoDiCalcolo, DaRicalcolare) "
                  "VALUES (?, 1, 1, 6, ?, ?, ?, 0, 0)",
                  {zona, QString(lungoX), modello, lunghezza});
        return d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
    }
    double Lunghezza(qint32 id) const
    {
        return db::Database(file)
            .Valore("SELECT LunghezzaLinee FROM DatiCalidorane WHERE ID = ?", {id})
            .toDouble();
    }

    // The strip dialog on row id as the strip page opens it, shown with
    // exec(); passi runs inside it, then Exit.
    void Esegui(qint32 id, const std::function<void(mDatiCalidorane&)>& passi)
    {
        mDatiSottozone::ImpostaEsecuzione([](mDatiSottozone&) { return 0; });
        datiCalid = std::make_unique<db::DataControl>();
        datiCalid->SetDatabaseName(file);
        datiCalid->SetRecordSource("DatiCalidorane");
        datiCalid->Refresh();
        datiCalid->Rs().FindFirst("ID", id);
        mDatiCalidorane d;
        ProgettoStrisce p;
        p.dataDatiCalid = datiCalid.get();
        p.strisce = &strisce;
        d.SetProgetto(p);
        d.SetNomeProgetto(file);
        d.SetTempMandata(80);
        d.SetDT(20);
        d.SetIDCalid(id);
        AlDialogo<mDatiCalidorane>([&](mDatiCalidorane& dialogo) {
            passi(dialogo);
            if (dialogo.isVisible())
                dialogo.tlbOpzioni_BtnClick(kEsciStriscia);
        });
        d.exec();
        EXPECT_TRUE(d.isHidden());
    }

    int zone = 0;
    StrisceMute strisce;
    std::unique_ptr<db::DataControl> datiCalid;
};

// A zone kProfondita m deep: its lines take at most 5.123456789012 m, shown
// as "5.123456789", and a new row starts one metre shorter.
TEST_F(ValoriMostrati, TheStripDialogsCommandsKeepTheLineLengthWhole)
{
    const double massimo = kProfondita - 1;
    struct Caso {
        const char* nome;
        QVariant lunghezza; // stored before the dialog opens (0: none yet)
        const char* mostrata;
        std::function<void(mDatiCalidorane&)> comando;
        double attesa;
        int avvisi = 0; // the small-flow note after a calculation
    };
    const Caso casi[] = {
        {"a new row, Calculate", 0, "4.123456789",
         [](mDatiCalidorane& d) { d.tlbOpzioni_BtnClick(kCalcolaStriscia); }, massimo - 1, 1},
        {"the longest line, Calculate", massimo, "5.123456789",
         [](mDatiCalidorane& d) { d.tlbOpzioni_BtnClick(kCalcolaStriscia); }, massimo, 1},
        {"the longest line, Exit", massimo, "5.123456789", [](mDatiCalidorane&) {}, massimo},
        {"a length typed, Calculate", 0, "4.123456789",
         [](mDatiCalidorane& d) {
             d.txtLuLinee->setText("4,5");
             d.tlbOpzioni_BtnClick(kCalcolaStriscia);
         },
         4.5, 1},
        {"a copy of another row", 3, "3",
         [](mDatiCalidorane& d) {
             AlDialogo<mCopiaStriscia>([](mCopiaStriscia& c) { c.cmdCopia_Click(); });
             d.tlbOpzioni_BtnClick(kCopiaStriscia);
         },
         massimo - 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (int i = 0; i < c.avvisi; ++i)
            testsupport::Messaggi().Prevedi(platform::rOK);
        const qint32 id = Riga(c.lunghezza);
        Riga(2.5, "Radiant strip KV 900"); // the row a copy takes
        QString mostrato;
        Esegui(id, [&](mDatiCalidorane& d) {
            mostrato = d.txtLuLinee->text();
            c.comando(d);
        });
        EXPECT_EQ(mostrato, c.mostrata);
        EXPECT_EQ(Lunghezza(id), c.attesa) << QString::number(Lunghezza(id), 'g', 17).toStdString();
        EXPECT_EQ(NumeroMessaggi(), c.avvisi) << Testi().toStdString();
        EXPECT_FALSE(Testi().contains(app::CaricaTesto(80))) << "no length refused";
        testsupport::Messaggi().Azzera();
    }
}

// A building total with a decimal, shown whole ("1235"), shared by volume:
// the zone dialog left with Exit keeps the total and the zone's share.
TEST_F(ValoriMostrati, TheZoneDialogKeepsTheBuildingTotalItShowsRounded)
{
    const qint32 zona = AggiungiZona({1, 100, 3, 2, 1234.5, 300});
    dataZone = std::make_unique<db::DataControl>();
    dataZone->SetDatabaseName(file);
    dataZone->SetRecordSource(QStringLiteral("DatiZone"));
    dataZone->Refresh();
    dataZone->Rs().FindFirst(QStringLiteral("ID"), zona);
    mDatiZona d;
    d.SetDataZone(dataZone.get());
    d.SetNomeProgetto(file);
    d.SetFabbisognoTotale(1234.5);
    d.SetIDZona(zona);
    QString mostrato;
    AlDialogo<mDatiZona>([&](mDatiZona& dialogo) {
        mostrato = dialogo.txtFabbisognoTotale->text();
        emit dialogo.tlbOpzioni->BtnClick(0, QString());
    });
    d.exec();
    EXPECT_EQ(mostrato, "1235");
    EXPECT_EQ(d.FabbisognoLocale(), 1234.5);
    EXPECT_EQ(Numero(zona, "Fabbisogno"), 1234.5);
    EXPECT_EQ(Testi(), QString());
}
