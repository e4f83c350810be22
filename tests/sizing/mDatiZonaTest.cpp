/*
 * Tests the zone-data dialog, which edits a zone's height, temperature and heating requirement and
 * moves between the zones of a project file. Each test adds zones with AggiungiZona, opens the
 * dialog with Apri on one of them, optionally with a building total, and drives it through its
 * widgets, the LostFocus handlers and the toolbar buttons. Results are read from the stored zone
 * rows and the queued messages. The cases cover the calculation methods (a known requirement, a
 * share by volume or by percentage of the total), input refusal, moving between zones, the copy
 * dialog, and opening the dialogs from a project window through the sizing subsystem.
 */
#include "ZonaFixture.h"

#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "db/Recordset.h"
#include "project/EstensioneDimensionamento.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "sizing/DettaglioZona.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mDatiCalidorane.h"
#include "ui/buttonbar/sdBar.h"
#include <QLabel>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <functional>

using sizing::mDatiZona;

namespace
{

// Indexes of the toolbar buttons passed to tlbOpzioni_BtnClick.
constexpr int esci = 0, indietro = 1, avanti = 2, copia = 3;

} // namespace

class mDatiZonaTest : public ZonaFixture
{
};

TEST_F(mDatiZonaTest, EachMethodStoresItsRequirement)
{
    struct Caso {
        const char* nome;
        double totale;
        std::function<void(mDatiZona&)> passi;
        double atteso;
    };
    // 25 % of 8000 gives 2000, and 12.5 % of a 4000 total typed in the second box gives 500. With
    // volumes of 1250 and 750, 8000 × 1250 / 2000 gives 5000. An empty box stores 0, and "1500,5"
    // is read with the comma as the decimal point.
    const Caso casi[] = {
        {"known requirement typed with a comma", 0,
         [](mDatiZona& d) {
             d.txtFabbisognoDellaZona->setText("1500,5");
             d.tlbOpzioni_BtnClick(esci);
         },
         1500.5},
        {"known requirement left empty", 0,
         [](mDatiZona& d) {
             d.txtFabbisognoDellaZona->setText("");
             d.tlbOpzioni_BtnClick(esci);
         },
         0},
        {"share by percentage", 8000,
         [](mDatiZona& d) {
             d.OptCalcOption[2]->click();
             d.txtPercentuale->setText("25");
             d.txtPercentuale_LostFocus();
         },
         2000},
        {"share by percentage of a total typed in its box", 0,
         [](mDatiZona& d) {
             d.OptCalcOption[2]->click();
             d.txtPercentuale->setText("12.5");
             d.txtFabbisognoTotale1->setText("4000");
             d.txtFabbisognoTotale1_LostFocus();
         },
         500},
        {"share by volume with the other zone on it", 8000,
         [](mDatiZona& d) {
             d.OptCalcOption[1]->click();
             d.txtVolumeZona->setText("1250");
             d.txtVolumeZona_LostFocus();
         },
         5000},
    };
    // Every case starts from a new file, so the zones added by earlier cases do not join the
    // shares.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        dialogo.reset();
        dataZone.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        // The second zone is already on the share by volume with 750, which takes part in the
        // share-by-volume case.
        const qint32 z1 = AggiungiZona({1, 100, 4, 1, 700});
        AggiungiZona({2, 250, 3, 2, 0, 750});
        mDatiZona& d = Apri(z1, c.totale);
        c.passi(d);
        EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), c.atteso);
        EXPECT_EQ(Testi(), QString());
        testsupport::Messaggi().Azzera();
    }
}

