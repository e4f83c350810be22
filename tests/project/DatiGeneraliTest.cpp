#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "project/PaginaDatiGenerali.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using project::PaginaDatiGenerali;

namespace
{

class DatiGenerali : public ProgettoFixture
{
};

} // namespace

// The return temperature (supply minus drop) below 35 °C is pointed out;
// the data are stored all the same.
TEST_F(DatiGenerali, LowReturnTemperatureWarnsAndStillStores)
{
    struct Caso {
        const char* mandata;
        const char* salto;
        bool avviso;
        double salvata;
    };
    const Caso casi[] = {
        {"85", "50", false, 85}, {"85", "51", true, 85}, {"60,5", "25", false, 60.5},
        {"40", "10", true, 40},  {"35", "", false, 35},  {"34", "", true, 34},
    };
    auto p = Apri(false);
    PaginaDatiGenerali& pagina = p->PaginaGenerale();
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.mandata) + "/" + c.salto);
        testsupport::Messaggi().Azzera();
        pagina.cmbTMandata()->setCurrentText(c.mandata);
        pagina.cmbSaltoTermico()->setCurrentText(c.salto);
        if (c.avviso)
            testsupport::Messaggi().Prevedi(platform::rOK);
        p->AggiornaDatiGenerali();
        const auto& m = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(m.size(), c.avviso ? 1 : 0);
        if (c.avviso) {
            EXPECT_EQ(m[0].testo, app::CaricaTesto(313) + "\r" + app::CaricaTesto(314));
            EXPECT_EQ(m[0].icona, platform::Icona::Esclamazione);
        }
        EXPECT_DOUBLE_EQ(Generale("TMandata").toDouble(), c.salvata);
    }
}

// Above 100 °C the execution is special and standard cannot be chosen;
// 100 itself and below give standard back.
TEST_F(DatiGenerali, SupplyTemperatureChoosesTheExecution)
{
    struct Caso {
        const char* mandata;
        bool speciale;
    };
    const Caso casi[] = {{"100", false}, {"100,5", true}, {"120", true}, {"95", false}};
    auto p = Apri(false);
    PaginaDatiGenerali& pagina = p->PaginaGenerale();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.mandata);
        pagina.cmbTMandata()->setCurrentText(c.mandata);
        pagina.cmbTMandata_LostFocus();
        EXPECT_EQ(pagina.optSpeciale()->isChecked(), c.speciale);
        EXPECT_EQ(pagina.optStandard()->isChecked(), !c.speciale);
        EXPECT_EQ(pagina.optStandard()->isEnabled(), !c.speciale);
        p->AggiornaDatiGenerali();
        EXPECT_EQ(Generale("TipoEsecuzione").toInt(), c.speciale ? 1 : 0);
    }
}

// A designer line left empty is stored as one blank and does not replace
// the remembered line; a typed one is remembered for the next project.
TEST_F(DatiGenerali, DesignerLinesAreRememberedOnlyWhenTyped)
{
    app::IMPOSTAZIONI.PROG1 = "Studio Rossi";
    app::IMPOSTAZIONI.PROG2 = "Via Roma 1";
    auto p = Apri(false);
    PaginaDatiGenerali& pagina = p->PaginaGenerale();
    pagina.txtProgettista(0)->setText("");
    pagina.txtProgettista(1)->setText("Ing. Bianchi");
    p->AggiornaDatiGenerali();
    EXPECT_EQ(Generale("Progettista1").toString(), " ");
    EXPECT_EQ(Generale("Progettista2").toString(), "Ing. Bianchi");
    EXPECT_EQ(app::IMPOSTAZIONI.PROG1, "Studio Rossi");
    EXPECT_EQ(app::IMPOSTAZIONI.PROG2, "Ing. Bianchi");
}

// A line typed after the blank of an empty line is stored and remembered
// without it, and a remembered line with blanks round it comes into a new
// project without them.
TEST_F(DatiGenerali, DesignerLinesAreStoredWithoutTheBlankTheyStartedFrom)
{
    app::IMPOSTAZIONI.PROG1 = "  Studio Rossi ";
    app::IMPOSTAZIONI.PROG2 = "";
    auto p = Apri(false);
    EXPECT_EQ(Generale("Progettista1").toString(), "Studio Rossi");
    EXPECT_EQ(Generale("Progettista2").toString(), " ");
    PaginaDatiGenerali& pagina = p->PaginaGenerale();
    ASSERT_EQ(pagina.txtProgettista(1)->text(), " ");
    pagina.txtProgettista(1)->setText(" Ing. Bianchi");
    p->AggiornaDatiGenerali();
    EXPECT_EQ(Generale("Progettista2").toString(), "Ing. Bianchi");
    EXPECT_EQ(app::IMPOSTAZIONI.PROG2, "Ing. Bianchi");
    EXPECT_EQ(pagina.txtProgettista(1)->text(), "Ing. Bianchi");
}

// The page shows the stored row and the stored execution type when the
// project is opened again.
TEST_F(DatiGenerali, StoredValuesComeBackOnOpening)
{
    {
        auto p = Apri(false);
        PaginaDatiGenerali& pagina = p->PaginaGenerale();
        pagina.txtEdificio(0)->setText("Capannone 3");
        pagina.txtIndirizzo(1)->setText("Zona industriale");
        pagina.cmbTMandata()->setCurrentText("140");
        pagina.cmbTMandata_LostFocus();
        p->AggiornaDatiGenerali();
        p->close();
    }
    auto p = Apri(true);
    PaginaDatiGenerali& pagina = p->PaginaGenerale();
    EXPECT_EQ(pagina.txtEdificio(0)->text(), "Capannone 3");
    EXPECT_EQ(pagina.txtIndirizzo(1)->text(), "Zona industriale");
    EXPECT_EQ(pagina.cmbTMandata()->currentText(), "140");
    EXPECT_TRUE(pagina.optSpeciale()->isChecked());
}

// Temperatures stored with more digits than the page shows (ten): the
// execution and the return-temperature note follow the stored values.
TEST_F(DatiGenerali, StoredTemperaturesShownRoundedAreReadWhole)
{
    struct Caso {
        double mandata, salto;
        const char* mostrata;
        bool speciale, avviso;
    };
    const Caso casi[] = {{100.00000000001, 20, "100", true, false},
                         {80, 45.00000000001, "80", false, true},
                         {80, 45, "80", false, false}};
    auto p = Apri(false);
    PaginaDatiGenerali& pagina = p->PaginaGenerale();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.salto);
        testsupport::Messaggi().Azzera();
        ScriviGenerale("TMandata", c.mandata);
        ScriviGenerale("DT", c.salto);
        p->DataDatiGenerali().Refresh();
        EXPECT_EQ(pagina.cmbTMandata()->currentText(), c.mostrata);
        pagina.cmbTMandata_LostFocus();
        EXPECT_EQ(pagina.optSpeciale()->isChecked(), c.speciale);
        if (c.avviso)
            testsupport::Messaggi().Prevedi(platform::rOK);
        p->AggiornaDatiGenerali();
        EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), c.avviso ? 1 : 0);
        EXPECT_EQ(Generale("TMandata").toDouble(), c.mandata);
        EXPECT_EQ(Generale("DT").toDouble(), c.salto);
    }
}
