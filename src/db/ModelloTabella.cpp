/*
 * Presents the data control's open recordset as a Qt table model, reading row count, column count,
 * values and flags from `controllo_->Rs()` on every call. The model itself keeps only captions,
 * formatters and read-only marks, each keyed by lower-case field name. Edits and deletions first
 * move the control's current row, then go through the recordset's Edit/Update or Delete. A
 * `platform::Errore` is caught and reported through `ErroreScrittura`. Boolean columns answer
 * `CheckStateRole` instead of `DisplayRole`. The data control drives full resets through
 * `Ricarica`, `InizioRicarica` and `FineRicarica`, and single-row refreshes through
 * `RigaCambiata`.
 */
#include "db/ModelloTabella.h"

#include "db/DataControl.h"

#include "platform/Errore.h"

namespace db
{

ModelloTabella::ModelloTabella(DataControl* controllo)
    : QAbstractTableModel(controllo), controllo_(controllo)
{
}

int ModelloTabella::Colonna(const QString& campo) const
{
    // Gives -1 while the control is closed, so captions or formats set before opening are only
    // stored.
    return controllo_->Aperto() ? controllo_->Rs().IndiceCampo(campo) : -1;
}

void ModelloTabella::ImpostaIntestazione(const QString& campo, const QString& intestazione)
{
    // Stored under the lower-case name because `headerData` looks captions up with the lower-cased
    // `FieldName`. A caption set for a field that is not present yet still applies once it
    // appears.
    intestazioni_.insert(campo.toLower(), intestazione);
    // The header is repainted only when the field is a column right now.
    const int c = Colonna(campo);
    if (c >= 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
}

void ModelloTabella::ImpostaFormato(const QString& campo, Formato formato)
{
    formati_.insert(campo.toLower(), std::move(formato));
    const int c = Colonna(campo);
    // Only `DisplayRole` uses the formatter, so the whole column is refreshed. With no rows,
    // `index(-1, c)` would be invalid, hence the `rowCount()` check.
    if (c >= 0 && rowCount() > 0)
        emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

void ModelloTabella::ImpostaSolaLettura(const QString& campo, bool solaLettura)
{
    // No signal is emitted; views ask `flags` again the next time they need it.
    soloLettura_.insert(campo.toLower(), solaLettura);
}

int ModelloTabella::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent has no children.
    if (parent.isValid() || !controllo_->Aperto())
        return 0;
    return controllo_->Rs().RecordCount();
}

int ModelloTabella::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !controllo_->Aperto())
        return 0;
    return controllo_->Rs().FieldCount();
}

bool ModelloTabella::Booleano(int colonna) const
{
    return controllo_->Rs().CampoBooleano(colonna);
}

QVariant ModelloTabella::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid() || !controllo_->Aperto())
        return {};
    const Recordset& rs = controllo_->Rs();
    // Views can ask for indexes left over after the recordset shrank and before a reset; these get
    // an empty value.
    if (indice.row() >= rs.RecordCount() || indice.column() >= rs.FieldCount())
        return {};
    const QVariant v = rs.ValoreRiga(indice.row(), indice.column());
    const bool booleano = Booleano(indice.column());
    // Boolean cells only show a check box: `DisplayRole` gives nothing, so no "true"/"false" text
    // is drawn. A null value gives no check state at all.
    if (booleano) {
        if (ruolo == Qt::CheckStateRole)
            return v.isNull() ? QVariant() : QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked);
        if (ruolo == Qt::EditRole)
            return v;
        return {};
    }
    if (ruolo == Qt::EditRole)
        return v;
    if (ruolo == Qt::DisplayRole) {
        const auto f = formati_.constFind(rs.FieldName(indice.column()).toLower());
        // A formatter stored as an empty `std::function` is skipped.
        if (f != formati_.constEnd() && *f)
            return (*f)(v);
        // Null is shown as an empty string.
        return v.isNull() ? QVariant(QString()) : v;
    }
    return {};
}