TEST_F(mDatiZonaTest, MixedBuildingSharesByVolumeAddUpToTheTotal)
{
    // z1 and z2 are on the share by volume with 100 and 300, which add up to the 400 shown. z3 and
    // z4 are on other methods and keep their stored requirements.
    const qint32 z1 = AggiungiZona({1, 40, 2.5, 2, 0, 100});
    const qint32 z2 = AggiungiZona({2, 100, 3, 2, 0, 300});
    const qint32 z3 = AggiungiZona({3, 50, 4, 1, 999});
    const qint32 z4 = AggiungiZona({4, 60, 4, 4, 777});
    mDatiZona& d = Apri(z2, 0);

    // Another zone is on the share by volume: this one is held to it.
    EXPECT_TRUE(d.OptCalcOption[1]->isChecked());
    EXPECT_FALSE(d.OptCalcOption[0]->isEnabled());
    EXPECT_FALSE(d.OptCalcOption[3]->isEnabled());
    EXPECT_TRUE(d.OptCalcOption[2]->isEnabled()); // the first activation enables it again
    EXPECT_EQ(d.PaginaMostrata(), 1);
    EXPECT_EQ(d.lblSommaVolumi->text(), "400");

    // 10000 is split in the ratio of the volumes: 10000 × 100 / 400 = 2500 for z1 and 10000 × 300
    // / 400 = 7500 for z2.
    d.txtFabbisognoTotale->setText("10000");
    d.txtFabbisognoTotale_LostFocus();
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 2500);
    EXPECT_DOUBLE_EQ(Numero(z2, "Fabbisogno"), 7500);
    EXPECT_DOUBLE_EQ(Numero(z3, "Fabbisogno"), 999);
    EXPECT_DOUBLE_EQ(Numero(z4, "Fabbisogno"), 777);
    EXPECT_DOUBLE_EQ(d.FabbisognoLocale(), 10000);
    EXPECT_EQ(d.txtFabbisognoTotale1->text(), "10000");
    EXPECT_EQ(d.lblFabbisognoZona->text(), "7500");
}

TEST_F(mDatiZonaTest, VolumeBelowAreaTimesHeightIsReportedAndStillUsed)
{
    const qint32 z1 = AggiungiZona({1, 100, 3, 2, 0, 300});
    const qint32 z2 = AggiungiZona({2, 100, 3, 2, 0, 300});
    // The zone has an area of 100 and a height of 3, so a typed volume of 100 is below area times
    // height. It is reported once, yet it is still used: 6000 × 100 / 400 = 1500 for z2 and 4500
    // for z1.
    mDatiZona& d = Apri(z2, 6000);
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.txtVolumeZona->setText("100");
    d.txtVolumeZona_LostFocus();
    ASSERT_EQ(NumeroMessaggi(), 1);
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo, app::CaricaTesto(115));
    EXPECT_DOUBLE_EQ(Numero(z2, "Fabbisogno"), 1500);
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 4500);
}

TEST_F(mDatiZonaTest, DefaultPercentageCompletesTheOtherZones)
{
    struct Caso {
        std::vector<double> altre;
        QString atteso;
    };
    // The default is 100 minus the other zones' percentages, held at 0 when they pass 100. The
    // results fit halves rounded to the even integer: 87.5 gives 88 and 86.5 gives 86.
    const Caso casi[] = {
        {{70}, "30"}, {{100, 30}, "0"}, {{}, "100"}, {{12.5}, "88"}, {{13.5}, "86"}};
    for (const Caso& c : casi) {
        dialogo.reset();
        dataZone.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 z1 = AggiungiZona({1, 100, 4, 1, 700});
        int n = 2;
        for (double p : c.altre)
            AggiungiZona({n++, 10, 4, 3, 0, 0, p});
        // With no other zone on percentage a second zone is still added, so the percentage option
        // is not left disabled as it is for a single zone.
        if (c.altre.empty())
            AggiungiZona({n, 10, 4, 1, 0});
        mDatiZona& d = Apri(z1, 1000);
        d.OptCalcOption[2]->click();
        EXPECT_EQ(d.txtPercentuale->text(), c.atteso) << c.altre.size();
        EXPECT_EQ(Numero(z1, "TipoDiCalcolo"), 3);
    }
}

TEST_F(mDatiZonaTest, PercentageRoundingToZeroLeavesTheRequirement)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 3, 640, 0, 10});
    AggiungiZona({2, 100, 4, 1, 0});
    mDatiZona& d = Apri(z1, 5000);
    // The 0.4 is stored as typed, yet the requirement keeps its earlier 640 instead of taking 0.4
    // % of 5000 = 20.
    d.txtPercentuale->setText("0,4");
    d.txtPercentuale_LostFocus();
    EXPECT_DOUBLE_EQ(Numero(z1, "PercentualeCC"), 0.4);
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 640);
}

