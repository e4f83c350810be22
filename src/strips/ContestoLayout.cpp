/*
 * Builds the working context of one strip layout call and the drawing steps every layout shares:
 * placing a strip block, placing a connection block with its code and colour, and writing a
 * strip's number label. The constructor fixes the start code and its opposite, and the line loop
 * alternates between them. Each insert stores the engine's current entity id in the matching slot
 * of the output arrays, so that id has to be read straight after the insert.
 */
#include "strips/ContestoLayout.h"

#include "engine/DrawingEngine.h"

namespace strips
{

ContestoLayout::ContestoLayout(engine::DrawingEngine& d, const ParametriStrisce& par,
                               const BoxZona& b, StrisceDisegnate& o)
    : dbc(d), p(par), box(b), out(o), U(par.UnitaDisegno), verticale(par.CodiceOrientamento == 2)
{
    // The opposite is whichever of supply and return the start is not. A start of R gives A with
    // ColoreMandata, and any other start, even an empty one, gives R with ColoreRitorno.
    codiceCorrente = codiceInizio = p.AttaccoIniziale;
    coloreInizio = p.ColoreIniziale;
    if (codiceInizio == codici::Ritorno) {
        codiceOpposto = codici::Mandata;
        coloreOpposto = codici::ColoreMandata;
    } else {
        codiceOpposto = codici::Ritorno;
        coloreOpposto = codici::ColoreRitorno;
    }
}

QPointF ContestoLayout::CentroLinea() const
{
    return verticale ? QPointF(posizione, box.CentroY()) : QPointF(box.CentroX(), posizione);
}

QPointF ContestoLayout::Punto(const QPointF& c, double dx, double dy) const
{
    // The horizontal layout maps (dx, dy) to (-dy, dx). For example, dx 1 and dy 2 from (10, 10)
    // give (8, 11), where the vertical layout gives (11, 12).
    return verticale ? QPointF(c.x() + dx, c.y() + dy) : QPointF(c.x() - dy, c.y() + dx);
}

void ContestoLayout::InserisciStriscia(int i, const QPointF& c, double lunghezza)
{
    dbc.DbcLayerCorrente(p.IDGraficoZona.trimmed());
    const double larga = p.Larghezza * U;
    const double lunga = lunghezza * U;
    // Width and length are scaled by U. In the vertical layout the strip's length runs along y,
    // and in the horizontal layout along x.
    dbc.DbcInserisciBlocco(QString(), QStringLiteral("CALIDORANA"), c.x(), c.y(),
                           verticale ? larga : lunga, verticale ? lunga : larga, 0, QString());
    out.IDStriscia[i] = dbc.DbcIDCorrente();
}

void ContestoLayout::InserisciAttacco(QVector<QString>& ids, int i, const QPointF& punto,
                                      const QString& codice, int colore)
{
    dbc.DbcInserisciBlocco(QString(), QStringLiteral("ATTACCO"), punto.x(), punto.y(), U, U, 0,
                           QString());
    ids[i] = dbc.DbcIDCorrente();
    dbc.DbcScriviCampo(QStringLiteral("TEXT"), codice);
    dbc.DbcScriviCampo(QStringLiteral("ECOLOR"), QString::number(colore));
}

void ContestoLayout::Etichetta(int i, const QPointF& c)
{
    out.TestiNumero[i] = QStringLiteral("%1,%2").arg(p.NumeroZona).arg(contatoreEtichetta);
    dbc.DbcStileCorrente(QStringLiteral("NUMERICALID"));
    const double h = p.DimTestoCalid * U;
    // The label sits half a strip width plus 0.15 away from the strip centre, scaled by U: towards
    // lower x when vertical and towards higher y when horizontal.
    const double scarto = (p.Larghezza / 2 + 0.15) * U;
    const QPointF punto =
        verticale ? QPointF(c.x() - scarto, c.y()) : QPointF(c.x(), c.y() + scarto);
    dbc.DbcAggiungiTesto(
        QString(), punto.x(), punto.y(), QStringLiteral("C"), h, 0, verticale ? 90 : 0.1,
        out.TestiNumero[i] + QStringLiteral(" (") + p.ModelloStriscia + QStringLiteral(")"));
    out.IDTesto[i] = dbc.DbcIDCorrente();
    // The counter spans every strip of the call, so labels read NumeroZona,1 then NumeroZona,2 and
    // so on, in drawing order.
    ++contatoreEtichetta;
}

} // namespace strips
