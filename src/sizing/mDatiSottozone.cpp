/*
 * Runs the sub-zone dialog for one zone. It shows the zone's fields and a grid of its sub-zones
 * ordered by Progressivo, and lets the user add or delete rows, start defining sub-zones from the
 * drawing, or close. Two data controls work on the project database: one holds the single zone
 * row, the other holds the sub-zones, and ModelloSottozone wraps the second for the grid.
 * Form_Load runs once, at the first exec(). Exit and the window's close run the length check once,
 * and any change sets modificatoDati_, which is passed on to the strip dialog as a modified
 * record.
 */
#include "sizing/mDatiSottozone.h"

#include "app/DelegatoNumeri.h"
#include "app/GestioneErrori.h"
#include "app/NumeriLingua.h"
#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/ModelloTabella.h"
#include "db/Recordset.h"
#include "platform/MessageService.h"
#include "sizing/BarraComandi.h"
#include "sizing/LarghezzaGriglia.h"
#include "sizing/ModelloSottozone.h"
#include "ui/buttonbar/sdBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace sizing
{
namespace
{

// Int(Lunghezza - 1): the longest strip a sub-zone takes, rounded down.
const QString sqlSottozone = QStringLiteral(
    "SELECT IDSottozona, IDZona, Progressivo, Lunghezza, LunghezzaCalid, "
    "CAST(Lunghezza - 1 AS INTEGER) - (Lunghezza - 1 < CAST(Lunghezza - 1 AS INTEGER)) "
    "AS LunghMax FROM DatiSottozone WHERE IDZona = ? ORDER BY Progressivo");

// Null database values read as 0, so a missing length fails the minimum-length checks.
double Numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// Makes a sunken display label for one zone field.
QLabel* Campo(const QString& nome, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(60);
    return l;
}

using app::Didascalia;

} // namespace

// Edits in the grid model set modificatoDati_, which Chiusura later passes on to the strip dialog.
mDatiSottozone::mDatiSottozone(QWidget* parent) : QDialog(parent)
{
    dbDatiZone_ = new db::DataControl(this);
    dbDatiSottozone_ = new db::DataControl(this);
    modello_ = new ModelloSottozone(*dbDatiSottozone_, this);
    connect(modello_, &ModelloSottozone::Modificato, this, [this] { modificatoDati_ = true; });
    CreaControlli();
}

mDatiSottozone::~mDatiSottozone() = default;

void mDatiSottozone::CreaControlli()
{
    setObjectName(QStringLiteral("mDatiSottozone"));
    tlbOpzioni = new buttonbar::sdBar(this);
    tlbOpzioni->setObjectName(QStringLiteral("tlbOpzioni"));
    connect(tlbOpzioni, &buttonbar::sdBar::BtnClick, this,
            [this](qint16 indice, const QString&) { tlbOpzioni_BtnClick(indice); });

    auto* dettaglio = new QGroupBox(this);
    app::ImpostaChiave(dettaglio, 701);
    auto* g = new QGridLayout(dettaglio);
    lblNumeroZona = Campo(QStringLiteral("lblNumeroZona"), dettaglio);
    lblDescrizioneZona = Campo(QStringLiteral("lblDescrizioneZona"), dettaglio);
    lblLatoXZona = Campo(QStringLiteral("lblLatoXZona"), dettaglio);
    lblLatoYZona = Campo(QStringLiteral("lblLatoYZona"), dettaglio);
    g->addWidget(Didascalia(35, dettaglio), 0, 0);
    g->addWidget(lblNumeroZona, 0, 1);
    g->addWidget(Didascalia(36, dettaglio), 0, 2);
    g->addWidget(lblDescrizioneZona, 0, 3, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("("), dettaglio), 1, 2, Qt::AlignRight);
    g->addWidget(lblLatoXZona, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("m x"), dettaglio), 1, 4);
    g->addWidget(lblLatoYZona, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("m )"), dettaglio), 1, 6);
    chkMostraSuddiv = new QCheckBox(dettaglio);
    chkMostraSuddiv->setObjectName(QStringLiteral("chkMostraSuddiv"));
    app::ImpostaChiave(chkMostraSuddiv, 906);
    g->addWidget(chkMostraSuddiv, 2, 0, 1, 7);
    g->setColumnStretch(7, 1);
    // A click stores the zone row at once, including the MostraSuddivisioni field bound in
    // Form_Load; errors are reported, not thrown.
    connect(chkMostraSuddiv, &QCheckBox::clicked, this, [this] {
        app::ConGestioneErrori(QStringLiteral("chkMostraSuddiv"),
                               [this] { dbDatiZone_->UpdateRecord(); });
    });

    auto* elenco = new QGroupBox(this);
    app::ImpostaChiave(elenco, 702);
    auto* v = new QVBoxLayout(elenco);
    grdSottozone = new QTableView(elenco);
    grdSottozone->setObjectName(QStringLiteral("grdSottozone"));
    grdSottozone->setMinimumSize(460, 180);
    grdSottozone->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSottozone->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSottozone->horizontalHeader()->setStretchLastSection(true);
    // Lengths typed in the language's decimal sign, as in every grid.
    grdSottozone->setItemDelegate(new app::DelegatoNumeri(grdSottozone));
    v->addWidget(grdSottozone);

    auto* destra = new QVBoxLayout;
    destra->addWidget(dettaglio);
    destra->addWidget(elenco, 1);
    auto* principale = new QHBoxLayout(this);
    principale->addWidget(tlbOpzioni);
    principale->addLayout(destra, 1);
}

