/*
 * Edits one DatiCalidorane row, idCalid_, together with its zone. The dialog works through two
 * data controls opened on the project file. Form_Load runs once and fills the combos from the
 * strip archive. The first show then calls MostraRecord, which positions both tables, fills
 * missing defaults and draws the limits, texts and indicators. After that, each reaction validates
 * the typed boxes, saves and marks the row for recalculation. The Guardia counter inAggiornamento_
 * is raised around every write the dialog makes itself, so optCalcoli_Click does not take those
 * writes for user edits. reject checks the length and refreshes the project's strip grid before
 * closing.
 */
#include "sizing/mDatiCalidorane.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/TipiAttacco.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "db/ValoreMostrato.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/LimitiZoneStrisce.h"
#include "sizing/InputNumerico.h"
#include "sizing/mAndataRitorno.h"
#include "ui/buttonbar/sdBar.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace sizing
{
namespace
{

// Values of TipoAndataRitorno and button indexes on tlbOpzioni that the code compares against.
constexpr int tipoDSerie = 3, tipoBSerie = 4;
constexpr qint16 pulsanteDisegna = 5, pulsanteSottozone = 6;

double Numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

mDatiCalidorane::mDatiCalidorane(QWidget* parent) : QDialog(parent)
{
    dbDatiCalid_ = new db::DataControl(this);
    dbDatiZone_ = new db::DataControl(this);
    CreaControlli();
}

mDatiCalidorane::~mDatiCalidorane() = default;

QVariant mDatiCalidorane::Riga(const QString& campo)
{
    return dbDatiCalid_->Rs()[campo].Valore();
}

QVariant mDatiCalidorane::Zona(const QString& campo)
{
    return dbDatiZone_->Rs()[campo].Valore();
}

// A null connection type becomes -1, which falls outside the 0 to 4 range that MostraRecord and
// cmdSelezionaAndata_Click expect.
int mDatiCalidorane::Tipo()
{
    const QVariant t = Riga(QStringLiteral("TipoAndataRitorno"));
    return t.isNull() ? -1 : t.toInt();
}

// Writes one field of the current strip row at once under the guard, so handlers that check
// inAggiornamento_ do not react to it.
void mDatiCalidorane::Scrivi(const QString& campo, const QVariant& valore)
{
    Guardia g(inAggiornamento_);
    db::Recordset& rs = dbDatiCalid_->Rs();
    rs.Edit();
    rs[campo] = valore;
    rs.Update();
}

// --- Lifecycle --------------------------------------------------------------

void mDatiCalidorane::Form_Load()
{
    // A second exec finds the dialog already loaded, so the combos are not filled twice and the
    // tables are not reopened.
    if (caricata_)
        return;
    caricata_ = true;
    Guardia g(inAggiornamento_);
    // Makes the next show run Form_Activate's first-show work, which is MostraRecord.
    primaAttivazione_ = true;
    PreparaBarra();
    archivio_ = ArchivioStrisce(app::IMPOSTAZIONI.ARCHIVIOTH, app::IMPOSTAZIONI.LINGUA);
    for (const VoceOrientamento& o : archivio_.Orientamenti())
        cmbOrientamento->addItem(o.Descr);
    for (const VoceModello& m : archivio_.ElencoModelli())
        cmbModelli->addItem(m.Descr);
    dbDatiCalid_->SetDatabaseName(nomeProgetto_);
    dbDatiCalid_->SetRecordSource(QStringLiteral("DatiCalidorane"));
    dbDatiCalid_->Refresh();
    dbDatiZone_->SetDatabaseName(nomeProgetto_);
    dbDatiZone_->SetRecordSource(QStringLiteral("DatiZone"));
    dbDatiZone_->Refresh();
    AssociaCampi();
    setWindowTitle(app::CaricaTesto(32));
    app::TraduciForm(this);
    inCalcolo_ = false;
}

int mDatiCalidorane::exec()
{
    Form_Load();
    return QDialog::exec();
}

void mDatiCalidorane::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Form_Activate();
}

void mDatiCalidorane::Form_Activate()
{
    if (!primaAttivazione_)
        return;
    // primaAttivazione_ is cleared only after MostraRecord returns. If it throws, the row still
    // counts as not shown, so reject skips its length check. When definitoSottozone_ is set, the
    // sub-zone dialog opens once, straight after the first display.
    app::ConGestioneErrori(QStringLiteral("Form_Activate"), [this] {
        MostraRecord();
        primaAttivazione_ = false;
        AbilitaDisegno();
        if (definitoSottozone_) {
            definitoSottozone_ = false;
            ApriSottozone();
        }
    });
}

// The length check and the grid refresh run only on the first close, and only after a row has
// actually been shown.
void mDatiCalidorane::reject()
{
    if (!chiusa_ && caricata_ && !primaAttivazione_) {
        app::ConGestioneErrori(QStringLiteral("Form_Unload"), [this] {
            ControllaLunghezzaLinee();
            AggiornaGrigliaCalid();
        });
    }
    chiusa_ = true;
    QDialog::reject();
}

// Closes without the length check and grid refresh that reject performs, and marks the dialog
// closed so reject will not run them later.
void mDatiCalidorane::ChiudiPerDisegno()
{
    chiusa_ = true;
    QDialog::reject();
}

// --- Showing a row -------------------------------------------------------------

void mDatiCalidorane::MostraRecord()
{
    Guardia g(inAggiornamento_);
    ultimoOrientamento_.clear();
    db::Recordset& rs = dbDatiCalid_->Rs();
    // An ID absent from DatiCalidorane throws, and text 884 names that ID.
    rs.FindFirst(QStringLiteral("ID"), idCalid_);
    if (rs.NoMatch())
        throw platform::Errore(platform::codici::ChiamataNonValida,
                               app::CaricaTesto(884).arg(idCalid_));
    dbDatiCalid_->UpdateControls();
    dbDatiZone_->Rs().FindFirst(QStringLiteral("ID"), Riga(QStringLiteral("IDZona")));
    dbDatiZone_->UpdateControls();
    // A row without an orientation gets the archive's first entry. The height defaults to the
    // zone's height when it is 0 or above it: with a zone height of 3.0, both 0 and 3.5 become
    // 3.0.
    if (Riga(QStringLiteral("Orientamento")).isNull() && !archivio_.Orientamenti().empty())
        Scrivi(QStringLiteral("Orientamento"), archivio_.Orientamenti().front().Descr);
    const double altezzaZona = Numero(Zona(QStringLiteral("Altezza CL")));
    const double altezza = Numero(Riga(QStringLiteral("Altezza CL")));
    if (altezza == 0 || altezza > altezzaZona)
        Scrivi(QStringLiteral("Altezza CL"), altezzaZona);
    // A model or an orientation the archive does not list shows as none
    // and is kept as stored.
    dbDatiCalid_->UpdateControls();
    orientamentoMostrato_ = cmbOrientamento->currentText();
    AggiornaMaxLunghezza();
    // Only types 0 to 4 set the length controls, and a D series (3) shows the sub-zone total
    // instead of the box.
    const int tipo = Tipo();
    if (tipo >= 0 && tipo <= 4)
        AbilitaLunghezzaLinee(tipo != tipoDSerie);
    MostraDidascalieTipo();
    // Out-of-range values are clamped, so 7 selects option 3 and -1 selects option 0. The call
    // happens under the guard, so it only switches the visible controls and does not write or mark
    // the row.
    const int variante = std::clamp(int(Numero(Riga(QStringLiteral("TipoDiCalcolo")))), 0, 3);
    optCalcoli[size_t(variante)]->setChecked(true);
    optCalcoli_Click(variante);
    indicatori_ = {};
    // Results are checked silently, and only when the row has lines. Otherwise the indicators stay
    // cleared.
    if (Numero(Riga(QStringLiteral("NLinee"))) > 0)
        ControllaRisultati(false);
    MostraIndicatori();
    const QVariant ricalcolo = Riga(QStringLiteral("DaRicalcolare"));
    // A null DaRicalcolare leaves the warning and the Draw button as they were.
    if (!ricalcolo.isNull()) {
        const bool daRicalcolare = ricalcolo.toInt() == 1;
        lblWarning->setVisible(daRicalcolare);
        tlbOpzioni->SetBottoneAbilitato(pulsanteDisegna, !daRicalcolare);
    }
    lunghezzaControllata_ = false;
}

bool mDatiCalidorane::AggiornaMaxLunghezza()
{
    const QString testo = cmbOrientamento->currentText();
    // Only the first 8 characters of the orientation are compared, so the limit is recomputed only
    // when they differ from the last orientation handled. Clearing ultimoOrientamento_ forces the
    // recomputation.
    if (!ultimoOrientamento_.isNull() && testo.left(8) == ultimoOrientamento_)
        return false;
    // An orientation the archive does not list has no maximum: the stored
    // length is kept, never checked against another row's maximum.
    const VoceOrientamento* o = archivio_.Orientamento(testo);
    if (!o) {
        lblMaxLunghezza->clear();
        return false;
    }
    // One figure: the longest line the checks accept, shown as the limit;
    // a row without a length starts one metre shorter.
    const double lato = Numero(Zona(o->QualeLato));
    const double massimo = lato - 1.0;
    lblMaxLunghezza->setText(app::NumeroInLingua(massimo));
    db::RicordaValore(lblMaxLunghezza, massimo);
    const double lunghezza = Numero(Riga(QStringLiteral("LunghezzaLinee")));
    if (lunghezza == 0 || lunghezza > massimo) {
        Scrivi(QStringLiteral("LunghezzaLinee"), lato - 2.0);
        Guardia g(inAggiornamento_);
        dbDatiCalid_->RipristinaControllo(txtLuLinee);
    }
    ultimoOrientamento_ = testo.left(8);
    return true;
}

// lunghezzaDigitata false means a D series. In that case the typed box and its maximum are hidden
// and the sub-zone total is shown. CampiValidi relies on that hidden state.
void mDatiCalidorane::AbilitaLunghezzaLinee(bool lunghezzaDigitata)
{
    tlbOpzioni->SetBottoneAbilitato(pulsanteSottozone, !lunghezzaDigitata);
    cmdLunghLinee->setVisible(!lunghezzaDigitata);
    lblLunghLinee->setVisible(!lunghezzaDigitata);
    if (!lunghezzaDigitata)
        MostraLunghezzeSottozone();
    txtLuLinee->setVisible(lunghezzaDigitata);
    lblMaxLunghezza->setVisible(lunghezzaDigitata);
    for (QLabel* l : lblIntornoMassimo)
        l->setVisible(lunghezzaDigitata);
}

// Starts from text 669 on red. When the zone has sub-zone rows, the label lists their lengths in
// Progressivo order, joined with "; " and followed by " [m]", and the style is cleared. For
// example, 4.5 and 6 show as "4.5; 6 [m]" with a total of 10.5. The total is both shown and
// remembered in txtLuLinee.
void mDatiCalidorane::MostraLunghezzeSottozone()
{
    QString testo = app::CaricaTesto(669);
    QString stile = QStringLiteral("background: rgb(255, 0, 0); color: rgb(255, 255, 255)");
    double totale = 0;
    app::IgnoraErrori([&] {
        db::Database progetto(nomeProgetto_);
        db::Recordset rs(progetto,
                         QStringLiteral("SELECT LunghezzaCalid FROM DatiSottozone WHERE IDZona "
                                        "= ? ORDER BY Progressivo"),
                         {Riga(QStringLiteral("IDZona"))});
        if (rs.EOF_())
            return;
        QStringList lunghezze;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const double l = Numero(rs["LunghezzaCalid"].Valore());
            lunghezze << app::NumeroInLingua(l);
            totale += l;
        }
        testo = lunghezze.join(QStringLiteral("; ")) + QStringLiteral(" [m]");
        stile.clear();
    });
    txtLuLinee->setText(app::NumeroInLingua(totale));
    db::RicordaValore(txtLuLinee, totale);
    lblLunghLinee->setText(testo);
    lblLunghLinee->setStyleSheet(stile);
}

