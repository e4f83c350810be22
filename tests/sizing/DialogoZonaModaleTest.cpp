// The zone dialog as the zone page opens it: through its real modal exec(),
// with the designer typing into its boxes and leaving them with Tab.

#include "Modali.h"
#include "ZonaFixture.h"

#include "ui/buttonbar/sdBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

using sizing::mDatiZona;
using testsupport::AlDialogo;

namespace
{

constexpr int kEsciZona = 0, kAvantiZona = 2;

void PremiNellaZona(QWidget* w, Qt::Key tasto, const QString& testo = {})
{
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(w, &su);
}

// Typed over the box's text, then left with Tab.
void ScriviNellaZona(QComboBox* c, const QString& testo)
{
    c->lineEdit()->setFocus();
    c->lineEdit()->selectAll();
    for (const QChar ch : testo)
        PremiNellaZona(c->lineEdit(), Qt::Key(ch.unicode()), QString(ch));
    PremiNellaZona(c->lineEdit(), Qt::Key_Tab);
}

} // namespace

class DialogoZonaModale : public ZonaFixture
{
protected:
    // The dialog on a zone, shown with exec(); passo acts inside it.
    void Esegui(qint32 zona, std::function<void(mDatiZona&)> passo, double totale = 0)
    {
        dataZone = std::make_unique<db::DataControl>();
        dataZone->SetDatabaseName(file);
        dataZone->SetRecordSource(QStringLiteral("DatiZone"));
        dataZone->Refresh();
        dataZone->Rs().FindFirst(QStringLiteral("ID"), zona);
        dialogo = std::make_unique<mDatiZona>();
        dialogo->SetDataZone(dataZone.get());
        dialogo->SetNomeProgetto(file);
        dialogo->SetIDZona(zona);
        dialogo->SetFabbisognoTotale(totale);
        bool eseguito = false;
        AlDialogo<mDatiZona>([&](mDatiZona& d) {
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            passo(d);
            eseguito = true;
            if (d.isVisible())
                emit d.tlbOpzioni->BtnClick(kEsciZona, QString());
        });
        dialogo->exec();
        EXPECT_TRUE(eseguito);
    }
};

// The volume follows the height typed in every zone, also in one reached
// with Forward: area times height, shown at once.
TEST_F(DialogoZonaModale, TheVolumeFollowsTheHeightInEveryZone)
{
    // Zones as drawn: no height yet, so no volume.
    const qint32 z1 = AggiungiZona({1, 100, 0, 1, 1000});
    const qint32 z2 = AggiungiZona({2, 40, 0, 1, 1000});
    const qint32 z3 = AggiungiZona({3, 25, 0, 1, 1000});
    Esegui(z1, [&](mDatiZona& d) {
        const struct {
            qint32 zona;
            const char* volume;
        } zone[] = {{z1, "600.0"}, {z2, "240.0"}, {z3, "150.0"}};
        for (const auto& z : zone) {
            SCOPED_TRACE(z.volume);
            ASSERT_EQ(d.IDZona(), z.zona);
            ScriviNellaZona(d.cmbHCalidoraneZona, "6");
            EXPECT_EQ(d.lblVolume->text(), z.volume);
            EXPECT_DOUBLE_EQ(Numero(z.zona, "VolumeZona"), QString(z.volume).toDouble());
            emit d.tlbOpzioni->BtnClick(kAvantiZona, QString());
        }
    });
    for (qint32 z : {z1, z2, z3})
        EXPECT_DOUBLE_EQ(Numero(z, "Altezza CL"), 6);
}

// The room-temperature box keeps what was typed: "2" stays 2 (not the
// list's "20"), "1" stays 1 (not "12").
TEST_F(DialogoZonaModale, TypedValuesAreNotCompletedFromTheList)
{
    const qint32 z1 = AggiungiZona({1, 100, 3, 1, 1000});
    Esegui(z1, [&](mDatiZona& d) {
        ScriviNellaZona(d.cmbTemperaturaAmbiente, "1");
        EXPECT_EQ(d.cmbTemperaturaAmbiente->currentText(), "1");
        EXPECT_DOUBLE_EQ(Numero(z1, "Temperatura"), 1);
        ScriviNellaZona(d.cmbTemperaturaAmbiente, "2");
        EXPECT_EQ(d.cmbTemperaturaAmbiente->currentText(), "2");
        EXPECT_EQ(d.lblTempOperanteMedia->text(), "4");
    });
    EXPECT_DOUBLE_EQ(Numero(z1, "Temperatura"), 2);
}

// A building total with a decimal, shown in whole watts ("1235"), shared by
// volume: the dialog left with Exit keeps the total and the zone's share.
TEST_F(DialogoZonaModale, TheBuildingTotalShownRoundedIsKeptWhole)
{
    const qint32 zona = AggiungiZona({1, 100, 3, 2, 1234.5, 300});
    QString mostrato;
    Esegui(
        zona, [&](mDatiZona& d) { mostrato = d.txtFabbisognoTotale->text(); }, 1234.5);
    EXPECT_EQ(mostrato, "1235");
    EXPECT_EQ(dialogo->FabbisognoLocale(), 1234.5);
    EXPECT_EQ(Numero(zona, "Fabbisogno"), 1234.5);
    EXPECT_EQ(Testi(), QString());
}
