/*
 * Exposes the sub-zone control's own model unchanged, except that only three fields can be edited
 * and every edit is checked before it reaches the recordset. flags picks the editable cells by
 * field name. setData checks the typed number against the field's message key and limits, adjusts
 * it for its field, and for a strip length checks the row's sub-zone. It then writes the row in an
 * Edit/Update pair under the error handler and emits Modificato when the write succeeds.
 */
#include "sizing/ModelloSottozone.h"

#include "app/GestioneErrori.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "db/Recordset.h"
#include "platform/MessageService.h"
#include "sizing/InputNumerico.h"

#include <cmath>

namespace sizing
{
namespace
{

// One editable field: its name in the recordset, the message key of the typed-number check, and
// its allowed range.
struct ColonnaSottozona {
    const char* campo;
    int chiave;
    LimitiNumero limiti;
};
const ColonnaSottozona colonne[] = {
    {"Progressivo", 704, {1, 9999, false}},
    {"Lunghezza", 705, {0, 10000}},
    {"LunghezzaCalid", 706, {0, 10000}},
};

} // namespace

// Messages 758 and 759 around the sub-zone's progressive on one line, then message 901 and the
// range from 2 up to massimo as TestoLimiti writes it.
QString TestoPannelloTroppoLungo(const QString& progressivo, double massimo)
{
    return app::CaricaTesto(758) + ' ' + progressivo + ' ' + app::CaricaTesto(759) + '\n' +
           app::CaricaTesto(901) + ' ' + app::TestoLimiti({2, massimo, true, 1});
}

ModelloSottozone::ModelloSottozone(db::DataControl& sottozone, QObject* parent)
    : QIdentityProxyModel(parent), sottozone_(sottozone)
{
    setSourceModel(sottozone.Modello());
}

int ModelloSottozone::Colonna(const QString& campo) const
{
    return sottozone_.Modello()->Colonna(campo);
}

Qt::ItemFlags ModelloSottozone::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(indice);
    // The field name is read from the recordset by column index, so the model's columns must
    // follow the recordset's fields. With the control closed or an invalid index the name is
    // empty, and the cell is read-only.
    const QString campo = sottozone_.Aperto() && indice.isValid()
                              ? sottozone_.Rs().FieldName(indice.column())
                              : QString();
    bool modificabile = false;
    for (const ColonnaSottozona& c : colonne)
        modificabile |= campo.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0;
    if (!modificabile)
        f &= ~Qt::ItemIsEditable;
    return f;
}

bool ModelloSottozone::setData(const QModelIndex& indice, const QVariant& valore, int ruolo)
{
    if (!indice.isValid() || ruolo != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    const QString campo = sottozone_.Rs().FieldName(indice.column());
    // A double from an editor becomes text in the interface language, so it goes through the same
    // typed-number check as text typed by hand.
    const QString testo = valore.typeId() == QMetaType::Double
                              ? app::NumeroInLingua(valore.toDouble())
                              : valore.toString();
    for (const ColonnaSottozona& c : colonne) {
        if (campo.compare(QLatin1String(c.campo), Qt::CaseInsensitive) != 0)
            continue;
        double v = 0;
        if (!ControllaNumeroDigitato(testo, c.chiave, c.limiti, &v))
            return false;
        // A sub-zone shorter than 3 m is raised to 3, so 2.4 is stored as 3.
        if (campo.compare(QLatin1String("Lunghezza"), Qt::CaseInsensitive) == 0)
            v = std::max(v, 3.0);
        else if (campo.compare(QLatin1String("LunghezzaCalid"), Qt::CaseInsensitive) == 0) {
            // The strip length is made whole by app::CLng and raised to at least 2. It is checked
            // against the sub-zone before anything is written.
            v = std::max(double(app::CLng(v)), 2.0); // whole metres
            if (!PannelloNeiLimiti(indice.row(), v))
                return false;
        } else {
            // Progressivo is stored as a whole number.
            v = app::CLng(v);
        }
        const bool scritto = app::ConGestioneErrori(QStringLiteral("grdSottozone"), [&] {
            db::Recordset& rs = sottozone_.Rs();
            // The current row is set before Edit, so the edit goes to the row of the cell.
            sottozone_.ImpostaRigaCorrente(indice.row());
            rs.Edit();
            try {
                rs[campo] = v;
                rs.Update();
            } catch (...) {
                rs.CancelUpdate();
                throw;
            }
            sottozone_.UpdateControls(); // the longest strip follows the length
        });
        // Modificato is emitted only after a stored value.
        if (scritto)
            emit Modificato();
        return scritto;
    }
    return false;
}

bool ModelloSottozone::PannelloNeiLimiti(int riga, double pannello)
{
    const db::Recordset& rs = sottozone_.Rs();
    const QVariant lunghezza = rs.ValoreRiga(riga, rs.IndiceCampo(QStringLiteral("Lunghezza")));
    // A sub-zone whose length is not given yet is checked when the list is.
    if (lunghezza.isNull() || lunghezza.toDouble() < 3)
        return true;
    // The longest strip is the sub-zone's length less 1 m, rounded down. A length of 7.5 gives 6,
    // so 6 passes and 7 is refused.
    const double massimo = std::floor(lunghezza.toDouble() - 1);
    if (pannello <= massimo)
        return true;
    const QVariant progressivo = rs.ValoreRiga(riga, rs.IndiceCampo(QStringLiteral("Progressivo")));
    // The designer is told why, under title 70, and nothing is written.
    platform::MsgBox(TestoPannelloTroppoLungo(progressivo.toString(), massimo),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione, app::CaricaTesto(70));
    return false;
}

} // namespace sizing
