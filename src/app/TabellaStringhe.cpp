/*
 * Loads the program's messages from compiled-in tab-separated resources, one per language, into a
 * single hash that is built once on first use, and serves texts by key. Numbers below 1000 are
 * packed as language index × 1000 + number. Numbers 1000 to 9999 go to a separate range from
 * 1000000, with a stride of 10000 per language. CaricaTesto turns a message number into a key
 * using the current language offset. TraduciForm walks a window's children and resets their texts
 * from the keys kept on them, dropping missing-text errors one control at a time.
 */
#include "app/TabellaStringhe.h"

#include "app/Impostazioni.h"
#include "app/modGenerale.h"
#include "platform/Errore.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

static void inizializzaRisorseStringhe()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this file-scope helper that
    // caricaTabella calls before opening the resource files.
    Q_INIT_RESOURCE(stringhe);
}

namespace app
{
namespace
{

// Messages numbered from 1000 on (the first thousand are taken in every
// language) are kept apart, so that a language's offset never reaches them.
constexpr int kPrimoEsteso = 1000;
constexpr int kBaseEstesi = 1000000;

// Example: language index 1 with message 1234 gives 1000000 + 10000 + 1234 = 1011234. That is
// above every packed key, which reach at most 9 × 1000 + 999 = 9999.
int chiaveEstesa(int indiceLingua, int numero)
{
    return kBaseEstesi + indiceLingua * 10000 + numero;
}

// Index i here matches language offset i × 1000, so this order must agree with the resource file
// names and with CodiceLingua's division by 1000.
const char* const codici[] = {"it", "en", "fr", "de", "es", "nl", "sv", "no", "ro", "cs"};
const char* const nomi[] = {"Italiano", "English", "Français",  "Deustch",  "Español",
                            "Dutch",    "Swedish", "Norwegian", "Rumanian", "Czech"};

QHash<int, QString> caricaTabella()
{
    inizializzaRisorseStringhe();
    QHash<int, QString> tabella;
    // A language whose resource cannot be opened is skipped, leaving its keys undefined so that
    // TestoChiave raises for them.
    for (int i = 0; i < 10; ++i) {
        QFile file(QStringLiteral(":/strings/%1.tsv").arg(codici[i]));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList righe = QString::fromUtf8(file.readAll()).split('\n');
        for (const QString& riga : righe) {
            // Lines with no tab or with a non-numeric first field, such as blank lines, are
            // ignored. The text keeps any further tabs.
            const int tab = riga.indexOf('\t');
            bool ok = false;
            const int numero = riga.left(tab).toInt(&ok);
            if (tab < 0 || !ok)
                continue;
            QString testo = riga.mid(tab + 1);
            // Splitting was on LF only, so files saved with CRLF line ends leave a trailing CR,
            // which is removed here.
            if (testo.endsWith('\r'))
                testo.chop(1);
            if (numero < 0 || numero >= 10000)
                continue;
            // If a number appears twice in one file the later line wins, since insert replaces the
            // stored value.
            tabella.insert(numero < kPrimoEsteso ? i * 1000 + numero : chiaveEstesa(i, numero),
                           testo);
        }
    }
    return tabella;
}

const QHash<int, QString>& tabella()
{
    // A function-local static: the table is built on the first call only, and C++ makes that
    // initialisation happen once even across threads.
    static const QHash<int, QString> t = caricaTabella();
    return t;
}

QString testoDa(const QVariant& chiave)
{
    // Keys stored as int or as text both go through their string form, then through ValoreNumerico
    // and a truncation to int.
    return CaricaTesto(int(ValoreNumerico(chiave.toString())));
}

bool chiaveValida(const QVariant& chiave)
{
    // A key whose numeric value is 0 counts as absent, so controls keyed 0 keep the text they
    // have.
    return chiave.isValid() && int(ValoreNumerico(chiave.toString())) != 0;
}

void traduciWidget(QWidget* w)
{
    // Tab bars keep one key per tab in tabData instead of a property. A tab whose lookup fails
    // keeps its caption while the remaining tabs are still translated.
    if (auto* tab = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tab->count(); ++i)
            if (ValoreNumerico(tab->tabData(i).toString()) > 0)
                try {
                    tab->setTabText(i, testoDa(tab->tabData(i)));
                } catch (const platform::Errore&) {
                }
        return;
    }
    const QVariant chiave = w->property(ProprietaChiave);
    if (!chiaveValida(chiave))
        return;
    if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(testoDa(chiave));
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(testoDa(chiave));
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Buttons marked as picture buttons keep their text untouched.
        if (!button->property(ProprietaStileGrafico).toBool())
            button->setText(testoDa(chiave));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(ConvertiACapo(testoDa(chiave)).replace("\r\n", "\n"));
    else if (auto* testo = qobject_cast<QPlainTextEdit*>(w))
        testo->setPlainText(ConvertiACapo(testoDa(chiave)).replace("\r\n", "\n"));
    else if (auto* testo = qobject_cast<QTextEdit*>(w))
        testo->setPlainText(ConvertiACapo(testoDa(chiave)).replace("\r\n", "\n"));
}

void traduciAzione(QAction* a)
{
    const QVariant chiave = a->property(ProprietaChiave);
    if (chiaveValida(chiave))
        a->setText(testoDa(chiave));
    const QVariant tooltip = a->property(ProprietaChiaveTooltip);
    if (tooltip.isValid()) // no test for 0: an empty or bad number fails and is skipped
        a->setToolTip(testoDa(tooltip));
}

} // namespace

