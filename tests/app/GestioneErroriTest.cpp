#include "app/GestioneErrori.h"
#include "TestSupport.h"
#include "platform/Errore.h"

#include <gtest/gtest.h>

using namespace app;

TEST(MostraErrore, TextsTitleAndButtons)
{
    auto& msg = testsupport::Messaggi();
    msg.Prevedi(platform::rRiprova);
    EXPECT_EQ(MostraErrore(91), Riprova);
    msg.Prevedi(platform::rIgnora);
    EXPECT_EQ(MostraErrore(53, "Leggi INI"), Ignora);

    const auto& box = msg.Messaggi();
    ASSERT_EQ(box.size(), 2);
    EXPECT_EQ(box[0].titolo, "Errore n°91");
    EXPECT_EQ(box[0].testo,
              "Durante l'esecuzione del programma si è verificato il seguente errore:\n"
              "«Variabile oggetto o variabile del blocco With non impostata»");
    EXPECT_EQ(box[0].icona, platform::Icona::Critica);
    EXPECT_EQ(box[0].pulsanti, platform::Pulsanti::InterrompiRiprovaIgnora);
    EXPECT_EQ(box[0].pulsantePredefinito, 2); // Retry
    EXPECT_EQ(box[1].titolo, "Errore n°53");
    EXPECT_EQ(box[1].testo, "Nella routine «LEGGI INI»\nsi è verificato il seguente errore:\n"
                            "«Impossibile trovare il file»");
}

TEST(MostraErrore, UnknownNumberShowsDescription)
{
    EXPECT_TRUE(TestoMostraErrore(3078, "x", "Tabella mancante").endsWith("«Tabella mancante»"));
    EXPECT_TRUE(TestoMostraErrore(3078, "x").endsWith(
        "«Errore definito dall'applicazione o dall'oggetto»"));
}

TEST(ConGestioneErrori, RetryRepeatsIgnoreGoesOnAbortEnds)
{
    auto& msg = testsupport::Messaggi();
    int tentativi = 0;
    auto passo = [&] {
        if (++tentativi < 3)
            throw platform::Errore(53, "manca");
    };
    msg.Prevedi(platform::rRiprova);
    msg.Prevedi(platform::rRiprova);
    EXPECT_TRUE(ConGestioneErrori("Prova", passo));
    EXPECT_EQ(tentativi, 3);

    msg.Prevedi(platform::rIgnora);
    EXPECT_FALSE(ConGestioneErrori("Prova", [] { throw std::runtime_error("x"); }));

    msg.Prevedi(platform::rInterrompi);
    msg.Prevedi(platform::rOK);
    EXPECT_THROW(ConGestioneErrori("Prova", [] { throw platform::Errore(6, "o"); }),
                 testsupport::ProgrammaTerminato);
    const auto& ultimo = msg.Messaggi().last();
    EXPECT_EQ(ultimo.testo, "Chiusura del programma");
    EXPECT_EQ(ultimo.titolo, "Errore");
    EXPECT_EQ(ultimo.icona, platform::Icona::Critica);
}

TEST(ConGestioneErrori, AbortCanPassTheFailureToTheCaller)
{
    testsupport::Messaggi().Prevedi(platform::rInterrompi);
    EXPECT_THROW(ConGestioneErrori(
                     "DirKill", [] { throw platform::Errore(75, "x"); }, AbortPassaAlChiamante),
                 platform::Errore);
}
