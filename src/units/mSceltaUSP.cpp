/*
 * Lets the user pick a door-unit model and a tube material in a modal dialog. The constructor only
 * builds widgets. ApriScelta loads the list filtered by the water-temperature class, then selects
 * the preset model and material, then blocks in exec. OK copies the current row's ID and model
 * name and the chosen material into the members that the getters read, and sets chiusoConOK_.
 * Cancel or closing leaves chiusoConOK_ false.
 */
#include "units/mSceltaUSP.h"

#include "app/NumeriLingua.h"
#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "db/Recordset.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace units
{

namespace
{

// The grid's columns with their caption keys; ID stays hidden.
const std::pair<const char*, int> Colonne[] = {
    {"modello", 725},     {"classe", 726},        {"grandezza", 727}, {"rango", 728},
    {"PortataAria", 729}, {"LivelloSonoro", 730}, {"HPorta", 731},    {"LMaxPorta", 732},
};

} // namespace

// The data control is created here but opened only in Form_Load, so the grid stays empty until
// ApriScelta runs.
mSceltaUSP::mSceltaUSP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mSceltaUSP"));
    dbModelliUSP_ = new db::DataControl(this);
    auto* corpo = new QVBoxLayout(this);
    lblDatiGenerali_ = app::Didascalia(719, this);
    lblDatiGenerali_->setObjectName(QStringLiteral("lblDatiGenerali"));
    QFont titolo = lblDatiGenerali_->font();
    titolo.setBold(true);
    lblDatiGenerali_->setFont(titolo);
    corpo->addWidget(lblDatiGenerali_);

    griglia_ = new QTableView(this);
    griglia_->setObjectName(QStringLiteral("SSDBGrid1"));
    griglia_->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia_->verticalHeader()->hide();
    griglia_->setMinimumSize(760, 260);
    corpo->addWidget(griglia_, 1);

    auto* cornice = new QGroupBox(this);
    cornice->setObjectName(QStringLiteral("frfmTipoTubi"));
    app::ImpostaChiave(cornice, 721);
    auto* materiali = new QHBoxLayout(cornice);
    // Radio 0 stands for material 1 and radio 1 for material 2, as PrimaAttivazione and
    // cmdOK_Click map them.
    const int chiavi[2] = {722, 723};
    for (int i = 0; i < 2; ++i) {
        optMateriale_[i] = new QRadioButton(cornice);
        optMateriale_[i]->setObjectName(QStringLiteral("optMateriale_%1").arg(i));
        app::ImpostaChiave(optMateriale_[i], chiavi[i]);
        materiali->addWidget(optMateriale_[i]);
    }
    materiali->addStretch(1);
    corpo->addWidget(cornice);

    const auto pulsanti = app::CreaPulsantiDialogo(this, QStringLiteral("cmdOK"), 724);
    cmdOK_ = pulsanti.ok;
    cmdAnnulla_ = pulsanti.annulla;
    app::ImpostaChiave(cmdAnnulla_, 31);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnnulla_, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    // A double-click confirms like OK. It calls cmdOK_Click directly, past the button's enabled
    // state.
    connect(griglia_, &QTableView::doubleClicked, this, [this] { cmdOK_Click(); });
    corpo->addLayout(pulsanti.riga);
}

mSceltaUSP::~mSceltaUSP() = default;

// The boundary falls into class 2: 100 gives 2, while 100.5 gives 1.
int mSceltaUSP::ClasseTemperatura(double tMandata)
{
    return tMandata > 100 ? 1 : 2;
}

// Form_Load must come before PrimaAttivazione, because the preset row is looked up in the
// recordset that Form_Load opens.
void mSceltaUSP::ApriScelta(qint32 ID, qint16)
{
    uspId_ = ID;
    Form_Load();
    PrimaAttivazione();
    exec();
}

