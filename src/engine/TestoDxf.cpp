/*
 * Turns the bytes of DXF strings into text and lays out TEXT and MTEXT entities as runs placed in
 * the text's own frame. Decodifica must be given the file's version and code page before strings
 * are decoded; it then tries UTF-8, the named code page or Windows-1252 and replaces the special
 * codes. Metrica caches one set of font metrics per look, measured at a reference pixel size and
 * scaled down to size 1. ImpaginaTesto places a single run against its alignment point, while
 * ImpaginaMText parses formatting codes into paragraphs of styled elements, wraps them into lines,
 * trims edge spaces, stacks the lines by their base lines and then shifts them for the attachment
 * point.
 */
#include "engine/TestoDxf.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <algorithm>
#include <cmath>

namespace engine::dxf
{

namespace
{

// Metrics are taken at 100 pixels and divided back down, so every measure Metrica returns is for
// pixel size 1.
constexpr int kPixelRiferimento = 100;
constexpr double kInterlinea = 5.0 / 3.0; // base line step over the capital height
constexpr double kImpilati = 0.7;         // stacked text over the line's height
const QString kFamigliaBase = QStringLiteral("Sans Serif");

// The bytes 0x80..0x9F of Windows-1252; the rest is Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes one UTF-16 unit: 0x80..0x9F go through the table and every other byte keeps
// its own code point, so the result is as long as the input.
QString Cp1252(const std::string& s)
{
    QString out;
    out.reserve(qsizetype(s.size()));
    for (unsigned char c : s)
        out.append(c >= 0x80 && c < 0xA0 ? QChar(kCp1252[c - 0x80]) : QChar(c));
    return out;
}

// True when the bytes decode as UTF-8 with no invalid sequence.
bool Utf8Valido(const std::string& s)
{
    auto d = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = d.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    return !d.hasError();
}

// A number up to ';' (or the end), the position moved past it.
QString FinoAPuntoEVirgola(const QString& s, qsizetype& i)
{
    // With no ';' left, the value runs to the end and i moves to the end. For "\H2.5x;ab" with i =
    // 2, the value is "2.5x" and i becomes 7.
    const qsizetype fine = s.indexOf(QChar(';'), i);
    const qsizetype stop = fine < 0 ? s.size() : fine;
    const QString v = s.mid(i, stop - i);
    i = fine < 0 ? s.size() : fine + 1;
    return v;
}

} // namespace

// Hashes the same four fields that operator== compares, so equal looks share one cache entry in
// Metrica.
size_t qHash(const Carattere& c, size_t seed)
{
    return qHashMulti(seed, c.famiglia, c.grassetto, c.corsivo, c.larghezza);
}

// ---- decoding ----------------------------------------------------------------

void Decodifica::Versione(const std::string& acadver)
{
    // AC1021 is the 2007 format, the first written in UTF-8.
    utf8_ = acadver.size() >= 6 && acadver.compare(0, 2, "AC") == 0 &&
            std::atoi(acadver.c_str() + 2) >= 1021;
}

// ANSI_1252 becomes windows-1252 and DOS850 becomes IBM850; any other value clears the code page,
// which leaves Windows-1252 as the fallback in Grezzo.
void Decodifica::CodePage(const std::string& cp)
{
    QString c = QString::fromLatin1(cp.c_str()).trimmed().toUpper();
    if (c.startsWith(QLatin1String("ANSI_")))
        codePage_ = QStringLiteral("windows-") + c.mid(5);
    else if (c.startsWith(QLatin1String("DOS")))
        codePage_ = QStringLiteral("IBM") + c.mid(3);
    else
        codePage_.clear();
}

QString Decodifica::Grezzo(const std::string& s) const
{
    // Pure ASCII reads the same in every encoding handled here, so Latin-1 is used without further
    // checks.
    bool ascii = true;
    for (unsigned char c : s)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(s.data(), qsizetype(s.size()));
    // Some programs write UTF-8 under an older version: text in a Windows code
    // page is practically never valid UTF-8 as well.
    if (utf8_ || Utf8Valido(s))
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    // windows-1252 uses the local table rather than a decoder; a name the decoder does not know
    // also falls through to that table.
    if (!codePage_.isEmpty() && codePage_ != QLatin1String("windows-1252")) {
        QStringDecoder d(codePage_.toLatin1().constData());
        if (d.isValid())
            return d.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    }
    return Cp1252(s);
}

QString Decodifica::Testo(const std::string& s) const
{
    return Speciali(Grezzo(s));
}

QString Decodifica::Speciali(const QString& s)
{
    // A string with none of the three markers is returned unchanged, which skips the copy.
    if (!s.contains(QLatin1String("%%")) &&
        !s.contains(QLatin1String("\\U+"), Qt::CaseInsensitive) &&
        !s.contains(QLatin1String("\\M+"), Qt::CaseInsensitive))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A %% code needs a third character; a lone % or a %% at the very end is copied as is.
        if (c == QChar('%') && i + 2 < s.size() && s.at(i + 1) == QChar('%')) {
            const QChar k = s.at(i + 2).toLower();
            if (k == QChar('c')) {
                out.append(QChar(0x2300)); // diameter
            } else if (k == QChar('d')) {
                out.append(QChar(0x00B0));
            } else if (k == QChar('p')) {
                out.append(QChar(0x00B1));
            } else if (k == QChar('%')) {
                out.append(QChar('%'));
            } else if (k.isDigit()) {
                // %%nnn takes up to three digits as a character code, so %%176 gives U+00B0. i is
                // left on the last digit so that the loop's increment moves past it.
                qsizetype j = i + 2;
                int n = 0;
                while (j < s.size() && j < i + 5 && s.at(j).isDigit())
                    n = n * 10 + s.at(j++).digitValue();
                out.append(QChar(char16_t(n)));
                i = j - 1;
                continue;
            } else if (k != QChar('u') && k != QChar('o') && k != QChar('k')) {
                out.append(s.mid(i, 3));
            }
            // Skips the two characters after the first %, so the whole three-character code is
            // consumed.
            i += 2;
            continue;
        }
        // Needs eight characters from the backslash: \M+, the page digit and four hex digits.
        if (c == QChar('\\') && i + 7 < s.size() && s.at(i + 1).toUpper() == QChar('M') &&
            s.at(i + 2) == QChar('+')) {
            // \M+nXXXX: a double-byte character of an Asian code page.
            static const char* const kPagine[] = {"",      "Shift_JIS", "Big5", "windows-949",
                                                  "johab", "GBK"};
            bool ok = false;
            const int n = s.at(i + 3).digitValue();
            const uint b = s.mid(i + 4, 4).toUInt(&ok, 16);
            if (ok && n >= 1 && n <= 5) {
                // Page digits 1 to 5 pick a decoder, and the four hex digits give the two bytes,
                // high byte first; '?' is written when no decoder exists for that page.
                QStringDecoder d(kPagine[n]);
                const char byte[2] = {char(b >> 8), char(b & 0xFF)};
                out.append(d.isValid() ? d.decode(QByteArrayView(byte, 2)) : QString(QChar('?')));
                i += 7;
                continue;
            }
        }
        // \U+XXXX reads four hex digits as one code point. If they do not parse, the backslash is
        // copied and the rest follows as plain text.
        if (c == QChar('\\') && i + 6 < s.size() && s.at(i + 1).toUpper() == QChar('U') &&
            s.at(i + 2) == QChar('+')) {
            bool ok = false;
            const uint u = s.mid(i + 3, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1));
                i += 6;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// ---- measuring -------------------------------------------------------------------

QFont Metrica::Font(const Carattere& c, int pixel)
{
    // An empty family falls back to the base sans serif, and the pixel size is kept at 1 or more.
    QFont f(c.famiglia.isEmpty() ? kFamigliaBase : c.famiglia);
    f.setPixelSize(std::max(1, pixel));
    f.setBold(c.grassetto);
    f.setItalic(c.corsivo);
    // Width factors near 1 or below 0.05 leave the stretch alone. Otherwise, for example, a factor
    // of 0.8 sets stretch 80, clamped to 1..4000.
    if (c.larghezza > 0.05 && std::abs(c.larghezza - 1.0) > 1e-3)
        f.setStretch(std::clamp(int(std::lround(c.larghezza * 100)), 1, 4000));
    return f;
}

Metrica::Voce& Metrica::Di(const Carattere& c)
{
    // Builds one metrics object per look on first use and keeps it for the life of this Metrica.
    // Entries are held by shared_ptr, so the returned reference stays valid after later inserts.
    auto it = voci_.find(c);
    if (it == voci_.end()) {
        auto v = std::make_shared<Voce>();
        v->m = std::make_unique<QFontMetricsF>(Font(c, kPixelRiferimento));
        // A font that reports no capital height keeps the default ratio of 0.7.
        const double cap = v->m->capHeight();
        if (cap > 0)
            v->maiuscole = cap / kPixelRiferimento;
        it = voci_.insert(c, v);
    }
    return **it;
}

double Metrica::Maiuscole(const Carattere& c)
{
    return Di(c).maiuscole;
}

double Metrica::Larghezza(const Carattere& c, const QString& testo)
{
    // A text 250 pixels wide at size 100 gives 2.5, its width at pixel size 1.
    return Di(c).m->horizontalAdvance(testo) / kPixelRiferimento;
}

double Metrica::Discesa(const Carattere& c)
{
    return Di(c).m->descent() / kPixelRiferimento;
}

// Empty names and .shx shape fonts map to the base family, and a name without an extension is used
// as given; any other name gives its base name with the first letter raised, so "romans.ttf" gives
// "Romans".
QString FamigliaDaFile(const QString& file)
{
    const QFileInfo f(file.trimmed());
    const QString ext = f.suffix().toLower();
    if (file.trimmed().isEmpty() || ext == QLatin1String("shx") || ext.isEmpty())
        return f.suffix().isEmpty() && !file.trimmed().isEmpty() ? file.trimmed() : kFamigliaBase;
    QString nome = f.completeBaseName();
    if (!nome.isEmpty())
        nome[0] = nome[0].toUpper();
    return nome;
}

// ---- TEXT ---------------------------------------------------------------------

std::vector<Corsa> ImpaginaTesto(Metrica& m, const QString& testo, const Carattere& c,
                                 double altezza, int h, int v, double lunghezza)
{
    std::vector<Corsa> out;
    // Empty text, or a height that is zero, negative, NaN or infinite, yields no runs.
    if (testo.isEmpty() || !(altezza > 0) || !std::isfinite(altezza))
        return out;
    Corsa r;
    r.testo = testo;
    r.carattere = c;
    // The pixel size is chosen so that capitals reach the asked height: a height of 2.5 with a
    // capital ratio of 0.7 gives a size of about 3.57.
    r.dimensione = altezza / m.Maiuscole(c);
    double w = m.Larghezza(c, testo) * r.dimensione;
    // Aligned (3) scales size and height together to fill the length, while fit (5) only changes
    // the width factor, kept within 0.05..40. Either way the run then spans exactly the length.
    if ((h == 3 || h == 5) && lunghezza > 0 && w > 0) {
        if (h == 3) {
            r.dimensione *= lunghezza / w;
            altezza *= lunghezza / w;
        } else {
            r.carattere.larghezza = std::clamp(c.larghezza * lunghezza / w, 0.05, 40.0);
        }
        w = lunghezza;
    }
    double x = 0, y = 0;
    // Centre and middle shift left by half the width and right by the whole width; aligned and fit
    // start at the first point with x at 0.
    if (h == 1 || h == 4)
        x = -w / 2;
    else if (h == 2)
        x = -w;
    // Middle centres vertically whatever v is. Bottom puts the base line above the point by the
    // descent and top puts it one capital height below, so the point sits on the chosen edge.
    if (h == 4 || v == 2)
        y = -altezza / 2;
    else if (v == 1)
        y = m.Discesa(r.carattere) * r.dimensione;
    else if (v == 3)
        y = -altezza;
    r.a = QPointF(x, y);
    r.larghezza = w;
    out.push_back(std::move(r));
    return out;
}

// ---- MTEXT --------------------------------------------------------------------

namespace
{

// The running style of parsed MTEXT; a colour of -1 means the entity's own, as in Corsa.
struct Stile {
    Carattere c;
    double altezza = 0;
    int colore = -1;
};

// A piece of a paragraph: text in one style, or a stack.
struct Elemento {
    QString testo, sotto;
    Stile s;
    bool impilato = false;
};
using Paragrafo = std::vector<Elemento>;

// Appends to the last element while its style matches and starts a new element otherwise, so each
// element holds a single style; a stacked element is never extended.
void Aggiungi(Paragrafo& p, const Stile& s, QChar c)
{
    if (p.empty() || p.back().impilato || !(p.back().s.c == s.c) ||
        p.back().s.altezza != s.altezza || p.back().s.colore != s.colore)
        p.push_back(Elemento{{}, {}, s, false});
    p.back().testo.append(c);
}

// Reads the value after a code letter up to ';' and updates the running style s. Values that do
// not parse, or that fall out of range, leave s as it was.
void Formato(const QString& t, qsizetype& i, QChar k, Stile& s, const Stile& base)
{
    const QString v = FinoAPuntoEVirgola(t, i);
    // \F names a font file, mapped through FamigliaDaFile, while \f names a family directly; any
    // later |b1 or |i0 parts set bold and italic.
    if (k == QChar('f') || k == QChar('F')) {
        const QStringList parti = v.split(QChar('|'));
        s.c.famiglia = k == QChar('F') ? FamigliaDaFile(parti.value(0)) : parti.value(0).trimmed();
        for (const QString& p : parti.mid(1)) {
            if (p.startsWith(QChar('b')))
                s.c.grassetto = p.mid(1).toInt() != 0;
            else if (p.startsWith(QChar('i')))
                s.c.corsivo = p.mid(1).toInt() != 0;
        }
        if (s.c.famiglia.isEmpty())
            s.c.famiglia = base.c.famiglia;
    } else if (k == QChar('H')) {
        bool ok = false;
        // A trailing x makes the value a factor of the current one: with a height of 2.5, \H2x;
        // gives 5.
        const bool relativa = v.endsWith(QChar('x'), Qt::CaseInsensitive);
        const double n = (relativa ? v.chopped(1) : v).toDouble(&ok);
        if (ok && n > 0 && std::isfinite(n))
            s.altezza = relativa ? s.altezza * n : n;
    } else if (k == QChar('W')) {
        bool ok = false;
        const bool relativa = v.endsWith(QChar('x'), Qt::CaseInsensitive);
        const double n = (relativa ? v.chopped(1) : v).toDouble(&ok);
        // The number is accepted only when it lies strictly between 0.05 and 40, whether it is
        // absolute or relative.
        if (ok && n > 0.05 && n < 40)
            s.c.larghezza = relativa ? s.c.larghezza * n : n;
    } else if (k == QChar('C')) {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok)
            s.colore = n >= 1 && n <= 255 ? n : -1;
    }
}

// The first '/', '#' or '^' splits the value. With '#', or with no separator, the text stays on
// the line and '#' is shown as '/'. With '/' or '^', a stacked element puts the part before over
// the part after, so "1/2" gives "1" over "2".
void Impila(Paragrafo& p, const Stile& s, const QString& v)
{
    qsizetype sep = -1;
    for (qsizetype j = 0; j < v.size() && sep < 0; ++j)
        if (v.at(j) == QChar('/') || v.at(j) == QChar('#') || v.at(j) == QChar('^'))
            sep = j;
    if (sep < 0 || v.at(sep) == QChar('#')) {
        // replace() returns a reference into its string: keep it named.
        const QString diagonale = QString(v).replace(QChar('#'), QChar('/'));
        for (QChar x : diagonale)
            Aggiungi(p, s, x);
        return;
    }
    p.push_back(Elemento{v.left(sep), v.mid(sep + 1), s, true});
}

std::vector<Paragrafo> Analizza(const QString& t, const Stile& base)
{
    // Starts with one empty paragraph so that par.back() is always valid.
    std::vector<Paragrafo> par(1);
    std::vector<Stile> pila;
    Stile s = base;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Braces save and restore the style; an unmatched '}' is ignored.
        if (c == QChar('{')) {
            pila.push_back(s);
        } else if (c == QChar('}')) {
            if (!pila.empty()) {
                s = pila.back();
                pila.pop_back();
            }
        } else if (c == QChar('^') && i + 1 < t.size()) {
            const QChar k = t.at(++i);
            if (k == QChar('J') || k == QChar('M'))
                par.emplace_back();
            else if (k == QChar('I'))
                Aggiungi(par.back(), s, QChar(' '));
            else
                Aggiungi(par.back(), s, k);
        } else if (c == QChar('\\') && i + 1 < t.size()) {
            const QChar k = t.at(++i);
            // Codes that carry a value set i to just before where FinoAPuntoEVirgola stopped, so
            // the loop's increment lands on the next character.
            qsizetype j = i + 1; // the value after the code letter
            switch (k.unicode()) {
            case 'P':
            case 'N':
                par.emplace_back();
                break;
            case '~':
                Aggiungi(par.back(), s, QChar(0x00A0));
                break;
            case '\\':
            case '{':
            case '}':
                Aggiungi(par.back(), s, k);
                break;
            case 'f':
            case 'F':
            case 'H':
            case 'W':
            case 'C':
                Formato(t, j, k, s, base);
                i = j - 1;
                break;
            case 'S':
                Impila(par.back(), s, FinoAPuntoEVirgola(t, j));
                i = j - 1;
                break;
            case 'L':
            case 'l':
            case 'O':
            case 'o':
            case 'K':
            case 'k':
                break; // underline, overline, strike: not shown
            case 'A':
            case 'Q':
            case 'T':
            case 'c':
            case 'p':
                // Alignment, oblique, tracking, true colour, paragraph: a value up to ';'.
                FinoAPuntoEVirgola(t, j);
                i = j - 1;
                break;
            default:
                break; // other codes carry no value
            }
        } else if (c == QChar('\n')) {
            par.emplace_back();
        } else if (c != QChar('\r')) {
            Aggiungi(par.back(), s, c);
        }
    }
    return par;
}

// One laid-out line: its runs, their summed advance and the largest capital height in it.
struct Riga {
    std::vector<Corsa> corse;
    double larghezza = 0;
    double altezza = 0;
};

// Word wrap: the text of an element split after each space.
QStringList Parole(const QString& t)
{
    QStringList out;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i) == QChar(' ')) {
            out << t.mid(inizio, i - inizio + 1);
            inizio = i + 1;
        }
    if (inizio < t.size())
        out << t.mid(inizio);
    return out;
}

