/*
 * Checks that a full redraw of a project window makes display passes whose layers follow the
 * window's display switches, and that the grid database is drawn only while the grid is on.
 * UltimaPassata reads the view state that the drawing engine keeps after RidisegnaTutto, so each
 * check has to come after a redraw.
 */
#include "ProgettoFixture.h"

#include "engine/DatabaseGrafico.h"
#include "engine/StatoVista.h"

namespace
{

class Ridisegno : public ProgettoFixture
{
protected:
    // The layers of the last display pass of a database, or none.
    static QSet<int> UltimaPassata(project::mProgetto& p, const QString& nomeDB, int* quante)
    {
        // When several passes use the same database, the last one wins, because each match
        // overwrites layer. quante still counts all of them, so 0 means the database was not drawn
        // at all and the returned set is empty.
        QSet<int> layer;
        *quante = 0;
        for (const auto& passata : p.DBC().StatoDellaVista().passate)
            if (passata.db && passata.db->Nome() == nomeDB) {
                layer = passata.layers;
                ++*quante;
            }
        return layer;
    }
};

} // namespace

TEST_F(Ridisegno, MainLayersFollowTheDisplaySwitches)
{
    auto p = Apri(false);
    p->sdOptions_BtnClick(1); // prepares the drawing area
    struct Caso {
        bool locale, zone;
    };
    // Both switches change together, so one run with both on and one with both off covers layers 1
    // and 4 appearing and disappearing.
    for (const Caso c : {Caso{true, true}, Caso{false, false}}) {
        p->MostraLocale = c.locale;
        p->MostraZone = c.zone;
        p->RidisegnaTutto();
        int quante = 0;
        const QSet<int> ultima = UltimaPassata(*p, p->NomeDBGraficoMAIN, &quante);
        EXPECT_GE(quante, 1);
        EXPECT_TRUE(ultima.contains(0));
        EXPECT_TRUE(ultima.contains(3));  // PILASTRO
        EXPECT_TRUE(ultima.contains(5));  // VESTIZIONE
        EXPECT_FALSE(ultima.contains(2)); // MODIFICA stays hidden
        EXPECT_EQ(ultima.contains(1), c.locale);
        EXPECT_EQ(ultima.contains(4), c.zone);
        int strisce = 0;
        // The CALID database only has to be drawn at least once; its layers are not checked.
        UltimaPassata(*p, p->NomeDBGraficoCALID, &strisce);
        EXPECT_GE(strisce, 1);
    }
}

TEST_F(Ridisegno, GridIsDrawnOnlyWhenShown)
{
    auto p = Apri(false);
    for (const bool griglia : {false, true}) {
        p->StatoGriglia = griglia;
        p->RidisegnaTutto();
        int quante = 0;
        UltimaPassata(*p, p->NomeDBGraficoGRID, &quante);
        // With the grid off, no pass names NomeDBGraficoGRID and quante stays 0; with it on,
        // exactly one pass does.
        EXPECT_EQ(quante, griglia ? 1 : 0);
    }
}
