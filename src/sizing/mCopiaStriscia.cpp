/*
 * Lets the user pick another zone (mode 1) or another strip row (mode 2) of the same project and
 * copy its data onto the row whose ID is idSRC_. Form_Load opens a read-only query that lists
 * every other row and binds it to whichever of the two grids the mode uses. The Copy button, or a
 * double-click on either grid, runs cmdCopia_Click. That call writes the copy through CopiaZona or
 * CopiaStriscia, each in its own transaction on a fresh connection, then accepts the dialog.
 * Esegui shows the dialog, or hands it to a replacement function that ImpostaEsecuzione installs.
 */
#include "sizing/mCopiaStriscia.h"

#include "app/GestioneErrori.h"
#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/ModelloTabella.h"
#include "db/Recordset.h"
#include "platform/Errore.h"
#include "sizing/LarghezzaGriglia.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sizing
{
namespace
{

// Holds the replacement for exec in a function-local static, so every dialog shares one
// replacement until it is reset.
std::function<int(mCopiaStriscia&)>& esecuzione()
{
    static std::function<int(mCopiaStriscia&)> e;
    return e;
}

// Field names copied from the chosen zone onto the edited zone, spelled exactly as the DatiZone
// columns are.
const char* const campiZona[] = {"Descrizione",   "Altezza CL",    "Temperatura",   "Fabbisogno",
                                 "SPiantaZonaCS", "AltezzaZonaCS", "RicambiZonaCS", "DTZonaCS",
                                 "QTotaleZonaCS", "PercentualeCC", "TipoDiCalcolo"};
// Field names copied between DatiCalidorane rows; the ID, IDZona and the stored results are not
// among them.
const char* const campiStriscia[] = {"Modello",          "LarghezzaStriscia", "NLinee",
                                     "Orientamento",     "TipoDiCalcolo",     "lblQuantLinee",
                                     "lblAndataRitorno", "TipoAndataRitorno", "ValoreY"};

// Builds a read-only grid that selects one whole row at a time, so the current row is always the
// one the copy reads.
QTableView* Griglia(const QString& nome, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

// Reads a database value as a number, with a null read as 0, so a missing surface or height gives
// a volume of 0 rather than an error.
double Numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

// Only the grid the mode needs is shown later. Form_Load binds and sizes it, and until then
// neither grid has a model.
mCopiaStriscia::mCopiaStriscia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mCopiaStriscia"));
    dbDatiCalidSrc_ = new db::DataControl(this);
    lblCaption = new QLabel(this);
    grdElencoZone = Griglia(QStringLiteral("grdElencoZone"), this);
    grdElencoCalid = Griglia(QStringLiteral("grdElencoCalid"), this);
    const app::PulsantiDialogo comandi = app::CreaPulsantiDialogo(this, QStringLiteral("cmdCopia"));
    cmdCopia = comandi.ok;
    cmdAnnulla = comandi.annulla;

    auto* v = new QVBoxLayout(this);
    v->addWidget(lblCaption);
    v->addWidget(grdElencoZone, 1);
    v->addWidget(grdElencoCalid, 1);
    QHBoxLayout* pulsanti = comandi.riga;
    v->addLayout(pulsanti);
    resize(460, 320);

    connect(cmdCopia, &QPushButton::clicked, this, [this] { cmdCopia_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    for (QTableView* g : {grdElencoZone, grdElencoCalid})
        connect(g, &QTableView::doubleClicked, this, [this] { cmdCopia_Click(); });
}

// Hides every column, then shows only the named fields in the order the list gives. For each name
// the search runs from the last field down, so the first match found is the rightmost one.
// moveSection then places that column at the name's index in the list. A name with no matching
// field is skipped, and the columns after it keep the positions it would have pushed them to.
void mCopiaStriscia::MostraColonne(QTableView* griglia, const QStringList& campi)
{
    db::ModelloTabella* m = dbDatiCalidSrc_->Modello();
    for (int c = 0; c < m->columnCount(); ++c)
        griglia->setColumnHidden(c, true);
    // The zone's own number and description come last in the strip list.
    const db::Recordset& rs = dbDatiCalidSrc_->Rs();
    for (const QString& campo : campi) {
        int colonna = -1;
        for (int c = rs.FieldCount() - 1; c >= 0 && colonna < 0; --c)
            if (rs.FieldName(c).compare(campo, Qt::CaseInsensitive) == 0)
                colonna = c;
        if (colonna >= 0) {
            griglia->setColumnHidden(colonna, false);
            griglia->horizontalHeader()->moveSection(
                griglia->horizontalHeader()->visualIndex(colonna), int(campi.indexOf(campo)));
        }
    }
}

// The list leaves out idSRC_, so a row can never be copied onto itself. Copy is enabled only when
// at least one other row exists.
void mCopiaStriscia::Form_Load()
{
    chiusoConOK_ = false;
    dbDatiCalidSrc_->SetDatabaseName(nomeProgetto_);
    dbDatiCalidSrc_->SetReadOnly(true);
    const bool zone = modo_ == 1;
    if (zone) {
        lblCaption->setText(app::CaricaTesto(24));
        dbDatiCalidSrc_->SetRecordSource(
            QStringLiteral("SELECT DatiZone.* FROM DatiZone WHERE DatiZone.ID <> ? "
                           "ORDER BY DatiZone.Zona"),
            {idSRC_});
    } else {
        lblCaption->setText(app::CaricaTesto(21));
        dbDatiCalidSrc_->SetRecordSource(
            QStringLiteral("SELECT DatiCalidorane.*, DatiZone.Zona, DatiZone.Descrizione "
                           "FROM DatiZone INNER JOIN DatiCalidorane "
                           "ON DatiZone.ID = DatiCalidorane.IDZona "
                           "WHERE DatiCalidorane.ID <> ? ORDER BY DatiZone.Zona"),
            {idSRC_});
    }
    dbDatiCalidSrc_->Refresh();
    db::ModelloTabella* m = dbDatiCalidSrc_->Modello();
    m->ImpostaIntestazione(QStringLiteral("Zona"), app::CaricaTesto(22));
    m->ImpostaIntestazione(QStringLiteral("Descrizione"), app::CaricaTesto(19));
    m->ImpostaIntestazione(QStringLiteral("Modello"), app::CaricaTesto(23));
    QTableView* lista = zone ? grdElencoZone : grdElencoCalid;
    dbDatiCalidSrc_->CollegaVista(lista);
    MostraColonne(lista, zone ? QStringList{"Zona", "Descrizione"}
                              : QStringList{"Zona", "Modello", "Descrizione"});
    // Every column as wide as its longest text, the grid as wide as its columns.
    lista->resizeColumnsToContents();
    AllargaGriglia(*lista);
    grdElencoZone->setVisible(zone);
    grdElencoCalid->setVisible(!zone);
    setWindowTitle(app::CaricaTesto(20));
    app::TraduciForm(this);
    cmdCopia->setEnabled(dbDatiCalidSrc_->Rs().RecordCount() > 0);
}

int mCopiaStriscia::exec()
{
    Form_Load();
    return QDialog::exec();
}

// If a replacement has been installed, it runs in place of the modal loop and its return value is
// passed on. An empty function falls back to exec, which calls Form_Load first.
int mCopiaStriscia::Esegui(mCopiaStriscia& dialogo)
{
    if (esecuzione())
        return esecuzione()(dialogo);
    return dialogo.exec();
}

void mCopiaStriscia::ImpostaEsecuzione(std::function<int(mCopiaStriscia&)> e)
{
    esecuzione() = std::move(e);
}

// Nothing happens unless the list is open and has a current row. The dialog closes only when the
// copy succeeds. If the copy fails, the dialog stays open and chiusoConOK_ keeps the false value
// that Form_Load set.
void mCopiaStriscia::cmdCopia_Click()
{
    if (!dbDatiCalidSrc_->Aperto() || dbDatiCalidSrc_->RigaCorrente() < 0)
        return;
    const bool copiato = app::ConGestioneErrori(
        QStringLiteral("cmdCopia_Click"), [this] { modo_ == 1 ? CopiaZona() : CopiaStriscia(); },
        app::AbortPassaAlChiamante);
    if (!copiato)
        return;
    chiusoConOK_ = true;
    accept();
}

void mCopiaStriscia::cmdAnnulla_Click()
{
    chiusoConOK_ = false;
    reject();
}

// The source ID comes from the list's current row. Both rows are read again through the project
// connection, so the copy uses what is stored rather than what the grid shows.
void mCopiaStriscia::CopiaZona()
{
    const qint32 idOrigine = qint32(dbDatiCalidSrc_->Rs()[QStringLiteral("ID")].Lungo());
    db::Database progetto(nomeProgetto_);
    db::Transaction tx(progetto);
    db::Recordset origine(progetto, QStringLiteral("SELECT * FROM DatiZone WHERE ID = ?"),
                          {idOrigine});
    db::Recordset destinazione(progetto, QStringLiteral("SELECT * FROM DatiZone WHERE ID = ?"),
                               {idSRC_});
    // If the source row is missing, its ID goes into the message. Otherwise the missing row is the
    // edited one and idSRC_ is named.
    if (origine.EOF_() || destinazione.EOF_())
        throw platform::Errore(platform::codici::ChiamataNonValida,
                               app::CaricaTesto(883).arg(origine.EOF_() ? idOrigine : idSRC_));
    destinazione.Edit();
    for (const char* campo : campiZona)
        destinazione[campo] = origine[campo].Valore();
    // The volume combines the edited zone's own floor area with the copied height. For example,
    // Sup_pianta 50 and Altezza CL 2.7 give 135, which is written to both volume fields.
    const double volume =
        Numero(destinazione["Sup_pianta"].Valore()) * Numero(origine["Altezza CL"].Valore());
    destinazione["VolumeZona"] = volume;
    destinazione["VolumeZonaCB"] = volume;
    destinazione.Update();
    // Replaces the edited zone's simplified-calculation elements with copies of the source zone's,
    // inserted in the source's rowid order and keyed to idSRC_.
    progetto.Execute(QStringLiteral("DELETE FROM ZoneCalcSemplificato WHERE IDZona = ?"), {idSRC_});
    progetto.Execute(
        QStringLiteral("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura, Trasmittanza, "
                       "CoefEsposizione, Sup, DT, Fabbisogno) SELECT ?, Struttura, Trasmittanza, "
                       "CoefEsposizione, Sup, DT, Fabbisogno FROM ZoneCalcSemplificato "
                       "WHERE IDZona = ? ORDER BY rowid"),
        {idSRC_, idOrigine});
    // Commit is reached only after both row writes and the element copy have returned without
    // throwing.
    tx.Commit();
}

void mCopiaStriscia::CopiaStriscia()
{
    const qint32 idOrigine = qint32(dbDatiCalidSrc_->Rs()[QStringLiteral("ID")].Lungo());
    db::Database progetto(nomeProgetto_);
    db::Transaction tx(progetto);
    db::Recordset origine(progetto, QStringLiteral("SELECT * FROM DatiCalidorane WHERE ID = ?"),
                          {idOrigine});
    db::Recordset destinazione(
        progetto, QStringLiteral("SELECT * FROM DatiCalidorane WHERE ID = ?"), {idSRC_});
    if (origine.EOF_() || destinazione.EOF_())
        throw platform::Errore(platform::codici::ChiamataNonValida,
                               app::CaricaTesto(884).arg(origine.EOF_() ? idOrigine : idSRC_));
    destinazione.Edit();
    for (const char* campo : campiStriscia)
        destinazione[campo] = origine[campo].Valore();
    destinazione.Update();
    tx.Commit();
}

} // namespace sizing
