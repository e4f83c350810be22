/*
 * Locale-independent number handling plus file, folder, web and help helpers. ValoreNumerico
 * cleans the text and hands it to leggiIntero for "&H"/"&O" or to leggiDecimale, which goes
 * through from_chars and fuoriIntervallo. TestoNumerico, Formatta and ParteDecimale all start from
 * cifreDi's 15-significant-digit decimal string, laid out by fissa, so they round on decimal
 * digits and not on the binary value. Range and division failures are thrown as platform::Errore
 * carrying the standard error text; folder copying and deletion report success as a bool.
 */
#include "app/modGenerale.h"

#include "app/BloccoProgetto.h"
#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "app/mHelp.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace app
{
namespace
{

// The decimal digits (15 significant) and the exponent of |valore|:
// valore = 0.d1d2d3... x 10^(esponente + 1).
struct Cifre {
    QString cifre; // no trailing zeros, at least one digit
    int esponente = 0;
    bool negativo = false;
};

// Example: 1234.5 prints as "1.23450000000000e+03", which gives cifre "12345" and esponente 3;
// -0.001 gives "1", -3 and negativo true.
Cifre cifreDi(double valore)
{
    Cifre c;
    if (valore == 0)
        return {QStringLiteral("0"), 0, false};
    char buf[64];
    // Precision 14 after the point means 15 significant digits; scientific form always puts one
    // digit before the point.
    auto r = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::scientific, 14);
    const std::string s(buf, r.ptr);
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    c.negativo = mantissa.front() == '-';
    if (c.negativo)
        mantissa.erase(0, 1);
    // After the sign is removed, index 1 is always the point, so the digits run on without it.
    mantissa.erase(1, 1); // the point
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    c.cifre = QString::fromStdString(mantissa);
    c.esponente = std::stoi(s.substr(e + 1));
    return c;
}

// Fixed notation of the digits, without exponent.
QString fissa(const Cifre& c)
{
    QString t;
    // Three layouts: esponente -3 with "123" gives "0.00123"; esponente 4 with "12" pads to
    // "12000"; esponente 1 with "12345" splits to "12.345".
    if (c.esponente < 0)
        t = "0." + QString(-c.esponente - 1, '0') + c.cifre;
    else if (c.cifre.size() <= c.esponente + 1)
        t = c.cifre + QString(c.esponente + 1 - c.cifre.size(), '0');
    else
        t = c.cifre.left(c.esponente + 1) + '.' + c.cifre.mid(c.esponente + 1);
    return t;
}

// A number outside a Double's range: 0 when it is too small, the overflow
// error when it is too large (decided on its decimal order of magnitude).
double fuoriIntervallo(const std::string& numero)
{
    // Order of magnitude from the text: "123.4e5" has punto 3 and first digit 0, so ordine is 2,
    // plus 5 makes 7; "0.001e-400" gives -3 - 400, hence 0. A number whose digits are all zero is
    // 0 at once.
    const auto e = std::min(numero.find('e'), numero.size());
    const auto punto = std::min(numero.find('.'), e);
    const auto primaCifra = numero.find_first_of("123456789");
    if (primaCifra >= e)
        return 0;
    long long ordine =
        primaCifra < punto ? qint64(punto - primaCifra) - 1 : -qint64(primaCifra - punto);
    long long esponente = 0;
    for (auto j = e + 1; j < numero.size(); ++j)
        if (std::isdigit(static_cast<unsigned char>(numero[j])))
            esponente = std::min<long long>(esponente * 10 + (numero[j] - '0'), 1'000'000'000);
    ordine += (e + 1 < numero.size() && numero[e + 1] == '-') ? -esponente : esponente;
    if (ordine < 0)
        return 0;
    throw platform::Errore(platform::codici::Overflow,
                           TestoErroreStandard(platform::codici::Overflow));
}

// Reads from position i and leaves i just past what it took, so the caller can see where the
// number ended.
double leggiDecimale(const QString& t, int& i)
{
    // Digits, one point, digits, optional exponent (E or D).
    std::string numero;
    bool punto = false;
    while (i < t.size() && (t[i].isDigit() || (t[i] == '.' && !punto))) {
        if (t[i] == '.')
            punto = true;
        numero += char(t[i].unicode());
        ++i;
    }
    // A lone point or no digits counts as no number.
    if (numero.empty() || numero == ".")
        return 0;
    // D is accepted like E and rewritten as "e", since from_chars only knows e.
    if (i < t.size() && (t[i].toUpper() == 'E' || t[i].toUpper() == 'D')) {
        int j = i + 1;
        std::string esp = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            esp += char(t[j++].unicode());
        const int inizio = j;
        while (j < t.size() && t[j].isDigit())
            esp += char(t[j++].unicode());
        // The exponent is taken only when at least one digit follows: "2E+" reads 2 and leaves i
        // on the E.
        if (j > inizio) {
            numero += esp;
            i = j;
        }
    }
    double v = 0;
    // Only an out-of-range result goes to fuoriIntervallo; otherwise v holds the parsed value.
    if (std::from_chars(numero.data(), numero.data() + numero.size(), v).ec ==
        std::errc::result_out_of_range)
        return fuoriIntervallo(numero);
    return v;
}

// Returns -1 for anything that is not a digit of the base, e.g. '8' or 'A' in base 8, which ends
// the scan in leggiIntero.
int valoreCifra(QChar ch, int base)
{
    int d = -1;
    if (ch >= '0' && ch <= '9')
        d = ch.unicode() - '0';
    else if (ch.toUpper() >= 'A' && ch.toUpper() <= 'F')
        d = ch.toUpper().unicode() - 'A' + 10;
    return d < base ? d : -1;
}

// "&H"/"&O" integers: 16-bit when they fit ("&HFFFF" = -1), else 32-bit.
double leggiIntero(const QString& t, int base)
{
    quint64 v = 0;
    int i = 0;
    // Reading stops at the first non-digit: "&H1FZ" reads 0x1F = 31.
    for (; i < t.size() && valoreCifra(t[i], base) >= 0; ++i) {
        v = v * base + quint64(valoreCifra(t[i], base));
        // Checked after each digit, so v never grows past one extra digit beyond 32 bits and
        // cannot wrap quint64.
        if (v > 0xFFFFFFFFull)
            throw platform::Errore(platform::codici::Overflow,
                                   TestoErroreStandard(platform::codici::Overflow));
    }
    // Example: "&HFFFF" becomes -1 as 16 bits, "&H10000" stays 65536, and "&HFFFFFFFF" becomes -1
    // as 32 bits.
    if (v <= 0xFFFF)
        return double(qint16(quint16(v)));
    return double(qint32(quint32(v)));
}

bool copiaRicorsiva(const QString& origine, const QString& destinazione)
{
    // mkpath also succeeds on an existing folder, so copying into one merges into it.
    if (!QDir().mkpath(destinazione))
        return false;
    QDir sorgente(origine);
    const auto voci =
        sorgente.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const auto& voce : voci) {
        QString bersaglio = destinazione + '/' + voce.fileName();
        if (voce.isSymLink() && voce.isDir())
            continue; // a link to a folder is not followed (a loop never ends)
        if (voce.fileName() == QLatin1String(NomeFileBlocco))
            continue; // a copy is not open anywhere
        if (voce.isDir()) {
            if (!copiaRicorsiva(voce.absoluteFilePath(), bersaglio))
                return false;
            continue;
        }
        // A colliding file gets a numbered name before its last suffix: "a.tar.gz" becomes "a.tar
        // (2).gz", then " (3)" and so on until the name is free.
        for (int n = 2; QFileInfo::exists(bersaglio); ++n)
            bersaglio = destinazione + '/' + voce.completeBaseName() +
                        QStringLiteral(" (%1)").arg(n) +
                        (voce.suffix().isEmpty() ? QString() : '.' + voce.suffix());
        // The first failed copy ends the whole operation with false; anything already copied
        // stays.
        if (!QFile::copy(voce.absoluteFilePath(), bersaglio))
            return false;
    }
    return true;
}

} // namespace

