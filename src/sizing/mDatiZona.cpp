/*
 * Edits one zone row of DatiZone through the dialog's own data control, keeps the calling window's
 * zone control in step, and runs the zone's calculation method. The method is an option index 0 to
 * 3, stored as TipoDiCalcolo 1 to 4. Methods 2 and 3 share a building total among zones by volume
 * or by percentage, written to every such zone at once. Form_Load runs once, the first show loads
 * the zone, and focus losses store edits through ControllaCampi and SalvaModifiche. Toolbar
 * commands and the close box check the height and store before closing or moving. A grid of
 * simplified-calculation elements gives another way to compute the zone's load.
 */
#include "sizing/mDatiZona.h"

#include "app/GestioneErrori.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/ModelloTabella.h"
#include "db/ValoreMostrato.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/LimitiZoneStrisce.h"
#include "sizing/CalcoloSemplificato.h"
#include "sizing/InputNumerico.h"
#include "sizing/LarghezzaGriglia.h"
#include "sizing/mCopiaStriscia.h"
#include "ui/buttonbar/sdBar.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <cmath>

namespace sizing
{
namespace
{

// Lowest height ControllaAltezza accepts; a lower height is replaced by the literal text "2.6"
// there, so the two must change together.
constexpr double altezzaMinima = 2.6;

// A number that may be Null, as a Double (Null counts 0).
double Numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

// Both data controls belong to the dialog and get the project database only in Form_Load.
mDatiZona::mDatiZona(QWidget* parent) : QDialog(parent)
{
    CreaControlli();
    dbDatiZona_ = new db::DataControl(this);
    dbCalcSemplificato_ = new db::DataControl(this);
}

mDatiZona::~mDatiZona() = default;

db::DataControl& mDatiZona::DataDatiZone()
{
    // The calling window's zone control: the method choice and the percentage share are written
    // through it, and every use throws a platform error until one has been set.
    if (!dataDatiZone_)
        throw platform::Errore(platform::codici::OggettoNonImpostato,
                               QStringLiteral("mDatiZona: SetDataZone non impostato"));
    return *dataDatiZone_;
}

// --- Lifecycle --------------------------------------------------------------

void mDatiZona::Form_Load()
{
    // A caller may call Form_Load before exec() and the dialog still loads only once;
    // primaAttivazione_ makes the next show load the zone.
    if (caricata_)
        return;
    caricata_ = true;
    primaAttivazione_ = true;
    PreparaBarra();
    dbDatiZona_->SetDatabaseName(nomeProgetto_);
    dbDatiZona_->SetRecordSource(QStringLiteral("DatiZone"));
    dbDatiZona_->Refresh();
    AssociaCampi();
    dbCalcSemplificato_->SetDatabaseName(nomeProgetto_);
    // Captions come from the text table by key; Trasmittanza, Sup and DT use the interface number
    // format, and Fabbisogno shows no decimals.
    db::ModelloTabella* m = dbCalcSemplificato_->Modello();
    static const std::pair<const char*, int> colonne[] = {
        {"Struttura", 108}, {"Trasmittanza", 110}, {"CoefEsposizione", 111},
        {"Sup", 112},       {"DT", 113},           {"Fabbisogno", 114}};
    for (const auto& [campo, chiave] : colonne)
        m->ImpostaIntestazione(QString::fromLatin1(campo), app::CaricaTesto(chiave));
    for (const char* campo : {"Trasmittanza", "Sup", "DT"})
        m->ImpostaFormato(QString::fromLatin1(campo), app::FormatoInLingua());
    m->ImpostaFormato(QStringLiteral("Fabbisogno"), app::FormatoInLingua(0));
    PreparaSemplificato();
    setWindowTitle(app::CaricaTesto(87));
    app::TraduciForm(this);
}

int mDatiZona::exec()
{
    Form_Load();
    return QDialog::exec();
}

void mDatiZona::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Form_Activate();
    // The page of the zone's method is shown while the window itself is
    // being shown, when Qt lays out no parent: the window takes its size
    // from the page now.
    if (QLayout* l = layout()) {
        l->invalidate();
        l->activate();
    }
}

void mDatiZona::Form_Activate()
{
    // Runs on every show but acts only once per Form_Load.
    if (!primaAttivazione_)
        return;
    app::ConGestioneErrori(QStringLiteral("Carica zona"), [this] { CaricaZona(); });
    primaAttivazione_ = false;
    // Read after CaricaZona, so it overrides the enabling done there: with one zone or fewer in
    // the window's list, options 1 and 2 stay disabled, even for zone 1.
    const bool piuZone = DataDatiZone().Aperto() && DataDatiZone().Rs().RecordCount() > 1;
    OptCalcOption[1]->setEnabled(piuZone);
    OptCalcOption[2]->setEnabled(piuZone);
}

// --- Loading a zone ---------------------------------------------------------

double mDatiZona::ValoreZona(const QString& campo)
{
    return Numero(dbDatiZona_->Rs()[campo].Valore());
}

int mDatiZona::NumeroZona()
{
    return int(ValoreZona(QStringLiteral("Zona")));
}

void mDatiZona::CaricaZona()
{
    zonaCaricata_ = false;
    avvisatoSenzaArea_ = false;
    db::Recordset& rs = dbDatiZona_->Rs();
    rs.FindFirst(QStringLiteral("ID"), idZona_);
    // A missing ID throws, using text 883 filled with that ID.
    if (rs.NoMatch())
        throw platform::Errore(platform::codici::ChiamataNonValida,
                               app::CaricaTesto(883).arg(idZona_));
    dbDatiZona_->UpdateControls();

    // Elements are read only for this zone, through a bound parameter; the model is given the zone
    // too, and its IDZona column is hidden.
    dbCalcSemplificato_->SetRecordSource(
        QStringLiteral("SELECT IDZona, Struttura, Trasmittanza, CoefEsposizione, Sup, DT, "
                       "Fabbisogno FROM ZoneCalcSemplificato WHERE IDZona = ?"),
        {idZona_});
    dbCalcSemplificato_->Refresh();
    modelloElementi_->ImpostaZona(idZona_);
    grdCalcoloSemplificato->setColumnHidden(modelloElementi_->Colonna(QStringLiteral("IDZona")),
                                            true);
    static const std::vector<VoceElenco> nessuno;
    const struct {
        const char* campo;
        int larghezza;
        const std::vector<VoceElenco>& elenco;
    } colonne[] = {{"Struttura", 170, elenchi_.Strutture()},
                   {"Trasmittanza", 95, nessuno},
                   {"CoefEsposizione", 120, elenchi_.Esposizioni()},
                   {"Sup", 85, nessuno},
                   {"DT", 60, nessuno}};
    for (const auto& c : colonne) {
        // Never narrower than its caption nor than the longest text of its
        // list, in the interface language.
        const int colonna = modelloElementi_->Colonna(QString::fromLatin1(c.campo));
        // Example: Struttura starts at 170 px; a caption hint of 150 leaves it at 170, while a
        // list text measuring 210 makes it 210.
        int larghezza = std::max(
            c.larghezza, grdCalcoloSemplificato->horizontalHeader()->sectionSizeHint(colonna));
        for (const VoceElenco& v : c.elenco)
            larghezza = std::max(larghezza, LarghezzaCella(*grdCalcoloSemplificato, v.descr));
        grdCalcoloSemplificato->setColumnWidth(colonna, larghezza);
    }
    AllargaGrigliaSemplificato();

    // The window's row is read again: other paths may have written it.
    DataDatiZone().UpdateControls();
    const QVariant tipo = DataDatiZone().Rs()[QStringLiteral("TipoDiCalcolo")].Valore();
    // A Null method counts as 1, and a stored value outside 1 to 4 selects the first option;
    // method 3 gives index 2.
    const int m = tipo.isNull() ? 1 : int(tipo.toDouble());
    const int k = m >= 1 && m <= 4 ? m - 1 : 0;
    // Zone 1 may choose any method. Any other zone is held to a share method that some zone
    // already stores, through ImponiMetodo(2) and then ImponiMetodo(3); only when neither applies
    // are methods 1 and 4 offered.
    if (NumeroZona() == 1) {
        for (QRadioButton* o : OptCalcOption)
            o->setEnabled(true);
        // zonaCaricata_ is still false here, so AzzeraSuddivisioni and RicalcolaQuota do nothing
        // while the zone loads.
        SelezionaOpzione(k);
    } else {
        const bool volume = ImponiMetodo(2);
        const bool percentuale = ImponiMetodo(3);
        if (!volume && !percentuale) {
            OptCalcOption[0]->setEnabled(true);
            OptCalcOption[3]->setEnabled(true);
            OptCalcOption[1]->setEnabled(false);
            OptCalcOption[2]->setEnabled(false);
            SelezionaOpzione(k);
        }
    }

    MostraTotale();

    // A volume of the share by volume that the designer typed is kept; a
    // zone without one starts from its own volume.
    if (ValoreZona(QStringLiteral("VolumeZonaCB")) == 0 &&
        ValoreZona(QStringLiteral("VolumeZona")) != 0) {
        rs.Edit();
        rs[QStringLiteral("VolumeZonaCB")] = ValoreZona(QStringLiteral("VolumeZona"));
        rs.Update();
        dbDatiZona_->UpdateControls();
    }
    AggiornaSomme();
    MostraTempOperante();
    // Set only after every loading step, so eventFilter and the share recalculation stay off until
    // the zone is fully shown.
    zonaCaricata_ = true;
    // Held to the share by volume that another zone chose: its share is
    // stored and shown at once.
    if (m != 2)
        RicalcolaQuota();
}

void mDatiZona::RicalcolaQuota()
{
    // A zone that joins the share by volume has the load its share gives:
    // every zone on it is shared again from the known building total.
    if (!zonaCaricata_ || paginaMostrata_ != 1 || fabbisognoTotale_ <= 0)
        return;
    SuddividiPerVolume();
    dbDatiZona_->UpdateControls();
    DataDatiZone().UpdateControls();
    AggiornaSomme();
}

int mDatiZona::LarghezzaCella(const QTableView& griglia, const QString& testo)
{
    // The cell's margins and its drop-down arrow when the list is open.
    const QStyle* stile = griglia.style();
    // Example: a 100 px text, a focus margin of 1 and a scroll-bar extent of 16 give 100 + 4 + 16
    // + 4 = 124 px.
    return griglia.fontMetrics().horizontalAdvance(testo) +
           2 * (stile->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &griglia) + 1) +
           stile->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &griglia) + 4;
}

