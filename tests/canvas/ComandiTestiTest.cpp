/*
 * Tests the text commands: inserting through mInserisciTesto and a pick; deleting, modifying and
 * moving by a window; and the dialog that sets text heights for strips and numbers. Dialogo queues
 * a handler that fills in the next dialog of that type and then confirms or rejects it.
 * RispondiPick queues pick answers, and Messaggi().Prevedi queues the answer to each expected
 * message, so each is set up before the command that uses it. Texts live on layer 5. RAD holds the
 * height in drawing units, a height in metres times p->Unita.
 */
#include "ComandiFixture.h"

#include "canvas/mDimensioneTesti.h"
#include "canvas/mInserisciTesto.h"
#include "canvas/mProprietaVestizione.h"

#include <QLineEdit>
#include <QRadioButton>

namespace
{

class Testi : public ComandiFixture
{
protected:
    // Inserts a text through the dialog and a pick at (x, y); returns its id.
    QString Inserisci(const QString& testo, double x, double y, const QString& dimensione = "0.5",
                      QRadioButton* (canvas::mInserisciTesto::*opzione)() const = nullptr)
    {
        // This snapshot of layer 5 is taken before inserting. The new id is the row that was not
        // there before, or empty when nothing was inserted.
        const QStringList prima = EntitaMain("5");
        Dialogo<canvas::mInserisciTesto>([=](canvas::mInserisciTesto& d) {
            d.Text1()->setText(testo);
            d.txtDimensione()->setText(dimensione);
            // opzione picks a rotation radio button; null leaves the dialog's default.
            if (opzione)
                (d.*opzione)()->click();
            d.btnInserisci_Click();
        });
        RispondiPick({{x, y}});
        C().Comando("mnInserisciTesto");
        for (const QString& r : EntitaMain("5"))
            if (!prima.contains(r))
                return Id(r);
        return QString();
    }
    QString Campo(const QString& id, const char* campo)
    {
        return CanvasFixture::Campo(p->NomeDBGraficoMAIN, id, campo);
    }
    // A window from corner to corner with one of the window commands.
    void Finestra(const char* comando, double x1, double y1, double x2, double y2)
    {
        C().Comando(comando);
        Punta(x1, y1);
        EXPECT_EQ(Prompt(), Testo(279));
        Punta(x2, y2);
    }
};

TEST_F(Testi, ATextIsInsertedAtThePickedPointWithItsHeightAndRotation)
{
    // At 100 units per metre, a height of 0,5 m gives RAD 50.
    p->Unita = 100;
    const struct {
        QRadioButton* (canvas::mInserisciTesto::*opzione)() const;
        const char* rotazione;
    } casi[] = {{nullptr, "0"},
                {&canvas::mInserisciTesto::optZero, "0.1"},
                {&canvas::mInserisciTesto::optNovanta, "90"}};
    double x = 10;
    for (const auto& c : casi) {
        const QString id = Inserisci("Hall A", x, 40, "0,5", c.opzione);
        ASSERT_FALSE(id.isEmpty()) << c.rotazione;
        EXPECT_TRUE(EntitaMain("5").filter(id + "|").value(0).contains("TEXT"));
        EXPECT_EQ(Campo(id, "TEXT"), "Hall A");
        EXPECT_EQ(Campo(id, "VX1").toDouble(), x);
        EXPECT_EQ(Campo(id, "VY1").toDouble(), 40);
        EXPECT_EQ(Campo(id, "RAD").toDouble(), 50);
        // VX2 holds the rotation: 0 with no option, 0.1 for optZero and 90 for optNovanta.
        EXPECT_EQ(Campo(id, "VX2"), c.rotazione);
        EXPECT_EQ(Prompt(), "");
        x += 20;
    }
    EXPECT_EQ(dialoghiAperti.first(), "mInserisciTesto");
}

TEST_F(Testi, AnAbandonedPickOrACancelledDialogInsertsNothing)
{
    Dialogo<canvas::mInserisciTesto>([](canvas::mInserisciTesto& d) {
        d.Text1()->setText("x");
        d.btnInserisci_Click();
    });
    // In the first run the dialog is accepted but the pick is abandoned with Escape. In the second
    // run the dialog is rejected.
    RispondiPick({{0, 0, Qt::Key_Escape}});
    C().Comando("mnInserisciTesto");
    Dialogo<canvas::mInserisciTesto>([](canvas::mInserisciTesto& d) { d.reject(); });
    C().Comando("mnInserisciTesto");
    EXPECT_TRUE(EntitaMain("5").isEmpty());
    // Only one pick answer was used, so a rejected dialog asks for no pick.
    EXPECT_EQ(pickRisposti, 1);
}

TEST_F(Testi, TheInsertDialogRefusesAnEmptyTextOrHeight)
{
    // Tabs and newlines become spaces, and a comma is read as the decimal point, which gives 1.5.
    // Text of spaces only counts as empty.
    const struct {
        const char* testo;
        const char* dimensione;
        bool accettato;
        const char* atteso;
    } casi[] = {{"", "0.5", false, ""},
                {"abc", "", false, ""},
                {"abc", "0", false, ""},
                {"abc", "-1", false, ""},
                {"a\tb\nc", "1,5", true, "a b c"},
                {"   ", "1", false, ""}};
    for (const auto& c : casi) {
        canvas::mInserisciTesto d;
        d.SetUnitaDiMisura("m");
        d.Form_Load();
        d.Text1()->setText(c.testo);
        d.txtDimensione()->setText(c.dimensione);
        if (!c.accettato)
            testsupport::Messaggi().Prevedi(platform::rOK);
        const int messaggi = testsupport::Messaggi().Messaggi().size();
        d.btnInserisci_Click();
        EXPECT_EQ(d.ChiusoConOK(), c.accettato) << c.testo << "/" << c.dimensione;
        if (c.accettato) {
            EXPECT_EQ(d.Testo(), c.atteso);
            EXPECT_EQ(d.Dimensione(), 1.5);
        } else {
            ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), messaggi + 1);
            // An empty text is asked for again; a height says its range.
            const QString t = testsupport::Messaggi().Messaggi().last().testo;
            if (QString(c.testo).trimmed().isEmpty())
                EXPECT_EQ(t, Testo(139));
            else
                EXPECT_TRUE(t.contains("0,01 ... 1000 m")) << t.toStdString();
        }
    }
    // At most one field's worth of text.
    canvas::mInserisciTesto d;
    d.Text1()->setText(QString(10000, 'x'));
    // A 10000-character text keeps only 254 characters.
    EXPECT_EQ(d.Text1()->text().size(), 254);
}