// Blanks are removed anywhere and commas become points before parsing: " -1 234,5E2" becomes
// "-1234.5E2", giving -123450.
double ValoreNumerico(const QString& testo)
{
    QString t;
    t.reserve(testo.size());
    for (QChar ch : testo)
        if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
            t += (ch == ',') ? QChar('.') : ch;
    // The prefixes are tested before the sign, so "-&H10" is read as a sign followed by no number
    // and gives 0.
    if (t.startsWith("&H", Qt::CaseInsensitive))
        return leggiIntero(t.mid(2), 16);
    if (t.startsWith("&O", Qt::CaseInsensitive))
        return leggiIntero(t.mid(2), 8);
    int i = 0;
    double segno = 1;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        segno = (t[i] == '-') ? -1 : 1;
        ++i;
    }
    return segno * leggiDecimale(t, i);
}

QString TestoNumerico(const QString& testo)
{
    return TestoNumerico(ValoreNumerico(testo));
}

QString TestoNumerico(double valore)
{
    // Infinity and NaN both print as "0".
    if (!std::isfinite(valore))
        return QStringLiteral("0");
    const Cifre c = cifreDi(valore);
    QString t;
    // Exponent form applies from 1E+15 up and below 1E-04: 0.00001 gives "1E-05", 0.0001 gives
    // "0.0001", and 123456789012345 stays fixed.
    if (c.esponente >= 15 || c.esponente < -4) {
        t = c.cifre.left(1);
        if (c.cifre.size() > 1)
            t += '.' + c.cifre.mid(1);
        // The exponent always has at least two digits and an explicit sign, e.g. "1.5E+22".
        t += QStringLiteral("E%1%2")
                 .arg(c.esponente < 0 ? '-' : '+')
                 .arg(std::abs(c.esponente), 2, 10, QChar('0'));
    } else {
        t = fissa(c);
    }
    return c.negativo ? '-' + t : t;
}

