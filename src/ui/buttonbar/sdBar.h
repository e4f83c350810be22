#pragma once

#include "ui/buttonbar/BarraPulsanti.h"

#include <QList>

namespace buttonbar
{

// A vertical bar of picture buttons headed by a title button: each button
// is a picture with a caption under it. Buttons of the toggle kind
// (Stile 1) stay drawn pressed, one at a time; any other kind is a push
// button. Hosts set NumBottoni, add each button, call Refresh, set the
// title, then react to BtnClick.
class sdBar : public BarraPulsanti
{
    Q_OBJECT
public:
    // Kind of a button that stays pressed, one at a time.
    static constexpr qint32 StileSelezione = 1;

    explicit sdBar(QWidget* parent = nullptr);

    // Sets up button Indice (0..NumBottoni); false for an index out of range.
    bool xAddBottone(qint16 Indice, const QString& Titolo, const QString& tooltip,
                     const QPixmap& immagine, const QPixmap& immagineDis, qint32 Stile = 0,
                     const QString& chiave = QString());
    // The same with the pictures read from files or resources.
    bool xAddBottoneEX(qint16 Indice, const QString& Titolo, const QString& tooltip,
                       const QString& immagine, const QString& immagineDis, qint32 Stile = 0,
                       const QString& chiave = QString());

    // Whether button Indice was added with a kind other than 0 (not
    // whether it is drawn pressed); false out of range or without a kind.
    bool BottonePremuto(qint16 Indice) const;
    // For a toggle-kind button: true draws it pressed, false flattens every
    // button. Other kinds and indexes out of range are ignored.
    void SetBottonePremuto(qint16 Indice, bool v);

    // Whether face i is drawn pressed.
    bool Infossato(int i) const;

    QSize sizeHint() const override;

protected:
    void Disponi() override;
    bool DentroArea(int i, QPoint p) const override;
    void Premi(int i) override;

private:
    // Kind recorded for button i, 0 when none.
    qint32 Stile(int i) const;
    bool HaStile(int i) const { return i >= 0 && i < stili_.size(); }
    void MemorizzaStile(qint16 Indice, qint32 Stile);
    // Draws face k pressed and every other face flat (k = 99: all flat).
    void RidisegnaPremuto(int k);

    QList<qint32> stili_;
};

} // namespace buttonbar
