#include "engine/CampiGrafici.h"

#include <cmath>
#include <cstring>

namespace engine
{

const std::vector<DefinizioneCampo>& CampiStandard()
{
    static const std::vector<DefinizioneCampo> campi = {
        {"SECTION", 1}, {"ID", 16},  {"DESCR", 60}, {"LAYER", 10}, {"VX1", 24},   {"VY1", 24},
        {"VX2", 24},    {"VY2", 24}, {"RAD", 24},   {"TEXT", 254}, {"ECOLOR", 8}, {"ELINE", 8},
    };
    return campi;
}

void TracciatoRecord::Aggiungi(const QByteArray& nome, int larghezza)
{
    campi_.push_back({nome.toUpper(), lunghezza_, larghezza});
    lunghezza_ += larghezza;
}

int TracciatoRecord::Indice(const QString& nome) const
{
    const QByteArray cercato = nome.trimmed().toUpper().toLatin1();
    for (size_t i = 0; i < campi_.size(); ++i)
        if (campi_[i].nome == cercato) return static_cast<int>(i);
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
    for (int i : {section, id, descr, layer, vx1, vy1, vx2, vy2, rad, text, ecolor, eline})
        if (i < 0) return false;
    return true;
}

QByteArray ValoreGrezzo(const char* record, const TracciatoRecord& t, int campo)
{
    if (campo < 0) return {};
    const auto& c = t[campo];
    int n = c.larghezza;
    const char* p = record + c.inizio;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    return QByteArray(p, n);
}

QString Riempi10(const QString& testo)
{
    return testo.size() >= 10 ? testo : testo.leftJustified(10, ' ');
}

QString LeggiValore(const char* record, const TracciatoRecord& t, int campo)
{
    if (campo < 0) return {};
    QString v = QString::fromUtf8(ValoreGrezzo(record, t, campo));
    if ((campo == t.layer || campo == t.descr) && !v.isEmpty()) v = Riempi10(v);
    return v;
}

void ScriviValore(char* record, const TracciatoRecord& t, int campo, const QString& valore)
{
    if (campo < 0) return;
    const auto& c = t[campo];
    QByteArray b = valore.toUtf8();
    if (b.size() > c.larghezza) {
        int n = c.larghezza;
        // step back to the start of a UTF-8 character
        while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80)
            --n;
        b.truncate(n);
    }
    char* p = record + c.inizio;
    std::memset(p, ' ', static_cast<size_t>(c.larghezza));
    std::memcpy(p, b.constData(), static_cast<size_t>(b.size()));
}

QString TestoCampo(double valore)
{
    if (!std::isfinite(valore) || valore == 0.0) return QStringLiteral(" 0");
    const QString s = QString::number(valore, 'G', 15);
    return valore < 0 ? s : QLatin1Char(' ') + s;
}

double NumeroCampo(const QString& testo)
{
    QByteArray b;
    b.reserve(testo.size());
    for (QChar ch : testo) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
        b.append(ch == ',' ? '.' : static_cast<char>(ch.toLatin1()));
    }
    // sign, digits with one point, exponent E or D
    int i = 0;
    const int n = static_cast<int>(b.size());
    QByteArray num;
    if (i < n && (b[i] == '+' || b[i] == '-')) num.append(b[i++]);
    bool cifre = false, punto = false;
    while (i < n && ((b[i] >= '0' && b[i] <= '9') || (b[i] == '.' && !punto))) {
        if (b[i] == '.')
            punto = true;
        else
            cifre = true;
        num.append(b[i++]);
    }
    if (!cifre) return 0.0;
    if (i < n && (b[i] == 'E' || b[i] == 'e' || b[i] == 'D' || b[i] == 'd')) {
        int j = i + 1;
        QByteArray esp("e");
        if (j < n && (b[j] == '+' || b[j] == '-')) esp.append(b[j++]);
        bool cifreEsp = false;
        while (j < n && b[j] >= '0' && b[j] <= '9') {
            esp.append(b[j++]);
            cifreEsp = true;
        }
        if (cifreEsp) num.append(esp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace engine
