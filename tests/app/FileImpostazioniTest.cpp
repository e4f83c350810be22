#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/mMain.h"
#include "platform/CausaSistema.h"
#include "platform/IniFile.h"
#include "platform/Sistema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>

using namespace app;

namespace prova_file_ini
{

// What a designer keeps in the settings file, in every case below.
const QByteArray kImpostazioni = "[PERCORSI]\nLAVORI=/lavori/studio/\n"
                                 "[OPZIONI]\nLINGUA=2000\n"
                                 "[GENERALI]\nPROG1=Studio Rossi\n";

// Copies a designer keeps beside the file, an earlier version's partial
// copy among them (its name cannot be told from a designer's).
const char* const kCopie[] = {".backup", ".giugno", ".copia1", ".old001", ".aB3xYz"};

// Where the file is kept.
enum class Posto {
    Cartella,  // in the settings folder
    Collegato, // in another folder, a symbolic link in its place
    // The settings folder itself a link to another disk's, the file a link
    // "../" up from there: the system takes ".." from the real folder.
    CartellaCollegata,
    // As above, and beside the settings folder's link a folder where the
    // link's text would lead, holding another file of the designer's of that name.
    CartellaCollegataConOmonimo,
};

struct Caso {
    const char* nome;
    QByteArray testo;
    Posto posto = Posto::Cartella;
    mode_t modoFile = 0640;     // of the file (the linked one for a link)
    mode_t modoCartella = 0755; // of the settings folder
    bool SolaLettura() const { return !(modoFile & S_IWUSR) || !(modoCartella & S_IWUSR); }
};

QByteArray conCrLf(QByteArray testo)
{
    return testo.replace("\n", "\r\n");
}

// Every entry of a folder: its name, then what it is: a link's target, a
// file's mode and bytes.
std::map<std::string, std::string> Elenco(const QString& cartella)
{
    std::map<std::string, std::string> elenco;
    for (const QFileInfo& f : QDir(cartella).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot)) {
        struct stat s {
        };
        ::lstat(QFile::encodeName(f.absoluteFilePath()).constData(), &s);
        QByteArray voce = QByteArray::number(s.st_mode, 8) + ' ';
        if (f.isSymLink()) {
            voce += "-> " + QFile::encodeName(f.symLinkTarget());
        } else if (f.isFile()) {
            QFile file(f.absoluteFilePath());
            voce += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        elenco[f.fileName().toStdString()] = voce.toStdString();
    }
    return elenco;
}

QByteArray Contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void Scrivi(const QString& percorso, const QByteArray& testo, mode_t modo)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    f.write(testo);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), modo), 0);
}

// Whether the lines of `prima` but the one it changes stand in `dopo`, in
// their order and byte for byte (their line ends and a byte-order mark too).
bool RigheTenute(const QByteArray& prima, const QByteArray& dopo, const QByteArray& cambiata)
{
    const QList<QByteArray> nuove = dopo.split('\n');
    qsizetype j = 0;
    for (const QByteArray& riga : prima.split('\n')) {
        if (riga.contains(cambiata))
            continue;
        while (j < nuove.size() && nuove[j] != riga)
            ++j;
        if (j++ >= nuove.size())
            return false;
    }
    return true;
}

// The program's end, as the designer closes the main window.
void ChiudiProgramma()
{
    mMain m;
    m.show();
    m.close();
}

class FileImpostazioniTest : public testing::Test
{
protected:
    void SetUp() override
    {
        configurazione_ = qgetenv("XDG_CONFIG_HOME");
        platform::ImpostaCartellaProgramma(testsupport::CartellaTemporanea());
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", configurazione_);
        IMPOSTAZIONI = Impostazioni{};
    }