void mDatiZona::AllargaGrigliaSemplificato()
{
    // Wide enough for every caption, the last (stretched) one included.
    AllargaGriglia(*grdCalcoloSemplificato, 680);
}

bool mDatiZona::ImponiMetodo(int metodo)
{
    // metodo is the stored value and k the option index. The count includes the zone being shown,
    // so a zone that already stores the method keeps it.
    const int k = metodo - 1;
    db::Database progetto(nomeProgetto_);
    const int zone =
        progetto
            .Valore(QStringLiteral("SELECT Count(*) FROM DatiZone WHERE TipoDiCalcolo = ?"),
                    {metodo})
            .toInt();
    if (zone == 0)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (i == k)
            continue;
        frmOpzioniCalcolo[size_t(i)]->hide();
        OptCalcOption[size_t(i)]->setEnabled(false);
    }
    OptCalcOption[size_t(k)]->setEnabled(true);
    SelezionaOpzione(k);
    return true;
}

void mDatiZona::SelezionaOpzione(int k)
{
    OptCalcOption[size_t(k)]->setChecked(true);
    OptCalcOption_Click(k);
}

// --- Methods ----------------------------------------------------------------

void mDatiZona::OptCalcOption_Click(int indice)
{
    // Choosing method 1 or 4 ends every share, but only from zone 1 once loaded: every zone on
    // method 2 or 3 goes back to method 1.
    if (indice == 0 || indice == 3)
        AzzeraSuddivisioni();
    for (QFrame* p : frmOpzioniCalcolo)
        p->hide();
    db::Recordset& zone = DataDatiZone().Rs();
    zone.Edit();
    // Stored as the index plus one through the window's control; index 2 stores 3.
    zone[QStringLiteral("TipoDiCalcolo")] = indice + 1;
    zone.Update();
    frmOpzioniCalcolo[size_t(indice)]->show();
    paginaMostrata_ = indice;
    if (indice == 2) {
        double p = 0;
        // An unreadable percentage is left as it is; one that reads as 0 gets what the other zones
        // leave of 100.
        if (LeggiNumeroDigitato(db::TestoDaLeggere(txtPercentuale), p) && p == 0)
            ImpostaPercentualePredefinita();
    }
    RicalcolaQuota();
}

