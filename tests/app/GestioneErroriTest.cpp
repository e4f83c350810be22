#include "app/GestioneErrori.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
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

// The box's texts follow the interface language (the run-time library's
// text for the number in Italian or English) and carry the cause the
// failing step gave.
TEST(MostraErrore, TextsInTheInterfaceLanguageWithTheCause)
{
    const struct {
        int lingua;
        int numero;
        const char* etichetta;
        const char* causa;
        const char* titolo;
        const char* testo;
    } casi[] = {
        {0, 53, "Nuovo lavoro 2", "«/srv/Master.dat»: No such file or directory", "Errore n°53",
         "Nella routine «NUOVO LAVORO 2»\nsi è verificato il seguente errore:\n"
         "«Impossibile trovare il file»\nCausa: «/srv/Master.dat»: No such file or directory"},
        {1000, 53, "Nuovo lavoro 2", "«/srv/Master.dat»: No such file or directory", "Error no. 53",
         "In the routine «NUOVO LAVORO 2»\nthe following error occurred:\n"
         "«File not found»\nCause: «/srv/Master.dat»: No such file or directory"},
        {1000, 70, "", "«/x»: Permission denied", "Error no. 70",
         "While the program was running the following error occurred:\n"
         "«Permission denied»\nCause: «/x»: Permission denied"},
        {2000, 76, "Apri lavoro 2", "", "Erreur n° 76",
         "Dans la routine «APRI LAVORO 2»\nl'erreur suivante s'est produite :\n«Path not found»"},
        {3000, 53, "", "«/x»: No such file", "Fehler Nr. 53",
         "Während der Ausführung des Programms ist folgender Fehler aufgetreten:\n"
         "«File not found»\nUrsache: «/x»: No such file"},
        {0, 61, "", "", "Errore n°61",
         "Durante l'esecuzione del programma si è verificato il seguente errore:\n«Disco pieno»"},
        {9000, 3078, "x", "Table missing", "Chyba č. 3078",
         "V rutině «X»\ndošlo k následující chybě:\n«Table missing»"},
    };
    for (const auto& c : casi) {
        IMPOSTAZIONI.LINGUA = c.lingua;
        testsupport::Messaggi().Prevedi(platform::rIgnora);
        MostraErrore(c.numero, QString::fromUtf8(c.etichetta), QString::fromUtf8(c.causa));
        const auto& box = testsupport::Messaggi().Messaggi().last();
        EXPECT_EQ(box.titolo, QString::fromUtf8(c.titolo));
        EXPECT_EQ(box.testo, QString::fromUtf8(c.testo));
    }
    IMPOSTAZIONI.LINGUA = 1000;
    platform::ImpostaTestiPulsanti(nullptr);
    EXPECT_EQ(platform::TestoPulsante(platform::rInterrompi), QString()); // the desktop's own
    InstallaTestiPulsanti();
    EXPECT_EQ(platform::TestoPulsante(platform::rInterrompi), "&Abort");
    IMPOSTAZIONI.LINGUA = 0;
    EXPECT_EQ(platform::TestoPulsante(platform::rInterrompi), "&Interrompi");
    EXPECT_EQ(platform::TestoPulsante(platform::rSi), "&Sì");
    platform::ImpostaTestiPulsanti(nullptr);
}
