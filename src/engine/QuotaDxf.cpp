/*
 * Builds the drawable figures of DXF dimensions and tolerances. PuntiQuota turns each dimension
 * kind's stored points into pairs of line ends plus the measured length. DisegnaQuota draws those
 * pairs, the ticks and the measure's text, while DisegnaTolleranza frames the fields of a
 * tolerance. MisureQuote collects the header sizes for ticks and text, and EntitaGrezza gathers
 * group codes for arc dimensions, tolerances and tables.
 */
#include "engine/QuotaDxf.h"

#include "engine/GeometriaDxf.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <dxflib/dl_entities.h>
#include <numbers>

namespace engine::dxf
{

namespace
{

constexpr double kGradi = 180 / std::numbers::pi;

// Two decimals, with trailing zeros and the point dropped: 12.50 gives 12.5, and 100.00 gives 100.
QString Numerico(double v)
{
    QString s = QString::number(v, 'f', 2);
    while (s.contains(QChar('.')) && (s.endsWith(QChar('0')) || s.endsWith(QChar('.'))))
        s.chop(1);
    return s;
}

} // namespace

void MisureQuote::Variabile(const std::string& chiave, double valore)
{
    // Zero, negative and non-finite values leave the field as it was.
    if (!std::isfinite(valore) || valore <= 0)
        return;
    if (chiave == "$DIMTXT")
        testo = valore;
    else if (chiave == "$DIMASZ")
        freccia = valore;
    else if (chiave == "$DIMSCALE")
        scala = valore;
}

FiguraQuota DisegnaQuota(Metrica& m, const Carattere& c, const std::vector<QPointF>& punti,
                         double misura, QString testo, const QPointF& centro, const MisureQuote& q)
{
    FiguraQuota f;
    // Points come in pairs, one line each: for aligned and linear dimensions, two extension lines
    // and then the dimension line.
    for (size_t i = 0; i + 1 < punti.size(); i += 2)
        f.linee.emplace_back(punti[i], punti[i + 1]);
    // Oblique ticks where the dimension line meets the extension lines.
    const QLineF asse = punti.size() >= 6 ? QLineF(punti[4], punti[5]) : QLineF();
    if (asse.length() > 0) {
        const QPointF u = (asse.p2() - asse.p1()) / asse.length();
        // u plus its normal points at 45 degrees with length sqrt(2), so t has length Freccia()/2
        // and each tick spans Freccia() centred on the line's end.
        const QPointF t = (u + QPointF(-u.y(), u.x())) * (q.Freccia() / 2 / std::sqrt(2.0));
        for (const QPointF& p : {asse.p1(), asse.p2()})
            f.linee.emplace_back(p - t, p + t);
    }
    // Without its points the measure is not known: only a text of its own is shown.
    if (punti.empty() && (testo.isEmpty() || testo.contains(QLatin1String("<>"))))
        return f;
    const QString valore = Numerico(misura);
    if (testo.isEmpty())
        testo = valore;
    else
        testo.replace(QLatin1String("<>"), valore);
    f.centro = centro;
    // Along the dimension line, read from below or from the right.
    if (punti.size() >= 6) {
        const QPointF v = punti[5] - punti[4];
        f.angolo = std::atan2(v.y(), v.x()) * kGradi;
        // Keeps the text upright: 135 degrees becomes -45, 180 becomes 0 and -90 becomes 90, while
        // 90 itself stays, with the margin absorbing rounding.
        if (f.angolo > 90.001)
            f.angolo -= 180;
        else if (f.angolo <= -90)
            f.angolo += 180;
    }
    f.corse = ImpaginaMText(m, testo, c, q.AltezzaTesto(), 0, 5, 1);
    return f;
}

std::vector<QPointF> PuntiQuota(const DL_DimensionData& d, const DL_DimAlignedData& e,
                                double& misura)
{
    const QPointF p1(e.epx1, e.epy1), p2(e.epx2, e.epy2), dp(d.dpx, d.dpy);
    const double l = QLineF(p1, p2).length();
    misura = 0;
    if (!(l > 0))
        return {};
    misura = l;
    const QPointF u = (p2 - p1) / l;
    // n is the offset from the measured points to the dimension line, which is dp's distance along
    // the normal. p1=(0,0), p2=(4,0), dp=(1,2) give n=(0,2) and a measure of 4. Coincident points
    // give no lines and a measure of 0.
    const QPointF n = QPointF(-u.y(), u.x()) * QPointF::dotProduct(dp - p1, QPointF(-u.y(), u.x()));
    return {p1, p1 + n, p2, p2 + n, p1 + n, p2 + n};
}

std::vector<QPointF> PuntiQuota(const DL_DimensionData& d, const DL_DimLinearData& e,
                                double& misura)
{
    const QPointF p1(e.dpx1, e.dpy1), p2(e.dpx2, e.dpy2), dp(d.dpx, d.dpy);
    const double a = e.angle / kGradi;
    const QPointF u(std::cos(a), std::sin(a));
    // The defining points are projected onto the line through dp at the given angle: angle 0,
    // dp=(0,5), p1=(1,0), p2=(4,3) give (1,5), (4,5) and a measure of 3.
    const QPointF q1 = dp + u * QPointF::dotProduct(p1 - dp, u);
    const QPointF q2 = dp + u * QPointF::dotProduct(p2 - dp, u);
    misura = QLineF(q1, q2).length();
    return {p1, q1, p2, q2, q1, q2};
}

std::vector<QPointF> PuntiQuota(const DL_DimensionData& d, const DL_DimRadialData& e,
                                double& misura)
{
    const QPointF c(d.dpx, d.dpy), p(e.dpx, e.dpy);
    misura = QLineF(c, p).length();
    return {c, p};
}

std::vector<QPointF> PuntiQuota(const DL_DimensionData& d, const DL_DimDiametricData& e,
                                double& misura)
{
    const QPointF a(d.dpx, d.dpy), b(e.dpx, e.dpy);
    misura = QLineF(a, b).length();
    return {a, b};
}

FiguraTolleranza DisegnaTolleranza(Metrica& m, const Carattere& c, const QString& testo, double h)
{
    FiguraTolleranza f;
    static const QRegularExpression campo(QStringLiteral("%%v"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList righe = testo.split(QStringLiteral("^J"));
    // Each ^J line sits 2h below the one before. Each %%v field gets a frame h wider than its
    // text, with the text set h/2 in, and the next field starts at that frame's right edge. Empty
    // fields get no frame.
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const double y = -2 * h * double(i);
        double x = 0;
        for (const QString& testoCampo : righe[i].split(campo)) {
            std::vector<Corsa> corse = ImpaginaMText(m, testoCampo, c, h, 0, 4, 1);
            double larghezza = 0;
            for (const Corsa& k : corse)
                larghezza = std::max(larghezza, k.a.x() + k.larghezza);
            if (corse.empty() || !(larghezza > 0))
                continue;
            for (Corsa& k : corse) {
                k.a += QPointF(x + h / 2, y);
                f.corse.push_back(std::move(k));
            }
            f.cornici.addRect(QRectF(x, y - h, larghezza + h, 2 * h));
            x += larghezza + h;
        }
    }
    return f;
}

int EntitaGrezza::Tipo(const std::string& nome)
{
    return nome == "ARC_DIMENSION" ? 1 : nome == "TOLERANCE" ? 2 : nome == "ACAD_TABLE" ? 3 : 0;
}

void EntitaGrezza::Leggi(unsigned int codice, const std::string& valore)
{
    // A table's cells repeat codes of its reference: the first values hold.
    if (tipo == 3) {
        if (std::find(letti.begin(), letti.end(), codice) != letti.end())
            return;
        letti.push_back(codice);
    }
    switch (codice) {
    case 1:
        testo = valore;
        break;
    case 2:
        blocco = valore;
        break;
    case 8:
        layer = valore;
        break;
    case 10:
    case 20:
    case 11:
    case 21: {
        // Codes 10 and 20 set p's x and y; codes 11 and 21 set the direction's.
        QPointF& q = codice % 10 == 0 ? p : direzione;
        (codice < 20 ? q.rx() : q.ry()) = Numero(valore);
        break;
    }
    case 62:
        colore = int(Numero(valore));
        break;
    case 67:
        carta = Numero(valore) == 1;
        break;
    default:
        break;
    }
}

double EntitaGrezza::Angolo() const
{
    // The direction's angle in degrees; a zero direction gives 0.
    return std::atan2(direzione.y(), direzione.x()) * kGradi;
}

} // namespace engine::dxf
