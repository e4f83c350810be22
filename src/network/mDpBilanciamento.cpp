/*
 * Shows the balancing table and follows the chosen circuit in the project's pipe data. The
 * constructor sets up a read-only data control on StampaDPBilanciamento and routes its row-change
 * signal, through the error handler, to grdBilanciamenti_RowColChange. exec applies the database
 * name given by SetDBName, rereads the table, sets captions and number formats and widens the
 * window to fit them. Each row change looks up the row's Tratto_andata among the Nodi values of
 * the project's pipe control and makes the matching row current there.
 */
#include "network/mDpBilanciamento.h"

#include "app/GestioneErrori.h"
#include "app/NumeriLingua.h"
#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "project/mProgetto.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace network
{

mDpBilanciamento::mDpBilanciamento(QWidget* parent)
    : QDialog(parent), dbBilanciamenti_(std::make_unique<db::DataControl>())
{
    setObjectName(QStringLiteral("mDpBilanciamento"));
    auto* corpo = new QVBoxLayout(this);
    QLabel* titolo = app::Didascalia(125, this);
    titolo->setObjectName(QStringLiteral("lblDatiGenerali"));
    corpo->addWidget(titolo);
    grdBilanciamenti_ = new QTableView(this);
    grdBilanciamenti_->setObjectName(QStringLiteral("grdBilanciamenti"));
    grdBilanciamenti_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBilanciamenti_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBilanciamenti_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBilanciamenti_->horizontalHeader()->setStretchLastSection(true);
    grdBilanciamenti_->setMinimumSize(480, 360);
    grdBilanciamenti_->verticalHeader()->setDefaultSectionSize(
        grdBilanciamenti_->fontMetrics().height() + 6);
    corpo->addWidget(grdBilanciamenti_, 1);
    dbBilanciamenti_->SetReadOnly(true);
    // rowid order keeps the circuits in the order the rows were written.
    dbBilanciamenti_->SetRecordSource(QStringLiteral(
        "SELECT Tratto_andata, Portata, DPBil FROM StampaDPBilanciamento ORDER BY rowid"));
    connect(dbBilanciamenti_.get(), &db::DataControl::RigaCambiata, this, [this] {
        // Errors raised while following a row go to app::ConGestioneErrori instead of escaping the
        // signal.
        app::ConGestioneErrori(QString(), [this] { grdBilanciamenti_RowColChange(); });
    });
}

mDpBilanciamento::~mDpBilanciamento() = default;

int mDpBilanciamento::exec()
{
    db::DataControl& dati = *dbBilanciamenti_;
    // The name is applied on each exec, so SetDBName must come before exec; Refresh rereads the
    // table every time.
    dati.SetDatabaseName(dbName_);
    dati.Refresh();
    db::ModelloTabella* modello = dati.Modello();
    grdBilanciamenti_->setModel(modello);
    dati.CollegaVista(grdBilanciamenti_);
    setWindowTitle(app::CaricaTesto(124));
    const struct {
        const char* campo;
        int chiave;
    } colonne[] = {{"Tratto_andata", 126}, {"Portata", 127}, {"DPBil", 128}};
    for (const auto& c : colonne)
        modello->ImpostaIntestazione(QLatin1String(c.campo), app::CaricaTesto(c.chiave));
    // Only the two numeric columns get the language's number format; Tratto_andata shows as
    // stored.
    for (const char* campo : {"Portata", "DPBil"})
        modello->ImpostaFormato(QLatin1String(campo), app::FormatoInLingua());
    // Wide enough for every caption in every language: the columns sized
    // to their contents, the last one too, before it takes the rest.
    QHeaderView* testata = grdBilanciamenti_->horizontalHeader();
    // Stretching is off while sizing, so the last column is measured at its content width rather
    // than at the space left over.
    testata->setStretchLastSection(false);
    grdBilanciamenti_->resizeColumnsToContents();
    // E.g. header 30 + scroll bar 17 + frames 2 + columns 80, 90, 70 gives 289, so the 480 minimum
    // is kept.
    int larghezza = grdBilanciamenti_->verticalHeader()->sizeHint().width() +
                    grdBilanciamenti_->verticalScrollBar()->sizeHint().width() +
                    2 * grdBilanciamenti_->frameWidth();
    for (int c = 0; c < testata->count(); ++c)
        larghezza += testata->sectionSize(c);
    testata->setStretchLastSection(true);
    grdBilanciamenti_->setMinimumWidth(std::max(480, larghezza));
    app::TraduciForm(this);
    return QDialog::exec();
}

void mDpBilanciamento::grdBilanciamenti_RowColChange()
{
    db::DataControl& dati = *dbBilanciamenti_;
    // Without a project, or with either control not open, a row change does nothing.
    if (!progetto_ || !dati.Aperto())
        return;
    db::Recordset& righe = dati.Rs();
    if (righe.EOF_() || righe.BOF_() || righe["Tratto_andata"].IsNull())
        return;
    const QString tratto = righe["Tratto_andata"].Testo();
    db::DataControl& tubi = progetto_->DataDatiTubazioni();
    if (!tubi.Aperto())
        return;
    db::Recordset& rs = tubi.Rs();
    const int c = rs.IndiceCampo(QStringLiteral("Nodi"));
    if (c < 0)
        return;
    // Compares every row's Nodi as text; the first match becomes current, and with no match the
    // pipe grid stays where it was.
    for (int r = 0; r < rs.RecordCount(); ++r)
        if (rs.ValoreRiga(r, c).toString() == tratto) {
            tubi.ImpostaRigaCorrente(r);
            return;
        }
}

} // namespace network
