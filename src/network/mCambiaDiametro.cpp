/*
 * Builds and runs the pipe-change dialog. The constructor points a read-only data control at the
 * Tubazioni table of the given archive, reading the name and use columns of the chosen language,
 * and lays out a caption, a label for the current pipe and a table that selects one whole row.
 * exec rereads the data, shows only DNom and Denominazione, and places the recordset on
 * IDNuovoTubo before running the dialog. OK or a double-click goes through cmdOK_Click, which
 * copies the current row's id and DN into the public fields and sets ChiusoConOK; Cancel rejects
 * and leaves them as they were.
 */
#include "network/mCambiaDiametro.h"

#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "sizing/ArchivioCalidorane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace network
{

mCambiaDiametro::mCambiaDiametro(const QString& archivio, int lingua, QWidget* parent)
    : QDialog(parent), dbDiametriTubazioni_(std::make_unique<db::DataControl>())
{
    setObjectName(QStringLiteral("mCambiaDiametro"));
    sizing::ColonnaLingua(lingua); // refuses an offset that names no column
    dbDiametriTubazioni_->SetDatabaseName(archivio);
    dbDiametriTubazioni_->SetReadOnly(true);
    // With offset 1000 the query reads D1000 and I1000 as Denominazione and Impiego; rowid after
    // DInt keeps rows with equal inside diameters in a stable order.
    dbDiametriTubazioni_->SetRecordSource(
        QStringLiteral("SELECT ID_Tubo, D%1 AS Denominazione, I%1 AS Impiego, DNom, DExt, DInt "
                       "FROM Tubazioni ORDER BY DInt, rowid")
            .arg(lingua));

    auto* corpo = new QVBoxLayout(this);
    QLabel* testata = app::Didascalia(16, this);
    testata->setObjectName(QStringLiteral("lblTitolo"));
    corpo->addWidget(testata);
    auto* attuale = new QHBoxLayout;
    attuale->addWidget(app::Didascalia(17, this));
    lblDiametroAttuale_ = new QLabel(this);
    lblDiametroAttuale_->setObjectName(QStringLiteral("lblDiametroAttuale"));
    lblDiametroAttuale_->setFrameShape(QFrame::StyledPanel);
    // Sized for a sample DN text, so the framed label keeps its width while exec leaves it empty.
    lblDiametroAttuale_->setMinimumWidth(
        lblDiametroAttuale_->fontMetrics().horizontalAdvance(QStringLiteral("DN 0000000")));
    attuale->addWidget(lblDiametroAttuale_);
    attuale->addStretch(1);
    corpo->addLayout(attuale);

    grdDatiTubi_ = new QTableView(this);
    grdDatiTubi_->setObjectName(QStringLiteral("grdDatiTubi"));
    grdDatiTubi_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatiTubi_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDatiTubi_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatiTubi_->verticalHeader()->hide();
    grdDatiTubi_->verticalHeader()->setDefaultSectionSize(grdDatiTubi_->fontMetrics().height() + 6);
    grdDatiTubi_->horizontalHeader()->setStretchLastSection(true);
    grdDatiTubi_->setMinimumSize(420, 300);
    corpo->addWidget(grdDatiTubi_, 1);
    // A double-click takes the same path as OK, so it accepts whatever row the recordset is on.
    connect(grdDatiTubi_, &QTableView::doubleClicked, this, [this] { cmdOK_Click(); });

    const auto [ok, annulla, pulsanti] = app::CreaPulsantiDialogo(this);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    corpo->addLayout(pulsanti);
}

mCambiaDiametro::~mCambiaDiametro() = default;

int mCambiaDiametro::exec()
{
    // Reset on each show, so an OK from an earlier use of the dialog does not carry over.
    ChiusoConOK = false;
    db::DataControl& dati = *dbDiametriTubazioni_;
    dati.Refresh();
    db::ModelloTabella* modello = dati.Modello();
    grdDatiTubi_->setModel(modello);
    dati.CollegaVista(grdDatiTubi_);
    // Every column is hidden first, so ID_Tubo, Impiego, DExt and DInt are read but only the two
    // listed below are shown.
    for (int c = 0; c < modello->columnCount(); ++c)
        grdDatiTubi_->setColumnHidden(c, true);
    const struct {
        const char* campo;
        int chiave;
    } colonne[] = {{"DNom", 18}, {"Denominazione", 19}};
    QHeaderView* testata = grdDatiTubi_->horizontalHeader();
    for (int i = 0; i < 2; ++i) {
        const QString campo = QLatin1String(colonne[i].campo);
        const int c = modello->Colonna(campo);
        modello->ImpostaIntestazione(campo, app::CaricaTesto(colonne[i].chiave));
        grdDatiTubi_->setColumnHidden(c, false);
        // Moves DNom to visual position 0 and Denominazione to 1, whatever their order in the
        // query.
        testata->moveSection(testata->visualIndex(c), i);
    }
    grdDatiTubi_->resizeColumnsToContents();
    setWindowTitle(app::CaricaTesto(15));
    app::TraduciForm(this);

    // The segment's pipe, when the archive still has it, is the chosen row.
    lblDiametroAttuale_->clear();
    db::Recordset& rs = dati.Rs();
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        // With IDNuovoTubo 0, or an id the archive no longer has, the first row stays chosen and
        // the label stays empty.
        if (IDNuovoTubo != 0) {
            rs.FindFirst(QStringLiteral("ID_Tubo"), IDNuovoTubo);
            if (rs.NoMatch())
                rs.MoveFirst();
            else
                lblDiametroAttuale_->setText(rs["DNom"].Testo());
        }
    }
    return QDialog::exec();
}

void mCambiaDiametro::cmdOK_Click()
{
    db::Recordset& rs = dbDiametriTubazioni_->Rs();
    // Without a current row nothing is taken and the dialog stays open.
    if (rs.RecordCount() == 0 || rs.EOF_() || rs.BOF_())
        return; // an empty archive: nothing to choose
    IDNuovoTubo = qint32(rs["ID_Tubo"].Lungo());
    DNNuovoTubo = rs["DNom"].Testo();
    ChiusoConOK = true;
    accept();
}

} // namespace network
