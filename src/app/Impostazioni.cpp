#include "app/Impostazioni.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace app
{
namespace
{

constexpr int kLinguaNonValida = 827;  // "The settings file names an invalid language ..."
constexpr int kNonLetto = 828;         // "Cannot read the settings file ...: the defaults are used"
constexpr int kLasciato = 1395;        // "the file is damaged, and ... read-only: it is left ..."
constexpr int kFileDanneggiato = 1392; // "The settings file ... was damaged ... kept as ..."
constexpr int kNonScritto = 790;       // "Cannot write the settings file ...: the changes are lost"

constexpr const char* PERCORSI = "PERCORSI";
constexpr const char* OPZIONI = "OPZIONI";
constexpr const char* RECENTI = "RECENTI";
constexpr const char* GENERALI = "GENERALI";
constexpr const char* FINESTRA = "FINESTRA";

bool comeBooleano(const QString& testo)
{
    if (testo.compare("True", Qt::CaseInsensitive) == 0)
        return true;
    if (testo.compare("False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = testo.toDouble(&ok);
    if (!ok)
        throw platform::Errore(platform::codici::TipoNonCorrispondente,
                               CaricaTesto(885).arg(QStringLiteral("AUTOOPENWORD"), testo));
    return n != 0;
}

int comeLingua(const QString& testo)
{
    bool ok = false;
    const int n = testo.toInt(&ok);
    if (!ok || n < -32768 || n > 32767)
        throw platform::Errore(platform::codici::TipoNonCorrispondente,
                               CaricaTesto(885).arg(QStringLiteral("LINGUA"), testo));
    return n;
}

void avvisaLinguaNonValida(int lingua)
{
    // The language is not known: Italian, then English.
    platform::MsgBox(TestoChiave(kLinguaNonValida).arg(lingua) + '\n' +
                         TestoChiave(1000 + kLinguaNonValida).arg(lingua),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

// What a closing killed before its rename left beside the settings file
// (the linked file when it is a symbolic link): this program's partial
// copies, once their writer no longer runs. An earlier version's cannot be
// told from a designer's copies: they stay.
void rimuoviCopieIniParziali()
{
    const QString cartella = QFileInfo(PercorsoINI()).absolutePath();
    platform::RimuoviProvvisoriAbbandonati(cartella);
    const QString scritto = platform::IniFile(PercorsoINI()).FileScritto();
    const QString accanto = QFileInfo(scritto).absolutePath();
    if (!scritto.isEmpty() && accanto != cartella)
        platform::RimuoviProvvisoriAbbandonati(accanto);
}

// The language of the program's words while this lives: a box told in
// two languages names its causes in both.
class LinguaDelTesto
{
public:
    explicit LinguaDelTesto(int lingua) : prima_(std::exchange(IMPOSTAZIONI.LINGUA, lingua)) {}
    ~LinguaDelTesto() { IMPOSTAZIONI.LINGUA = prima_; }
    LinguaDelTesto(const LinguaDelTesto&) = delete;
    LinguaDelTesto& operator=(const LinguaDelTesto&) = delete;

private:
    int prima_;
};

// Writes `dati` into a new file `nome`, never over one that is there, and
// syncs it. 0, or the system's cause.
int scriviCopiaNuova(const QString& nome, const QByteArray& dati)
{
    const QByteArray p = QFile::encodeName(nome);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int causa = 0;
    for (qsizetype fatto = 0; causa == 0 && fatto < dati.size();) {
        const ssize_t n = ::write(fd, dati.constData() + fatto, size_t(dati.size() - fatto));
        causa = n < 0 ? (errno == EINTR ? 0 : errno) : n == 0 ? EIO : 0;
        fatto += n > 0 ? n : 0;
    }
    if (causa == 0 && ::fsync(fd) != 0)
        causa = errno;
    if (::close(fd) != 0 && causa == 0)
        causa = errno;
    if (causa != 0)
        ::unlink(p.constData());
    return causa;
}

// A damaged settings file goes aside under a name of its own, never over
// anything there. A symbolic link stays (the linked file is the designer's,
// synced perhaps): the damaged bytes are copied aside, and the clean file is
// written through the link. Returns that name, empty (and the system's
// cause in *causa) when it could not be kept.
QString tieniIniDanneggiato(const platform::IniFile& ini, int* causa)
{
    const QString base = PercorsoINI() + QStringLiteral(".danneggiato");
    const auto esiste = [](const QString& nome) {
        struct stat s {
        };
        return ::lstat(QFile::encodeName(nome).constData(), &s) == 0;
    };
    QString nome = base;
    for (int n = 2; esiste(nome) && n < 1000; ++n)
        nome = base + QString::number(n);
    if (QFileInfo(PercorsoINI()).isSymLink())
        *causa = scriviCopiaNuova(nome, ini.DatiDanneggiati());
    else
        *causa = ::rename(QFile::encodeName(PercorsoINI()).constData(),
                          QFile::encodeName(nome).constData()) == 0
                     ? 0
                     : errno;
    if (*causa != 0)
        return QString();
    platform::SincronizzaCartella(QFileInfo(nome).absolutePath());
    return nome;
}

// Told in Italian, then in English: the language it named is lost.
void avvisaIniDanneggiato(const QString& tenuto)
{
    platform::MsgBox(
        TestoChiave(ChiaveMessaggio(0, kFileDanneggiato)).arg(PercorsoINI(), tenuto) + '\n' +
            TestoChiave(ChiaveMessaggio(1000, kFileDanneggiato)).arg(PercorsoINI(), tenuto),
        platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

// The settings file cannot be used, the defaults are: told as the other
// boxes of the start-up, in Italian then English, each with the cause
// `causa` gives in the language of the moment.
void avvisaIniNonLetto(const std::function<QString()>& causa)
{
    QStringList righe;
    for (const int lingua : {0, 1000}) {
        const LinguaDelTesto inLingua(lingua);
        righe << TestoChiave(ChiaveMessaggio(lingua, kNonLetto)).arg(PercorsoINI()) << causa();
    }
    platform::MsgBox(righe.join('\n'), platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

// Why a damaged file is left as it is.
QString causaLasciato()
{
    return QStringLiteral("«%1»: %2").arg(PercorsoINI(), CaricaTesto(kLasciato));
}

QString causaFile(int causa)
{
    return platform::ErroreFile(PercorsoINI(), std::error_code(causa, std::generic_category()))
        .Descrizione();
}

// ScriviINI; `tenuto` when the damaged file read has been kept aside already.
bool scriviImpostazioni(QString* motivo, bool tenuto)
{
    QString perche;
    QString* const dove = motivo ? motivo : &perche;
    platform::IniFile ini(PercorsoINI());
    // Keep what the program does not know (TIPO among it): a file that
    // cannot be read is never written over.
    if (!ini.Carica()) {
        *dove = ini.Motivo();
        return false;
    }
    // A file damaged since the start is kept aside, never written over; one
    // the program may not replace is left as it is.
    if (ini.Danneggiato() && !tenuto) {
        if (!ini.Scrivibile()) {
            *dove = causaLasciato();
            return false;
        }
        int causa = 0;
        if (tieniIniDanneggiato(ini, &causa).isEmpty()) {
            *dove = causaFile(causa);
            return false;
        }
    }
    const auto& s = IMPOSTAZIONI;
    ini.Scrivi(PERCORSI, "INSTALLAZIONE", s.INSTALLAZIONE);
    ini.Scrivi(PERCORSI, "ARCHIVIOTH", s.ARCHIVIOTH);
    ini.Scrivi(PERCORSI, "ARCHIVIOUT", s.ARCHIVIOUT);
    ini.Scrivi(PERCORSI, "HELP", s.HELP);
    ini.Scrivi(PERCORSI, "LAVORI", s.LAVORI);
    ini.Scrivi(PERCORSI, "MASTER", s.MASTER);
    ini.Scrivi(OPZIONI, "AUTOOPENWORD", s.AUTOOPENWORD ? "True" : "False");
    ini.Scrivi(OPZIONI, "LINGUA", QString::number(s.LINGUA));
    ini.Scrivi(RECENTI, "RECENTE1", s.RECENTE1);
    ini.Scrivi(RECENTI, "RECENTE2", s.RECENTE2);
    ini.Scrivi(RECENTI, "RECENTE3", s.RECENTE3);
    ini.Scrivi(RECENTI, "RECENTE4", s.RECENTE4);
    ini.Scrivi(GENERALI, "PROG1", s.PROG1);
    ini.Scrivi(GENERALI, "PROG2", s.PROG2);
    if (!s.GEOMETRIA.isEmpty())
        ini.Scrivi(FINESTRA, "GEOMETRIA", s.GEOMETRIA);
    if (!s.STATOFINESTRA.isEmpty())
        ini.Scrivi(FINESTRA, "STATO", s.STATOFINESTRA);
    if (ini.Salva())
        return true;
    *dove = ini.Motivo();
    return false;
}

} // namespace

QString& Impostazioni::Recente(int i)
{
    switch (i) {
    case 0:
        return RECENTE1;
    case 1:
        return RECENTE2;
    case 2:
        return RECENTE3;
    default:
        return RECENTE4;
    }
}

QString PercorsoINI()
{
    return platform::CartellaConfigurazione() + NomeFileINI;
}

QString CartellaLavoriPredefinita()
{
    return platform::CartellaDocumenti() + QStringLiteral("Kestrel Vane/");
}

bool LinguaValida(int lingua)
{
    return lingua >= 0 && lingua <= 9000 && lingua % 1000 == 0;
}

void LeggiINI()
{
    rimuoviCopieIniParziali();
    platform::IniFile ini(PercorsoINI());
    const bool letto = ini.Carica();
    // A damaged file the program may not replace is left as one it cannot read.
    const bool lasciato = !letto || (ini.Danneggiato() && !ini.Scrivibile());
    if (!letto)
        avvisaIniNonLetto([&] { return ini.Motivo(); });
    else if (lasciato)
        avvisaIniNonLetto(causaLasciato);
    IMPOSTAZIONI.IniLasciato = lasciato;

    const QString prog = AggiungiBarra(platform::CartellaProgramma());
    auto& s = IMPOSTAZIONI;
    const QString etichetta = QStringLiteral("Leggi INI");
    auto leggi = [&](const char* sez, const char* chiave, const QString& def) {
        return ini.Leggi(sez, chiave, def);
    };
    ConGestioneErrori(etichetta, [&] { s.INSTALLAZIONE = leggi(PERCORSI, "INSTALLAZIONE", prog); });
    ConGestioneErrori(etichetta, [&] {
        s.ARCHIVIOTH = leggi(PERCORSI, "ARCHIVIOTH", prog + "archivi/ArchCalidorane.dat");
    });
    ConGestioneErrori(etichetta, [&] {
        s.ARCHIVIOUT = leggi(PERCORSI, "ARCHIVIOUT", prog + "archivi/ArchCalidorane.dat");
    });
    ConGestioneErrori(etichetta,
                      [&] { s.LAVORI = leggi(PERCORSI, "LAVORI", CartellaLavoriPredefinita()); });
    ConGestioneErrori(etichetta, [&] { s.HELP = leggi(PERCORSI, "HELP", prog + "help/"); });
    ConGestioneErrori(etichetta, [&] { s.MASTER = leggi(PERCORSI, "MASTER", prog + "Master/"); });
    ConGestioneErrori(etichetta, [&] { s.TIPO = leggi(OPZIONI, "TIPO", "0"); });
    // A Boolean global is empty (False) at start-up until its key is read.
    s.AUTOOPENWORD = false;
    ConGestioneErrori(
        etichetta, [&] { s.AUTOOPENWORD = comeBooleano(leggi(OPZIONI, "AUTOOPENWORD", "True")); });
    ConGestioneErrori(etichetta, [&] { s.LINGUA = comeLingua(leggi(OPZIONI, "LINGUA", "0")); });
    if (!LinguaValida(s.LINGUA)) {
        avvisaLinguaNonValida(s.LINGUA);
        s.LINGUA = 0;
    }
    for (int i = 0; i < 4; ++i) {
        const QByteArray chiave = "RECENTE" + QByteArray::number(i + 1);
        ConGestioneErrori(etichetta,
                          [&] { s.Recente(i) = leggi(RECENTI, chiave.constData(), ""); });
    }
    ConGestioneErrori(etichetta, [&] { s.PROG1 = leggi(GENERALI, "PROG1", ""); });
    ConGestioneErrori(etichetta, [&] { s.PROG2 = leggi(GENERALI, "PROG2", ""); });
    s.GEOMETRIA = leggi(FINESTRA, "GEOMETRIA", "");
    s.STATOFINESTRA = leggi(FINESTRA, "STATO", "");
    if (lasciato || !ini.Danneggiato())
        return;
    // Told once: the damaged bytes are kept aside and a clean file holds the defaults.
    int causa = 0;
    const QString tenuto = tieniIniDanneggiato(ini, &causa);
    if (tenuto.isEmpty()) {
        avvisaIniNonLetto([causa] { return causaFile(causa); });
        s.IniLasciato = true;
        return;
    }
    avvisaIniDanneggiato(tenuto);
    scriviImpostazioni(nullptr, true);
}

bool ScriviINI(QString* motivo)
{
    return scriviImpostazioni(motivo, false);
}

void ScriviINIAllaChiusura()
{
    QString motivo;
    if (!ScriviINI(&motivo) && !IMPOSTAZIONI.IniLasciato)
        platform::MsgBox(CaricaTesto(kNonScritto).arg(PercorsoINI()) + '\n' + motivo,
                         platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

} // namespace app