void mDatiCalidorane::MostraDidascalieTipo()
{
    const bool bSerie = Tipo() == tipoBSerie;
    lblCaption53->setText(app::CaricaTesto(bSerie ? 742 : 53));
    lblCaption50->setText(app::CaricaTesto(bSerie ? 743 : 50));
}

// An orientation text the archive does not list yields -1 for both outputs.
void mDatiCalidorane::LeggiOrientamento(const QString& testo, qint16& orientamento,
                                        qint16& verso) const
{
    const VoceOrientamento* o = archivio_.Orientamento(testo);
    orientamento = o ? o->OrientamentoStriscia : qint16(-1);
    verso = o ? o->VersoStriscia : qint16(-1);
}

// --- Reactions -----------------------------------------------------------------

void mDatiCalidorane::SettaModificato()
{
    app::IgnoraErrori([this] {
        const QVariant ricalcolo = Riga(QStringLiteral("DaRicalcolare"));
        // A null or negative DaRicalcolare is left as it is, and only then do the warning and the
        // Draw button stay unchanged.
        if (ricalcolo.isNull() || ricalcolo.toInt() < 0)
            return;
        Scrivi(QStringLiteral("DaRicalcolare"), 1);
        lblWarning->show();
        tlbOpzioni->SetBottoneAbilitato(pulsanteDisegna, false);
    });
}

