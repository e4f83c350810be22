#include "CanvasFixture.h"
#include "Modali.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/mDimensioneTesti.h"
#include "canvas/mInserisciTesto.h"
#include "canvas/mPassiGrigliaESnap.h"
#include "canvas/mProprietaVestizione.h"
#include "canvas/mSettaAreaDisegno.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

// Hostile numbers typed into the boxes of the canvas dialogs and confirmed
// with OK inside each dialog's real exec(): each is refused with the box's
// own message, the dialog stays up, nothing is written and the program
// goes on.
namespace
{

// Beyond the range of a double (both signs), below it (reads as 0), and
// what is no positive number.
const QStringList kOstili = {
    "1e309", QString(400, '9'), "-" + QString(400, '9'), "1e-400", "1,5e400", "nan", "inf", "-1",
    "abc",   QString()};

class ValoriOstili : public CanvasFixture
{
protected:
    // In the dialog D that `comando` opens: each hostile value in each box
    // (the others left as shown), OK clicked; then the dialog is closed.
    // Returns the texts of the boxes that told.
    template <class D>
    QStringList Prova(const QString& comando, const std::function<QList<QLineEdit*>(D&)>& caselle,
                      const QStringList& altri = {})
    {
        const QStringList valori = kOstili + altri;
        testsupport::Messaggi().Azzera();
        int provati = 0;
        testsupport::AlDialogo<D>([&](D& d) {
            for (QLineEdit* casella : caselle(d)) {
                const QString mostrato = casella->text();
                for (const QString& v : valori) {
                    testsupport::Messaggi().Prevedi(platform::rOK);
                    casella->setText(v);
                    d.template findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                    EXPECT_EQ(QApplication::activeModalWidget(), &d)
                        << casella->objectName().toStdString() << " = " << v.left(10).toStdString();
                    ++provati;
                }
                casella->setText(mostrato);
            }
            d.reject();
        });
        C().Comando(comando);
        EXPECT_GT(provati, 0);
        QStringList testi;
        for (const auto& m : testsupport::Messaggi().Messaggi())
            testi << m.testo;
        EXPECT_EQ(testi.size(), provati);
        EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
        return testi;
    }
};

// A text height runs from 0.01 m to the drawing area's larger side (100 m
// here): beyond it, or too small to show, it is refused naming the range.
TEST_F(ValoriOstili, TextHeightsRefuseThemWithTheirRange)
{
    const double calid = p->DimTestoCalid, rete = p->DimTestoRete;
    const QStringList testi = Prova<canvas::mDimensioneTesti>(
        "mnDimensioneTestoCalidorana",
        [](canvas::mDimensioneTesti& d) {
            return QList<QLineEdit*>{d.txtDimensione(), d.txtDimensione2()};
        },
        {"1e308", "1E-300", "0,0000001", "0.009", "100.01"});
    for (const QString& t : testi) {
        EXPECT_TRUE(t.startsWith(app::CaricaTesto(900))) << t.toStdString();
        EXPECT_TRUE(t.contains("0,01 ... 100 m")) << t.toStdString();
    }
    EXPECT_EQ(p->DimTestoCalid, calid);
    EXPECT_EQ(p->DimTestoRete, rete);
    EXPECT_EQ(Valore("SELECT DimTestoCalid FROM DatiGenerali").toDouble(), calid);

    // The ends of the range are taken.
    testsupport::AlDialogo<canvas::mDimensioneTesti>([](canvas::mDimensioneTesti& d) {
        d.txtDimensione()->setText("0,01");
        d.txtDimensione2()->setText("100");
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    C().Comando("mnDimensioneTestoCalidorana");
    EXPECT_EQ(p->DimTestoCalid, 0.01);
    EXPECT_EQ(p->DimTestoRete, 100);
}

// The text of a new text and of a text's properties: the same range.
TEST_F(ValoriOstili, TheHeightOfATextIsRefusedWithItsRange)
{
    const QStringList valori = {"1e308", "1E-300", "0,0000001", "101", "abc", ""};
    canvas::mInserisciTesto nuovo;
    nuovo.SetUnitaDiMisura("m");
    nuovo.SetDimensioneMassima(100);
    nuovo.Form_Load();
    nuovo.Text1()->setText("Hall");
    canvas::mProprietaVestizione proprieta;
    proprieta.SetTesto("Hall");
    proprieta.SetDimensione(0.5);
    proprieta.SetDimensioneMassima(100);
    proprieta.Form_Load();
    const std::pair<QLineEdit*, std::function<void()>> caselle[] = {
        {nuovo.txtDimensione(), [&] { nuovo.btnInserisci_Click(); }},
        {proprieta.txtDimensione(), [&] { proprieta.cmdOK_Click(); }}};
    for (const auto& [casella, ok] : caselle)
        for (const QString& v : valori) {
            SCOPED_TRACE(v.toStdString());
            testsupport::Messaggi().Azzera();
            testsupport::Messaggi().Prevedi(platform::rOK);
            casella->setText(v);
            ok();
            ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
            const QString t = testsupport::Messaggi().Messaggi().first().testo;
            EXPECT_TRUE(t.contains("0,01 ... 100 m")) << t.toStdString();
        }
    EXPECT_FALSE(nuovo.ChiusoConOK());
    EXPECT_FALSE(proprieta.ChiusoConOK());
    nuovo.txtDimensione()->setText("0,01");
    nuovo.btnInserisci_Click();
    EXPECT_TRUE(nuovo.ChiusoConOK());
    EXPECT_EQ(nuovo.Dimensione(), 0.01);
}

TEST_F(ValoriOstili, TheDrawingAreaRefusesThemWithItsRange)
{
    const double h = p->DimensioneDisegnoH, v = p->DimensioneDisegnoV;
    const QStringList testi =
        Prova<canvas::mSettaAreaDisegno>("mnSettaAreaDisegno", [](canvas::mSettaAreaDisegno& d) {
            // Valid sides to start from: each box then takes the hostile value alone.
            d.txtLatoX()->setText("50");
            d.txtLatoY()->setText("40");
            return QList<QLineEdit*>{d.txtLatoX(), d.txtLatoY()};
        });
    for (const QString& t : testi)
        EXPECT_TRUE(t.contains("> 0 ... ")) << t.toStdString();
    EXPECT_EQ(p->DimensioneDisegnoH, h);
    EXPECT_EQ(p->DimensioneDisegnoV, v);
}

// A grid or snap step is greater than 0 (two decimals are kept) and at most
// the drawing area's larger side: the refusal names the box and the range.
TEST_F(ValoriOstili, GridAndSnapStepsRefuseThemWithTheirRange)
{
    const double passi[] = {p->PassoHGrid, p->PassoVGrid, p->PassoHSnap, p->PassoVSnap};
    const QStringList testi = Prova<canvas::mPassiGrigliaESnap>(
        "mnImpostaGriglia",
        [](canvas::mPassiGrigliaESnap& d) {
            // The steps: a node's position may be negative or zero.
            QList<QLineEdit*> c;
            for (const char* n :
                 {"txtPassoHGrid", "txtPassoVGrid", "txtPassoHSnap", "txtPassoVSnap"})
                c << d.Casella(n);
            return c;
        },
        {"0,001", "100.01", "1e5"});
    for (const QString& t : testi) {
        EXPECT_TRUE(t.startsWith(app::CaricaTesto(900))) << t.toStdString();
        EXPECT_TRUE(t.contains("0,01 ... 100 m")) << t.toStdString();
    }
    EXPECT_EQ(p->PassoHGrid, passi[0]);
    EXPECT_EQ(p->PassoVGrid, passi[1]);
    EXPECT_EQ(p->PassoHSnap, passi[2]);
    EXPECT_EQ(p->PassoVSnap, passi[3]);
}

} // namespace

namespace
{

// A drawing area whose side is no round figure, in German: a refusal of
// the grid step quotes a long typed value by its start and names the range
// as the box shows numbers, the upper bound rounded down to what the box
// accepts.
TEST_F(ValoriOstili, ARefusalQuotesALongValueShortAndItsRangeAsTheBoxShowsIt)
{
    app::IMPOSTAZIONI.LINGUA = 3000;
    p->DimensioneDisegnoH = 22.0678938356164 * p->Unita;
    p->DimensioneDisegnoV = 10 * p->Unita;
    const QString erlaubt = app::CaricaTesto(901) + QStringLiteral(" 0,01 ... 22,06 m");
    const struct {
        QString digitato;
        bool accettato;
    } casi[] = {{QString(400, '9'), false}, {"22,07", false}, {"22,06", true}, {"0,01", true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato.left(10).toStdString());
        testsupport::Messaggi().Azzera();
        testsupport::AlDialogo<canvas::mPassiGrigliaESnap>([&](canvas::mPassiGrigliaESnap& d) {
            if (!c.accettato)
                testsupport::Messaggi().Prevedi(platform::rOK);
            d.Casella("txtPassoHGrid")->setText(c.digitato);
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            EXPECT_EQ(QApplication::activeModalWidget() == &d, !c.accettato);
            if (QApplication::activeModalWidget() == &d)
                d.reject();
        });
        C().Comando("mnImpostaGriglia");
        const auto& messaggi = testsupport::Messaggi().Messaggi();
        if (c.accettato) {
            EXPECT_TRUE(messaggi.isEmpty()) << messaggi.value(0).testo.toStdString();
            EXPECT_DOUBLE_EQ(p->PassoHGrid, app::ValoreNumerico(c.digitato));
            continue;
        }
        ASSERT_EQ(messaggi.size(), 1);
        const QStringList righe = messaggi[0].testo.split('\n');
        ASSERT_GE(righe.size(), 2);
        EXPECT_EQ(righe.last(), erlaubt);
        EXPECT_LT(righe[righe.size() - 2].size(), 100) << "the typed value shortened";
        if (c.digitato.size() > 100)
            EXPECT_TRUE(righe[righe.size() - 2].contains(QChar(0x2026)));
    }
    // A text height: the same upper bound, from 0,01 m.
    testsupport::Messaggi().Azzera();
    testsupport::AlDialogo<canvas::mDimensioneTesti>([](canvas::mDimensioneTesti& d) {
        testsupport::Messaggi().Prevedi(platform::rOK);
        d.txtDimensione()->setText("22,07");
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        d.txtDimensione()->setText("22,06");
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    C().Comando("mnDimensioneTestoCalidorana");
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.endsWith(erlaubt))
        << testsupport::Messaggi().Messaggi()[0].testo.toStdString();
    EXPECT_DOUBLE_EQ(p->DimTestoCalid, 22.06);
}

} // namespace