    // A settings folder of the case's own; the linked file's folder beside it.
    void Prepara(const Caso& c, int n)
    {
        const QString base = testsupport::CartellaTemporanea() + "/caso" + QString::number(n);
        const bool cartellaCollegata =
            c.posto == Posto::CartellaCollegata || c.posto == Posto::CartellaCollegataConOmonimo;
        cartella_ = base + "/config";
        altrove_ = base + (cartellaCollegata ? "/dati/sincronizzata" : "/sincronizzata");
        omonima_ = cartellaCollegata ? base + "/sincronizzata" : QString();
        if (cartellaCollegata) {
            ASSERT_TRUE(QDir().mkpath(base + "/dati/config"));
            ASSERT_TRUE(QFile::link("dati/config", cartella_));
        }
        ASSERT_TRUE(QDir().mkpath(cartella_));
        ASSERT_TRUE(QDir().mkpath(altrove_));
        if (c.posto == Posto::CartellaCollegataConOmonimo) {
            ASSERT_TRUE(QDir().mkpath(omonima_));
            Scrivi(omonima_ + "/Impostazioni.ini", "[ALTRO]\nDI=un altro programma\n", 0644);
        }
        qputenv("XDG_CONFIG_HOME", cartella_.toUtf8());
        ASSERT_EQ(PercorsoINI(), cartella_ + '/' + NomeFileINI);
        for (const char* copia : kCopie) {
            const QString nome = PercorsoINI() + copia;
            Scrivi(nome, "[OPZIONI]\nLINGUA=5000\n", 0644);
            QFile f(nome);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                      QFileDevice::FileModificationTime));
        }
        const bool collegamento = c.posto != Posto::Cartella;
        collegato_ = collegamento ? altrove_ + "/Impostazioni.ini" : PercorsoINI();
        Scrivi(collegato_, c.testo, c.modoFile);
        if (collegamento)
            ASSERT_EQ(::symlink("../sincronizzata/Impostazioni.ini",
                                QFile::encodeName(PercorsoINI()).constData()),
                      0);
        ASSERT_EQ(::chmod(QFile::encodeName(cartella_).constData(), c.modoCartella), 0);
    }
    void Riapri() { ::chmod(QFile::encodeName(cartella_).constData(), 0755); }

    std::map<std::string, std::string> Tutto() const
    {
        std::map<std::string, std::string> tutto;
        for (const QString& c : {cartella_, altrove_, omonima_}) {
            if (c.isEmpty())
                continue;
            const auto elenco = Elenco(c);
            for (const auto& [nome, voce] : elenco)
                tutto[(c + '/').toStdString() + nome] = voce;
        }
        return tutto;
    }

    QByteArray configurazione_;
    QString cartella_, altrove_, omonima_, collegato_;
};

