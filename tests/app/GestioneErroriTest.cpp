/*
 * Tests of the error box and its handler. testsupport::Messaggi records each box shown and answers
 * it with the reply queued by Prevedi, so each test queues its buttons before the call that shows
 * a box. The texts are checked in the language set through IMPOSTAZIONI.LINGUA. The tests also run
 * ConGestioneErrori through Retry, Ignore and Abort, and check the standard texts and
 * CausaSistema's words in ten languages. Most tests set LINGUA back to 0 at their end.
 */
#include "app/GestioneErrori.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "platform/CausaSistema.h"
#include "platform/Errore.h"

#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace app;

TEST(MostraErrore, TextsTitleAndButtons)
{
    auto& msg = testsupport::Messaggi();
    msg.Prevedi(platform::rRiprova);
    // MostraErrore turns the queued platform reply into the program's own Riprova value.
    EXPECT_EQ(MostraErrore(91), Riprova);
    msg.Prevedi(platform::rIgnora);
    // The routine name passed in is shown in capitals, as «LEGGI INI» below.
    EXPECT_EQ(MostraErrore(53, "Leggi INI"), Ignora);

    const auto& box = msg.Messaggi();
    ASSERT_EQ(box.size(), 2);
    EXPECT_EQ(box[0].titolo, "Errore n°91");
    EXPECT_EQ(box[0].testo,
              "Durante l'esecuzione del programma si è verificato il seguente errore:\n"
              "«Variabile oggetto o variabile del blocco With non impostata»");
    EXPECT_EQ(box[0].icona, platform::Icona::Critica);
    EXPECT_EQ(box[0].pulsanti, platform::Pulsanti::InterrompiRiprovaIgnora);
    // Counted from zero over Abort, Retry, Ignore, index 2 is Retry.
    EXPECT_EQ(box[0].pulsantePredefinito, 2); // Retry
    EXPECT_EQ(box[1].titolo, "Errore n°53");
    EXPECT_EQ(box[1].testo, "Nella routine «LEGGI INI»\nsi è verificato il seguente errore:\n"
                            "«Impossibile trovare il file»");
}

TEST(MostraErrore, UnknownNumberShowsDescription)
{
    // 3078 has no standard text: the description passed is shown, and without one the generic
    // application-defined text.
    EXPECT_TRUE(TestoMostraErrore(3078, "x", "Tabella mancante").endsWith("«Tabella mancante»"));
    EXPECT_TRUE(TestoMostraErrore(3078, "x").endsWith(
        "«Errore definito dall'applicazione o dall'oggetto»"));
}

TEST(ConGestioneErrori, RetryRepeatsIgnoreGoesOnAbortEnds)
{
    auto& msg = testsupport::Messaggi();
    int tentativi = 0;
    // Fails on the first two calls and succeeds on the third; two Retry replies are queued, so
    // ConGestioneErrori returns true with three attempts.
    auto passo = [&] {
        if (++tentativi < 3)
            throw platform::Errore(53, "manca");
    };
    msg.Prevedi(platform::rRiprova);
    msg.Prevedi(platform::rRiprova);
    EXPECT_TRUE(ConGestioneErrori("Prova", passo));
    EXPECT_EQ(tentativi, 3);

    msg.Prevedi(platform::rIgnora);
    // Any exception, std::runtime_error here, gets the box; Ignore makes ConGestioneErrori return
    // false.
    EXPECT_FALSE(ConGestioneErrori("Prova", [] { throw std::runtime_error("x"); }));

    // Abort shows a second box, answered with OK, that tells the program is closing; the test
    // support then throws ProgrammaTerminato.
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
    // With AbortPassaAlChiamante, Abort throws the platform::Errore to the caller.
    EXPECT_THROW(ConGestioneErrori(
                     "DirKill", [] { throw platform::Errore(75, "x"); }, AbortPassaAlChiamante),
                 platform::Errore);
}

// The box's texts follow the interface language (the run-time library's
// standard text for the number too) and carry the cause the failing step
// gave.
TEST(MostraErrore, TextsInTheInterfaceLanguageWithTheCause)
{
    // Languages go by thousands: 0 Italian, 1000 English, 2000 French, 3000 German, 9000 Czech. An
    // empty label gives the generic opening line, and an empty cause drops the cause line.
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
         "Dans la routine «APRI LAVORO 2»\nl'erreur suivante s'est produite :\n"
         "«Chemin d'accès introuvable»"},
        {3000, 53, "", "«/x»: No such file", "Fehler Nr. 53",
         "Während der Ausführung des Programms ist folgender Fehler aufgetreten:\n"
         "«Datei nicht gefunden»\nUrsache: «/x»: No such file"},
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
    // With nullptr no button texts are installed, so TestoPulsante gives an empty text; after
    // InstallaTestiPulsanti the text follows LINGUA at the time it is asked, as the switch to 0
    // shows without a new install.
    platform::ImpostaTestiPulsanti(nullptr);
    EXPECT_EQ(platform::TestoPulsante(platform::rInterrompi), QString()); // the desktop's own
    InstallaTestiPulsanti();
    EXPECT_EQ(platform::TestoPulsante(platform::rInterrompi), "&Abort");
    IMPOSTAZIONI.LINGUA = 0;
    EXPECT_EQ(platform::TestoPulsante(platform::rInterrompi), "&Interrompi");
    EXPECT_EQ(platform::TestoPulsante(platform::rSi), "&Sì");
    platform::ImpostaTestiPulsanti(nullptr);
}