void mDatiZona::ImpostaPercentualePredefinita()
{
    db::Database progetto(nomeProgetto_);
    const QVariant somma = progetto.Valore(
        QStringLiteral(
            "SELECT Sum(PercentualeCC) FROM DatiZone WHERE TipoDiCalcolo = 3 AND ID <> ?"),
        {idZona_});
    const double s = Numero(somma);
    // Example: other zones at 30 and 45 give 25; others summing to 120 give -20, which is clamped
    // to 0.
    const double p = std::clamp(std::nearbyint(100.0 - s), 0.0, 100.0);
    txtPercentuale->setText(QString::number(int(p)));
}

void mDatiZona::AzzeraSuddivisioni()
{
    if (!zonaCaricata_ || NumeroZona() != 1)
        return;
    // Typed values are stored first, because both controls are read again from the database right
    // after the UPDATE.
    SalvaModifiche();
    {
        db::Database progetto(nomeProgetto_);
        db::Transaction tx(progetto);
        progetto.Execute(QStringLiteral("UPDATE DatiZone SET TipoDiCalcolo = 1, VolumeZonaCB = 0, "
                                        "PercentualeCC = 0 WHERE TipoDiCalcolo IN (2, 3)"));
        tx.Commit();
    }
    dbDatiZona_->UpdateControls();
    DataDatiZone().UpdateControls();
}