// Appends an element at the line's current end. Plain text merges into the previous run when look,
// size and colour match and that run sits on the base line.
void Metti(Metrica& m, Riga& r, const Elemento& e)
{
    const Stile& s = e.s;
    const double dim = s.altezza / m.Maiuscole(s.c);
    r.altezza = std::max(r.altezza, s.altezza);
    if (!e.impilato) {
        const double w = m.Larghezza(s.c, e.testo) * dim;
        Corsa c{e.testo, QPointF(r.larghezza, 0), dim, w, s.c, s.colore};
        if (!r.corse.empty() && r.corse.back().carattere == s.c &&
            r.corse.back().dimensione == dim && r.corse.back().colore == s.colore &&
            r.corse.back().a.y() == 0) {
            r.corse.back().testo += e.testo;
            r.corse.back().larghezza += w;
        } else {
            r.corse.push_back(std::move(c));
        }
        r.larghezza += w;
        return;
    }
    // Stacked: the upper text over the lower, each smaller.
    const double d = dim * kImpilati;
    const double w1 = m.Larghezza(s.c, e.testo) * d, w2 = m.Larghezza(s.c, e.sotto) * d;
    const double w = std::max(w1, w2);
    if (!e.testo.isEmpty())
        r.corse.push_back(Corsa{e.testo, QPointF(r.larghezza + (w - w1) / 2, s.altezza * 0.6), d,
                                w1, s.c, s.colore});
    if (!e.sotto.isEmpty())
        r.corse.push_back(Corsa{e.sotto, QPointF(r.larghezza + (w - w2) / 2, -s.altezza * 0.45), d,
                                w2, s.c, s.colore});
    r.larghezza += w;
}