bool ModelloTabella::setData(const QModelIndex& indice, const QVariant& valore, int ruolo)
{
    // Refuses cells that `flags` marks neither editable nor checkable: fields outside the base
    // table, read-only marks, or a recordset that cannot be updated.
    if (!indice.isValid() || !(flags(indice) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QVariant v = valore;
    if (Booleano(indice.column())) {
        // The check state arrives as an int (`Qt::Checked` or `Qt::Unchecked`) and becomes a bool
        // before it is assigned.
        if (ruolo == Qt::CheckStateRole)
            v = QVariant(valore.toInt() == Qt::Checked);
        else if (ruolo != Qt::EditRole)
            return false;
    } else if (ruolo != Qt::EditRole) {
        return false;
    }
    Recordset& rs = controllo_->Rs();
    try {
        // Edit and Update act on the recordset's current row, so the control is moved to the
        // edited row first.
        controllo_->ImpostaRigaCorrente(indice.row());
        rs.Edit();
        rs[indice.column()] = v;
        rs.Update();
    } catch (const platform::Errore& e) {
        // After a failure in Edit, the assignment or Update, the recordset is taken out of edit
        // mode so that the next move or edit starts from no pending change.
        if (rs.EditMode() != Recordset::ModoModifica::Nessuna)
            rs.CancelUpdate();
        emit ErroreScrittura(e.Numero(), e.Descrizione());
        return false;
    }
    return true;
}

Qt::ItemFlags ModelloTabella::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (!indice.isValid() || !controllo_->Aperto())
        return f;
    const Recordset& rs = controllo_->Rs();
    const bool scrivibile = rs.CampoAggiornabile(indice.column()) &&
                            !soloLettura_.value(rs.FieldName(indice.column()).toLower(), false);
    if (Booleano(indice.column())) {
        if (scrivibile)
            f |= Qt::ItemIsUserCheckable;
    } else if (scrivibile) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant ModelloTabella::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole)
        return {};
    if (orientamento == Qt::Vertical)
        return sezione + 1;
    if (!controllo_->Aperto() || sezione < 0 || sezione >= controllo_->Rs().FieldCount())
        return {};
    const QString nome = controllo_->Rs().FieldName(sezione);
    return intestazioni_.value(nome.toLower(), nome);
}

bool ModelloTabella::removeRows(int riga, int quante, const QModelIndex& parent)
{
    if (parent.isValid() || !controllo_->Aperto() || quante <= 0)
        return false;
    Recordset& rs = controllo_->Rs();
    // Ranges past the end are refused: for example, `riga` 3 with `quante` 2 on 4 rows.
    if (!rs.Aggiornabile() || riga < 0 || riga + quante > rs.RecordCount())
        return false;
    try {
        for (int i = 0; i < quante; ++i) {
            // Each pass selects index `riga` again before `Delete`. This removes consecutive rows
            // only if a delete closes the gap in row numbering.
            controllo_->ImpostaRigaCorrente(riga);
            rs.Delete();
        }
    } catch (const platform::Errore& e) {
        emit ErroreScrittura(e.Numero(), e.Descrizione());
        return false;
    }
    // The current row is clamped to the new last row. For example, deleting rows 3–4 of 5 leaves 3
    // rows and selects row 2. With no rows left, no row is set.
    if (rs.RecordCount() > 0)
        controllo_->ImpostaRigaCorrente(qMin(riga, rs.RecordCount() - 1));
    return true;
}

void ModelloTabella::Ricarica()
{
    // An empty reset pair makes views query counts, headers and data again from scratch.
    beginResetModel();
    endResetModel();
}

void ModelloTabella::RigaCambiata(int riga)
{
    // Rows outside the current count are ignored; the signal covers every column of the row.
    if (riga >= 0 && riga < rowCount())
        emit dataChanged(index(riga, 0), index(riga, columnCount() - 1));
}

} // namespace db