TEST_F(mDatiZonaTest, ZoneOneLeavingTheSharedMethodsReturnsEveryZoneToAKnownRequirement)
{
    // Options 0 and 3 are the two methods that do not share the total. When zone 1 moves to
    // either, z2 and z3 go back to method 1 with their volume and percentage cleared and their
    // requirements kept, and z1 stores the option plus one.
    for (int opzione : {0, 3}) {
        dialogo.reset();
        dataZone.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 z1 = AggiungiZona({1, 100, 4, 2, 2500, 100});
        const qint32 z2 = AggiungiZona({2, 100, 4, 2, 7500, 300});
        const qint32 z3 = AggiungiZona({3, 100, 4, 3, 1000, 0, 20});
        mDatiZona& d = Apri(z1, 10000);
        d.OptCalcOption[size_t(opzione)]->click();
        for (qint32 z : {z2, z3}) {
            EXPECT_EQ(Numero(z, "TipoDiCalcolo"), 1) << opzione;
            EXPECT_EQ(Numero(z, "VolumeZonaCB"), 0) << opzione;
            EXPECT_EQ(Numero(z, "PercentualeCC"), 0) << opzione;
        }
        EXPECT_DOUBLE_EQ(Numero(z2, "Fabbisogno"), 7500);
        EXPECT_DOUBLE_EQ(Numero(z3, "Fabbisogno"), 1000);
        EXPECT_EQ(Numero(z1, "TipoDiCalcolo"), opzione + 1);
    }
}

TEST_F(mDatiZonaTest, LoadingAZoneNeverResetsTheOthers)
{
    AggiungiZona({1, 100, 4, 1, 100});
    const qint32 z2 = AggiungiZona({2, 100, 4, 3, 1000, 0, 20});
    const qint32 z3 = AggiungiZona({3, 100, 4, 1, 300});
    // z3 opens on the percentage method because z2 is on it, while z2's stored method and its 20 %
    // are left as they were.
    mDatiZona& d = Apri(z3, 5000);
    EXPECT_TRUE(d.OptCalcOption[2]->isChecked());
    EXPECT_EQ(Numero(z3, "TipoDiCalcolo"), 3);
    EXPECT_EQ(Numero(z2, "TipoDiCalcolo"), 3);
    EXPECT_DOUBLE_EQ(Numero(z2, "PercentualeCC"), 20);
}

TEST_F(mDatiZonaTest, ASingleZoneCannotShareTheBuildingTotal)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 100});
    mDatiZona& d = Apri(z1);
    // With only one zone the two shared methods are disabled, and the known-requirement page is
    // shown.
    EXPECT_FALSE(d.OptCalcOption[1]->isEnabled());
    EXPECT_FALSE(d.OptCalcOption[2]->isEnabled());
    EXPECT_TRUE(d.OptCalcOption[0]->isChecked());
    EXPECT_EQ(d.PaginaMostrata(), 0);
}

TEST_F(mDatiZonaTest, HeightBelowTheMinimumIsRaisedToIt)
{
    struct Caso {
        const char* testo;
        bool avviso;
        double altezza;
    };
    // Heights below 2.6 are raised to 2.6 with one warning, whether typed with a comma or a point.
    // The volume is stored as area times height, for example 100 × 2.6 = 260, and Exit still
    // accepts the dialog.
    const Caso casi[] = {{"2.6", false, 2.6},
                         {"2,59", true, 2.6},
                         {"2.59", true, 2.6},
                         {"3,5", false, 3.5},
                         {"12", false, 12}};
    for (const Caso& c : casi) {
        dialogo.reset();
        dataZone.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 z1 = AggiungiZona({1, 100, 4, 1, 100});
        mDatiZona& d = Apri(z1);
        testsupport::Messaggi().Azzera();
        if (c.avviso)
            testsupport::Messaggi().Prevedi(platform::rOK);
        d.cmbHCalidoraneZona->setEditText(c.testo);
        d.tlbOpzioni_BtnClick(esci);
        EXPECT_DOUBLE_EQ(Numero(z1, "Altezza CL"), c.altezza) << c.testo;
        EXPECT_DOUBLE_EQ(Numero(z1, "VolumeZona"), 100 * c.altezza) << c.testo;
        ASSERT_EQ(NumeroMessaggi(), c.avviso ? 1 : 0) << c.testo;
        if (c.avviso) {
            const auto& m = testsupport::Messaggi().Messaggi()[0];
            EXPECT_EQ(m.testo, app::CaricaTesto(122) + '\n' + app::CaricaTesto(123));
            EXPECT_EQ(m.titolo, app::CaricaTesto(70));
            EXPECT_EQ(d.cmbHCalidoraneZona->currentText(), "2.6");
        }
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.testo;
    }
}