void mDatiSottozone::PreparaBarra()
{
    static const PulsanteBarra pulsanti[] = {
        {55, 56, ":/icons/esci.svg"},      {57, 58, ":/icons/indietro.svg"},
        {59, 60, ":/icons/avanti.svg"},    {691, 692, ":/icons/nuovo.svg"},
        {693, 694, ":/icons/elimina.svg"}, {695, 696, ":/icons/disegno.svg"}};
    PreparaBarraComandi(*tlbOpzioni, pulsanti);
}

// caricata_ makes the load happen only once, so a second exec() keeps the bindings and the current
// flags.
void mDatiSottozone::Form_Load()
{
    if (caricata_)
        return;
    caricata_ = true;
    chiusoConOK_ = false;
    modificatoDati_ = false;
    // The length check is armed on load; a completed Chiusura or DaDisegno turns it off.
    daControllare_ = true;
    chiusa_ = false;
    dbDatiZone_->SetDatabaseName(nomeProgetto_);
    dbDatiZone_->SetRecordSource(QStringLiteral("SELECT * FROM DatiZone WHERE ID = ?"), {idZona_});
    dbDatiZone_->Refresh();
    const auto lato = app::FormatoInLingua(2);
    dbDatiZone_->Associa(lblNumeroZona, QStringLiteral("Zona"));
    dbDatiZone_->Associa(lblDescrizioneZona, QStringLiteral("Descrizione"));
    dbDatiZone_->Associa(lblLatoXZona, QStringLiteral("LatoX"), lato);
    dbDatiZone_->Associa(lblLatoYZona, QStringLiteral("LatoY"), lato);
    dbDatiZone_->Associa(chkMostraSuddiv, QStringLiteral("MostraSuddivisioni"));

    dbDatiSottozone_->SetDatabaseName(nomeProgetto_);
    dbDatiSottozone_->SetRecordSource(sqlSottozone, {idZona_});
    dbDatiSottozone_->Refresh();
    db::ModelloTabella* m = dbDatiSottozone_->Modello();
    const auto unDecimale = app::FormatoInLingua(1);
    m->ImpostaIntestazione(QStringLiteral("Progressivo"), app::CaricaTesto(704));
    // The three length columns get a heading and one decimal; Progressivo gets only a heading.
    for (const auto& [campo, chiave] :
         {std::pair{"Lunghezza", 705}, {"LunghezzaCalid", 706}, {"LunghMax", 707}}) {
        m->ImpostaIntestazione(QString::fromLatin1(campo), app::CaricaTesto(chiave));
        m->ImpostaFormato(QString::fromLatin1(campo), unDecimale);
    }
    grdSottozone->setModel(modello_);
    // The two ID columns are hidden but stay in the recordset, where Nuova looks up IDSottozona.
    for (const char* chiave : {"IDSottozona", "IDZona"})
        grdSottozone->setColumnHidden(modello_->Colonna(QString::fromLatin1(chiave)), true);
    grdSottozone->resizeColumnsToContents();
    AllargaGriglia(*grdSottozone, 460);

    PreparaBarra();
    setWindowTitle(app::CaricaTesto(703));
    app::TraduciForm(this);
}