// Spaces at the start and end of a line take no room: they neither shift
// the line nor count in its width.
void Rifila(Metrica& m, Riga& r)
{
    // Strips the leading or trailing spaces of one run and returns the width they took, never more
    // than the line's width.
    auto spazi = [&m, &r](Corsa& c, bool inizio) {
        qsizetype n = 0;
        while (n < c.testo.size() && c.testo.at(inizio ? n : c.testo.size() - 1 - n) == QChar(' '))
            ++n;
        if (n == 0)
            return 0.0;
        const double w = m.Larghezza(c.carattere, QString(n, QChar(' '))) * c.dimensione;
        c.testo = inizio ? c.testo.mid(n) : c.testo.chopped(n);
        c.larghezza = std::max(0.0, c.larghezza - w);
        return std::min(w, r.larghezza);
    };
    // Stacked runs stand above or below the base line: they are not trimmed.
    auto inLinea = [](const Corsa& c) { return c.a.y() == 0; };
    // From the left, runs made only of spaces are emptied and the next run is trimmed, and each
    // removed width shifts the later runs left. The walk stops at the first run with text or at a
    // stacked run.
    for (size_t i = 0; i < r.corse.size() && inLinea(r.corse[i]); ++i) {
        const bool vuota = r.corse[i].testo.trimmed().isEmpty();
        const double w = spazi(r.corse[i], true);
        for (size_t j = i + 1; j < r.corse.size(); ++j)
            r.corse[j].a.rx() -= w;
        r.larghezza -= w;
        if (!vuota)
            break;
    }
    // From the right the same is done without shifting, since nothing follows.
    for (size_t i = r.corse.size(); i-- > 0 && inLinea(r.corse[i]);) {
        const bool vuota = r.corse[i].testo.trimmed().isEmpty();
        r.larghezza -= spazi(r.corse[i], false);
        if (!vuota)
            break;
    }
}