// The close box stores the zone like Exit: its volume follows the height
// it leaves, also a height raised to the minimum.
TEST_F(mDatiZonaTest, TheCloseBoxLeavesTheVolumeOfTheStoredHeight)
{
    struct Caso {
        const char* testo;
        bool avviso;
        double altezza;
    };
    // "2" is raised to 2.6 with one warning, so both volume fields hold 260.
    const Caso casi[] = {{"5", false, 5}, {"2", true, 2.6}, {"4", false, 4}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        dialogo.reset();
        dataZone.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 z1 = AggiungiZona({1, 100, 4, 1, 100});
        mDatiZona& d = Apri(z1);
        testsupport::Messaggi().Azzera();
        if (c.avviso)
            testsupport::Messaggi().Prevedi(platform::rOK);
        d.cmbHCalidoraneZona->setEditText(c.testo);
        d.reject();
        EXPECT_DOUBLE_EQ(Numero(z1, "Altezza CL"), c.altezza);
        EXPECT_DOUBLE_EQ(Numero(z1, "VolumeZona"), 100 * c.altezza);
        EXPECT_DOUBLE_EQ(Numero(z1, "VolumeZonaCB"), 100 * c.altezza);
        EXPECT_EQ(NumeroMessaggi(), c.avviso ? 1 : 0);
    }
}

TEST_F(mDatiZonaTest, BadInputIsRefusedNamingTheFieldAndStoresNothing)
{
    using Campo = std::function<void(mDatiZona&, const QString&)>;
    // Builds a setter from a pointer to a line-edit member, so one case table can write to any
    // field. The combo version does the same through setEditText.
    auto casella = [](QLineEdit* mDatiZona::*c) {
        return Campo([c](mDatiZona& d, const QString& t) { (d.*c)->setText(t); });
    };
    auto combo = [](QComboBox* mDatiZona::*c) {
        return Campo([c](mDatiZona& d, const QString& t) { (d.*c)->setEditText(t); });
    };
    struct Caso {
        Campo scrivi;
        const char* campo;
        int didascalia;
        const char* testo;
    };
    // Each bad text is refused by Exit with one message. The message starts with text 900, names
    // the field's caption and repeats the typed text. The stored value is left as it was and the
    // dialog stays open.
    const Caso casi[] = {
        {combo(&mDatiZona::cmbHCalidoraneZona), "Altezza CL", 90, "abc"},
        {combo(&mDatiZona::cmbHCalidoraneZona), "Altezza CL", 90, "0"},
        {combo(&mDatiZona::cmbHCalidoraneZona), "Altezza CL", 90, "-3"},
        {combo(&mDatiZona::cmbHCalidoraneZona), "Altezza CL", 90, "1e9"},
        {combo(&mDatiZona::cmbHCalidoraneZona), "Altezza CL", 90, "100000"},
        {combo(&mDatiZona::cmbTemperaturaAmbiente), "Temperatura", 91, "x12"},
        {casella(&mDatiZona::txtFabbisognoDellaZona), "Fabbisogno", 98, "-100"},
        {casella(&mDatiZona::txtFabbisognoDellaZona), "Fabbisogno", 98, "1.234,5"},
        {casella(&mDatiZona::txtPercentuale), "PercentualeCC", 100, "150"},
        {casella(&mDatiZona::txtVolumeZona), "VolumeZonaCB", 101, "-5"},
        {casella(&mDatiZona::txtSPianta), "SPiantaZonaCS", 103, "12 kg"},
        {casella(&mDatiZona::txtAltezza), "AltezzaZonaCS", 104, "--2"},
        {combo(&mDatiZona::cmbRicambi), "RicambiZonaCS", 105, "1e400"},
        {casella(&mDatiZona::txtDT), "DTZonaCS", 106, "99999999"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        dialogo.reset();
        dataZone.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 z1 = AggiungiZona({1, 100, 4, 1, 700});
        mDatiZona& d = Apri(z1);
        const QVariant prima = Valore(z1, c.campo);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        c.scrivi(d, c.testo);
        d.tlbOpzioni_BtnClick(esci);
        ASSERT_EQ(NumeroMessaggi(), 1);
        const QString testo = testsupport::Messaggi().Messaggi()[0].testo;
        EXPECT_TRUE(testo.startsWith(app::CaricaTesto(900))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(sizing::NomeCampo(c.didascalia))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(c.testo)) << testo.toStdString();
        EXPECT_EQ(Valore(z1, c.campo), prima);
        EXPECT_NE(d.result(), QDialog::Accepted); // the dialog stays open
    }
}

TEST_F(mDatiZonaTest, BadBuildingTotalIsRefusedAndNothingIsShared)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 2, 111, 400});
    const qint32 z2 = AggiungiZona({2, 100, 4, 2, 222, 400});
    mDatiZona& d = Apri(z2, 3000);
    // A refused total puts back the previous 3000 in the box and in FabbisognoLocale, and shares
    // nothing: both zones keep 111 and 222.
    for (const char* testo : {"abc", "-10000", "1e12"}) {
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        d.txtFabbisognoTotale->setText(testo);
        d.txtFabbisognoTotale_LostFocus();
        ASSERT_EQ(NumeroMessaggi(), 1) << testo;
        EXPECT_TRUE(Testi().contains(sizing::NomeCampo(99))) << testo;
        EXPECT_EQ(d.txtFabbisognoTotale->text(), "3000");
        EXPECT_DOUBLE_EQ(d.FabbisognoLocale(), 3000);
        EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 111);
        EXPECT_DOUBLE_EQ(Numero(z2, "Fabbisogno"), 222);
    }
}