// Rounding works on the 15-digit text: 2.675 reads as "2.675" (not the binary 2.67499...),
// frazione "675", digit '5' rounds up, giving "2.68".
QString Formatta(double valore, int decimali)
{
    const Cifre c = cifreDi(valore);
    // Digits of |valore| with the point after position esponente + 1.
    QString intere, frazione;
    const QString f = fissa(c);
    const int punto = f.indexOf('.');
    intere = punto < 0 ? f : f.left(punto);
    frazione = punto < 0 ? QString() : f.mid(punto + 1);
    // Padding guarantees a digit at index decimali: 3 with decimali 2 becomes frazione "000".
    frazione = frazione.leftJustified(decimali + 1, '0');
    const bool arrotondaSu = frazione[decimali] >= '5';
    QString cifre = intere + frazione.left(decimali);
    if (arrotondaSu) {
        int k = cifre.size() - 1;
        // Carry through nines: 9.996 with 2 decimals gives "999", which becomes "000" with a
        // leading 1 prepended, so the result is "10.00".
        while (k >= 0 && cifre[k] == '9')
            cifre[k--] = '0';
        if (k < 0)
            cifre.prepend('1');
        else
            cifre[k] = QChar(cifre[k].unicode() + 1);
    }
    QString risultato =
        decimali > 0 ? cifre.left(cifre.size() - decimali) + '.' + cifre.right(decimali) : cifre;
    // A value that rounds to all zeros loses its sign: -0.004 with 2 decimals gives "0.00".
    const bool zero = std::none_of(risultato.cbegin(), risultato.cend(),
                                   [](QChar ch) { return ch >= '1' && ch <= '9'; });
    return (c.negativo && !zero) ? '-' + risultato : risultato;
}

int CInt(double valore)
{
    // nearbyint under the default rounding mode breaks ties to even (2.5 gives 2, 3.5 gives 4); a
    // NaN fails the negated range test and is raised as overflow.
    const double r = std::nearbyint(valore);
    if (!(r >= -32768 && r <= 32767))
        throw platform::Errore(platform::codici::Overflow,
                               TestoErroreStandard(platform::codici::Overflow));
    return int(r);
}

qint32 CLng(double valore)
{
    const double r = std::nearbyint(valore);
    // Same rule as CInt with the 32-bit limits.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw platform::Errore(platform::codici::Overflow,
                               TestoErroreStandard(platform::codici::Overflow));
    return qint32(r);
}

QString ConvertiACapo(const QString& testo)
{
    if (!testo.contains('\n'))
        return testo;
    // "a\nb\n" splits into "a", "b", "" and the empty last piece is dropped, giving "a\r\nb".
    QStringList pezzi = testo.split('\n');
    if (pezzi.last().isEmpty())
        pezzi.removeLast();
    return pezzi.join(QStringLiteral("\r\n"));
}

double ParteDecimale(double a, double b)
{
    if (b == 0)
        throw platform::Errore(platform::codici::DivisionePerZero,
                               TestoErroreStandard(platform::codici::DivisionePerZero));
    // Only the digits after the point are kept, so the sign is lost: -7 / 2 gives "3.5" and
    // returns 0.5, while 6 / 2 gives "3" and returns 0.
    const QString t = fissa(cifreDi(a / b));
    const int punto = t.indexOf('.');
    return punto < 0 ? 0.0 : ValoreNumerico(t.mid(punto));
}