// Option 0 shows both labels, 1 the line-count box, 2 the model combo, and 3 both inputs.
void mDatiCalidorane::optCalcoli_Click(int i)
{
    const bool modello = i >= 2, linee = i == 1 || i == 3;
    lblModello->setVisible(!modello);
    cmbModelli->setVisible(modello);
    lblNumLinee->setVisible(!linee);
    txtNumLinee->setVisible(linee);
    if (inAggiornamento_ > 0)
        return;
    app::ConGestioneErrori(QStringLiteral("optCalcoli_Click"), [&] {
        Scrivi(QStringLiteral("TipoDiCalcolo"), i);
        SettaModificato();
    });
}

void mDatiCalidorane::cmbOrientamento_Click()
{
    app::ConGestioneErrori(QStringLiteral("cmbOrientamento_Click"), [this] {
        const QString nuovo = cmbOrientamento->currentText();
        // The pending edits are checked before anything of the zone goes.
        if (!CampiValidi()) {
            Guardia g(inAggiornamento_);
            dbDatiCalid_->RipristinaControllo(cmbOrientamento);
            return;
        }
        // Only the orientation codes are compared; the direction read is not. For a D series that
        // turns the other way with sub-zones present, a refusal puts the combo back and saves
        // nothing. A yes deletes the sub-zone rows and then passes the non-blank drawing ids to
        // the callback, when one is set.
        if (Tipo() == tipoDSerie) {
            qint16 prima = 0, dopo = 0, verso = 0;
            LeggiOrientamento(orientamentoMostrato_, prima, verso);
            LeggiOrientamento(nuovo, dopo, verso);
            db::Database progetto(nomeProgetto_);
            const QVariant idZona = Riga(QStringLiteral("IDZona"));
            db::Recordset linee(progetto,
                                QStringLiteral("SELECT id_graficoSuddivisione FROM DatiSottozone "
                                               "WHERE IDZona = ?"),
                                {idZona});
            if (dopo != prima && linee.RecordCount() > 0) {
                // The sub-zones run the other way now: they go, after a yes.
                if (platform::MsgBox(app::CaricaTesto(698) + '\n' + app::CaricaTesto(86),
                                     platform::Pulsanti::SiNo, platform::Icona::Esclamazione,
                                     app::CaricaTesto(70), 2) != platform::rSi) {
                    Guardia g(inAggiornamento_);
                    cmbOrientamento->setCurrentText(orientamentoMostrato_);
                    return;
                }
                QStringList ids;
                for (; !linee.EOF_(); linee.MoveNext())
                    if (!linee["id_graficoSuddivisione"].Testo().trimmed().isEmpty())
                        ids << linee["id_graficoSuddivisione"].Testo().trimmed();
                progetto.Execute(QStringLiteral("DELETE FROM DatiSottozone WHERE IDZona = ?"),
                                 {idZona});
                if (progetto_.cancellaLineeSottozone && !ids.isEmpty())
                    progetto_.cancellaLineeSottozone(ids);
                Guardia g(inAggiornamento_);
                MostraLunghezzeSottozone();
            }
        }
        // The shown orientation is updated only once the row has saved, so a later refusal still
        // reverts to the last saved text.
        if (!SalvaModifiche())
            return;
        orientamentoMostrato_ = nuovo;
        SettaModificato();
        AggiornaMaxLunghezza();
    });
}

