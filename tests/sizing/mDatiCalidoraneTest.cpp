/*
 * Tests the strip-row dialog against a real project database. Riga inserts a 40 × 20 m zone with
 * one strip row and optional field overrides. Apri positions a data control on that row, gives the
 * dialog a fake strip layout that logs each call, and loads and activates the dialog. The
 * sub-zone, connection-type, copy and popup dialogs are replaced through static hooks, which
 * TearDown clears because they outlive a test. Tests press toolbar buttons by index, then check
 * the stored fields, the fake's call log, the message log and a hash of the file.
 */
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Recordset.h"
#include "project/EstensioneStrisce.h"
#include "sizing/mAndataRitorno.h"
#include "sizing/mDatiCalidorane.h"
#include "ui/buttonbar/DidascaliaPulsante.h"
#include "ui/buttonbar/sdBar.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QRadioButton>

using namespace sizing;

namespace
{

// Stored orientation texts. The side each line runs along sets the line-length limit, 40 − 1 m for
// LatoX here.
const char* const orizzontale = "Horizontal - left side connection"; // along LatoX
const char* const verticale = "Vertical - top side connection";      // along LatoY
// Toolbar button indices; copy, index 3, is written inline where it is used.
constexpr int esci = 0, avanti = 2, calcola = 4, disegna = 5;

// The strip layout as the dialog sees it: it records what it is asked.
struct ImpaginazioneFinta : project::EstensioneStrisce {
    // The answer ConfermaCancellazione gives; tests set it to false to refuse deleting the
    // drawing.
    bool conferma = true;
    QStringList chiamate;
    bool ConfermaCancellazione(qint32 id) override
    {
        chiamate << QString("conferma %1").arg(id);
        return conferma;
    }
    void CancellaStrisceDisegnate(qint32 id) override
    {
        chiamate << QString("cancella %1").arg(id);
    }
    void DisegnaStrisce(qint32 id, double, bool& risposta, const QString& codice,
                        qint16 colore) override
    {
        // Logged as "disegna id answer code colour", with the bool written as 0 or 1. The double
        // argument is not logged.
        chiamate << QString("disegna %1 %2 %3 %4").arg(id).arg(risposta).arg(codice).arg(colore);
    }
};

} // namespace

class mDatiCalidoraneTest : public ZonaFixture
{
protected:
    // The dialog goes before the data control it points at, and every hook is cleared before the
    // fixture's own teardown.
    void TearDown() override
    {
        strisce.reset();
        datiCalid.reset();
        mDatiCalidorane::ImpostaSceltaPopup(nullptr);
        mAndataRitorno::ImpostaEsecuzione(nullptr);
        mDatiSottozone::ImpostaEsecuzione(nullptr);
        mCopiaStriscia::ImpostaEsecuzione(nullptr);
        ZonaFixture::TearDown();
    }

    // A zone 40 x 20 m, 6 m high, needing 20 kW at 18 C, with its strip row.
    qint32 Riga(int tipo, const QVariantMap& campi = {})
    {
        // AggiungiZona would give LatoX 80, so the UPDATE below sets 40 × 20, the same 800 m².
        // Each row gets a new zone number.
        zona = AggiungiZona({int(++zone), 800, 6, 1, 20000});
        db::Database d(file);
        d.Execute("UPDATE DatiZone SET LatoX = 40, LatoY = 20 WHERE ID = ?", {zona});
        // Defaults: Y 1, height 6, horizontal, length 30, TipoDiCalcolo 0, not marked for
        // recalculation.
        d.Execute("INSERT INTO DatiCalidorane (IDZona, TipoAndataRitorno, ValoreY, "
                  "\"Altezza CL\", Orientamento, LunghezzaLinee, TipoDiCalcolo, DaRicalcolare) "
                  "VALUES (?, ?, 1, 6, ?, 30, 0, 0)",
                  {zona, tipo, QString(orizzontale)});
        const qint32 id = d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
        // Each override is a separate UPDATE with the column name quoted, so names with spaces
        // work.
        for (auto it = campi.begin(); it != campi.end(); ++it)
            d.Execute(QString("UPDATE DatiCalidorane SET \"%1\" = ? WHERE ID = ?").arg(it.key()),
                      {it.value(), id});
        return id;
    }
    QVariant Campo(qint32 id, const QString& f) const
    {
        db::Database d(file);
        return d.Valore(QString("SELECT \"%1\" FROM DatiCalidorane WHERE ID = ?").arg(f), {id});
    }
    QByteArray Impronta() const
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    int ContaSottozone() const
    {
        db::Database d(file);
        return d.Valore("SELECT Count(*) FROM DatiSottozone").toInt();
    }