std::vector<Riga> Righe(Metrica& m, const std::vector<Paragrafo>& par, double larghezza,
                        double altezzaBase)
{
    std::vector<Riga> righe;
    for (const Paragrafo& p : par) {
        righe.emplace_back();
        for (const Elemento& e : p) {
            // Stacked elements, and every element when no wrap width is given, go whole onto the
            // current line.
            if (e.impilato || !(larghezza > 0)) {
                Metti(m, righe.back(), e);
                continue;
            }
            const double dim = e.s.altezza / m.Maiuscole(e.s.c);
            for (const QString& parola : Parole(e.testo)) {
                // A word is measured without its trailing space, so that space never pushes it to
                // the next line; the 1.0001 factor lets a word that fits exactly stay on the line.
                const double w = m.Larghezza(e.s.c, parola.trimmed()) * dim;
                // A line never breaks before its first run, so a word wider than the width still
                // gets a line of its own.
                if (!righe.back().corse.empty() && righe.back().larghezza + w > larghezza * 1.0001)
                    righe.emplace_back();
                Elemento pezzo = e;
                // At the start of a line the word loses its leading spaces.
                pezzo.testo = righe.back().corse.empty()
                                  ? parola.trimmed() + QString(parola.endsWith(' ') ? " " : "")
                                  : parola;
                Metti(m, righe.back(), pezzo);
            }
        }
    }
    for (Riga& r : righe) {
        // An empty line, such as a blank paragraph, takes the base height so that it still
        // advances the layout.
        if (r.altezza <= 0)
            r.altezza = altezzaBase;
        Rifila(m, r);
    }
    return righe;
}

} // namespace