void mDatiCalidorane::cmdSelezionaAndata_Click()
{
    app::ConGestioneErrori(QStringLiteral("cmdSelezionaAndata_Click"), [this] {
        mAndataRitorno dialogo(this);
        // A null type (-1) opens the dialog on type 0, and a null Y value opens it on 0.
        dialogo.SetTipo(qint16(std::clamp(Tipo(), 0, 4)));
        dialogo.SetValoreY(qint16(Numero(Riga(QStringLiteral("ValoreY")))));
        dialogo.Form_Load();
        mAndataRitorno::Esegui(dialogo);
        // A refused pending edit leaves the row and its connection texts alone.
        if (!dialogo.ChiusoConOK() || !CampiValidi())
            return;
        // The row stores the type's own text, the one a language change
        // writes, rather than the option's caption.
        lblAndataRitorno->setText(app::TestoTipoAttacco(dialogo.Tipo(), app::IMPOSTAZIONI.LINGUA));
        lblQuantitaLinee->setText(dialogo.QuantLinee());
        if (!SalvaModifiche())
            return;
        {
            Guardia g(inAggiornamento_);
            db::Recordset& rs = dbDatiCalid_->Rs();
            rs.Edit();
            rs[QStringLiteral("TipoAndataRitorno")] = dialogo.Tipo();
            rs[QStringLiteral("ValoreY")] = dialogo.ValoreY();
            rs.Update();
        }
        AvvisaLunghezzaLinee();
        AbilitaLunghezzaLinee(dialogo.Tipo() != tipoDSerie);
        MostraDidascalieTipo();
        SettaModificato();
    });
}