QString CodiceLingua(int lingua)
{
    // lingua is an offset such as 0, 1000 or 9000; dividing by 1000 gives the index into codici,
    // e.g. 2000 gives "fr".
    return LinguaValida(lingua) ? QString::fromLatin1(codici[lingua / 1000]) : QString();
}

QString NomeLingua(int indice)
{
    return indice >= 0 && indice < 10 ? QString::fromUtf8(nomi[indice]) : QString();
}

bool EsisteChiave(int chiave)
{
    return tabella().contains(chiave);
}

QString TestoChiave(int chiave)
{
    const auto it = tabella().constFind(chiave);
    if (it == tabella().constEnd())
        throw platform::Errore(
            platform::codici::RisorsaNonTrovata,
            QStringLiteral("Impossibile trovare la risorsa con identificatore '%1'").arg(chiave));
    return *it;
}

int ChiaveMessaggio(int lingua, int numero)
{
    // Below 1000 the offset is added directly (offset 1000 plus 42 gives 1042). From 1000 on, the
    // offset is reduced to its index before chiaveEstesa applies its stride.
    return numero < kPrimoEsteso ? lingua + numero : chiaveEstesa(lingua / 1000, numero);
}

QString CaricaTesto(int numero)
{
    // The current language is read on every call, so a language change applies to the next lookup
    // without reloading the table.
    return TestoChiave(ChiaveMessaggio(IMPOSTAZIONI.LINGUA, numero));
}

void ImpostaChiave(QObject* controllo, int numero)
{
    controllo->setProperty(ProprietaChiave, numero);
}

void TraduciForm(QWidget* finestra)
{
    if (!finestra)
        return;
    // findChildren searches recursively, so nested widgets and actions owned anywhere under the
    // window are reached. The window itself is not in the list.
    const auto figli = finestra->findChildren<QObject*>();
    for (QObject* figlio : figli) {
        try {
            if (auto* w = qobject_cast<QWidget*>(figlio))
                traduciWidget(w);
            else if (auto* a = qobject_cast<QAction*>(figlio))
                traduciAzione(a);
        } catch (const platform::Errore&) {
            // a missing message leaves the control as it was
        }
    }
}

QString TestoValoreNonValido(const QString& campo, const std::optional<QString>& digitato,
                             const QString& ammessi)
{
    // Example: field "Width" with typed "abc" gives message 900, then ' Width "abc"', a newline,
    // message 901 and the allowed values.
    QString testo = CaricaTesto(900) + QLatin1Char(' ') + campo;
    if (digitato) {
        // A long text would push the allowed values off the box.
        constexpr int lunghezzaMassima = 24;
        QString d = digitato->trimmed();
        if (d.size() > lunghezzaMassima)
            d = d.left(lunghezzaMassima - 1) + QChar(0x2026);
        testo += QStringLiteral(" \"") + d + QLatin1Char('"');
    }
    return testo + QLatin1Char('\n') + CaricaTesto(901) + QLatin1Char(' ') + ammessi;
}

} // namespace app
