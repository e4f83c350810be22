/*
 * Checks how the button bars save, restore and announce their properties. SalvaProprieta gives
 * name/value pairs in a fixed order and leaves out values equal to their defaults.
 * RipristinaProprieta applies a map, and any key missing from it goes back to its default. Every
 * setter emits ProprietaCambiata with the property's name, and Qt's property system reaches the
 * same setters. The two helpers reduce a saved list to its key names and give a small picture for
 * adds.
 */
#include "TestSupport.h"
#include "ui/buttonbar/sdBar.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace buttonbar;

namespace
{

// Keeps only the names, so a test can compare order and presence without the values.
QStringList Chiavi(const BarraPulsanti::ProprietaSalvate& p)
{
    QStringList r;
    for (const auto& v : p)
        r << v.first;
    return r;
}

// Only a valid pixmap is needed for an add; its content is never checked.
QPixmap Immagine()
{
    QPixmap p(8, 8);
    p.fill(Qt::red);
    return p;
}

} // namespace

TEST(ProprietaBarra, NewBarStoresNothing)
{
    // A fresh sdBar holds only defaults, so nothing is saved.
    sdBar barra;
    EXPECT_TRUE(barra.SalvaProprieta().isEmpty());
    sdBarEX ex;
    // The designed title of the row bar differs from the saved default.
    EXPECT_EQ(Chiavi(ex.SalvaProprieta()), QStringList{"CaptionTitle"});
}

TEST(ProprietaBarra, SavedInFixedOrderWithoutDefaults)
{
    sdBar barra;
    // The setters run in a different order from the expected list, which proves the order comes
    // from SalvaProprieta and not from the order of the calls.
    barra.SetCaptionMousePinter(11);
    barra.SetCaptionTitle("Funzioni");
    barra.SetNumBottoni(6);
    barra.SetEnabled(false);
    barra.SetBackColor(0x00FF8000);
    barra.SetValoreBottoneAbilitato(true);
    barra.SetCaptionToolTip("Pagine");
    const auto salvate = barra.SalvaProprieta();
    EXPECT_EQ(Chiavi(salvate),
              (QStringList{"BackColor", "Enabled", "NumBottoni", "CaptionTitle", "CaptionToolTip",
                           "BottoneAbilitato", "CaptionMousePinter"}));
    // The indices follow the key list above: 0 BackColor, 1 Enabled, 2 NumBottoni, 6
    // CaptionMousePinter.
    EXPECT_EQ(salvate[0].second.toUInt(), 0x00FF8000u);
    EXPECT_EQ(salvate[1].second.toBool(), false);
    EXPECT_EQ(salvate[2].second.toInt(), 6);
    EXPECT_EQ(salvate[6].second.toInt(), 11);

    // Enabled true and BottoneAbilitato false are the defaults, so both keys drop out while the
    // rest keep their relative order.
    barra.SetEnabled(true);
    barra.SetValoreBottoneAbilitato(false);
    EXPECT_EQ(Chiavi(barra.SalvaProprieta()),
              (QStringList{"BackColor", "NumBottoni", "CaptionTitle", "CaptionToolTip",
                           "CaptionMousePinter"}));
}

TEST(ProprietaBarra, RestoredCountCreatesNoButtons)
{
    sdBar barra;
    // Restoring NumBottoni stores the count but builds no buttons, so UltimoIndice stays 0 and
    // only index 0 accepts an add.
    barra.RipristinaProprieta({{"NumBottoni", 3}, {"CaptionTitle", "Comandi"}});
    EXPECT_EQ(barra.NumBottoni(), 3);
    EXPECT_EQ(barra.UltimoIndice(), 0);
    EXPECT_EQ(barra.CaptionTitle(), "Comandi");
    EXPECT_TRUE(barra.xAddBottone(0, "a", "", Immagine(), Immagine()));
    for (qint16 i = 1; i <= 3; ++i)
        EXPECT_FALSE(barra.xAddBottone(i, "a", "", Immagine(), Immagine())) << i;
    // Setting the count again, even to the same value 3, builds buttons 0 to 3, so index 3 now
    // accepts an add.
    barra.SetNumBottoni(barra.NumBottoni());
    EXPECT_TRUE(barra.xAddBottone(3, "a", "", Immagine(), Immagine()));
}

TEST(ProprietaBarra, RestoreRoundTripsAndMissingKeysTakeDefaults)
{
    sdBarEX origine;
    origine.SetCaptionTitle("Opzioni");
    origine.SetCaptionToolTip("Calcoli");
    origine.SetEnabled(false);
    origine.SetCaptionMousePinter(2);
    QVariantMap valori;
    // Turns the ordered pairs into a map, the form RipristinaProprieta takes.
    for (const auto& v : origine.SalvaProprieta())
        valori.insert(v.first, v.second);

    sdBarEX copia;
    copia.RipristinaProprieta(valori);
    EXPECT_EQ(copia.SalvaProprieta(), origine.SalvaProprieta());
    EXPECT_FALSE(copia.Enabled());
    // CaptionMousePinter 2 shows as a cross cursor on the title button.
    EXPECT_EQ(copia.PulsanteTitolo()->cursor().shape(), Qt::CrossCursor);

    // An empty map resets every property: nothing is saved, the bar is enabled, the title is empty
    // and the colour is the workspace default.
    copia.RipristinaProprieta({});
    EXPECT_TRUE(copia.SalvaProprieta().isEmpty());
    EXPECT_TRUE(copia.Enabled());
    EXPECT_EQ(copia.CaptionTitle(), "");
    EXPECT_EQ(copia.BackColor(), BarraPulsanti::ColoreSistemaAreaLavoro);
}

TEST(ProprietaBarra, EverySetIsNotifiedByName)
{
    sdBar barra;
    QSignalSpy notifiche(&barra, &BarraPulsanti::ProprietaCambiata);
    // SetEnabled(true) already matches the default, yet it is still announced: notification does
    // not depend on a change.
    barra.SetEnabled(true);
    barra.SetNumBottoni(2);
    barra.SetCaptionTitle("t");
    barra.SetCaptionToolTip("t");
    // Per-button setters are announced under the property name alone, without the index.
    barra.SetBottoneAbilitato(1, false);
    barra.SetBottonePremuto(1, false);
    barra.SetCaptionMousePinter(1);
    QStringList nomi;
    for (const auto& n : notifiche)
        nomi << n[0].toString();
    EXPECT_EQ(nomi, (QStringList{"Enabled", "NumBottoni", "CaptionTitle", "CaptionToolTip",
                                 "BottoneAbilitato", "BottonePremuto", "CaptionMousePinter"}));
}

TEST(ProprietaBarra, WidgetPropertiesReachTheBar)
{
    sdBar barra;
    // Read through QObject::property; on a fresh bar BottoneAbilitato reads false.
    EXPECT_EQ(barra.property("BackColor").toUInt(), BarraPulsanti::ColoreSistemaAreaLavoro);
    EXPECT_TRUE(barra.property("Enabled").toBool());
    EXPECT_FALSE(barra.property("BottoneAbilitato").toBool());
    // setProperty returns true only for a declared property; here it goes through SetNumBottoni,
    // so 4 gives UltimoIndice 4.
    ASSERT_TRUE(barra.setProperty("NumBottoni", 4));
    EXPECT_EQ(barra.UltimoIndice(), 4);
    ASSERT_TRUE(barra.setProperty("CaptionTitle", "Funzioni"));
    EXPECT_EQ(barra.PulsanteTitolo()->text(), "Funzioni");
}