void mDatiCalidorane::cmdLunghLinee_Click()
{
    app::ConGestioneErrori(QStringLiteral("cmdLunghLinee_Click"), [this] { ApriSottozone(); });
}

// Passes the orientation codes, the IDs and this dialog to the sub-zone dialog. When this dialog
// is still open and the row is a D series, the total is shown again once the sub-zone dialog
// returns. The result is whether the sub-zone dialog closed with OK.
bool mDatiCalidorane::ApriSottozone()
{
    qint16 o = 0, v = 0;
    LeggiOrientamento(cmbOrientamento->currentText(), o, v);
    mDatiSottozone sotto(this);
    sotto.SetOrientamento(o);
    sotto.SetVerso(v);
    sotto.SetIDCalid(idCalid_);
    sotto.SetIDZona(qint32(Numero(Riga(QStringLiteral("IDZona")))));
    sotto.SetNomeProgetto(nomeProgetto_);
    sotto.SetProgetto(progetto_.sottozone);
    sotto.SetDatiCalid(this);
    sotto.Form_Load();
    sotto.SetModificatoDati(salvatoSottozone_);
    mDatiSottozone::Esegui(sotto);
    // Back in this dialog a D series shows its sub-zones as they are now,
    // whichever command opened them.
    if (!chiusa_ && Tipo() == tipoDSerie) {
        Guardia g(inAggiornamento_);
        MostraLunghezzeSottozone();
    }
    return sotto.ChiusoConOK();
}

// Setting the flag after the check makes the next ControllaLunghezzaLinee call skip, so the same
// length is not checked twice.
void mDatiCalidorane::txtLuLinee_LostFocus()
{
    app::ConGestioneErrori(QStringLiteral("txtLuLinee_LostFocus"), [this] {
        ControllaLunghezzaLinee();
        lunghezzaControllata_ = true;
    });
}

// The check is skipped when the box is hidden, and also when the maximum label is empty because
// the orientation is unlisted. Otherwise text that is unreadable, 0 or below, or above the maximum
// is replaced by the maximum with a warning: with a maximum of 19, a typed 25 becomes 19.
void mDatiCalidorane::ControllaLunghezzaLinee(bool salva)
{
    if (lunghezzaControllata_) {
        lunghezzaControllata_ = false;
        return;
    }
    Guardia g(inAggiornamento_);
    if (!txtLuLinee->isHidden()) { // a D-series length comes from the sub-zones
        const double massimo = app::ValoreNumerico(db::TestoDaLeggere(lblMaxLunghezza));
        double l = 0;
        const bool letta = LeggiNumeroDigitato(db::TestoDaLeggere(txtLuLinee), l);
        if (!lblMaxLunghezza->text().isEmpty() && (!letta || l <= 0 || l > massimo)) {
            const QString ammessa = app::NumeroInLingua(massimo);
            txtLuLinee->setText(ammessa);
            db::RicordaValore(txtLuLinee, massimo);
            platform::MsgBox(app::CaricaTesto(80) + '\n' + app::CaricaTesto(81) + ' ' + ammessa +
                                 QStringLiteral(" m"),
                             platform::Pulsanti::OK, platform::Icona::Esclamazione,
                             app::CaricaTesto(70));
        }
    }
    if (salva)
        SalvaModifiche();
    lunghezzaControllata_ = false;
}