// Settings files made by hand: each is read as written, at the end the
// changed settings are written into it (through a link into the linked
// file) keeping every line of the designer's, or a file or folder made
// read-only is left as it is and the refusal told once with its cause.
// Nothing beside it is changed or removed.
TEST_F(FileImpostazioniTest, SettingsFilesAsTheDesignerKeepsThem)
{
    const QByteArray senzaFinale = QByteArray(kImpostazioni).chopped(1);
    const Caso casi[] = {
        {"the designer's copies beside it", kImpostazioni},
        {"a key before the first section", "CHIAVE=valore\n" + kImpostazioni},
        {"a note after a section's ]",
         "[PERCORSI] ; percorsi del programma\nLAVORI=/lavori/studio/\n"
         "[OPZIONI]\t# opzioni\nLINGUA=2000\n[GENERALI]\nPROG1=Studio Rossi\n"},
        {"CRLF line ends", conCrLf(kImpostazioni)},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + kImpostazioni},
        {"comments", "; impostazioni di Mario\n# non toccare\n\n[PERCORSI]\n; i lavori\n"
                     "LAVORI=/lavori/studio/\n[OPZIONI]\n; 2000: francese\nLINGUA=2000\n"
                     "[GENERALI]\nPROG1=Studio Rossi\n"},
        {"an unknown section and key",
         "[STAMPA]\nPLOTTER=A0\n\n[PERCORSI]\nLAVORI=/lavori/studio/\n[OPZIONI]\nLINGUA=2000\n"
         "TEMA=scuro\n[GENERALI]\nPROG1=Studio Rossi\n"},
        {"no line end at its end", senzaFinale},
        {"lines in the old program's character set (Latin-1)",
         "; impostazioni di Niccol\xF2\n" + kImpostazioni + "[STAMPA]\nTITOLO=Perch\xE9 no\n"},
        {"a symbolic link", kImpostazioni, Posto::Collegato},
        {"a linked settings folder, the file linked from it by ../", kImpostazioni,
         Posto::CartellaCollegata},
        {"as above, another file of that name where the link's text leads", kImpostazioni,
         Posto::CartellaCollegataConOmonimo},
        {"a DOS end-of-file mark", kImpostazioni + '\x1A'},
        {"CRLF line ends and a DOS end-of-file mark", conCrLf(kImpostazioni) + '\x1A'},
        {"a UTF-8 line and a Latin-1 line of the same text",
         "; Citt\xC3\xA0\n; Citt\xE0\n" + kImpostazioni},
        {"mixed line ends", "; misto\n[PERCORSI]\r\nLAVORI=/lavori/studio/\n[OPZIONI]\r\n"
                            "LINGUA=2000\n[GENERALI]\nPROG1=Studio Rossi\r\n"},
        {"a read-only file", kImpostazioni, Posto::Cartella, 0444},
        {"a read-only file, its owner's bit only", kImpostazioni, Posto::Cartella, 0464},
        {"a read-only file behind a link", kImpostazioni, Posto::Collegato, 0444},
        {"a read-only folder", kImpostazioni, Posto::Cartella, 0640, 0555},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Prepara(c, ++n);
        const auto prima = Tutto();
        auto& msg = testsupport::Messaggi();
        msg.Azzera();
        IMPOSTAZIONI = Impostazioni{};
        LeggiINI();
        EXPECT_TRUE(msg.Messaggi().isEmpty()) << msg.Messaggi().value(0).testo.toStdString();
        EXPECT_EQ(IMPOSTAZIONI.LINGUA, 2000);
        EXPECT_EQ(IMPOSTAZIONI.LAVORI, "/lavori/studio/");
        EXPECT_EQ(IMPOSTAZIONI.PROG1, "Studio Rossi");
        EXPECT_EQ(Tutto(), prima); // nothing removed at start

        IMPOSTAZIONI.LINGUA = 4000;
        IMPOSTAZIONI.RECENTE1 = "/lavori/Nuovo";
        if (c.SolaLettura())
            msg.Prevedi(platform::rOK); // "cannot write the settings file"
        ChiudiProgramma();
        const auto dopo = Tutto();
        if (c.SolaLettura()) {
            EXPECT_EQ(msg.Messaggi().size(), 1);
            const QString testo = msg.Messaggi().value(0).testo;
            EXPECT_TRUE(testo.contains(PercorsoINI())) << testo.toStdString();
            EXPECT_TRUE(testo.contains(platform::CausaSistema(EACCES))) << testo.toStdString();
            EXPECT_EQ(dopo, prima);
        } else {
            EXPECT_TRUE(msg.Messaggi().isEmpty()) << msg.Messaggi().value(0).testo.toStdString();
            const std::string file = collegato_.toStdString();
            auto atteso = prima;
            auto cambiato = dopo;
            const std::string modo = atteso[file].substr(0, atteso[file].find(' '));
            const std::string scritto = cambiato[file];
            atteso.erase(file);
            cambiato.erase(file);
            EXPECT_EQ(cambiato, atteso); // the link, the copies, no temporary left
            EXPECT_EQ(scritto.substr(0, scritto.find(' ')), modo); // the file's mode kept
            const QByteArray nuovo = Contenuto(collegato_);
            EXPECT_TRUE(RigheTenute(c.testo, nuovo, "LINGUA=")) << nuovo.toStdString();
            // A DOS end-of-file mark stays the file's end.
            EXPECT_EQ(nuovo.endsWith('\x1A'), c.testo.endsWith('\x1A'));
            platform::IniFile ini(collegato_);
            ASSERT_TRUE(ini.Carica());
            EXPECT_EQ(ini.Leggi("OPZIONI", "LINGUA"), "4000");
            EXPECT_EQ(ini.Leggi("RECENTI", "RECENTE1"), "/lavori/Nuovo");
        }

        IMPOSTAZIONI = Impostazioni{};
        LeggiINI(); // told once
        EXPECT_EQ(msg.Messaggi().size(), c.SolaLettura() ? 1 : 0);
        EXPECT_EQ(IMPOSTAZIONI.LINGUA, c.SolaLettura() ? 2000 : 4000);
        EXPECT_EQ(IMPOSTAZIONI.PROG1, "Studio Rossi");
        Riapri();
    }
}

} // namespace prova_file_ini