TEST_F(mDatiZonaTest, ZoneWithoutAreaIsReportedOnceAndKeepsItsVolume)
{
    // The zone has an area of 0. Its first height change shows one warning and the second shows
    // none. Each height is still stored, while the volume stays 0 since area times height is 0.
    const qint32 z1 = AggiungiZona({1, 0, 4, 1, 100, 0});
    mDatiZona& d = Apri(z1);
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.cmbHCalidoraneZona->setEditText("5");
    d.cmbHCalidoraneZona_LostFocus();
    d.cmbHCalidoraneZona->setEditText("6");
    d.cmbHCalidoraneZona_LostFocus();
    ASSERT_EQ(NumeroMessaggi(), 1);
    EXPECT_TRUE(Testi().startsWith(app::CaricaTesto(902)));
    EXPECT_DOUBLE_EQ(Numero(z1, "Altezza CL"), 6);
    EXPECT_DOUBLE_EQ(Numero(z1, "VolumeZona"), 0);
}

TEST_F(mDatiZonaTest, TypedVolumeIsKeptUntilHeightChanges)
{
    AggiungiZona({1, 100, 3, 2, 0, 300});
    const qint32 z2 = AggiungiZona({2, 100, 3, 2, 0, 500});
    mDatiZona& d = Apri(z2, 8000);
    EXPECT_EQ(d.txtVolumeZona->text(), "500");
    // Moving back and forward reloads z2 without rewriting its typed 500. Only a height change
    // sets both volume fields again, here to 100 × 4 = 400.
    d.tlbOpzioni_BtnClick(indietro);
    d.tlbOpzioni_BtnClick(avanti);
    EXPECT_EQ(d.IDZona(), z2);
    EXPECT_DOUBLE_EQ(Numero(z2, "VolumeZonaCB"), 500);
    EXPECT_EQ(d.txtVolumeZona->text(), "500");
    d.cmbHCalidoraneZona->setEditText("4");
    d.cmbHCalidoraneZona_LostFocus();
    EXPECT_DOUBLE_EQ(Numero(z2, "VolumeZona"), 400);
    EXPECT_DOUBLE_EQ(Numero(z2, "VolumeZonaCB"), 400);
}