TEST_F(Testi, AWindowDeletesTheTextsStrictlyInsideIt)
{
    const QString a = Inserisci("A", 20, 20);
    const QString b = Inserisci("B", 30, 30);
    // Text C at x 40 lies on the window's right edge, so it stays.
    const QString bordo = Inserisci("C", 40, 25);
    const QString fuori = Inserisci("D", 80, 80);
    // A line of the same layer inside the window is no text.
    C().Comando("mnDisegnaLinea");
    Punta(22, 22);
    Punta(28, 28);
    Finestra("mnCancellaTesto", 10, 10, 40, 40);
    const QStringList rimasti = EntitaMain("5");
    EXPECT_TRUE(rimasti.filter(a + "|").isEmpty());
    EXPECT_TRUE(rimasti.filter(b + "|").isEmpty());
    EXPECT_FALSE(rimasti.filter(bordo + "|").isEmpty());
    EXPECT_FALSE(rimasti.filter(fuori + "|").isEmpty());
    // The line inside the window survives, so only TEXT entities are deleted.
    EXPECT_EQ(rimasti.filter("LINE").size(), 1);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
}

TEST_F(Testi, TheRightClickDoesNotEndAWindowCommand)
{
    C().Comando("mnCancellaTesto");
    Destro(5, 5);
    // The mode is 19 before the first corner and 20 after it. A right click changes neither.
    EXPECT_EQ(Modo(), 19);
    Punta(5, 5);
    Destro(6, 6);
    EXPECT_EQ(Modo(), 20);
}