void mDatiZona::MostraTotale()
{
    // Shown in whole watts, kept whole.
    for (QLineEdit* casella : {txtFabbisognoTotale, txtFabbisognoTotale1}) {
        casella->setText(app::FormattaInLingua(fabbisognoTotale_, 0));
        db::RicordaValore(casella, fabbisognoTotale_);
    }
}

bool mDatiZona::TotaleDigitato(QLineEdit* casella)
{
    double totale = 0;
    // Key 99 names the field in the message, within 0 to 1e9; a refused entry puts the last
    // accepted total back in both boxes.
    if (!ControllaNumeroDigitato(db::TestoDaLeggere(casella), 99, {0, 1e9}, &totale)) {
        MostraTotale();
        return false;
    }
    // The new total is kept and shown even if storing the zone fails; the shares are only redone
    // on a real change that stored.
    const bool cambiato = totale != fabbisognoTotale_;
    fabbisognoTotale_ = totale;
    MostraTotale();
    // A new building total: every share of it at once, not only the zone shown.
    if (cambiato && SalvaModifiche()) {
        SuddividiPerVolume();
        dbDatiZona_->UpdateControls();
        DataDatiZone().UpdateControls();
    }
    return true;
}

void mDatiZona::txtFabbisognoTotale_LostFocus()
{
    if (TotaleDigitato(txtFabbisognoTotale))
        ControllaVolumeZona();
}

void mDatiZona::txtFabbisognoTotale1_LostFocus()
{
    if (TotaleDigitato(txtFabbisognoTotale1))
        CalcolaPerPercentuale();
}

void mDatiZona::txtVolumeZona_LostFocus()
{
    ControllaVolumeZona();
}

void mDatiZona::txtPercentuale_LostFocus()
{
    CalcolaPerPercentuale();
}

void mDatiZona::ControllaVolumeZona()
{
    if (!SalvaModifiche())
        return;
    const double volume = ValoreZona(QStringLiteral("VolumeZonaCB"));
    // A share volume that rounds to 0 changes nothing. Example: height 3 and area 50 give 150,
    // which is above a share volume of 120, so text 115 warns; the shares are redone anyway.
    if (std::nearbyint(volume) == 0)
        return;
    const double altezza = ValoreZona(QStringLiteral("Altezza CL"));
    const double area = ValoreZona(QStringLiteral("Sup_pianta"));
    if (altezza * area > volume)
        platform::MsgBox(app::CaricaTesto(115), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione);
    SuddividiPerVolume();
    dbDatiZona_->UpdateControls();
}