bool EsisteFile(const QString& percorso)
{
    const QFileInfo info(percorso);
    // An empty file counts as not existing.
    return !percorso.isEmpty() && info.isFile() && info.size() > 0;
}

int PosizioneUltimaBarra(const QString& percorso)
{
    // Only "/" counts: "a/b" gives 2, "a\\b" gives 0.
    return int(percorso.lastIndexOf('/')) + 1;
}

QString AggiungiBarra(const QString& percorso)
{
    return percorso.endsWith('/') ? percorso : percorso + '/';
}

QString TogliNullo(const QString& testo)
{
    // Trimming comes first, so blanks standing before the NUL stay.
    QString t = testo.trimmed();
    if (t.endsWith(QChar(0)))
        t.chop(1);
    return t;
}

QVariant NonNullo(const QVariant& valore)
{
    return valore.isNull() ? QVariant(QString()) : valore;
}

bool CopiaCartella(const QString& origine, const QString& destinazione)
{
    // Fails without copying when the source is not a folder or the target is empty; both paths are
    // made absolute for the recursion.
    if (!QFileInfo(origine).isDir() || destinazione.isEmpty())
        return false;
    return copiaRicorsiva(QFileInfo(origine).absoluteFilePath(),
                          QFileInfo(destinazione).absoluteFilePath());
}

bool DirKill(const QString& cartella, bool cestino)
{
    const QFileInfo info(cartella);
    // Never the current folder (an empty path), a root or a home folder.
    if (cartella.trimmed().isEmpty() || !info.isDir() || info.isRoot() ||
        info.canonicalFilePath() == QDir::homePath())
        return false;
    bool cancellata = false;
    // A refused delete is thrown so that it goes through the error box with text 881; the result
    // is true only when the handler reports success and the folder was really removed.
    const bool riuscito = ConGestioneErrori(
        QStringLiteral("DirKill"),
        [&] {
            cancellata = cestino ? QFile::moveToTrash(info.absoluteFilePath())
                                 : QDir(info.absoluteFilePath()).removeRecursively();
            if (!cancellata)
                throw platform::Errore(platform::codici::AccessoPercorso,
                                       CaricaTesto(881).arg(cartella)); // "Cannot delete %1"
        },
        AbortPassaAlChiamante);
    return riuscito && cancellata;
}

void ApriPaginaWeb(const QString& indirizzo)
{
    ConGestioneErrori(QStringLiteral("apertura web"), [&] {
        if (!platform::ApriConApplicazione(QUrl(indirizzo)))
            platform::MsgBox(CaricaTesto(797).arg(indirizzo), // no web browser
                             platform::Pulsanti::OK, platform::Icona::Esclamazione);
    });
}

QString NomeFileHelp(int lingua)
{
    // Language offsets other than these four fall back to HelpGB.html.
    switch (lingua) {
    case 0:
        return QStringLiteral("HelpIT.html");
    case 2000:
        return QStringLiteral("HelpFR.html");
    case 4000:
        return QStringLiteral("HelpES.html");
    case 8000:
        return QStringLiteral("HelpRU.html");
    default:
        return QStringLiteral("HelpGB.html");
    }
}

QString AncoraHelp(const QString& parolaChiave)
{
    // Runs of blanks of any kind become a single hyphen: " Dati  Generali " gives "dati-generali".
    return parolaChiave.trimmed().toLower().replace(QRegularExpression("\\s+"), "-");
}

void ApriHelp(const QString& parolaChiave)
{
    // The file must exist and be non-empty, else only a message is shown and no window opens.
    const QString file = AggiungiBarra(IMPOSTAZIONI.HELP) + NomeFileHelp(IMPOSTAZIONI.LINGUA);
    if (!EsisteFile(file)) {
        platform::MsgBox(CaricaTesto(798).arg(file), // the help file was not found
                         platform::Pulsanti::OK, platform::Icona::Esclamazione);
        return;
    }
    // The program's own help window: offline, no browser needed.
    mHelp* finestra = FinestraHelp();
    finestra->MostraPagina(file, AncoraHelp(parolaChiave));
    finestra->MostraDavanti();
}

} // namespace app
