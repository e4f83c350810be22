/*
 * Keeps a number shown in a box whole. RicordaValore stores two dynamic properties on the widget:
 * the value, and the text the box shows at that moment. TestoDaLeggere later compares the box's
 * current text with that stored text to choose between the whole number and the typed text.
 * TestoCasella produces the text on both sides of that comparison.
 */
#include "db/ValoreMostrato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace db
{

namespace
{
constexpr const char* valoreMostrato = "valoreMostrato";
constexpr const char* testoMostrato = "testoMostrato";

// Only the listed numeric types count, and a null numeric QVariant does not, so a box remembered
// with a null value is read by its text.
bool Numerico(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return !v.isNull();
    default:
        return false;
    }
}
} // namespace

QString TestoCasella(const QWidget* casella)
{
    if (auto* e = qobject_cast<const QLineEdit*>(casella))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(casella))
        return l->text();
    if (auto* c = qobject_cast<const QCheckBox*>(casella))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* c = qobject_cast<const QComboBox*>(casella))
        return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(casella))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(casella))
        return t->toPlainText();
    return QString();
}

void RicordaValore(QWidget* casella, const QVariant& valore)
{
    casella->setProperty(valoreMostrato, valore);
    casella->setProperty(testoMostrato, TestoCasella(casella));
}

bool ValoreInvariato(const QWidget* casella)
{
    const QVariant mostrato = casella->property(testoMostrato);
    return mostrato.isValid() && mostrato.toString() == TestoCasella(casella);
}

QString TestoDaLeggere(const QWidget* casella)
{
    const QVariant valore = casella->property(valoreMostrato);
    // A box never remembered has an invalid text property, so ValoreInvariato fails and its own
    // text is returned.
    if (!ValoreInvariato(casella) || !Numerico(valore))
        return TestoCasella(casella);
    // The shortest text that reads back as the same double.
    return QString::number(valore.toDouble(), 'f', QLocale::FloatingPointShortest);
}

} // namespace db