    mDatiCalidorane& Apri(qint32 id, double dt = 20)
    {
        // The sub-zone dialog is never shown: it closes as if cancelled.
        mDatiSottozone::ImpostaEsecuzione([](mDatiSottozone&) { return 0; });
        datiCalid = std::make_unique<db::DataControl>();
        datiCalid->SetDatabaseName(file);
        datiCalid->SetRecordSource("DatiCalidorane");
        datiCalid->Refresh();
        datiCalid->Rs().FindFirst("ID", id);
        strisce = std::make_unique<mDatiCalidorane>();
        ProgettoStrisce p;
        p.dataDatiCalid = datiCalid.get();
        p.strisce = &impaginazione;
        // Collects the drawing ids of sub-zone lines the dialog asks to delete.
        p.cancellaLineeSottozone = [this](const QStringList& ids) { lineeCancellate << ids; };
        strisce->SetProgetto(p);
        strisce->SetNomeProgetto(file);
        strisce->SetTempMandata(80);
        strisce->SetDT(dt);
        strisce->SetIDCalid(id);
        strisce->Form_Load();
        strisce->Form_Activate();
        return *strisce;
    }

    // ID of the zone made by the last Riga call, used by tests that add sub-zones to it.
    qint32 zona = 0;
    int zone = 0;
    ImpaginazioneFinta impaginazione;
    QStringList lineeCancellate;
    std::unique_ptr<db::DataControl> datiCalid;
    std::unique_ptr<mDatiCalidorane> strisce;
};

TEST_F(mDatiCalidoraneTest, ShowingARowNeverMarksIt)
{
    const qint32 id = Riga(1, {{"LunghezzaLinee", 0},
                               {"NLinee", 4},
                               {"Resa", 21000},
                               {"InterasseLinee", 5},
                               {"Portata", 300},
                               {"TipoDiCalcolo", 2},
                               {"Modello", "Radiant strip KV 600"}});
    mDatiCalidorane& d = Apri(id);
    // Filling in the start length on load writes LunghezzaLinee but must leave DaRicalcolare at 0.
    EXPECT_EQ(Campo(id, "DaRicalcolare").toInt(), 0);
    EXPECT_TRUE(d.lblWarning->isHidden());
    EXPECT_TRUE(d.DisegnoAbilitato());
    // A stored length of 0 starts at 40 - 2 m; the limit shown is the one
    // the checks use, 40 - 1 m.
    EXPECT_DOUBLE_EQ(Campo(id, "LunghezzaLinee").toDouble(), 38);
    EXPECT_EQ(d.txtLuLinee->text(), "38");
    EXPECT_EQ(d.lblMaxLunghezza->text(), "39");
    EXPECT_TRUE(d.optCalcoli[2]->isChecked());
    EXPECT_FALSE(d.cmbModelli->isHidden());
    EXPECT_TRUE(d.txtNumLinee->isHidden());
    EXPECT_EQ(d.StatoIndicatori().fabbisogno, Indicatore::Verde);
    EXPECT_EQ(d.StatoIndicatori().interasse, Indicatore::Verde);
    EXPECT_EQ(Testi(), QString());
}

TEST_F(mDatiCalidoraneTest, AnInputChangeMarksTheRowAndDisablesDraw)
{
    const qint32 id = Riga(1, {{"Resa", 21000}, {"NLinee", 4}});
    mDatiCalidorane& d = Apri(id);
    ASSERT_TRUE(d.DisegnoAbilitato());
    // Typing alone marks the row, hides nothing more and disables Draw, with no button pressed.
    d.txtHInst->setText("5");
    EXPECT_EQ(Campo(id, "DaRicalcolare").toInt(), 1);
    EXPECT_FALSE(d.lblWarning->isHidden());
    EXPECT_FALSE(d.DisegnoAbilitato());
    // Choosing a calculation type is stored at once.
    d.optCalcoli[3]->click();
    EXPECT_EQ(Campo(id, "TipoDiCalcolo").toInt(), 3);
}