TEST_F(mDatiZonaTest, BackAndForwardStoreTheEditsAndStopAtTheEnds)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 100});
    const qint32 z2 = AggiungiZona({2, 100, 4, 1, 200});
    const qint32 z3 = AggiungiZona({3, 100, 4, 1, 300});
    mDatiZona& d = Apri(z1);
    // Forward stores the edits of the zone being left before loading the next, and Back does the
    // same the other way.
    d.txtDescrizioneZona->setText("Hall");
    d.txtFabbisognoDellaZona->setText("1200");
    d.tlbOpzioni_BtnClick(avanti);
    EXPECT_EQ(d.IDZona(), z2);
    EXPECT_EQ(d.lblNumeroZona->text(), "2");
    EXPECT_EQ(Valore(z1, "Descrizione").toString(), "Hall");
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 1200);

    d.txtDescrizioneZona->setText("Office");
    d.tlbOpzioni_BtnClick(indietro);
    EXPECT_EQ(d.IDZona(), z1);
    EXPECT_EQ(d.txtDescrizioneZona->text(), "Hall");
    EXPECT_EQ(d.txtFabbisognoDellaZona->text(), "1200");
    EXPECT_EQ(Valore(z2, "Descrizione").toString(), "Office");

    // Back on the first zone stays on row 0, and extra Forward presses stop at z3. Both buttons
    // stay enabled at the ends, and no message is shown.
    d.tlbOpzioni_BtnClick(indietro);
    EXPECT_EQ(d.IDZona(), z1);
    EXPECT_EQ(dataZone->RigaCorrente(), 0);
    d.tlbOpzioni_BtnClick(avanti);
    d.tlbOpzioni_BtnClick(avanti);
    d.tlbOpzioni_BtnClick(avanti);
    EXPECT_EQ(d.IDZona(), z3);
    EXPECT_TRUE(d.tlbOpzioni->BottoneAbilitato(indietro));
    EXPECT_TRUE(d.tlbOpzioni->BottoneAbilitato(avanti));
    EXPECT_EQ(Testi(), QString());
}

TEST_F(mDatiZonaTest, MeanOperativeTemperatureIsRoomTemperaturePlusTwo)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 100});
    mDatiZona& d = Apri(z1);
    // The label shows the room temperature plus 2, so 16.5 gives 18.5.
    EXPECT_EQ(d.lblTempOperanteMedia->text(), "20");
    d.cmbTemperaturaAmbiente->setEditText("16,5");
    d.cmbTemperaturaAmbiente_LostFocus();
    EXPECT_EQ(d.lblTempOperanteMedia->text(), "18.5");
    EXPECT_DOUBLE_EQ(Numero(z1, "Temperatura"), 16.5);
}

TEST_F(mDatiZonaTest, CopyShowsTheCopiedZone)
{
    const qint32 z1 = AggiungiZona({1, 100, 4, 1, 100});
    AggiungiZona({2, 50, 6, 1, 4321});
    mDatiZona& d = Apri(z1);
    d.txtDescrizioneZona->setText("typed before the copy");
    // The copy dialog is run headless: it loads, copies and returns 1 in place of being shown.
    sizing::mCopiaStriscia::ImpostaEsecuzione([](sizing::mCopiaStriscia& c) {
        c.Form_Load();
        c.cmdCopia_Click();
        return 1;
    });
    d.tlbOpzioni_BtnClick(copia);
    // The dialog shows the copied zone's description, height and requirement but keeps the zone
    // number 1. The volume uses zone 1's own area with the copied height: 100 × 6 = 600.
    EXPECT_EQ(d.txtDescrizioneZona->text(), "Z-2");
    EXPECT_EQ(d.lblNumeroZona->text(), "1");
    EXPECT_EQ(d.cmbHCalidoraneZona->currentText(), "6");
    EXPECT_DOUBLE_EQ(Numero(z1, "Fabbisogno"), 4321);
    EXPECT_DOUBLE_EQ(Numero(z1, "VolumeZona"), 600);
}

