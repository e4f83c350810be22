#pragma once

#include "db/Errori.h"
#include "platform/TestiMessaggi.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace db
{

// A value typed into a bound box that its field cannot store (letters in a
// numeric field). Raised before anything of the row is written; the
// handler tells the designer which box and what it takes.
class ValoreRifiutato : public platform::Errore
{
public:
    ValoreRifiutato(QWidget* controllo, const QString& campo, const QString& testo)
        : platform::Errore(
              codici::ConversioneDato,
              platform::TestoMessaggio(840, "%1 (field %2)")
                  .arg(platform::TestoMessaggio(841, "Data type conversion error"), campo)),
          controllo_(controllo), testo_(testo)
    {
    }
    QWidget* Controllo() const { return controllo_.data(); }
    QString Testo() const { return testo_; }

private:
    QPointer<QWidget> controllo_;
    QString testo_;
};

} // namespace db