TEST_F(mDatiCalidoraneTest, ARowWithoutResultShowsNeutralIndicators)
{
    const qint32 id = Riga(1);
    mDatiCalidorane& d = Apri(id);
    // Without Resa and line count, the indicators stay neutral and Draw stays disabled.
    EXPECT_EQ(d.StatoIndicatori().fabbisogno, Indicatore::Neutro);
    EXPECT_EQ(d.StatoIndicatori().portataTubo, Indicatore::Neutro);
    EXPECT_FALSE(d.DisegnoAbilitato());
}

TEST_F(mDatiCalidoraneTest, CalculateStoresTheResultAfterDeletingTheDrawing)
{
    const qint32 id = Riga(1, {{"DaRicalcolare", 1}});
    mDatiCalidorane& d = Apri(id);
    d.optCalcoli[3]->click();
    d.cmbModelli->setCurrentText("Radiant strip KV 300");
    d.txtNumLinee->setText("2");
    d.txtLuLinee->setText("30");
    d.tlbOpzioni_BtnClick(calcola);
    // Calculate first asks to delete the drawing and then deletes it, in that order, before
    // storing the result.
    EXPECT_EQ(impaginazione.chiamate,
              (QStringList{QString("conferma %1").arg(id), QString("cancella %1").arg(id)}));
    EXPECT_EQ(Campo(id, "Modello").toString(), "Radiant strip KV 300");
    EXPECT_EQ(Campo(id, "NLinee").toInt(), 2);
    EXPECT_EQ(Testi(), QString());
    EXPECT_GT(Campo(id, "Resa").toDouble(), 0);
    EXPECT_EQ(Campo(id, "DaRicalcolare").toInt(), 0);
    // The total shown is the stored Resa formatted with no decimals.
    EXPECT_EQ(d.lblResaTot->text(), app::Formatta(Campo(id, "Resa").toDouble(), 0));
    EXPECT_TRUE(d.lblWarning->isHidden());
    EXPECT_TRUE(d.DisegnoAbilitato());
    EXPECT_NE(d.StatoIndicatori().fabbisogno, Indicatore::Neutro);
}

