#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace db
{

// A box that shows a stored value, perhaps rounded, keeps the value whole
// with the text it shows. A command that reads the box takes the value
// while the box still shows that text, and the text once the designer
// changed it: a number is never stored again as it was rounded for the eye.
//
//     casella->setText(app::NumeroInLingua(lunghezza));
//     db::RicordaValore(casella, lunghezza);
//     ...
//     LeggiNumeroDigitato(db::TestoDaLeggere(casella), l); // lunghezza whole
//
// Bound boxes of a data control remember their values by themselves.

// The text a line, label, combo box, text box or check box shows ("1" or
// "0" for a check box).
QString TestoCasella(const QWidget* casella);

// Remembers `valore` as the value of the text the box shows now.
void RicordaValore(QWidget* casella, const QVariant& valore);

// Whether the box still shows the text its remembered value was shown with.
bool ValoreInvariato(const QWidget* casella);

// The text a command reads from the box: its remembered number whole, with
// the point, while the box shows it unchanged; otherwise the box's text.
QString TestoDaLeggere(const QWidget* casella);

} // namespace db
