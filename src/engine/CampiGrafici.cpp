/*
 * Reads and writes the fixed-width text fields of a graphic record through a layout built one
 * field at a time, where each field starts where the one before ends and offset 0 is left to the
 * deletion flag. The standard field names are resolved to indexes once, and Completo tells whether
 * all of them were found. Readers drop trailing blanks and zero bytes, the writer pads with blanks
 * and cuts at a character boundary, and numbers go to and from field text in general form with at
 * most 15 significant digits.
 */
#include "engine/CampiGrafici.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine
{

const std::vector<DefinizioneCampo>& CampiStandard()
{
    // The widths sum to 477 bytes, so with the flag byte a record of this layout is 478 bytes
    // long.
    static const std::vector<DefinizioneCampo> campi = {
        {"SECTION", 1}, {"ID", 16},  {"DESCR", 60}, {"LAYER", 10}, {"VX1", 24},   {"VY1", 24},
        {"VX2", 24},    {"VY2", 24}, {"RAD", 24},   {"TEXT", 254}, {"ECOLOR", 8}, {"ELINE", 8},
    };
    return campi;
}

void TracciatoRecord::Aggiungi(const QByteArray& nome, int larghezza)
{
    // The first field added starts at offset 1, the next at 1 plus its width, and so on.
    campi_.push_back({nome.toUpper(), lunghezza_, larghezza});
    lunghezza_ += larghezza;
}

int TracciatoRecord::Indice(const QString& nome) const
{
    // Blanks around the name are trimmed; the search is linear and, with duplicate names, the
    // first one wins.
    QStringView v(nome);
    while (!v.isEmpty() && v.front().isSpace())
        v = v.mid(1);
    while (!v.isEmpty() && v.back().isSpace())
        v.chop(1);
    for (size_t i = 0; i < campi_.size(); ++i)
        if (v.compare(QLatin1StringView(campi_[i].nome), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void TracciatoRecord::RisolviStandard()
{
    section = Indice("SECTION");
    id = Indice("ID");
    descr = Indice("DESCR");
    layer = Indice("LAYER");
    vx1 = Indice("VX1");
    vy1 = Indice("VY1");
    vx2 = Indice("VX2");
    vy2 = Indice("VY2");
    rad = Indice("RAD");
    text = Indice("TEXT");
    ecolor = Indice("ECOLOR");
    eline = Indice("ELINE");
}

bool TracciatoRecord::Completo() const
{
    // A single field missing is enough to make the layout incomplete.
    for (int i : {section, id, descr, layer, vx1, vy1, vx2, vy2, rad, text, ecolor, eline})
        if (i < 0)
            return false;
    return true;
}

namespace
{
int LunghezzaUtile(const char* p, int n)
{
    // An all-blank field gives length 0, so it reads as empty.
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    return n;
}
} // namespace

QByteArray ValoreGrezzo(const char* record, const TracciatoRecord& t, int campo)
{
    if (campo < 0)
        return {};
    const auto& c = t[campo];
    const char* p = record + c.inizio;
    return QByteArray(p, LunghezzaUtile(p, c.larghezza));
}

QString Riempi10(const QString& testo)
{
    return testo.size() >= 10 ? testo : testo.leftJustified(10, ' ');
}

QString LeggiValore(const char* record, const TracciatoRecord& t, int campo)
{
    if (campo < 0)
        return {};
    const auto& c = t[campo];
    const char* p = record + c.inizio;
    return LeggiValore(QByteArrayView(p, LunghezzaUtile(p, c.larghezza)), t, campo);
}

QString LeggiValore(QByteArrayView grezzo, const TracciatoRecord& t, int campo)
{
    if (campo < 0)
        return {};
    const qsizetype n = grezzo.size();
    // A LAYER or DESCR value shorter than 10 bytes is padded in bytes, not characters, so "AB"
    // comes back as "AB" plus eight blanks; an empty value stays empty.
    if ((campo == t.layer || campo == t.descr) && n > 0 && n < 10) {
        char buf[10];
        std::memset(buf, ' ', 10);
        std::memcpy(buf, grezzo.data(), size_t(n));
        return QString::fromUtf8(buf, 10);
    }
    return QString::fromUtf8(grezzo);
}

void ScriviValore(char* record, const TracciatoRecord& t, int campo, const QString& valore)
{
    if (campo < 0)
        return;
    const auto& c = t[campo];
    QByteArray b = valore.toUtf8();
    b.replace('\0', ' '); // a zero byte in a record marks a damaged file
    // b[n] is the first byte cut off; if it is a continuation byte, the whole character goes, so
    // with width 3, "abé" (61 62 C3 A9) keeps "ab".
    if (b.size() > c.larghezza) {
        int n = c.larghezza;
        // step back to the start of a UTF-8 character
        while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80)
            --n;
        b.truncate(n);
    }
    char* p = record + c.inizio;
    // Blanking the whole field first keeps no bytes of a longer old value.
    std::memset(p, ' ', static_cast<size_t>(c.larghezza));
    std::memcpy(p, b.constData(), static_cast<size_t>(b.size()));
}

QString TestoCampo(double valore)
{
    if (!std::isfinite(valore) || valore == 0.0)
        return QStringLiteral("0");
    // When the shortest exact text has at most 15 significant digits, rounding
    // to 15 digits cannot meet a tie and the quick conversion gives the same
    // text; otherwise Qt's rounding (halves away from zero) is kept.
    char b[40];
    // The shortest text that reads back exactly; its significant digits are counted from the first
    // nonzero digit up to any exponent, so 0.1 counts 1 and 0.30000000000000004 counts 17.
    const auto breve = std::to_chars(b, b + sizeof b, valore);
    int cifre = 0;
    bool iniziate = false;
    for (const char* p = b; p < breve.ptr && *p != 'e'; ++p) {
        iniziate = iniziate || (*p >= '1' && *p <= '9');
        cifre += iniziate && *p >= '0' && *p <= '9';
    }
    if (cifre > 15)
        return QString::number(valore, 'G', 15);
    const auto r = std::to_chars(b, b + sizeof b, valore, std::chars_format::general, 15);
    // to_chars writes a lower-case exponent, so 1e20 becomes "1E+20".
    for (char* p = b; p < r.ptr; ++p)
        if (*p == 'e')
            *p = 'E';
    return QString::fromLatin1(b, r.ptr - b);
}

double NumeroCampo(const QString& testo)
{
    // Blanks are ignored wherever they stand; a comma is a decimal point.
    char b[64];
    int n = 0;
    for (QChar ch : testo) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r')
            continue;
        const ushort u = ch.unicode();
        // A non-ASCII character becomes '?', which ends the number there; at most 63 characters
        // are kept.
        b[n++] = u == ',' ? '.' : (u < 128 ? char(u) : '?');
        if (n == int(sizeof b) - 1)
            break;
    }
    // sign, digits with one point, exponent E or D
    char num[64];
    int i = 0, k = 0;
    if (i < n && (b[i] == '+' || b[i] == '-'))
        num[k++] = b[i++];
    bool cifre = false, punto = false;
    // A second point ends the digits, so "1.2.3" reads as 1.2, while a lone sign or point reads as
    // 0.
    while (i < n && ((b[i] >= '0' && b[i] <= '9') || (b[i] == '.' && !punto))) {
        if (b[i] == '.')
            punto = true;
        else
            cifre = true;
        num[k++] = b[i++];
    }
    if (!cifre)
        return 0.0;
    // The exponent letter may be E or D and is kept only when digits follow: "2E" reads as 2,
    // while "1,5D3" reads as 1500.
    if (i < n && (b[i] == 'E' || b[i] == 'e' || b[i] == 'D' || b[i] == 'd')) {
        int j = i + 1, m = k;
        num[m++] = 'e';
        if (j < n && (b[j] == '+' || b[j] == '-'))
            num[m++] = b[j++];
        bool cifreEsp = false;
        while (j < n && b[j] >= '0' && b[j] <= '9') {
            num[m++] = b[j++];
            cifreEsp = true;
        }
        if (cifreEsp)
            k = m;
    }
    bool ok = false;
    const double v = QByteArrayView(num, k).toDouble(&ok);
    // A conversion that fails or overflows, such as "1E999", gives 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace engine