TEST_F(mDatiCalidoraneTest, ARefusedCalculationLeavesTheRowAndTheDrawing)
{
    struct Caso {
        const char* nome;
        double dt;
        const char* linee;
        bool conferma;
        QString messaggio;
    };
    // Each case shows its message and stores nothing. "0,4" uses a decimal comma. In the last case
    // the layout refuses the deletion, so no message is shown.
    const Caso casi[] = {
        {"no temperature drop", 0, "4", true, app::CaricaTesto(66) + '\n' + app::CaricaTesto(67)},
        {"lines rounding to none", 20, "0,4", true, app::CaricaTesto(78)},
        {"lines as letters", 20, "four", true, app::CaricaTesto(77)},
        {"the designer keeps the drawing", 20, "4", false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        strisce.reset();
        datiCalid.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        impaginazione.chiamate.clear();
        impaginazione.conferma = c.conferma;
        // Resa 999 is the value that must survive each refusal.
        const qint32 id = Riga(1, {{"TipoDiCalcolo", 1}, {"NLinee", 6}, {"Resa", 999}});
        mDatiCalidorane& d = Apri(id, c.dt);
        // This hash is not compared; the one taken after typing is the baseline.
        const QByteArray prima = Impronta();
        testsupport::Messaggi().Azzera();
        // Queues the answer for the one message box the case expects.
        if (!c.messaggio.isEmpty())
            testsupport::Messaggi().Prevedi(platform::rOK);
        {
            // Typing the lines marks the row, as it should; compare after it.
            d.txtNumLinee->setText(c.linee);
        }
        // The baseline is taken after typing, because typing marks the row. An unchanged hash
        // after Calculate means Calculate itself wrote nothing.
        const QByteArray marcato = Impronta();
        d.tlbOpzioni_BtnClick(calcola);
        EXPECT_EQ(Testi(), c.messaggio.isEmpty() ? QString() : c.messaggio + " | ");
        EXPECT_EQ(impaginazione.chiamate.filter("cancella").size(), 0);
        EXPECT_EQ(Impronta(), marcato);
        EXPECT_DOUBLE_EQ(Campo(id, "Resa").toDouble(), 999);
        (void)prima;
    }
}

TEST_F(mDatiCalidoraneTest, AnOrientationOfAnotherLanguageKeepsTheStoredLength)
{
    // An orientation text from another language must not reset the stored length of 25.
    const qint32 id =
        Riga(1, {{"Orientamento", "Orizzontale - attacco a sinistra"}, {"LunghezzaLinee", 25}});
    mDatiCalidorane& d = Apri(id);
    EXPECT_DOUBLE_EQ(Campo(id, "LunghezzaLinee").toDouble(), 25);
    EXPECT_EQ(d.txtLuLinee->text(), "25");
}

TEST_F(mDatiCalidoraneTest, ChangingTheWayOfADSeriesRowAsksBeforeDeletingItsSubZones)
{
    const qint32 id = Riga(3);
    {
        db::Database db(file);
        // Two sub-zones for this zone, with drawing ids E5 and E6.
        db.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, LunghezzaCalid, "
                   "id_graficoSuddivisione) VALUES (?, 1, 20, 18, 'E5'), (?, 2, 18, 16, 'E6')",
                   {zona, zona});
    }
    mDatiCalidorane& d = Apri(id);
    // 34 is 18 + 16, the sum of the two LunghezzaCalid values.
    EXPECT_EQ(d.txtLuLinee->text(), "34");
    // "No" keeps both sub-zones, puts the orientation back to horizontal and deletes no drawing
    // lines.
    testsupport::Messaggi().Prevedi(platform::rNo);
    d.cmbOrientamento->setCurrentText(verticale);
    d.cmbOrientamento_Click();
    EXPECT_EQ(ContaSottozone(), 2);
    EXPECT_EQ(d.cmbOrientamento->currentText(), orizzontale);
    EXPECT_TRUE(lineeCancellate.isEmpty());
    // "Yes" deletes the sub-zones, hands their drawing ids to the project in insertion order and
    // stores the new orientation.
    testsupport::Messaggi().Prevedi(platform::rSi);
    d.cmbOrientamento->setCurrentText(verticale);
    d.cmbOrientamento_Click();
    EXPECT_EQ(ContaSottozone(), 0);
    EXPECT_EQ(lineeCancellate, (QStringList{"E5", "E6"}));
    EXPECT_EQ(d.lblLunghLinee->text(), app::CaricaTesto(669));
    EXPECT_EQ(Campo(id, "Orientamento").toString(), verticale);
}

// A D-series row takes its line length from its sub-zones: the typed length,
// its maximum and the labels around them are hidden, the sub-zone lengths shown.
TEST_F(mDatiCalidoraneTest, OnlyADSeriesRowHidesTheTypedLengthAndItsLabels)
{
    const struct {
        int tipo;
        bool digitata;
    } casi[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, true}};
    for (const auto& c : casi) {
        mDatiCalidorane& d = Apri(Riga(c.tipo));
        d.show();
        const QString tipo = QString("type %1").arg(c.tipo);
        EXPECT_EQ(d.txtLuLinee->isVisible(), c.digitata) << tipo.toStdString();
        EXPECT_EQ(d.lblMaxLunghezza->isVisible(), c.digitata) << tipo.toStdString();
        EXPECT_EQ(d.lblLunghLinee->isVisible(), !c.digitata) << tipo.toStdString();
        EXPECT_EQ(d.cmdLunghLinee->isVisible(), !c.digitata) << tipo.toStdString();
        // The unit, the less-or-equal sign and the closing bracket follow the box.
        for (const QString nome : {"lblUnitaLuLinee", "lblMinoreUguale", "lblChiusaLuLinee"}) {
            const auto* l = d.findChild<QLabel*>(nome);
            ASSERT_NE(l, nullptr) << nome.toStdString();
            EXPECT_EQ(l->isVisible(), c.digitata) << tipo.toStdString() << nome.toStdString();
        }
        // Any label carrying the less-or-equal sign (U+2264) must follow the box as well.
        for (const QLabel* l : d.findChildren<QLabel*>())
            if (l->text().contains(QChar(0x2264)))
                EXPECT_EQ(l->isVisible(), c.digitata) << tipo.toStdString();
        d.hide();
    }
}