TEST_F(mDatiZonaTest, TheProjectWindowOpensTheDialogThroughItsSizingSubsystem)
{
    // A project folder with two zones sharing the total by volume, and its window.
    const QString cartella = testsupport::CartellaTemporanea() + "/Prova/";
    QDir().mkpath(cartella);
    file = cartella + "PrjCalidorane.dat";
    app::CreaMaster(file);
    AggiungiZona({1, 100, 3, 2, 0, 900});
    const qint32 z2 = AggiungiZona({2, 100, 3, 2, 0, 300});
    app::CreaRegistro();
    // The stub returns 1 so the project window can be built in the test.
    project::mProgetto::DisponibilitaPostaElettronica = [] { return 1; };
    sizing::InstallaDimensionamento();
    auto p = std::make_unique<project::mProgetto>();
    const int indice = app::TrovaIndiceLibero();
    app::RegistraLavoro(indice, p.get());
    p->SetNomeFileLavoro(file);
    p->SetNomeDirLavoro(cartella);
    p->SetNomeFileLavoroTemp(file);
    p->SetTag(QString::number(indice));
    p->AssegnaDatabaseName(true);
    // Row 1 is z2's row, and the test checks the window is still on that row after the dialog.
    p->DataDatiZone().ImpostaRigaCorrente(1);

    double totaleVisto = -1;
    // The dialog runs headless through this hook. It records the total it was opened with, types a
    // new total and exits, and the hook is cleared after the call.
    sizing::ImpostaEsecuzioneDettaglioZona([&](mDatiZona& d) {
        d.Form_Load();
        d.Form_Activate();
        totaleVisto = d.FabbisognoLocale();
        EXPECT_EQ(d.IDZona(), z2);
        d.txtFabbisognoTotale->setText("20000");
        d.tlbOpzioni_BtnClick(esci);
    });
    const double totale =
        p->Sottosistema<project::EstensioneDimensionamento>().MostraDatiZona(z2, 1000);
    sizing::ImpostaEsecuzioneDettaglioZona(nullptr);
    // The window passes in 1000 and gets back the 20000 typed. z2's share is 20000 × 300 / 1200 =
    // 5000, which the window's own recordset also shows.
    EXPECT_DOUBLE_EQ(totaleVisto, 1000);
    EXPECT_DOUBLE_EQ(totale, 20000);
    EXPECT_DOUBLE_EQ(Numero(z2, "Fabbisogno"), 5000);
    // The window's rows show what the dialog wrote, on the same row.
    EXPECT_EQ(p->DataDatiZone().RigaCorrente(), 1);
    EXPECT_DOUBLE_EQ(p->DataDatiZone().Rs()["Fabbisogno"].Reale(), 5000);
    p.reset();
    project::DisinstallaEstensione<project::EstensioneDimensionamento>();
}

TEST_F(mDatiZonaTest, TheProjectWindowOpensTheStripDialogThroughItsSizingSubsystem)
{
    const QString cartella = testsupport::CartellaTemporanea() + "/Prova/";
    QDir().mkpath(cartella);
    file = cartella + "PrjCalidorane.dat";
    app::CreaMaster(file);
    const qint32 z = AggiungiZona({1, 100, 3, 1, 5000});
    {
        db::Database d(file);
        // One strip row is added for the zone, with its height and orientation left unset.
        d.Execute("UPDATE DatiGenerali SET TMandata = 80, DT = 20");
        d.Execute("INSERT INTO DatiCalidorane (IDZona, TipoAndataRitorno, ValoreY, DaRicalcolare) "
                  "VALUES (?, 1, 1, 0)",
                  {z});
    }
    const qint32 id = db::Database(file).Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
    app::CreaRegistro();
    project::mProgetto::DisponibilitaPostaElettronica = [] { return 1; };
    sizing::InstallaDimensionamento();
    auto p = std::make_unique<project::mProgetto>();
    const int indice = app::TrovaIndiceLibero();
    app::RegistraLavoro(indice, p.get());
    p->SetNomeFileLavoro(file);
    p->SetNomeDirLavoro(cartella);
    p->SetNomeFileLavoroTemp(file);
    p->SetTag(QString::number(indice));
    p->AssegnaDatabaseName(true);

    bool mostrato = false;
    sizing::ImpostaEsecuzioneDatiCalidorane([&](sizing::mDatiCalidorane& d) {
        d.Form_Load();
        d.Form_Activate();
        mostrato = true;
        EXPECT_EQ(d.IDCalid(), id);
        EXPECT_EQ(d.lblNumeroZona->text(), "1");
        // Height 0 and no orientation: the zone's height and the first orientation.
        EXPECT_EQ(d.txtHInst->text(), "3");
        d.tlbOpzioni_BtnClick(esci);
    });
    p->Sottosistema<project::EstensioneDimensionamento>().MostraDatiCalidorane(id, false, false);
    sizing::ImpostaEsecuzioneDatiCalidorane(nullptr);
    EXPECT_TRUE(mostrato);
    db::Database d(file);
    // The dialog fills the unset fields when it loads and stores them when it exits: an
    // orientation, and the zone's height of 3.
    EXPECT_FALSE(d.Valore("SELECT Orientamento FROM DatiCalidorane").toString().isEmpty());
    EXPECT_DOUBLE_EQ(d.Valore("SELECT \"Altezza CL\" FROM DatiCalidorane").toDouble(), 3);
    p.reset();
    project::DisinstallaEstensione<project::EstensioneDimensionamento>();
}