// Returns false, with nothing written, when any typed box fails its limits.
bool mDatiCalidorane::SalvaModifiche()
{
    if (!CampiValidi())
        return false;
    Guardia g(inAggiornamento_);
    dbDatiCalid_->UpdateRecord();
    return true;
}

bool mDatiCalidorane::CampiValidi(bool soloAltezza)
{
    struct Campo {
        QLineEdit* controllo;
        int chiave;
        LimitiNumero limiti;
    };
    // Each box is paired with the message text key and the limits used by ControllaNumeroDigitato.
    // Only boxes with an unsaved edit are looked at.
    const Campo campi[] = {{txtHInst, 441, project::limiti::altezzaStrisce},
                           {txtLuLinee, 39, project::limiti::lunghezzaLinee},
                           {txtNumLinee, 46, project::limiti::numeroLinee}};
    for (const Campo& c : campi) {
        if (!dbDatiCalid_->ControlloModificato(c.controllo))
            continue;
        // A hidden box is no input of this row's variant or connection (a
        // D-series length is the sub-zones' total, 0 while there are none):
        // text left in it that is no number is put back, never stored.
        if (c.controllo->isHidden()) {
            double v = 0;
            if (!LeggiNumeroDigitato(c.controllo->text(), v)) {
                Guardia g(inAggiornamento_);
                dbDatiCalid_->RipristinaControllo(c.controllo);
            }
            continue;
        }
        if (soloAltezza && c.controllo != txtHInst)
            continue;
        // The first box out of range is reverted and stops the check, so the boxes after it stay
        // unchecked.
        if (!ControllaNumeroDigitato(c.controllo->text(), c.chiave, c.limiti)) {
            Guardia g(inAggiornamento_);
            dbDatiCalid_->RipristinaControllo(c.controllo);
            return false;
        }
    }
    return true;
}

// Reloads the project's strip list after the edits. The same row index is selected again if it
// still exists, otherwise the current row is left unchanged.
void mDatiCalidorane::AggiornaGrigliaCalid()
{
    Guardia g(inAggiornamento_);
    db::DataControl* strisce = progetto_.dataDatiCalid;
    if (!strisce || !strisce->Aperto())
        return;
    const int riga = strisce->RigaCorrente();
    strisce->Refresh();
    if (riga >= 0 && riga < strisce->Rs().RecordCount())
        strisce->ImpostaRigaCorrente(riga);
}

// --- Result checks ---------------------------------------------------------------

void mDatiCalidorane::ControllaRisultati(bool avvisa)
{
    // The indicators come from the row's output, line spacing and flow rate, the zone's
    // requirement and height, the connection type, and the supply temperature and DT set by the
    // caller. avvisa chooses whether to warn.
    indicatori_ = sizing::ControllaRisultati(
        Riga(QStringLiteral("Resa")), Zona(QStringLiteral("Fabbisogno")),
        Riga(QStringLiteral("InterasseLinee")), Zona(QStringLiteral("Altezza CL")),
        Riga(QStringLiteral("Portata")), Tipo(), tempMandata_, dt_, avvisa);
    MostraIndicatori();
}

bool mDatiCalidorane::DisegnoAbilitato() const
{
    return tlbOpzioni->BottoneAbilitato(pulsanteDisegna);
}

// Enables Draw based on the total output shown in lblResaTot and the row's DaRicalcolare value.
void mDatiCalidorane::AbilitaDisegno()
{
    tlbOpzioni->SetBottoneAbilitato(
        pulsanteDisegna, sizing::AbilitaDisegno(app::ValoreNumerico(db::TestoDaLeggere(lblResaTot)),
                                                Riga(QStringLiteral("DaRicalcolare"))));
}

// Passes the length currently in the box, then rereads the strip row under the guard.
void mDatiCalidorane::AvvisaLunghezzaLinee()
{
    db::Database progetto(nomeProgetto_);
    sizing::AvvisaLunghezzaLinee(progetto, idCalid_,
                                 app::ValoreNumerico(db::TestoDaLeggere(txtLuLinee)));
    Guardia g(inAggiornamento_);
    dbDatiCalid_->Rs().Rileggi();
}

} // namespace sizing