// Every standard text of the run-time library is in each of the ten
// languages: for each number it differs from the English one outside
// English (Italian keeps "Overflow", as its library has it), and the
// cause that only repeats the standard text is not shown twice.
TEST(MostraErrore, StandardTextsInEveryLanguage)
{
    const int numeri[] = {3,  5,  6,  7,  9,  10, 11,  13,  14,  28,  35, 48, 51,
                          52, 53, 54, 55, 57, 58, 61,  62,  67,  68,  70, 71, 74,
                          75, 76, 91, 92, 93, 94, 326, 380, 381, 424, 438};
    QHash<int, QString> inglese;
    IMPOSTAZIONI.LINGUA = 1000;
    for (int n : numeri) {
        ASSERT_TRUE(HaTestoStandard(n)) << n;
        inglese[n] = TestoErroreStandard(n);
    }
    EXPECT_EQ(inglese[61], "Disk full"); // as the library has it
    EXPECT_EQ(inglese[91], "Object variable or With block variable not set");
    // Ten languages, 0 to 9000 by 1000, with English skipped as the reference.
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        if (lingua == 1000)
            continue;
        IMPOSTAZIONI.LINGUA = lingua;
        for (int n : numeri) {
            const QString t = TestoErroreStandard(n, QStringLiteral("x"));
            EXPECT_FALSE(t.isEmpty()) << lingua << " " << n;
            // The only shared text: Italian keeps "Overflow" for number 6.
            if (!(lingua == 0 && n == 6)) {
                EXPECT_NE(t, inglese[n]) << lingua << " " << n;
            }
        }
    }
    IMPOSTAZIONI.LINGUA = 3000;
    EXPECT_EQ(TestoErroreStandard(61), "Datenträger voll");
    // A cause equal to the standard text is shown once, so "Überlauf" appears one time only.
    EXPECT_EQ(TestoMostraErrore(6, QString(), TestoErroreStandard(6)).count("Überlauf"), 1);
    IMPOSTAZIONI.LINGUA = 0;
}

// Each cause a rename, copy, sync or removal can raise has its own words in
// each language, never the system's English; causes that tell the designer
// the same thing share them.
TEST(CausaSistema, FileCausesInEveryLanguage)
{
    // Each group lists errno values that share one text; the group's first value gives the text to
    // compare.
    const std::vector<std::vector<int>> cause = {
        {ENOSPC},          {EDQUOT}, {EACCES, EPERM},  {ETXTBSY},      {EROFS},
        {ENOENT, ENOTDIR}, {EIO},    {ENAMETOOLONG},   {EXDEV},        {EMLINK},
        {ELOOP},           {EBUSY},  {EMFILE, ENFILE}, {EISDIR},       {ENOTEMPTY},
        {EEXIST},          {EFBIG},  {ESTALE},         {ENXIO, ENODEV}};
    InstallaTestiPulsanti();
    QHash<int, QString> inglese;
    for (const int lingua : {1000, 0, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}) {
        IMPOSTAZIONI.LINGUA = lingua;
        QSet<QString> dette;
        for (const auto& gruppo : cause) {
            const QString testo = platform::CausaSistema(gruppo.front());
            SCOPED_TRACE(QString("%1 %2").arg(lingua).arg(testo).toStdString());
            for (const int e : gruppo) {
                EXPECT_EQ(platform::CausaSistema(e), testo) << e;
                // The words must differ from the system's own strerror text for every value.
                EXPECT_NE(testo, QString::fromLocal8Bit(std::strerror(e))) << e;
            }
            EXPECT_FALSE(testo.isEmpty());
            // Within one language, two groups never share a text.
            EXPECT_FALSE(dette.contains(testo));
            dette.insert(testo);
            // English is first in the language list, so inglese is filled before any other
            // language is compared with it.
            if (lingua == 1000)
                inglese[gruppo.front()] = testo;
            else
                EXPECT_NE(testo, inglese[gruppo.front()]);
        }
    }
    IMPOSTAZIONI.LINGUA = 0;
}
