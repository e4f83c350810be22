/*
 * Checks that a failure raised below the user interface (a file write, a plan check, a project
 * database read or opening a graphic database) reaches the error box in German. SetUp sets the
 * language to 3000, calls InstallaTestiPulsanti and empties a private folder. Riquadro runs one
 * failing step under ConGestioneErrori, answers the box with Ignore, and returns the box's text so
 * each test can check how it ends. ScritturaFile::SimulaGuasto injects a write failure carrying a
 * chosen errno. TearDown switches that injection off, puts the language back to 0 and removes both
 * text tables, so later tests do not inherit them.
 */
#include "TestSupport.h"
#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DatabaseGrafico.h"
#include "engine/RiferimentoDxf.h"
#include "engine/ScritturaFile.h"
#include "platform/MessageService.h"
#include "platform/TestiMessaggi.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace app;

// A failure of the file writing, of a plan read, of the project database or
// of a graphic database below the string table reaches the error box in the
// designer's language.
namespace
{

constexpr int kTedesco = 3000; // German: message numbers from 3000 on

class TestiMotoreLingua : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IMPOSTAZIONI.LINGUA = kTedesco;
        InstallaTestiPulsanti();
        cartella = testsupport::CartellaTemporanea() + "/testi-motore";
        // Anything an earlier run left behind is removed first, so Scrivi and the missing-file
        // cases start from an empty folder; mkpath then recreates the folder.
        QDir(cartella).removeRecursively();
        QDir().mkpath(cartella);
    }
    void TearDown() override
    {
        // Passing zeros turns off the injected write failure; without this, a later test's writes
        // would keep failing.
        engine::ScritturaFile::SimulaGuasto(0, 0);
        IMPOSTAZIONI.LINGUA = 0;
        platform::ImpostaTestiPulsanti(nullptr);
        platform::ImpostaTestiMessaggi(nullptr);
    }
    // The error box shown for what `passo` raises.
    QString Riquadro(const std::function<void()>& passo)
    {
        // The answer is queued before the step runs, because the box is raised inside
        // ConGestioneErrori; the handler must return false for a step that threw, and the last
        // recorded message is the box just shown.
        testsupport::Messaggi().Prevedi(platform::rIgnora);
        EXPECT_FALSE(ConGestioneErrori(QString(), passo));
        return testsupport::Messaggi().Messaggi().last().testo;
    }
    void Scrivi(const QString& nome, const QByteArray& dati)
    {
        QFile f(cartella + "/" + nome);
        // An ASSERT inside a void helper ends only the helper; the calling test goes on and then
        // fails on the missing or empty file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }
    QString cartella;
};

TEST_F(TestiMotoreLingua, AWriteOnAFullDiskGivesItsCauseInGerman)
{
    const QString file = cartella + "/bericht.rtf";
    // The next write reports ENOSPC, so ScriviIntero throws and the box's cause line carries the
    // German full-disk text.
    engine::ScritturaFile::SimulaGuasto(1, ENOSPC);
    const QString testo =
        Riquadro([&] { engine::ScritturaFile::ScriviIntero(file, QByteArray("x")); });
    // de.tsv: 890 "%1 kann nicht geschrieben werden: %2", 891 "der Datenträger ist voll".
    EXPECT_TRUE(testo.endsWith("Ursache: " + file +
                               " kann nicht geschrieben werden: der Datenträger ist voll"))
        << testo.toStdString();
}

// Each errno in the table is injected in turn; the write's box must end with the German cause, and
// ErroreFile built from the same code must give the same cause.
TEST_F(TestiMotoreLingua, TheSystemsCommonCausesAreGivenInGerman)
{
    const QString file = cartella + "/bericht.rtf";
    // de.tsv: 892, 852, 853, 854, 933, 934, 1389.
    const struct {
        int codice;
        QString causa;
    } casi[] = {
        {EACCES, "Zugriff verweigert"},
        {EROFS, "der Datenträger ist schreibgeschützt"},
        {EDQUOT, "der dem Benutzer zugeteilte Speicherplatz ist aufgebraucht"},
        {ENOENT, "der Pfad ist nicht vorhanden"},
        {EIO, "das Gerät hat einen Lese- oder Schreibfehler gemeldet"},
        {ENAMETOOLONG, "der Name ist zu lang"},
        {EFBIG, "die Datei ist größer, als der Datenträger erlaubt"},
        // One no file operation raises keeps the system's own words.
        {EDOM, QString::fromLocal8Bit(std::strerror(EDOM))},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        engine::ScritturaFile::SimulaGuasto(1, c.codice);
        const QString testo =
            Riquadro([&] { engine::ScritturaFile::ScriviIntero(file, QByteArray("x")); });
        EXPECT_TRUE(testo.endsWith(file + " kann nicht geschrieben werden: " + c.causa))
            << testo.toStdString();
        // The same cause for a folder the program copies or creates.
        const auto e =
            platform::ErroreFile(file, std::error_code(c.codice, std::generic_category()));
        // For EACCES the expected text is «<cartella>/bericht.rtf»: Zugriff verweigert, with the
        // file name in guillemets and the cause after the colon.
        EXPECT_EQ(e.Descrizione(), "«" + file + "»: " + c.causa);
    }
}

