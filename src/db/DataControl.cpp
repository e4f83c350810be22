/*
 * Binds widgets to fields of a Recordset opened on its own Database. Refresh opens both from
 * nomeDatabase_, origine_ and valori_, and MostraControlli copies the current row into each bound
 * widget. UpdateRecord writes back only the widgets whose text changed since they were last
 * filled. Each binding remembers, in letto, the text the widget showed after filling, which is how
 * changes are detected. The recordset reports to this object as its observer through
 * PosizioneCambiata, RigaModificata and RigheCambiate. A ModelloTabella made on demand feeds item
 * views, and CollegaVista keeps a view's current row and the recordset's position in step.
 */
#include "db/DataControl.h"

#include "db/Errori.h"
#include "db/ModelloTabella.h"
#include "db/ValoreMostrato.h"
#include "db/ValoreRifiutato.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace db
{

namespace
{
QString TestoNormale(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
} // namespace

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl()
{
    // The recordset is released before the database it was opened on.
    rs_.reset();
    db_.reset();
}

void DataControl::SetRecordSource(const QString& origine, const QVariantList& valori)
{
    origine_ = origine;
    valori_ = valori;
}

void DataControl::Refresh()
{
    // Both objects are built before anything is replaced, so a failing open throws and leaves the
    // old ones in use.
    auto nuovoDb = std::make_unique<Database>(
        nomeDatabase_, solaLettura_ ? Apertura::SolaLettura : Apertura::LetturaScrittura);
    auto nuovoRs = std::make_unique<Recordset>(*nuovoDb, origine_, valori_);
    if (modello_)
        modello_->InizioRicarica();
    // Assigning rs_ first destroys the old recordset while its database still exists.
    rs_ = std::move(nuovoRs);
    db_ = std::move(nuovoDb);
    rs_->ImpostaOsservatore(this);
    if (modello_)
        modello_->FineRicarica();
    MostraControlli();
    emit Aggiornato();
    emit RigaCambiata();
}

Recordset& DataControl::Rs()
{
    // Rs and Db throw until Refresh has run once.
    if (!rs_)
        throw platform::Errore(platform::codici::OggettoNonImpostato,
                               QStringLiteral("Il controllo dati non è stato aggiornato"));
    return *rs_;
}

Database& DataControl::Db()
{
    if (!db_)
        throw platform::Errore(platform::codici::OggettoNonImpostato,
                               QStringLiteral("Il controllo dati non è stato aggiornato"));
    return *db_;
}

int DataControl::RigaCorrente() const
{
    return rs_ ? rs_->AbsolutePosition() : -1;
}

void DataControl::ImpostaRigaCorrente(int riga)
{
    Rs().SetAbsolutePosition(riga);
}

void DataControl::Associa(QWidget* controllo, const QString& campo, Formato formato)
{
    legami_.append({controllo, campo, std::move(formato), QString()});
    // Binding after a Refresh shows the value at once.
    if (rs_)
        MostraControlli();
}

void DataControl::MostraIn(QWidget* controllo, const QString& testo, const QVariant& valore)
{
    if (auto* e = qobject_cast<QLineEdit*>(controllo))
        e->setText(testo);
    else if (auto* l = qobject_cast<QLabel*>(controllo))
        l->setText(testo);
    else if (auto* c = qobject_cast<QCheckBox*>(controllo))
        c->setChecked(!valore.isNull() && valore.toDouble() != 0.0);
    else if (auto* c = qobject_cast<QComboBox*>(controllo)) {
        // An editable list shows any text. It selects an entry only when the text matches one.
        if (c->isEditable()) {
            const int i = c->findText(testo);
            c->setEditText(testo);
            if (i >= 0)
                c->setCurrentIndex(i);
        } else {
            // A text the list does not hold shows as none, never as another
            // entry, and stays stored until the user picks one.
            c->setCurrentIndex(c->findText(testo, Qt::MatchFixedString));
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(controllo))
        p->setPlainText(testo);
    else if (auto* t = qobject_cast<QTextEdit*>(controllo))
        t->setPlainText(testo);
}

void DataControl::UpdateControls()
{
    // The current row is read again from the file before it is shown.
    if (rs_)
        rs_->Rileggi();
    MostraControlli();
}

void DataControl::MostraControlli()
{
    for (Legame& l : legami_)
        MostraLegame(l);
}

void DataControl::MostraLegame(Legame& l)
{
    if (!l.controllo)
        return;
    QVariant v;
    // A value is read only on a row, or while a row is being edited or added (its position can
    // then be -1). Otherwise the widget shows the empty or formatted null.
    if (rs_ && rs_->HaCampo(l.campo) &&
        (rs_->AbsolutePosition() >= 0 || rs_->EditMode() != Recordset::ModoModifica::Nessuna))
        v = (*rs_)[l.campo].Valore();
    const QString testo = l.formato ? l.formato(v) : TestoNormale(v);
    MostraIn(l.controllo, testo, v);
    RicordaValore(l.controllo, v);
    // The text taken back from the widget, not the formatted one, becomes the baseline for
    // ControlloModificato and UpdateRecord.
    l.letto = TestoCasella(l.controllo);
}

bool DataControl::ControlloModificato(const QWidget* controllo) const
{
    for (const Legame& l : legami_)
        if (l.controllo == controllo)
            return TestoCasella(controllo) != l.letto;
    return false;
}

void DataControl::RipristinaControllo(QWidget* controllo)
{
    for (Legame& l : legami_)
        if (l.controllo == controllo)
            MostraLegame(l);
}

void DataControl::UpdateRecord()
{
    Recordset& rs = Rs();
    QVector<int> cambiati;
    for (int i = 0; i < legami_.size(); ++i) {
        const Legame& l = legami_[i];
        if (l.controllo && TestoCasella(l.controllo) != l.letto)
            cambiati << i;
    }
    if (cambiati.isEmpty())
        return;
    // A typed text the field cannot store stops the whole row unwritten.
    for (int i : cambiati) {
        const Legame& l = legami_[i];
        const QString testo = TestoDaLeggere(l.controllo);
        if (!qobject_cast<QCheckBox*>(l.controllo.data()) && !testo.isEmpty() &&
            !rs.Accetta(l.campo, testo))
            throw ValoreRifiutato(l.controllo, l.campo, testo);
    }
    // When the caller has already started an edit, the fields are set and Update is left to the
    // caller.
    const bool giaInModifica = rs.EditMode() != Recordset::ModoModifica::Nessuna;
    if (!giaInModifica)
        rs.Edit();
    try {
        for (int i : cambiati) {
            Legame& l = legami_[i];
            const QString testo = TestoDaLeggere(l.controllo);
            if (qobject_cast<QCheckBox*>(l.controllo.data()))
                rs[l.campo] = QVariant(testo == QLatin1String("1"));
            else
                rs[l.campo] = testo.isEmpty() ? QVariant() : QVariant(testo);
        }
        if (!giaInModifica)
            rs.Update();
    } catch (...) {
        // An edit started here is cancelled on any error, and the error goes on.
        if (!giaInModifica)
            rs.CancelUpdate();
        throw;
    }
    // Baselines move only after a successful write, so a failed row still counts as changed.
    for (int i : cambiati)
        legami_[i].letto = TestoCasella(legami_[i].controllo);
}

ModelloTabella* DataControl::Modello()
{
    if (!modello_)
        modello_ = new ModelloTabella(this);
    return modello_;
}

void DataControl::CollegaVista(QAbstractItemView* vista)
{
    vista->setModel(Modello());
    auto* selezione = vista->selectionModel();
    connect(selezione, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& attuale, const QModelIndex&) {
                // inAggiornamento_ stops the view's own row change, made by allinea, from moving
                // the recordset back.
                if (inAggiornamento_ || !rs_ || !attuale.isValid())
                    return;
                // A view row past the recordset's count is ignored.
                if (attuale.row() != RigaCorrente() && attuale.row() < rs_->RecordCount())
                    ImpostaRigaCorrente(attuale.row());
            });
    QPointer<QAbstractItemView> v(vista);
    auto allinea = [this, v]() {
        if (!v || !v->selectionModel() || !rs_)
            return;
        const int riga = RigaCorrente();
        if (riga < 0 || v->currentIndex().row() == riga)
            return;
        inAggiornamento_ = true;
        const int colonna = qMax(0, v->currentIndex().column());
        v->selectionModel()->setCurrentIndex(modello_->index(riga, colonna),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
        inAggiornamento_ = false;
    };
    // Connected with the view as context, so the connections end when the view is destroyed. The
    // QPointer also covers a call made after that.
    connect(this, &DataControl::RigaCambiata, vista, allinea);
    connect(this, &DataControl::Aggiornato, vista, allinea);
    allinea();
}

void DataControl::PosizioneCambiata()
{
    // A move of the recordset refills every bound widget before views are told.
    MostraControlli();
    emit RigaCambiata();
}

void DataControl::RigaModificata(int riga)
{
    if (modello_)
        modello_->RigaCambiata(riga);
    emit RigaAggiornata(riga);
}

void DataControl::RigheCambiate()
{
    // A change in the set of rows reloads the whole model.
    if (modello_)
        modello_->Ricarica();
}

} // namespace db