TEST_F(Testi, ModifyingWritesOnlyWhatChangedOfTheFirstTextInTheWindow)
{
    p->Unita = 100;
    p->PassoHSnap = p->PassoVSnap = 0.01;
    // 0.27 m gives RAD 27, and the dialog later shows the text trimmed.
    const QString id = Inserisci("  Office  ", 20, 20, "0.27");
    const QString altro = Inserisci("Store", 30, 30);
    ASSERT_EQ(Campo(id, "RAD").toDouble(), 27);

    // Confirmed as shown: height, colour, rotation and text stay.
    Dialogo<canvas::mProprietaVestizione>([&](canvas::mProprietaVestizione& d) {
        EXPECT_TRUE(d.LayoutTesto());
        EXPECT_EQ(d.txtDimensione()->text(), "0,3");
        EXPECT_EQ(d.txtTesto()->text(), "Office");
        d.cmdOK_Click();
    });
    // The window holds both texts, and only the first one, id, is changed.
    Finestra("mnModificaTesto", 10, 10, 35, 35);
    // The dialog showed 0,3, yet RAD stays 27. An unchanged field is not written back from its
    // rounded display.
    EXPECT_EQ(Campo(id, "RAD").toDouble(), 27);
    EXPECT_EQ(Campo(id, "ECOLOR"), "256");
    EXPECT_EQ(Campo(id, "VX2"), "0");

    Dialogo<canvas::mProprietaVestizione>([](canvas::mProprietaVestizione& d) {
        d.txtTesto()->setText("Office 2");
        d.txtDimensione()->setText("0,8");
        d.optNovanta()->click();
        d.ScegliColore(5);
        d.cmdOK_Click();
    });
    Finestra("mnModificaTesto", 10, 10, 35, 35);
    EXPECT_EQ(Campo(id, "TEXT"), "Office 2");
    // 0,8 m gives RAD 80, optNovanta writes 90, and the chosen colour 5 goes into ECOLOR.
    EXPECT_EQ(Campo(id, "RAD").toDouble(), 80);
    EXPECT_EQ(Campo(id, "VX2"), "90");
    EXPECT_EQ(Campo(id, "ECOLOR"), "5");
    EXPECT_EQ(Campo(altro, "TEXT"), "Store");

    // Refused: an empty text or a height that is not positive.
    for (const char* dimensione : {"0", "x"}) {
        // Each refused height shows one message answered OK. The dialog stays open and is then
        // rejected, so RAD keeps 80.
        testsupport::Messaggi().Prevedi(platform::rOK);
        Dialogo<canvas::mProprietaVestizione>([=](canvas::mProprietaVestizione& d) {
            d.txtDimensione()->setText(dimensione);
            d.cmdOK_Click();
            EXPECT_FALSE(d.ChiusoConOK());
            d.reject();
        });
        Finestra("mnModificaTesto", 10, 10, 35, 35);
    }
    EXPECT_EQ(Campo(id, "RAD").toDouble(), 80);
    // An empty window changes nothing and opens no dialog.
    const int aperti = dialoghiAperti.size();
    // A window with no text in it opens no dialog.
    Finestra("mnModificaTesto", 50, 50, 70, 70);
    EXPECT_EQ(dialoghiAperti.size(), aperti);
}

TEST_F(Testi, MovingTakesTheFirstTextToAnAcceptedPick)
{
    const QString id = Inserisci("A", 20, 20);
    const QString altro = Inserisci("B", 25, 25);
    // Escape leaves the text at 20,20. The next run moves it to the pick and leaves B at 25,25.
    RispondiPick({{0, 0, Qt::Key_Escape}});
    Finestra("mnSpostaTesto", 10, 10, 30, 30);
    EXPECT_EQ(Campo(id, "VX1").toDouble(), 20);
    RispondiPick({{70, 60}});
    Finestra("mnSpostaTesto", 10, 10, 30, 30);
    EXPECT_EQ(Campo(id, "VX1").toDouble(), 70);
    EXPECT_EQ(Campo(id, "VY1").toDouble(), 60);
    EXPECT_EQ(Campo(altro, "VX1").toDouble(), 25);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
}

// --- Text sizes ---------------------------------------------------------------------

