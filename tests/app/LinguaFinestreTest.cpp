#include "TestSupport.h"
#include "app/GestioneErrori.h"
#include "app/GestioneLavori.h"
#include "app/Impostazioni.h"
#include "app/LinguaQt.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "platform/MessageService.h"
#include "platform/TraduzioniQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace app;

// Message boxes, the error box and Qt's own dialogs speak the designer's
// language: every button with its mnemonic, in all ten languages.
namespace
{

constexpr int kLingue = 10;

class LinguaFinestre : public ::testing::Test
{
protected:
    void SetUp() override { InstallaTestiPulsanti(); }
    void TearDown() override
    {
        IMPOSTAZIONI.LINGUA = 0;
        platform::InstallaTraduzioniQt(QString()); // Qt's English again for the other tests
        platform::ImpostaTestiPulsanti(nullptr);
    }
};

// With KV_FOTO set, a picture of the whole screen goes there (a look at it).
void FotoSchermo(const QString& nome)
{
    const QString cartella = qEnvironmentVariable("KV_FOTO");
    if (cartella.isEmpty())
        return;
    QElapsedTimer attesa; // the window painted on the screen first
    attesa.start();
    while (attesa.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (QScreen* schermo = QGuiApplication::primaryScreen())
        schermo->grabWindow(0).save(cartella + QLatin1Char('/') + nome);
}

// The letter a caption underlines (its mnemonic), upper case; 0 without one.
QChar Mnemonico(const QString& testo)
{
    const QKeySequence k = QKeySequence::mnemonic(testo);
    return k.isEmpty() ? QChar() : k.toString().back().toUpper();
}

// The buttons of a real desktop box, read while it is up; it answers with
// the button of risposta.
QStringList PulsantiMostrati(platform::Pulsanti pulsanti, int risposta, int* ottenuta,
                             const QString& foto = QString())
{
    QStringList testi;
    QTimer::singleShot(0, [&] {
        if (!foto.isEmpty())
            FotoSchermo(foto);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        QAbstractButton* scelto = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            testi << b->text();
            if (platform::TestoPulsante(risposta) == b->text())
                scelto = b;
        }
        if (scelto)
            scelto->click();
        else
            box->reject();
    });
    const auto precedente = platform::ImpostaResponder(nullptr); // the desktop's boxes
    *ottenuta = platform::MsgBox(QStringLiteral("?"), pulsanti, platform::Icona::Domanda);
    platform::ImpostaResponder(precedente);
    return testi;
}

} // namespace

// German and French worked out by hand from the systems' own boxes; every
// language has each caption, none English where the language has its own word.
TEST_F(LinguaFinestre, QuestionAndErrorButtonsAreInTheInterfaceLanguage)
{
    const struct {
        int lingua;
        const char* si;
        const char* no;
        const char* annulla;
        const char* interrompi;
        const char* riprova;
        const char* ignora;
    } attesi[] = {
        {2000, "&Oui", "&Non", "Annuler", "&Abandonner", "&Réessayer", "&Ignorer"},
        {3000, "&Ja", "&Nein", "Abbrechen", "&Abbrechen", "&Wiederholen", "&Ignorieren"},
    };
    for (const auto& a : attesi) {
        IMPOSTAZIONI.LINGUA = a.lingua;
        EXPECT_EQ(platform::TestoPulsante(platform::rSi), QString::fromUtf8(a.si));
        EXPECT_EQ(platform::TestoPulsante(platform::rNo), QString::fromUtf8(a.no));
        EXPECT_EQ(platform::TestoPulsante(platform::rAnnulla), QString::fromUtf8(a.annulla));
        EXPECT_EQ(platform::TestoPulsante(platform::rInterrompi), QString::fromUtf8(a.interrompi));
        EXPECT_EQ(platform::TestoPulsante(platform::rRiprova), QString::fromUtf8(a.riprova));
        EXPECT_EQ(platform::TestoPulsante(platform::rIgnora), QString::fromUtf8(a.ignora));
    }
    IMPOSTAZIONI.LINGUA = 1000;
    QHash<int, QString> inglese;
    const int risposte[] = {platform::rOK,      platform::rAnnulla, platform::rInterrompi,
                            platform::rRiprova, platform::rIgnora,  platform::rSi,
                            platform::rNo};
    for (int r : risposte)
        inglese[r] = platform::TestoPulsante(r);
    for (int i = 0; i < kLingue; ++i) {
        IMPOSTAZIONI.LINGUA = i * 1000;
        SCOPED_TRACE(CodiceLingua(i * 1000).toStdString());
        for (int r : risposte)
            EXPECT_FALSE(platform::TestoPulsante(r).isEmpty()) << r;
        // Yes, Abort, Retry and Ignore have a word of their own in every language.
        if (i == 1)
            continue;
        for (int r : {platform::rSi, platform::rInterrompi, platform::rRiprova, platform::rIgnora})
            EXPECT_NE(platform::TestoPulsante(r), inglese[r]) << r;
    }
}