void mDatiZona::SuddividiPerVolume()
{
    // Every zone whose load is a share of the building, from the building
    // total as it now stands: by volume over the volumes of the zones that
    // share by volume, by percentage of the total (a percentage that rounds
    // to 0 leaves its zone's requirement, as typing it does).
    db::Database progetto(nomeProgetto_);
    db::Transaction tx(progetto);
    const double volumi = Numero(progetto.Valore(
        QStringLiteral("SELECT Sum(VolumeZonaCB) FROM DatiZone WHERE TipoDiCalcolo = 2")));
    // With no method 2 volume the division is skipped and those loads stay. Example: a total of
    // 10000 and volumes 200 and 300 give loads of 4000 and 6000.
    if (volumi > 0)
        progetto.Execute(QStringLiteral("UPDATE DatiZone SET Fabbisogno = ? * "
                                        "IFNULL(VolumeZonaCB, 0) / ? WHERE TipoDiCalcolo = 2"),
                         {fabbisognoTotale_, volumi});
    // Example: 25 of 10000 gives 2500; 0.4 fails the 0.5 test, so its zone keeps its load.
    progetto.Execute(
        QStringLiteral("UPDATE DatiZone SET Fabbisogno = PercentualeCC * ? / 100 "
                       "WHERE TipoDiCalcolo = 3 AND ABS(IFNULL(PercentualeCC, 0)) > 0.5"),
        {fabbisognoTotale_});
    tx.Commit();
}

void mDatiZona::CalcolaPerPercentuale()
{
    if (!SalvaModifiche())
        return;
    const double percentuale = ValoreZona(QStringLiteral("PercentualeCC"));
    // A percentage rounding to 0 leaves this zone's load as typed; otherwise the load is written
    // at once through the window's control.
    if (std::nearbyint(percentuale) != 0) {
        db::Recordset& zone = DataDatiZone().Rs();
        zone.Edit();
        zone[QStringLiteral("Fabbisogno")] = percentuale * fabbisognoTotale_ / 100.0;
        zone.Update();
    }
    // The other shares follow the total too.
    SuddividiPerVolume();
    DataDatiZone().UpdateControls();
    dbDatiZona_->UpdateControls();
    AvvisaSommaPercentuali();
}

void mDatiZona::AvvisaSommaPercentuali()
{
    // More than the whole building shared out: said once for each new sum.
    db::Database progetto(nomeProgetto_);
    const double somma = Numero(progetto.Valore(
        QStringLiteral("SELECT Sum(PercentualeCC) FROM DatiZone WHERE TipoDiCalcolo = 3")));
    AggiornaSomme();
    // Sums up to 100, with 1e-9 of slack, never warn. Only this method sets sommaAvvisata_, so a
    // sum already warned about is not warned about again.
    if (!(somma > 100 + 1e-9) || somma == sommaAvvisata_)
        return;
    sommaAvvisata_ = somma;
    platform::MsgBox(app::CaricaTesto(962).arg(app::FormattaInLingua(somma, 0)),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione, app::CaricaTesto(70));
}

void mDatiZona::RicalcolaSuddivisione()
{
    // Replays the total box of the shown page, so a total typed there is taken before closing or
    // moving; the other pages have no share to redo.
    if (paginaMostrata_ == 1)
        txtFabbisognoTotale_LostFocus();
    else if (paginaMostrata_ == 2)
        txtFabbisognoTotale1_LostFocus();
}

void mDatiZona::AggiornaSomme()
{
    db::Database progetto(nomeProgetto_);
    lblSommaPercentuali->setText(app::FormattaInLingua(
        Numero(progetto.Valore(
            QStringLiteral("SELECT Sum(PercentualeCC) FROM DatiZone WHERE TipoDiCalcolo = 3"))),
        0));
    lblSommaVolumi->setText(app::FormattaInLingua(
        Numero(progetto.Valore(
            QStringLiteral("SELECT Sum(VolumeZonaCB) FROM DatiZone WHERE TipoDiCalcolo = 2"))),
        0));
}

void mDatiZona::MostraTempOperante()
{
    double t = 0;
    // The typed temperature takes precedence over the stored one, so the label follows a box not
    // yet stored; the mean operating temperature shown is 2 above, so 20 gives 22.
    if (!LeggiNumeroDigitato(db::TestoDaLeggere(cmbTemperaturaAmbiente), t))
        t = Numero(dbDatiZona_->Rs()[QStringLiteral("Temperatura")].Valore());
    lblTempOperanteMedia->setText(app::NumeroInLingua(t + 2));
}

void mDatiZona::cmbTemperaturaAmbiente_LostFocus()
{
    if (SalvaModifiche())
        MostraTempOperante();
}

void mDatiZona::cmbHCalidoraneZona_LostFocus()
{
    AggiornaVolumeZona();
}

// --- Checks and storing -------------------------------------------------------

