/*
 * Grid model and editors for a zone's building elements in the simplified load calculation.
 * ModelloElementi is a proxy over the data control's own model. Each edit goes through the same
 * path: setData turns the value into text, ValoreAccettato checks it, and ScriviRiga writes it
 * straight to the recordset, where the heat loss is recomputed. DelegatoElementi gives the
 * structure and exposure columns drop-downs taken from the same ElenchiArchivio. The model and the
 * delegate each need that archive passed to ImpostaElenchi, and without it both lookups fail.
 * idZona_ must be set before rows are inserted, because every new row takes it.
 */
#include "sizing/CalcoloSemplificato.h"

#include "app/GestioneErrori.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "sizing/InputNumerico.h"

#include <QComboBox>

namespace sizing
{
namespace
{

const QString cStruttura = QStringLiteral("Struttura");
const QString cTrasmittanza = QStringLiteral("Trasmittanza");
const QString cEsposizione = QStringLiteral("CoefEsposizione");
const QString cSup = QStringLiteral("Sup");
const QString cDT = QStringLiteral("DT");
const QString cFabbisogno = QStringLiteral("Fabbisogno");

// Caption message and limits of each numeric column.
struct ColonnaNumerica {
    const QString* campo;
    int chiave;
    LimitiNumero limiti;
};
// Transmittance and temperature difference must lie between 0 and 100, and surface between 0 and
// 1e6. The key is the message number passed to ControllaNumeroDigitato for that field.
const ColonnaNumerica colonneNumeriche[] = {
    {&cTrasmittanza, 110, {0, 100}},
    {&cSup, 112, {0, 1e6}},
    {&cDT, 113, {0, 100}},
};

// A Null field counts as zero, so an element with a missing factor gets a heat loss of 0 rather
// than an error.
double NumeroOZero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

// The rounding runs through formatting with no decimals and parsing back. Example: 0.9 × 1.5 ×
// 12.3 × 25 = 415.125, which gives 415.
double PerditaElemento(double coefficiente, double trasmittanza, double superficie, double dt)
{
    return app::ValoreNumerico(app::Formatta(coefficiente * trasmittanza * superficie * dt, 0));
}

double Ventilazione(double superficie, double altezza, double ricambi, double dt)
{
    // Example: 20 m² × 2.7 m × 0.5 changes × 20 K × 0.35 = 189.
    return superficie * altezza * ricambi * dt * 0.35;
}

ModelloElementi::ModelloElementi(db::DataControl& elementi, QObject* parent)
    : QIdentityProxyModel(parent), elementi_(elementi)
{
    setSourceModel(elementi.Modello());
}

int ModelloElementi::Colonna(const QString& campo) const
{
    return elementi_.Modello()->Colonna(campo);
}

Qt::ItemFlags ModelloElementi::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(indice);
    // Heat loss is always computed, and IDZona is set by insertRows, so the grid never edits
    // either one. If a field is missing, Colonna gives -1, which no valid index matches.
    if (indice.column() == Colonna(cFabbisogno) || indice.column() == Colonna("IDZona"))
        f &= ~Qt::ItemIsEditable;
    return f;
}

// Numeric columns are checked first against the table. Then only structure and exposure are
// accepted, and any other field is refused with no message.
bool ModelloElementi::ValoreAccettato(const QString& campo, const QString& testo,
                                      QVariant& valore) const
{
    for (const ColonnaNumerica& c : colonneNumeriche) {
        if (campo.compare(*c.campo, Qt::CaseInsensitive) != 0)
            continue;
        double v = 0;
        if (!ControllaNumeroDigitato(testo, c.chiave, c.limiti, &v))
            return false;
        valore = v;
        return true;
    }
    const bool struttura = campo.compare(cStruttura, Qt::CaseInsensitive) == 0;
    const bool esposizione = campo.compare(cEsposizione, Qt::CaseInsensitive) == 0;
    if (!struttura && !esposizione)
        return false;
    const QString t = testo.trimmed();
    // An empty entry clears the cell to Null, with no archive lookup. This is what the blank first
    // item of the drop-down produces.
    if (t.isEmpty()) {
        valore = QVariant();
        return true;
    }
    const auto* voce =
        elenchi_
            ? ElenchiArchivio::Trova(struttura ? elenchi_->Strutture() : elenchi_->Esposizioni(), t)
            : nullptr;
    // An unknown entry, or an archive that was never set, is reported with the field's caption and
    // the typed text, and nothing is written.
    if (!voce) {
        platform::MsgBox(
            app::CaricaTesto(903) + ' ' + NomeCampo(struttura ? 108 : 111) + " \"" + t + '"',
            platform::Pulsanti::OK, platform::Icona::Esclamazione, app::CaricaTesto(70));
        return false;
    }
    // The archive entry's own text is stored, not the text as typed.
    valore = voce->descr;
    return true;
}

// Moves the data control to the row and writes the field, then the filled-in transmittance and the
// new heat loss, all in one Update. If any step throws, the pending edit is cancelled before the
// error is rethrown, so no half-written row remains.
void ModelloElementi::ScriviRiga(int riga, const QString& campo, const QVariant& valore)
{
    db::Recordset& rs = elementi_.Rs();
    elementi_.ImpostaRigaCorrente(riga);
    rs.Edit();
    try {
        rs[campo] = valore;
        // A cleared or unknown structure leaves the transmittance as it was.
        if (campo.compare(cStruttura, Qt::CaseInsensitive) == 0 && elenchi_ && !valore.isNull())
            if (const auto* s = ElenchiArchivio::Trova(elenchi_->Strutture(), valore.toString()))
                rs[cTrasmittanza] = s->valore;
        const auto* e =
            elenchi_ ? ElenchiArchivio::Trova(elenchi_->Esposizioni(), rs[cEsposizione].Testo())
                     : nullptr;
        // The loss is recomputed on every write, not only for the factor fields, whenever the
        // stored exposure is found in the archive. Example: exposure 1.2, transmittance 0.5,
        // surface 10 and DT 20 give 120. An unknown exposure leaves the old value.
        if (e)
            rs[cFabbisogno] =
                PerditaElemento(e->valore, NumeroOZero(rs[cTrasmittanza].Valore()),
                                NumeroOZero(rs[cSup].Valore()), NumeroOZero(rs[cDT].Valore()));
        rs.Update();
    } catch (...) {
        if (rs.EditMode() != db::Recordset::ModoModifica::Nessuna)
            rs.CancelUpdate();
        throw;
    }
}

bool ModelloElementi::setData(const QModelIndex& indice, const QVariant& valore, int ruolo)
{
    if (!indice.isValid() || ruolo != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    const QString campo = elementi_.Rs().FieldName(indice.column());
    QVariant accettato;
    // A double is turned back into text in the current language's format, so numbers from the
    // editor go through the same checks as typed text.
    const QString testo = valore.typeId() == QMetaType::Double
                              ? app::NumeroInLingua(valore.toDouble())
                              : valore.toString();
    if (!ValoreAccettato(campo, testo, accettato))
        return false;
    // Errors from the write are handled under the grid's name, and the wrapper's result becomes
    // setData's result.
    return app::ConGestioneErrori(QStringLiteral("grdCalcoloSemplificato"),
                                  [&] { ScriviRiga(indice.row(), campo, accettato); });
}

// The position argument is ignored. Each new row is committed at once with the zone set by
// ImpostaZona, and nothing is added when the data control is closed.
bool ModelloElementi::insertRows(int, int quante, const QModelIndex& parent)
{
    if (parent.isValid() || quante <= 0 || !elementi_.Aperto())
        return false;
    db::Recordset& rs = elementi_.Rs();
    for (int i = 0; i < quante; ++i) {
        rs.AddNew();
        rs["IDZona"] = idZona_;
        rs.Update();
    }
    return true;
}

bool ModelloElementi::removeRows(int riga, int quante, const QModelIndex& parent)
{
    if (parent.isValid() || quante <= 0)
        return false;
    // One confirmation covers the whole range. Any answer other than yes keeps the rows.
    const int risposta = platform::MsgBox(app::CaricaTesto(120), platform::Pulsanti::SiNo,
                                          platform::Icona::Domanda, app::CaricaTesto(121), 2);
    if (risposta != platform::rSi)
        return false;
    return elementi_.Modello()->removeRows(riga, quante);
}

DelegatoElementi::DelegatoElementi(const ModelloElementi& modello, QObject* parent)
    : app::DelegatoNumeri(parent), modello_(modello)
{
}

// The column decides the list. Any other column, or a delegate with no archive set, gets the
// inherited numeric editor.
const std::vector<VoceElenco>* DelegatoElementi::Elenco(const QModelIndex& indice) const
{
    if (!elenchi_)
        return nullptr;
    if (indice.column() == modello_.Colonna(cStruttura))
        return &elenchi_->Strutture();
    if (indice.column() == modello_.Colonna(cEsposizione))
        return &elenchi_->Esposizioni();
    return nullptr;
}

QWidget* DelegatoElementi::createEditor(QWidget* parent, const QStyleOptionViewItem& opzioni,
                                        const QModelIndex& indice) const
{
    const auto* elenco = Elenco(indice);
    if (!elenco)
        return app::DelegatoNumeri::createEditor(parent, opzioni, indice);
    auto* combo = new QComboBox(parent);
    // The blank first item lets the designer clear the cell.
    combo->addItem(QString());
    for (const VoceElenco& v : *elenco)
        combo->addItem(v.descr);
    return combo;
}

void DelegatoElementi::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        app::DelegatoNumeri::setEditorData(editor, indice);
        return;
    }
    const QString v = indice.data(Qt::EditRole).toString();
    // MatchFixedString compares without regard to case. A value that is not in the list shows the
    // blank item.
    combo->setCurrentIndex(qMax(0, combo->findText(v, Qt::MatchFixedString)));
}

void DelegatoElementi::setModelData(QWidget* editor, QAbstractItemModel* modello,
                                    const QModelIndex& indice) const
{
    // The chosen text goes through the model's setData, so the same checks and recalculation apply
    // as for typed text.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        modello->setData(indice, combo->currentText());
    else
        app::DelegatoNumeri::setModelData(editor, modello, indice);
}

} // namespace sizing