class DimensioneTesti : public ComandiFixture
{
protected:
    // A text record on a layer of a graphic database, as the numbering
    // and strip layout write them; returns its id.
    QString TestoSu(const QString& nomeDB, const QString& layer)
    {
        // Adds a text of height 7 through the drawing engine directly, with no command, and
        // returns the trimmed current id. The layer is set only when one is named.
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        if (!layer.isEmpty())
            dbc.DbcLayerCorrente(layer);
        dbc.DbcAggiungiTesto(QString(), 1, 1, "L", 7, 0, 0, "1");
        const QString id = dbc.DbcIDCorrente().trimmed();
        dbc.DbcSelezionaDatabase(QString());
        return id;
    }
    double Rad(const QString& nomeDB, const QString& id)
    {
        return CanvasFixture::Campo(nomeDB, id, "RAD").toDouble();
    }
};

TEST_F(DimensioneTesti, NewHeightsGoOntoTheNumbersAndAreStored)
{
    // Millimetres: a drawing area of 100 m takes these heights.
    p->Unita = 1000;
    p->DimensioneDisegnoH = p->DimensioneDisegnoV = 100000;
    // With Unita 1000, 0.25 m becomes RAD 250 on the strip text and 0,4 m becomes 400 on both
    // number layers. The VESTIZIONE text keeps 7.
    const QString andata = TestoSu(p->NomeDBGraficoMAIN, "NUMERIANDATA");
    const QString ritorno = TestoSu(p->NomeDBGraficoMAIN, "NUMERIRITORNO");
    const QString annotazione = TestoSu(p->NomeDBGraficoMAIN, "VESTIZIONE");
    const QString striscia = TestoSu(p->NomeDBGraficoCALID, "");
    Dialogo<canvas::mDimensioneTesti>([](canvas::mDimensioneTesti& d) {
        d.txtDimensione()->setText("0.25");
        d.txtDimensione2()->setText("0,4");
        d.cmdOK_Click();
    });
    C().Comando("mnDimensioneTestoCalidorana");
    EXPECT_EQ(Rad(p->NomeDBGraficoCALID, striscia), 250);
    EXPECT_EQ(Rad(p->NomeDBGraficoMAIN, andata), 400);
    EXPECT_EQ(Rad(p->NomeDBGraficoMAIN, ritorno), 400);
    EXPECT_EQ(Rad(p->NomeDBGraficoMAIN, annotazione), 7);
    // Both heights are also saved in metres in DatiGenerali.
    EXPECT_EQ(Valore("SELECT DimTestoCalid FROM DatiGenerali").toDouble(), 0.25);
    EXPECT_EQ(Valore("SELECT DimTestoRete FROM DatiGenerali").toDouble(), 0.4);
}

TEST_F(DimensioneTesti, UnchangedCancelledOrRefusedValuesWriteNothing)
{
    const QString striscia = TestoSu(p->NomeDBGraficoCALID, "");
    const double calid = p->DimTestoCalid;
    // An OK with no changes, then a reject after typing 3: neither run writes anything.
    Dialogo<canvas::mDimensioneTesti>([](canvas::mDimensioneTesti& d) { d.cmdOK_Click(); });
    C().Comando("mnDimensioneTestoCalidorana");
    Dialogo<canvas::mDimensioneTesti>([](canvas::mDimensioneTesti& d) {
        d.txtDimensione()->setText("3");
        d.reject();
    });
    C().Comando("mnDimensioneTestoCalidorana");
    // Each refused value shows one message, answered OK.
    for (const char* valore : {"0", "-0.2", "", "abc"}) {
        testsupport::Messaggi().Prevedi(platform::rOK);
        Dialogo<canvas::mDimensioneTesti>([=](canvas::mDimensioneTesti& d) {
            d.txtDimensione()->setText(valore);
            d.cmdOK_Click();
            EXPECT_FALSE(d.ChiusoConOK()) << valore;
            d.reject();
        });
        C().Comando("mnDimensioneTestoCalidorana");
    }
    EXPECT_EQ(Rad(p->NomeDBGraficoCALID, striscia), 7);
    EXPECT_EQ(p->DimTestoCalid, calid);
    // No message appeared beyond the queued ones, so the first two runs showed none.
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
}

} // namespace