std::vector<Corsa> ImpaginaMText(Metrica& m, const QString& testo, const Carattere& c,
                                 double altezza, double larghezza, int attacco, double interlinea)
{
    std::vector<Corsa> out;
    if (!(altezza > 0) || !std::isfinite(altezza) || testo.isEmpty())
        return out;
    Stile base{c, altezza, -1};
    std::vector<Riga> righe = Righe(m, Analizza(testo, base), larghezza, altezza);
    // Spacing factors outside 0.1..10, NaN included, fall back to 1.
    if (!(interlinea > 0.1 && interlinea < 10))
        interlinea = 1.0;
    // Base lines from the top of the first line's capitals down.
    std::vector<double> basi;
    double y = 0;
    for (size_t i = 0; i < righe.size(); ++i) {
        // The first base line lies one capital height below the top, and each later one is 5/3 of
        // its own line's height times the spacing further down. Two lines of height 2 with spacing
        // 1 give bases at -2 and about -5.33.
        y -= i == 0 ? righe[i].altezza : kInterlinea * righe[i].altezza * interlinea;
        basi.push_back(y);
    }
    // Attachment values outside 1..9 are clamped. For example, 5 gives column 1 and row 1: each
    // line is centred on its own width and the block moves up by half the depth of the last base
    // line.
    const int a = std::clamp(attacco, 1, 9);
    const int colonna = (a - 1) % 3, fila = (a - 1) / 3;
    const double dy = fila == 0 ? 0 : fila == 1 ? -basi.back() / 2 : -basi.back();
    for (size_t i = 0; i < righe.size(); ++i) {
        const double w = righe[i].larghezza;
        const double dx = colonna == 0 ? 0 : colonna == 1 ? -w / 2 : -w;
        for (Corsa& r : righe[i].corse) {
            // Runs holding only spaces are left out of the result.
            if (r.testo.trimmed().isEmpty())
                continue;
            r.a += QPointF(dx, basi[i] + dy);
            out.push_back(std::move(r));
        }
    }
    return out;
}

} // namespace engine::dxf