bool mDatiZona::ControllaCampi()
{
    struct Campo {
        QWidget* controllo;
        int chiave;
        LimitiNumero limiti;
    };
    // Each entry must be a line edit or a combo box, since the other cast is used unchecked; the
    // key names the field in the message.
    const Campo campi[] = {
        {cmbHCalidoraneZona, 90, project::limiti::altezzaStrisce},
        {cmbTemperaturaAmbiente, 91, project::limiti::temperatura},
        {txtFabbisognoDellaZona, 98, project::limiti::fabbisogno},
        {txtVolumeZona, 101, {0, 1e8}},
        {txtPercentuale, 100, {0, 100}},
        {txtSPianta, 103, project::limiti::superficie},
        {txtAltezza, 104, {0, 100}},
        {cmbRicambi, 105, {0, 100}},
        {txtDT, 106, {0, 100}},
    };
    // A zone is known by its description: it is never left empty.
    if (dbDatiZona_->ControlloModificato(txtDescrizioneZona) &&
        txtDescrizioneZona->text().trimmed().isEmpty()) {
        platform::MsgBox(app::TestoValoreNonValido(NomeCampo(36), txtDescrizioneZona->text(),
                                                   app::CaricaTesto(963)),
                         platform::Pulsanti::OK, platform::Icona::Esclamazione,
                         app::CaricaTesto(70));
        dbDatiZona_->RipristinaControllo(txtDescrizioneZona);
        return false;
    }
    // Only fields edited since the last store are checked. The first one refused is restored and
    // ends the check, so nothing is stored.
    for (const Campo& c : campi) {
        if (!dbDatiZona_->ControlloModificato(c.controllo))
            continue;
        auto* casella = qobject_cast<QLineEdit*>(c.controllo);
        auto* combo = qobject_cast<QComboBox*>(c.controllo);
        const QString testo = casella ? casella->text() : combo->currentText();
        if (!ControllaNumeroDigitato(testo, c.chiave, c.limiti)) {
            dbDatiZona_->RipristinaControllo(c.controllo);
            return false;
        }
        // A blank the check accepted is stored as 0.
        if (testo.trimmed().isEmpty()) {
            if (casella)
                casella->setText(QStringLiteral("0"));
            else
                combo->setEditText(QStringLiteral("0"));
        }
    }
    return true;
}

bool mDatiZona::SalvaModifiche()
{
    if (!ControllaCampi())
        return false;
    dbDatiZona_->UpdateRecord();
    return true;
}

bool mDatiZona::ControllaAltezza()
{
    if (!SalvaModifiche())
        return false;
    // A low height is not refused: a message explains it, the box is set to 2.6 in the interface
    // language and stored, and callers go on. Example: 2.4 becomes 2.6.
    if (app::ValoreNumerico(db::TestoDaLeggere(cmbHCalidoraneZona)) >= altezzaMinima)
        return true;
    platform::MsgBox(app::CaricaTesto(122) + '\n' + app::CaricaTesto(123), platform::Pulsanti::OK,
                     platform::Icona::Esclamazione, app::CaricaTesto(70));
    cmbHCalidoraneZona->setEditText(app::InLingua(QStringLiteral("2.6")));
    dbDatiZona_->UpdateRecord();
    return true;
}

bool mDatiZona::AggiornaVolumeZona()
{
    if (!SalvaModifiche())
        return false;
    const double area = ValoreZona(QStringLiteral("Sup_pianta"));
    if (area <= 0) {
        // Without a floor area there is no volume. Text 902 names the area field once per loaded
        // zone, since CaricaZona clears the flag, and callers go on.
        if (!avvisatoSenzaArea_)
            platform::MsgBox(app::CaricaTesto(902) + '\n' + NomeCampo(89), platform::Pulsanti::OK,
                             platform::Icona::Esclamazione, app::CaricaTesto(70));
        avvisatoSenzaArea_ = true;
        return true;
    }
    // The volume of the share by volume follows the zone's own volume when
    // the height or the area changed, or when it has none.
    const double volume = ValoreZona(QStringLiteral("Altezza CL")) * area;
    // Example: height 2.7 and area 80 give 216. If VolumeZona held 200, both volumes become 216,
    // replacing a typed share volume; if 216 is already stored, a non-zero share volume is kept.
    const bool cambiato = volume != ValoreZona(QStringLiteral("VolumeZona"));
    if (!cambiato && ValoreZona(QStringLiteral("VolumeZonaCB")) != 0)
        return true;
    db::Recordset& rs = dbDatiZona_->Rs();
    rs.Edit();
    rs[QStringLiteral("VolumeZona")] = volume;
    rs[QStringLiteral("VolumeZonaCB")] = volume;
    rs.Update();
    dbDatiZona_->UpdateControls();
    return true;
}