namespace
{
// Optional replacement for running the dialog, held in a function-local static shared by all
// instances. When it is set, Esegui calls it instead of exec(), so Form_Load is left to the
// replacement.
std::function<int(mDatiSottozone&)>& EsecuzionemDatiSottozone()
{
    static std::function<int(mDatiSottozone&)> e;
    return e;
}
} // namespace

int mDatiSottozone::Esegui(mDatiSottozone& dialogo)
{
    if (EsecuzionemDatiSottozone())
        return EsecuzionemDatiSottozone()(dialogo);
    return dialogo.exec();
}

void mDatiSottozone::ImpostaEsecuzione(std::function<int(mDatiSottozone&)> e)
{
    EsecuzionemDatiSottozone() = std::move(e);
}

// Form_Load runs here, so the data is bound before the modal loop starts.
int mDatiSottozone::exec()
{
    Form_Load();
    return QDialog::exec();
}

void mDatiSottozone::tlbOpzioni_BtnClick(int indice)
{
    app::ConGestioneErrori(QStringLiteral("tlbOpzioni_BtnClick"), [&] {
        switch (indice) {
        case 0:
            Esci();
            break;
        case 3:
            Nuova();
            break;
        case 4:
            Elimina();
            break;
        case 5:
            DaDisegno();
            break;
        default: // Back and Forward have nothing to show
            break;
        }
    });
}

// If the check failed with an error, the dialog still closes, but chiusoConOK_ stays false.
void mDatiSottozone::Esci()
{
    if (!Chiusura())
        return;
    chiusoConOK_ = !controlloFallito_;
    chiusa_ = true;
    accept();
}

// A close from the window frame or Escape also runs the check, unless a command has already closed
// the dialog. A refused check keeps it open.
void mDatiSottozone::reject()
{
    if (!chiusa_ && !Chiusura())
        return;
    chiusa_ = true;
    QDialog::reject();
}

// Returns false only when the check ran without error and found the sub-zones invalid. Once it
// returns true the check is turned off, so later calls give no warnings.
bool mDatiSottozone::Chiusura()
{
    if (daControllare_) {
        bool valida = false;
        // A failure of the check is reported and never keeps the dialog open.
        controlloFallito_ = !app::ConGestioneErrori(QStringLiteral("ControllaSottozone"),
                                                    [&] { valida = ControllaSottozone(); });
        if (!controlloFallito_ && !valida)
            return false;
    }
    daControllare_ = false;
    if (modificatoDati_ && datiCalid_)
        datiCalid_->SettaModificato();
    return true;
}

// Adds a sub-zone after the last row with a Progressivo one above that row's. For example, rows 1,
// 2 and 5 give 6, and an empty list gives 1. The row is written through its own recordset; the
// grid control is then refreshed and moved to the new ID.
void mDatiSottozone::Nuova()
{
    db::Recordset& rs = dbDatiSottozone_->Rs();
    int progressivo = 1;
    if (rs.RecordCount() > 0)
        progressivo =
            int(Numero(rs.ValoreRiga(rs.RecordCount() - 1, rs.IndiceCampo("Progressivo")))) + 1;
    qlonglong id = 0;
    {
        db::Database progetto(nomeProgetto_);
        db::Recordset nuova(progetto, QStringLiteral("DatiSottozone"));
        nuova.AddNew();
        id = nuova["IDSottozona"].Lungo();
        nuova["IDZona"] = idZona_;
        nuova["Progressivo"] = progressivo;
        // Zero lengths make the new row fail ControllaSottozone until the user fills them in.
        nuova["Lunghezza"] = 0;
        nuova["LunghezzaCalid"] = 0;
        nuova.Update();
    }
    dbDatiSottozone_->Refresh();
    dbDatiSottozone_->Rs().FindFirst(QStringLiteral("IDSottozona"), id);
    modificatoDati_ = true;
}