void mSceltaUSP::Form_Load()
{
    // Cleared on every load, so an OK from an earlier opening of the same dialog does not carry
    // over.
    chiusoConOK_ = false;
    dbModelliUSP_->SetDatabaseName(dbName_);
    dbModelliUSP_->SetReadOnly(true);
    // The single parameter is the temperature class. Models with TAcqua 3 are listed for either
    // class. HPorta joins the minimum and maximum heights printed with %g, so 2 and 2.5 give "2 -
    // 2.5".
    dbModelliUSP_->SetRecordSource(
        QStringLiteral("SELECT USP_Modelli.ID, USP_Modelli.modello, USP_Modelli.classe, "
                       "USP_Modelli.grandezza, USP_Modelli.rango, USP_DatiTecnici.PortataAria, "
                       "USP_DatiTecnici.LivelloSonoro, (printf('%g', USP_DatiTecnici.HMinPorta) || "
                       "' - ' || printf('%g', USP_DatiTecnici.HMaxPorta)) AS HPorta, "
                       "USP_DatiTecnici.LMaxPorta "
                       "FROM USP_DatiTecnici INNER JOIN USP_Modelli "
                       "ON USP_DatiTecnici.ID_Modello = USP_Modelli.ID "
                       "WHERE USP_Modelli.TAcqua = ? OR USP_Modelli.TAcqua = 3 "
                       "ORDER BY USP_Modelli.modello"),
        {ClasseTemperatura(tempMandata_)});
    dbModelliUSP_->Refresh();
    db::ModelloTabella* m = dbModelliUSP_->Modello();
    for (const auto& [campo, chiave] : Colonne)
        m->ImpostaIntestazione(QLatin1String(campo), app::CaricaTesto(chiave));
    // Figures in the language's decimal sign; the door heights are a range.
    for (const char* campo : {"PortataAria", "LivelloSonoro", "LMaxPorta"})
        m->ImpostaFormato(QLatin1String(campo), app::FormatoInLingua());
    m->ImpostaFormato(QStringLiteral("HPorta"),
                      [](const QVariant& v) { return app::InLingua(v.toString()); });
    dbModelliUSP_->CollegaVista(griglia_);
    // The ID column is only hidden; it stays in the model, so cmdOK_Click can still read rs["ID"].
    griglia_->setColumnHidden(m->Colonna(QStringLiteral("ID")), true);
    griglia_->resizeColumnsToContents();
    setWindowTitle(app::CaricaTesto(736));
    app::TraduciForm(this);
    // In update mode both buttons get other captions, overriding those set by TraduciForm just
    // above.
    if (aggiornamento_) {
        cmdOK_->setText(app::CaricaTesto(6));
        cmdAnnulla_->setText(app::CaricaTesto(13));
    }
    AggiornaPulsante();
}

void mSceltaUSP::PrimaAttivazione()
{
    // FindFirst moves the current row to the model with this ID when it is listed.
    if (uspId_ > 0)
        dbModelliUSP_->Rs().FindFirst(QStringLiteral("ID"), uspId_);
    // A preset model not in the list leaves the first row current.
    if (dbModelliUSP_->RigaCorrente() < 0 && dbModelliUSP_->Rs().RecordCount() > 0)
        dbModelliUSP_->ImpostaRigaCorrente(0);
    // A stored material of 2 checks the second button; any other value checks the first.
    optMateriale_[materiale_ == 2 ? 1 : 0]->setChecked(true);
    AggiornaPulsante();
}

void mSceltaUSP::AggiornaPulsante()
{
    // With no model listed there is nothing to confirm.
    cmdOK_->setEnabled(dbModelliUSP_->Aperto() && dbModelliUSP_->RigaCorrente() >= 0);
}

void mSceltaUSP::cmdOK_Click()
{
    // Repeats AggiornaPulsante's check because a double-click on the grid reaches here even when
    // OK is disabled.
    if (!dbModelliUSP_->Aperto() || dbModelliUSP_->RigaCorrente() < 0)
        return;
    db::Recordset& rs = dbModelliUSP_->Rs();
    uspId_ = rs["ID"].Intero();
    uspNome_ = rs["modello"].Testo();
    // The material is written back from the radio buttons, not from the value passed in.
    materiale_ = optMateriale_[1]->isChecked() ? 2 : 1;
    chiusoConOK_ = true;
    accept();
}

void mSceltaUSP::cmdAnnulla_Click()
{
    chiusoConOK_ = false;
    reject();
}

} // namespace units
