#include "CanvasFixture.h"
#include "Modali.h"
#include "canvas/mInserisciTesto.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

// The canvas dialogs show stored numbers rounded to their boxes' decimals;
// confirmed with OK inside their real exec(), a box the designer left keeps
// its stored value whole.
namespace
{

class CaselleMostrate : public CanvasFixture
{
};

TEST_F(CaselleMostrate, ABoxLeftAsShownKeepsItsStoredValue)
{
    struct Caso {
        const char* comando;
        double project::mProgetto::*campo;
        double valore; // shown rounded by its box
    };
    const Caso casi[] = {
        {"mnSettaAreaDisegno", &project::mProgetto::DimensioneDisegnoH, 30.25},
        {"mnSettaAreaDisegno", &project::mProgetto::DimensioneDisegnoV, 20.25},
        {"mnImpostaGriglia", &project::mProgetto::PassoHGrid, 0.125},
        {"mnImpostaGriglia", &project::mProgetto::PassoHSnap, 0.375},
        {"mnImpostaGriglia", &project::mProgetto::PosizioneXNodo, 1.23456},
        {"mnDimensioneTestoCalidorana", &project::mProgetto::DimTestoCalid, 0.123456789012},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando + std::to_string(c.valore));
        p.get()->*c.campo = c.valore;
        QString mostrati;
        testsupport::AlDialogo<QDialog>([&](QDialog& d) {
            for (const QLineEdit* e : d.findChildren<QLineEdit*>())
                mostrati += e->text() + ' ';
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            if (d.isVisible())
                d.reject();
        });
        C().Comando(c.comando);
        EXPECT_EQ(p.get()->*c.campo, c.valore) << mostrati.toStdString();
        EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
    }
}

// A new text's height shown to one decimal: the text goes at the height
// given, unless the designer typed another.
TEST_F(CaselleMostrate, ANewTextTakesTheHeightItWasGivenUnlessTyped)
{
    for (const auto& [digitata, attesa] : {std::pair<QString, double>{{}, 0.25}, {"0,4", 0.4}}) {
        canvas::mInserisciTesto d;
        d.SetUnitaDiMisura("m");
        d.SetDimensione(0.25);
        d.SetDimensioneMassima(100);
        testsupport::AlDialogo<canvas::mInserisciTesto>([&](canvas::mInserisciTesto& dialogo) {
            EXPECT_EQ(dialogo.txtDimensione()->text(), "0,3");
            dialogo.Text1()->setText("Hall");
            if (!digitata.isNull())
                dialogo.txtDimensione()->setText(digitata);
            dialogo.findChild<QPushButton*>(QStringLiteral("btnInserisci"))->click();
        });
        d.Esegui();
        EXPECT_TRUE(d.ChiusoConOK());
        EXPECT_EQ(d.Dimensione(), attesa);
    }
}

} // namespace