// Each box's buttons carry distinct mnemonics (Cancel and OK need none:
// Esc and Enter choose them).
TEST_F(LinguaFinestre, EachBoxHasDistinctMnemonicsInEveryLanguage)
{
    const std::vector<std::vector<int>> scatole = {
        {platform::rSi, platform::rNo, platform::rAnnulla},
        {platform::rInterrompi, platform::rRiprova, platform::rIgnora},
        {platform::rRiprova, platform::rAnnulla},
    };
    for (int i = 0; i < kLingue; ++i) {
        IMPOSTAZIONI.LINGUA = i * 1000;
        SCOPED_TRACE(CodiceLingua(i * 1000).toStdString());
        for (const auto& scatola : scatole) {
            QList<QChar> lettere;
            for (int r : scatola) {
                const QString t = platform::TestoPulsante(r);
                const QChar m = Mnemonico(t);
                if (r == platform::rAnnulla) {
                    EXPECT_TRUE(m.isNull() || !lettere.contains(m)) << t.toStdString();
                    continue;
                }
                EXPECT_FALSE(m.isNull()) << t.toStdString();
                EXPECT_FALSE(lettere.contains(m)) << t.toStdString();
                lettere << m;
            }
        }
    }
}

// A destructive question as the designer sees it: a real box, in German and
// French, No answers No.
TEST_F(LinguaFinestre, ARealQuestionBoxShowsTheLanguagesButtons)
{
    const struct {
        int lingua;
        QStringList pulsanti;
    } casi[] = {
        {3000, {"&Ja", "&Nein"}},
        {2000, {"&Oui", "&Non"}},
        {1000, {"&Yes", "&No"}},
    };
    for (const auto& c : casi) {
        IMPOSTAZIONI.LINGUA = c.lingua;
        int risposta = 0;
        QStringList mostrati =
            PulsantiMostrati(platform::Pulsanti::SiNo, platform::rNo, &risposta,
                             QStringLiteral("domanda-%1.png").arg(CodiceLingua(c.lingua)));
        mostrati.sort();
        QStringList attesi = c.pulsanti;
        attesi.sort();
        EXPECT_EQ(mostrati, attesi) << c.lingua;
        EXPECT_EQ(risposta, platform::rNo);
    }
    IMPOSTAZIONI.LINGUA = 3000;
    int risposta = 0;
    QStringList errore =
        PulsantiMostrati(platform::Pulsanti::InterrompiRiprovaIgnora, platform::rIgnora, &risposta,
                         QStringLiteral("errore-de.png"));
    errore.sort();
    EXPECT_EQ(errore, (QStringList{"&Abbrechen", "&Ignorieren", "&Wiederholen"}));
    EXPECT_EQ(risposta, platform::rIgnora);
}

