#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace canvas
{

class Canvas;

// The sub-zones of a zone drawn on the canvas (mode 46): the strip dialog
// hands the zone over, each click fixes one dividing line across it, End
// replaces the zone's DatiSottozone rows by the measured lengths and
// Cancel writes nothing; both reopen the strip dialog and draw the zone in
// the style it had before.
class ComandiSottozone
{
public:
    explicit ComandiSottozone(Canvas& canvas) : c_(canvas) {}

    // False, with nothing changed, when the zone polygon is not found.
    bool DefinisciSottozone(qint32 IDZona, qint32 IDCalid, const QString& IDGraficoZona,
                            qint16 Orientamento);
    void Clic(double x, double y);
    void Feedback(double x, double y);
    // Right click: the End/Cancel menu once a length is measured, else
    // cancels at once.
    void Destro();
    void mnFineDefinizione_Click();
    void mnAnnullaDefinizione_Click();

    // The number of sub-zones of a zone.
    static int ContaSottozone(const QString& fileLavoro, qint32 IDZona);
    // The whole-metre strip length of a sub-zone of `lunghezza` metres.
    static int LunghezzaCalid(double lunghezza);

    const QList<double>& Lunghezze() const { return lunghezze_; }
    int NumeroSuddivisione() const { return numero_; }

private:
    // Measures the current sub-zone (the last: up to the far side) and
    // records its length; returns it in drawing units.
    double MisuraSottozona(bool ultima);
    QString TestoLunghezzaSottozona();
    // Replaces the zone's rows in one transaction; true when stored.
    bool SalvaSuddivisioni();
    void RiapriDettaglioCalidorane(bool salvato);
    void Chiudi();
    double Lungo(const QPointF& p) const { return orientamento_ == 1 ? p.x() : p.y(); }

    Canvas& c_;
    qint32 idZona_ = 0, idCalid_ = 0;
    qint16 orientamento_ = 1;
    QString idGraficoZona_, stilePrecedente_;
    QPointF g0_, g1_, b0_, b1_;
    double passo_ = 1;
    int numero_ = 1;
    QList<double> lunghezze_{0};
};

} // namespace canvas