bool mDatiZona::SalvaDatiZona()
{
    // A cleared requirement box is set to 0 before ControllaCampi sees it.
    if (txtFabbisognoDellaZona->text().trimmed().isEmpty() &&
        dbDatiZona_->ControlloModificato(txtFabbisognoDellaZona))
        txtFabbisognoDellaZona->setText(QStringLiteral("0"));
    if (!SalvaModifiche())
        return false;
    // After the dialog's own row, the window's control stores and re-reads its row.
    DataDatiZone().UpdateRecord();
    DataDatiZone().UpdateControls();
    return true;
}

// --- Commands -----------------------------------------------------------------

void mDatiZona::tlbOpzioni_BtnClick(int indice)
{
    app::ConGestioneErrori(QStringLiteral("tlbOpzioni_BtnClick"), [&] {
        // Every command first stores the zone and checks its height; a refused field leaves the
        // dialog as it was.
        if (!ControllaAltezza())
            return;
        switch (indice) {
        case 0:
            // Exit stops at the first failing step; chiusa_ then keeps reject() from storing
            // again.
            if (SalvaDatiZona() && AggiornaVolumeZona() && Chiusura()) {
                chiusa_ = true;
                accept();
            }
            break;
        case 1:
            Spostati(-1);
            break;
        case 2:
            Spostati(1);
            break;
        case 3:
            Copia();
            break;
        default:
            break;
        }
    });
}

void mDatiZona::Spostati(int passo)
{
    if (!AggiornaVolumeZona())
        return;
    // The shares follow a total still in its box before the zone is stored and left.
    RicalcolaSuddivisione();
    if (!SalvaDatiZona())
        return;
    db::DataControl& zone = DataDatiZone();
    const int riga = zone.RigaCorrente() + passo;
    // A step past either end keeps the current zone and does not reload it.
    if (riga >= 0 && riga < zone.Rs().RecordCount()) {
        zone.ImpostaRigaCorrente(riga);
        zone.UpdateControls();
        // The new row's ID drives CaricaZona, which finds that zone in dbDatiZona_.
        idZona_ = qint32(zone.Rs()[QStringLiteral("ID")].Lungo());
        CaricaZona();
    }
    tlbOpzioni->SetBottoneAbilitato(1, true);
    tlbOpzioni->SetBottoneAbilitato(2, true);
}

void mDatiZona::Copia()
{
    if (!AggiornaVolumeZona() || !SalvaDatiZona())
        return;
    // The zone is the source in mode 1, and it is reloaded only when the copy closes with OK.
    mCopiaStriscia copia(this);
    copia.SetNomeProgetto(nomeProgetto_);
    copia.SetIdSRC(idZona_);
    copia.SetModo(1);
    mCopiaStriscia::Esegui(copia);
    if (copia.ChiusoConOK())
        CaricaZona();
}

bool mDatiZona::Chiusura()
{
    RicalcolaSuddivisione();
    return ControllaAltezza() && SalvaDatiZona();
}

void mDatiZona::reject()
{
    // The close box and Esc store the zone like Exit; a refused value keeps
    // the dialog open on it.
    if (!chiusa_ && caricata_ && zonaCaricata_) {
        bool ok = false;
        // The volume follows the height left, as Exit leaves it.
        app::ConGestioneErrori(QStringLiteral("Form_Unload"),
                               [&] { ok = Chiusura() && AggiornaVolumeZona(); });
        if (!ok)
            return;
    }
    chiusa_ = true;
    QDialog::reject();
}