TEST_F(TestiMotoreLingua, AProjectDatabaseFailureReachesTheDesignerInGerman)
{
    const QString file = cartella + "/projekt.dat";
    {
        db::Database d(file, db::Apertura::Crea);
        d.Execute("CREATE TABLE Zonen (ID INTEGER PRIMARY KEY, Breite DOUBLE)");
        // 1e12 is stored as the only row's Breite; reading it as Intero below raises the overflow.
        d.Execute("INSERT INTO Zonen (Breite) VALUES (?)", {1e12});
    }
    db::Database d(file);
    db::Recordset rs(d, "SELECT * FROM Zonen");
    // de.tsv: 839; 465 "Überlauf" above 840 "%1 (Feld %2)"; 834.
    EXPECT_TRUE(Riquadro([&] { rs["Fehlt"]; }).endsWith("«Feld nicht gefunden: Fehlt»"));
    // The overflow shows Überlauf as the box's main text, and its cause line adds the field name
    // through the "%1 (Feld %2)" text.
    EXPECT_TRUE(Riquadro([&] {
                    rs["Breite"].Intero();
                }).endsWith("«Überlauf»\nUrsache: Überlauf (Feld Breite)"));
    rs.MoveNext(); // past the only row
    // After the previous MoveNext there is no current row, so a second MoveNext must raise the
    // German no-current-record text.
    const QString testo = Riquadro([&] { rs.MoveNext(); });
    EXPECT_TRUE(testo.endsWith("«Kein aktueller Datensatz»")) << testo.toStdString();
}

TEST_F(TestiMotoreLingua, AGraphicDatabaseThatIsMissingOrNoDatabaseIsToldInGerman)
{
    // kaputt.dbf exists but holds plain prose, so it is found but cannot be read as a database;
    // fehlt.dbf is never written.
    Scrivi("kaputt.dbf", "Sehr geehrte Damen und Herren");
    // de.tsv: 939 and 949 with the file's name.
    const QString fehlt = cartella + "/fehlt.dbf", kaputt = cartella + "/kaputt.dbf";
    QString testo = Riquadro([&] { engine::DatabaseGrafico::Apri(fehlt); });
    EXPECT_TRUE(testo.endsWith("Ursache: Grafikdatenbank nicht gefunden: " + fehlt))
        << testo.toStdString();
    testo = Riquadro([&] { engine::DatabaseGrafico::Apri(kaputt); });
    // A damaged file's number has no standard text: the box's main text.
    EXPECT_TRUE(testo.endsWith("«Die Grafikdatenbank " + kaputt + " kann nicht gelesen werden»"))
        << testo.toStdString();
}

// Three files are written (one with a DWG header, one with a binary DXF header, one with plain
// prose) and a fourth is left unwritten; ControllaFileDxf must refuse each of them with its own
// text.
TEST_F(TestiMotoreLingua, APlanThatIsNoTextDxfIsRefusedInGerman)
{
    Scrivi("plan.dwg", "AC1015 binary");
    // The explicit size 22 also writes the literal's terminating NUL after \x1a, so the file holds
    // the whole header.
    Scrivi("binaer.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a", 22));
    Scrivi("brief.dxf", "Sehr geehrte Damen und Herren");
    // The texts of 912, 913, 914 and 893 in de.tsv with the file's name.
    const struct {
        const char* nome;
        QString atteso;
    } casi[] = {
        {"plan.dwg", "DWG-Zeichnungen können nicht gelesen werden. Speichern Sie den Plan als "
                     "DXF-Datei und wählen Sie diese Datei: %1"},
        {"binaer.dxf", "%1 ist eine binäre DXF-Datei, die nicht gelesen werden kann. Speichern Sie "
                       "den Plan als ASCII-DXF-Datei und wählen Sie diese Datei"},
        {"brief.dxf", "%1 ist keine DXF-Zeichnung"},
        {"fehlt.dxf", "Hintergrunddatei nicht gefunden: %1"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = cartella + "/" + c.nome;
        const QString testo = Riquadro([&] { engine::ControllaFileDxf(file); });
        // The box's main text, or its cause line under a standard text.
        EXPECT_TRUE(testo.endsWith("«" + c.atteso.arg(file) + "»") ||
                    testo.endsWith("Ursache: " + c.atteso.arg(file)))
            << testo.toStdString();
    }
}

// The message table is removed before the check, so the refusal falls back to English; the
// exception is caught directly instead of going through a box, and only its Descrizione is
// compared.
TEST_F(TestiMotoreLingua, WithoutTheTableTheEngineSpeaksEnglish)
{
    platform::ImpostaTestiMessaggi(nullptr);
    Scrivi("brief.dxf", "Sehr geehrte Damen und Herren");
    try {
        engine::ControllaFileDxf(cartella + "/brief.dxf");
        // This line is reached only if ControllaFileDxf returns without throwing.
        FAIL() << "not refused";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Descrizione(), cartella + "/brief.dxf is not a DXF drawing");
    }
}

} // namespace