// Qt's own texts follow the language, and change with it; a language Qt does
// not translate shows Qt's English.
TEST_F(LinguaFinestre, QtsOwnDialogsFollowTheLanguage)
{
    // The file dialog's "Look in:" as Qt's own translations give it.
    const auto guardaIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    const struct {
        int lingua;
        const char* codice;
        const char* testo;
    } casi[] = {
        {3000, "de", "Suchen in:"}, {2000, "fr", "Voir dans :"}, {1000, "", "Look in:"},
        {6000, "sv", "Leta i:"},    {7000, "", "Look in:"},      {8000, "", "Look in:"},
        {0, "it", "Cerca in:"},     {9000, "cs", "Hledat v:"},
    };
    for (const auto& c : casi) {
        IMPOSTAZIONI.LINGUA = c.lingua;
        TraduciTestiQt();
        EXPECT_EQ(platform::LinguaTraduzioniQt(), QString::fromLatin1(c.codice)) << c.lingua;
        EXPECT_EQ(guardaIn(), QString::fromUtf8(c.testo)) << c.lingua;
    }
}

// The report's save dialog as it is shown (Qt's own, not the desktop's): in
// German, French and Swedish no English caption is left.
TEST_F(LinguaFinestre, TheSaveDialogShowsNoEnglish)
{
    for (int lingua : {3000, 2000, 6000}) {
        IMPOSTAZIONI.LINGUA = lingua;
        TraduciTestiQt();
        QFileDialog d(nullptr, CaricaTesto(494), testsupport::CartellaTemporanea(),
                      CaricaTesto(493));
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptSave);
        QStringList testi;
        QTimer::singleShot(0, [&] {
            FotoSchermo(QStringLiteral("salva-relazione-%1.png").arg(CodiceLingua(lingua)));
            for (const QLabel* l : d.findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    testi << l->text();
            for (const QAbstractButton* b : d.findChildren<QAbstractButton*>())
                if (!b->text().isEmpty())
                    testi << b->text();
            d.reject();
        });
        d.exec();
        ASSERT_FALSE(testi.isEmpty());
        for (const char* inglese : {"Look in:", "File &name:", "Files of type:", "&Save", "Cancel"})
            EXPECT_FALSE(testi.contains(QString::fromLatin1(inglese)))
                << inglese << " " << CodiceLingua(lingua).toStdString();
    }
}

// The program's own messages come in the designer's language: a missing help
// file and a project folder that is not there, in all ten.
TEST_F(LinguaFinestre, OwnMessagesAreInEveryLanguage)
{
    const QString guida = testsupport::CartellaTemporanea() + QStringLiteral("/senza-guida/");
    const QString cartella = testsupport::CartellaTemporanea() + QStringLiteral("/nessuna");
    IMPOSTAZIONI.HELP = guida;
    QStringList inglesi;
    for (int lingua : {1000, 0, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}) {
        IMPOSTAZIONI.LINGUA = lingua;
        SCOPED_TRACE(CodiceLingua(lingua).toStdString());
        auto& msg = testsupport::Messaggi();
        msg.Prevedi(platform::rOK);
        ApriHelp(QStringLiteral("Sommario"));
        msg.Prevedi(platform::rOK);
        EXPECT_FALSE(ControllaCartellaLavoro(cartella));
        ASSERT_GE(msg.Messaggi().size(), 2);
        const QString aiuto = msg.Messaggi()[msg.Messaggi().size() - 2].testo;
        const QString progetto = msg.Messaggi().last().testo;
        // Each names its file or folder, in the language's own words.
        EXPECT_TRUE(aiuto.contains(NomeFileHelp(lingua))) << aiuto.toStdString();
        EXPECT_TRUE(progetto.contains(cartella)) << progetto.toStdString();
        if (lingua == 1000) {
            inglesi = {aiuto, progetto};
            EXPECT_TRUE(aiuto.startsWith("The help file")) << aiuto.toStdString();
            EXPECT_TRUE(progetto.startsWith("The folder")) << progetto.toStdString();
        } else {
            EXPECT_NE(aiuto.left(12), inglesi[0].left(12));
            EXPECT_NE(progetto.left(10), inglesi[1].left(10));
        }
    }
}
