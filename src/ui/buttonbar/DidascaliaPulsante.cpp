/*
 * Caption label of one bar button. It sends all pointer input to the bar and keeps its text colour
 * taken from the bar's palette, using the enabled or the disabled text colour as SetAttenuata
 * chooses.
 */
#include "ui/buttonbar/DidascaliaPulsante.h"

#include "ui/buttonbar/BarraPulsanti.h"

#include <QMouseEvent>

namespace buttonbar
{

DidascaliaPulsante::DidascaliaPulsante(BarraPulsanti* barra, int indice, bool aCapo)
    : QLabel(barra), barra_(barra), indice_(indice)
{
    setObjectName(QStringLiteral("lblBottone_%1").arg(indice));
    setMouseTracking(true);
    setWordWrap(aCapo);
    setAlignment(aCapo ? (Qt::AlignHCenter | Qt::AlignTop) : (Qt::AlignLeft | Qt::AlignVCenter));
    // Caption text is never read as rich text.
    setTextFormat(Qt::PlainText);
    ApplicaColore();
}

void DidascaliaPulsante::SetAttenuata(bool v)
{
    attenuata_ = v;
    ApplicaColore();
}

// Enabled captions in the text colour, disabled ones in the disabled text colour.
void DidascaliaPulsante::ApplicaColore()
{
    // setPalette raises a PaletteChange, and without this flag changeEvent would call
    // ApplicaColore again.
    inAggiornamento_ = true;
    const QPalette origine = barra_->palette();
    QPalette pal = palette();
    const QColor colore =
        origine.color(attenuata_ ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
    // The same colour goes to every group, so only attenuata_ decides it and the label's own state
    // does not.
    for (auto gruppo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(gruppo, QPalette::WindowText, colore);
    setPalette(pal);
    inAggiornamento_ = false;
}

void DidascaliaPulsante::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    // A palette change from outside, such as one from the bar, is answered by recolouring.
    if (e->type() == QEvent::PaletteChange && !inAggiornamento_) ApplicaColore();
}

void DidascaliaPulsante::mouseMoveEvent(QMouseEvent* e)
{
    barra_->Movimento(this, e);
    e->accept();
}

void DidascaliaPulsante::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    barra_->Pressione(this, e);
}

void DidascaliaPulsante::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    barra_->Rilascio(this, e);
}

void DidascaliaPulsante::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click gives no second press to the bar.
    e->accept();
}

} // namespace buttonbar