TEST_F(mDatiCalidoraneTest, DrawHandsTheStartConnectionToTheLayout)
{
    struct Caso {
        const char* nome;
        int tipo;
        int valoreY;
        int popup;    // entry chosen, -1 when no popup is expected
        int risposta; // answer to the inlet question, 0 when none is asked
        QString atteso;
    };
    // popup 0 means the popup was left without a choice, so nothing is drawn. Type 0 asks a
    // question, and "Yes" turns the answer argument to 1. Type 3 without sub-zones shows a message
    // and draws nothing.
    const Caso casi[] = {
        {"B series, supply entry", 4, 1, 1, 0, "disegna %1 0 R 4"},
        {"double lines, return entry", 1, 2, 2, 0, "disegna %1 0 A 6"},
        {"popup left without a choice", 4, 1, 0, 0, ""},
        {"B opposite sides", 1, 1, -1, 0, "disegna %1 0 0 0"},
        {"D same side, bottom inlet", 0, 1, -1, platform::rSi, "disegna %1 1 0 0"},
        {"D same side, other inlet", 0, 1, -1, platform::rNo, "disegna %1 0 0 0"},
        {"D series without sub-zones", 3, 1, -1, platform::rNo, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        strisce.reset();
        datiCalid.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        impaginazione.chiamate.clear();
        const qint32 id = Riga(c.tipo, {{"ValoreY", c.valoreY}, {"Resa", 5000}, {"NLinee", 4}});
        int popup = -1;
        // popup stays -1 unless the dialog calls the hook, so the check below also proves whether
        // the popup was used.
        mDatiCalidorane::ImpostaSceltaPopup([&] {
            popup = c.popup;
            return c.popup;
        });
        mDatiCalidorane& d = Apri(id);
        testsupport::Messaggi().Azzera();
        if (c.risposta)
            testsupport::Messaggi().Prevedi(c.risposta);
        d.tlbOpzioni_BtnClick(disegna);
        EXPECT_EQ(popup, c.popup);
        EXPECT_EQ(impaginazione.chiamate,
                  c.atteso.isEmpty() ? QStringList() : QStringList{c.atteso.arg(id)});
        // Type 0 must show exactly the inlet question before drawing.
        if (c.tipo == 0)
            EXPECT_EQ(Testi(), app::CaricaTesto(510) + " | ");
        if (c.tipo == 3)
            EXPECT_EQ(Testi(), app::CaricaTesto(670) + '\n' + app::CaricaTesto(671) + " | ");
    }
}

TEST_F(mDatiCalidoraneTest, ForwardShowsTheNextRowAndStopsAtTheLast)
{
    const qint32 a = Riga(1);
    const qint32 b = Riga(4, {{"LunghezzaLinee", 12}});
    mDatiCalidorane& d = Apri(a);
    // A decimal comma; Forward must store 5.5 on row a before it moves.
    d.txtHInst->setText("5,5");
    d.tlbOpzioni_BtnClick(avanti);
    EXPECT_EQ(d.IDCalid(), b);
    EXPECT_DOUBLE_EQ(Campo(a, "Altezza CL").toDouble(), 5.5);
    EXPECT_EQ(d.txtLuLinee->text(), "12");
    EXPECT_EQ(d.lblCaption53->text(), app::CaricaTesto(742));
    // At the last row Forward stays put: row b, index 1 of the data control.
    d.tlbOpzioni_BtnClick(avanti);
    EXPECT_EQ(d.IDCalid(), b);
    EXPECT_EQ(datiCalid->RigaCorrente(), 1);
}

TEST_F(mDatiCalidoraneTest, TheConnectionTypeComesFromItsDialog)
{
    const qint32 id = Riga(0, {{"Resa", 5000}, {"NLinee", 4}});
    // The hook stands in for the modal run: it picks option 2, confirms and returns 1.
    mAndataRitorno::ImpostaEsecuzione([](mAndataRitorno& m) {
        m.optAndataRitorno[2]->click();
        m.cmdOK_Click();
        return 1;
    });
    mDatiCalidorane& d = Apri(id);
    d.cmdSelezionaAndata_Click();
    // Type 2 also sets Y to 2 and both captions, and marks the row.
    EXPECT_EQ(Campo(id, "TipoAndataRitorno").toInt(), 2);
    EXPECT_EQ(Campo(id, "ValoreY").toInt(), 2);
    EXPECT_EQ(Campo(id, "lblAndataRitorno").toString(), app::CaricaTesto(12));
    EXPECT_EQ(Campo(id, "lblQuantLinee").toString(), app::CaricaTesto(14));
    EXPECT_EQ(Campo(id, "DaRicalcolare").toInt(), 1);
    EXPECT_FALSE(d.DisegnoAbilitato());
}

TEST_F(mDatiCalidoraneTest, ALineLongerThanTheZoneIsCorrectedWithItsMessage)
{
    const qint32 id = Riga(1);
    mDatiCalidorane& d = Apri(id);
    // 500 is over the 39 m limit (40 − 1). The message names 39 m and 39 is stored.
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.txtLuLinee->setText("500");
    d.txtLuLinee_LostFocus();
    EXPECT_EQ(Testi(), app::CaricaTesto(80) + '\n' + app::CaricaTesto(81) + " 39 m | ");
    EXPECT_DOUBLE_EQ(Campo(id, "LunghezzaLinee").toDouble(), 39);
    EXPECT_EQ(d.lblMaxLunghezza->text(), "39") << "one figure: shown, said and used";
    // The limit itself is taken as it stands.
    testsupport::Messaggi().Azzera();
    d.txtLuLinee->setText("39");
    d.txtLuLinee_LostFocus();
    EXPECT_EQ(Testi(), QString());
    // 39,5 is just over the limit and is refused, while 39 itself was accepted.
    d.txtLuLinee->setText("39,5");
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.txtLuLinee_LostFocus();
    EXPECT_EQ(Testi(), app::CaricaTesto(80) + '\n' + app::CaricaTesto(81) + " 39 m | ");
}

TEST_F(mDatiCalidoraneTest, AModelNoLongerInTheArchiveIsNeverTakenForAnother)
{
    const qint32 id =
        Riga(1, {{"TipoDiCalcolo", 2}, {"Modello", "Radiant strip KV 9999"}, {"Resa", 777}});
    mDatiCalidorane& d = Apri(id);
    // An unknown model leaves the list empty rather than selecting another entry.
    EXPECT_EQ(d.cmbModelli->currentText(), QString());
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.tlbOpzioni_BtnClick(calcola);
    // Calculate stops at the message: Resa stays 777 and the layout is never asked to confirm or
    // delete.
    EXPECT_EQ(Testi(), app::CaricaTesto(79) + " | ");
    EXPECT_DOUBLE_EQ(Campo(id, "Resa").toDouble(), 777);
    EXPECT_TRUE(impaginazione.chiamate.isEmpty());
}

TEST_F(mDatiCalidoraneTest, CopyTakesTheOtherRowsChoiceAndThisZonesLongestLine)
{
    const qint32 id = Riga(1, {{"Modello", "Radiant strip KV 300"}, {"LunghezzaLinee", 12}});
    const qint32 altra = Riga(2, {{"Modello", "Radiant strip KV 900"},
                                  {"NLinee", 7},
                                  {"TipoDiCalcolo", 3},
                                  {"LunghezzaLinee", 5}});
    {
        db::Database d(file);
        // This zone's LatoX becomes 30, so its longest line is 28 (30 − 2), which is the length
        // expected after the copy.
        d.Execute("UPDATE DatiZone SET LatoX = 30 WHERE ID = (SELECT IDZona FROM DatiCalidorane "
                  "WHERE ID = ?)",
                  {id});
    }
    // Copies at once from the only other row, altra.
    mCopiaStriscia::ImpostaEsecuzione([](mCopiaStriscia& c) {
        c.cmdCopia_Click();
        return 1;
    });
    mDatiCalidorane& d = Apri(id);
    d.tlbOpzioni_BtnClick(3);
    EXPECT_EQ(Campo(id, "Modello").toString(), "Radiant strip KV 900");
    EXPECT_EQ(Campo(id, "NLinee").toInt(), 7);
    EXPECT_EQ(Campo(id, "TipoAndataRitorno").toInt(), 2);
    EXPECT_DOUBLE_EQ(Campo(id, "LunghezzaLinee").toDouble(), 28);
    EXPECT_EQ(d.cmbModelli->currentText(), "Radiant strip KV 900");
    EXPECT_TRUE(d.optCalcoli[3]->isChecked());
    EXPECT_EQ(Campo(id, "DaRicalcolare").toInt(), 1);
    // The source row keeps its own length of 5.
    EXPECT_EQ(Campo(altra, "LunghezzaLinee").toDouble(), 5);
}

TEST_F(mDatiCalidoraneTest, BadNumbersAreRefusedNamingTheFieldAndStoreNothing)
{
    struct Caso {
        // A pointer to the QLineEdit member, so one loop can type into either box.
        QLineEdit* mDatiCalidorane::*campo;
        const char* nomeCampo;
        int didascalia;
        const char* testo;
    };
    // The height refuses letters, 0, a negative value and 1e9; the line count refuses "4,5,6" and
    // 5000.
    const Caso casi[] = {
        {&mDatiCalidorane::txtHInst, "Altezza CL", 441, "abc"},
        {&mDatiCalidorane::txtHInst, "Altezza CL", 441, "0"},
        {&mDatiCalidorane::txtHInst, "Altezza CL", 441, "-2"},
        {&mDatiCalidorane::txtHInst, "Altezza CL", 441, "1e9"},
        {&mDatiCalidorane::txtNumLinee, "NLinee", 46, "4,5,6"},
        {&mDatiCalidorane::txtNumLinee, "NLinee", 46, "5000"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        strisce.reset();
        datiCalid.reset();
        QFile::remove(file);
        app::CreaMaster(file);
        const qint32 id = Riga(1, {{"TipoDiCalcolo", 1}, {"NLinee", 3}});
        mDatiCalidorane& d = Apri(id);
        const QVariant prima = Campo(id, c.nomeCampo);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        (d.*c.campo)->setText(c.testo);
        // Forward tries to store the typed value. It must show one message naming the field and
        // leave the stored value unchanged.
        d.tlbOpzioni_BtnClick(avanti);
        ASSERT_EQ(NumeroMessaggi(), 1);
        EXPECT_TRUE(Testi().contains(NomeCampo(c.didascalia))) << Testi().toStdString();
        EXPECT_EQ(Campo(id, c.nomeCampo), prima);
    }
}

// The command bar is wide enough for the longest word of its captions in
// every language (German has the longest).
TEST_F(mDatiCalidoraneTest, CommandCaptionsAreNeverCut)
{
    for (const int lingua : {0, 1000, 3000, 8000}) {
        SCOPED_TRACE(lingua);
        app::IMPOSTAZIONI.LINGUA = lingua;
        strisce.reset();
        mDatiCalidorane& d = Apri(Riga(1));
        d.show();
        QApplication::processEvents();
        const buttonbar::sdBar* barra = d.tlbOpzioni;
        // Seven buttons, indices 0 to 6.
        ASSERT_EQ(barra->UltimoIndice(), 6);
        for (int i = 0; i <= barra->UltimoIndice(); ++i) {
            const QLabel* c = barra->Didascalia(i);
            // Each word must fit within its caption's width, since a word wider than the label is
            // cut on any line.
            for (const QString& parola : c->text().split(' ', Qt::SkipEmptyParts))
                EXPECT_LE(c->fontMetrics().horizontalAdvance(parola), c->width())
                    << parola.toStdString();
        }
        d.hide();
    }
}