bool mDatiZona::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The list of a box opening is no leaving it: a pick is handled on its own.
    if (evento->type() == QEvent::FocusOut && !inReazione_ && zonaCaricata_ &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        inReazione_ = true;
        app::ConGestioneErrori(QStringLiteral("LostFocus"), [&] {
            if (oggetto == txtFabbisognoTotale)
                txtFabbisognoTotale_LostFocus();
            else if (oggetto == txtFabbisognoTotale1)
                txtFabbisognoTotale1_LostFocus();
            else if (oggetto == txtVolumeZona)
                txtVolumeZona_LostFocus();
            else if (oggetto == txtPercentuale)
                txtPercentuale_LostFocus();
            else if (oggetto == cmbHCalidoraneZona)
                cmbHCalidoraneZona_LostFocus();
            else if (oggetto == cmbTemperaturaAmbiente)
                cmbTemperaturaAmbiente_LostFocus();
        });
        inReazione_ = false;
    }
    // The event is always passed on.
    return QDialog::eventFilter(oggetto, evento);
}

// --- Simplified calculation ---------------------------------------------------

bool mDatiZona::ElementiInArchivio()
{
    db::Recordset& rs = dbCalcSemplificato_->Rs();
    // Both listed columns of every row are checked. Blanks pass, and the first text missing from
    // its archive list is named with its field and stops the update.
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const struct {
            const char* campo;
            int chiave;
            const std::vector<VoceElenco>& elenco;
        } colonne[] = {{"Struttura", 108, elenchi_.Strutture()},
                       {"CoefEsposizione", 111, elenchi_.Esposizioni()}};
        for (const auto& c : colonne) {
            const QString testo =
                rs.ValoreRiga(r, rs.IndiceCampo(QString::fromLatin1(c.campo))).toString().trimmed();
            if (testo.isEmpty() || ElenchiArchivio::Trova(c.elenco, testo))
                continue;
            platform::MsgBox(
                app::CaricaTesto(903) + ' ' + NomeCampo(c.chiave) + " \"" + testo + '"',
                platform::Pulsanti::OK, platform::Icona::Esclamazione, app::CaricaTesto(70));
            return false;
        }
    }
    return true;
}

void mDatiZona::cmdAggiornaSemplificato_Click()
{
    app::ConGestioneErrori(QStringLiteral("cmdAggiornaSemplificato_Click"), [&] {
        if (!SalvaModifiche())
            return;
        db::Recordset& elementi = dbCalcSemplificato_->Rs();
        if (elementi.RecordCount() <= 0) {
            platform::MsgBox(app::CaricaTesto(514), platform::Pulsanti::OK);
            return;
        }
        if (!ElementiInArchivio())
            return;
        // The ventilation part, from the simplified floor area, height, air changes and
        // temperature difference.
        const double q = Ventilazione(ValoreZona(QStringLiteral("SPiantaZonaCS")),
                                      ValoreZona(QStringLiteral("AltezzaZonaCS")),
                                      ValoreZona(QStringLiteral("RicambiZonaCS")),
                                      ValoreZona(QStringLiteral("DTZonaCS")));
        // A row whose loss was never computed counts 0.
        const int colonna = elementi.IndiceCampo(QStringLiteral("Fabbisogno"));
        double somma = 0;
        for (int r = 0; r < elementi.RecordCount(); ++r)
            somma += Numero(elementi.ValoreRiga(r, colonna));
        db::Recordset& zona = dbDatiZona_->Rs();
        zona.Edit();
        zona[QStringLiteral("QTotaleZonaCS")] = q;
        // Example: a ventilation part of 300 and element losses of 1200 and 800 give a load of
        // 2300, with 300 kept in QTotaleZonaCS.
        zona[QStringLiteral("Fabbisogno")] = q + somma;
        zona.Update();
        DataDatiZone().UpdateControls();
        dbDatiZona_->UpdateControls();
    });
}

void mDatiZona::cmdAggiungiElemento_Click()
{
    app::ConGestioneErrori(QStringLiteral("cmdAggiungiElemento_Click"), [&] {
        const int righe = modelloElementi_->rowCount();
        // Appended after the last row; the cursor goes to its Struttura cell.
        modelloElementi_->insertRows(righe, 1);
        const QModelIndex nuova =
            modelloElementi_->index(righe, modelloElementi_->Colonna(QStringLiteral("Struttura")));
        grdCalcoloSemplificato->setCurrentIndex(nuova);
    });
}

void mDatiZona::cmdEliminaElemento_Click()
{
    const QModelIndex corrente = grdCalcoloSemplificato->currentIndex();
    // With no current cell, nothing is removed.
    if (!corrente.isValid())
        return;
    modelloElementi_->removeRows(corrente.row(), 1);
}

} // namespace sizing