// Deletes the grid's current row, or the control's current row when the grid has none. Nothing
// happens on an empty list or when no row is current.
void mDatiSottozone::Elimina()
{
    if (dbDatiSottozone_->Rs().RecordCount() == 0 || dbDatiSottozone_->RigaCorrente() < 0)
        return;
    const int riga = grdSottozone->currentIndex().isValid() ? grdSottozone->currentIndex().row()
                                                            : dbDatiSottozone_->RigaCorrente();
    dbDatiSottozone_->ImpostaRigaCorrente(riga);
    dbDatiSottozone_->Rs().Delete();
    dbDatiSottozone_->Refresh();
    modificatoDati_ = true;
}

// After a yes, closes the dialog without the length check and passes any change on. It then closes
// the strip dialog for drawing and hands the zone, the strip, the zone's id_grafico and the
// orientation to the project.
void mDatiSottozone::DaDisegno()
{
    const int risposta = platform::MsgBox(app::CaricaTesto(698) + '\n' + app::CaricaTesto(86),
                                          platform::Pulsanti::SiNo, platform::Icona::Esclamazione,
                                          app::CaricaTesto(70), 2);
    if (risposta != platform::rSi)
        return;
    daControllare_ = false;
    // Called only to pass modificatoDati_ on, since with the check turned off it always returns
    // true.
    Chiusura();
    chiusa_ = true;
    QDialog::reject();
    if (datiCalid_)
        datiCalid_->ChiudiPerDisegno();
    const QString idGrafico = dbDatiZone_->Rs()[QStringLiteral("id_grafico")].Testo();
    if (progetto_)
        progetto_->DefinisciSottozone(idZona_, idCalid_, idGrafico, orientamento_);
}

void mDatiSottozone::Avviso(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione,
                     app::CaricaTesto(70));
}

bool mDatiSottozone::ControllaSottozone()
{
    db::Database progetto(nomeProgetto_);
    const QString campoLato =
        orientamento_ == 1 ? QStringLiteral("LatoX") : QStringLiteral("LatoY");
    const double lato = Numero(progetto.Valore(
        QStringLiteral("SELECT %1 FROM DatiZone WHERE ID = ?").arg(campoLato), {idZona_}));
    // lunghTotCalid_ is reset first, so after a failure it holds only the rows added before the
    // failing one.
    lunghTotCalid_ = 0;
    db::Recordset rs(progetto, sqlSottozone, {idZona_});
    if (rs.RecordCount() == 0)
        return true;
    if (rs.RecordCount() == 1) {
        Avviso(app::CaricaTesto(718));
        return false;
    }
    double somma = 0;
    double ultimaCalid = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const double lunghezza = Numero(rs["Lunghezza"].Valore());
        const double calid = Numero(rs["LunghezzaCalid"].Valore());
        const double massimo = std::floor(lunghezza - 1);
        if (lunghezza < 3) {
            Avviso(app::CaricaTesto(700));
            return false;
        }
        if (calid < 2) {
            Avviso(app::CaricaTesto(757));
            return false;
        }
        if (calid > massimo) {
            Avviso(TestoPannelloTroppoLungo(rs["Progressivo"].Testo(), massimo));
            return false;
        }
        somma += lunghezza;
        lunghTotCalid_ += calid;
        ultimaCalid = calid;
    }
    if (somma > lato) {
        Avviso(app::CaricaTesto(699));
        return false;
    }
    // Warns without failing the check, and looks only at the last row, since ultimaCalid is
    // overwritten on each pass.
    if (ultimaCalid > 50)
        Avviso(app::CaricaTesto(760));
    return true;
}

} // namespace sizing
