// The strip dialog's commands: Exit, Back, Forward, Copy, Calculate, Draw,
// Sub-zones and the start-connection popup.

#include "sizing/mDatiCalidorane.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "db/ValoreMostrato.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/EstensioneStrisce.h"
#include "sizing/DimensionamentoStriscia.h"
#include "sizing/InputNumerico.h"
#include "sizing/mCopiaStriscia.h"
#include "ui/buttonbar/sdBar.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace sizing
{
namespace
{

// Runs the strip dialog's toolbar commands on the strip row whose ID is in idCalid_: moving
// through the rows of the shared strip data control, copying another strip's data in, sizing the
// strip, and drawing it. Each command first handles the line-length warning, and most store the
// edited fields before they act. Calcola checks the inputs and computes the whole result before
// anything is deleted or stored. It then confirms deleting the drawn strips, updates the record
// and writes the result. Drawing goes through the project's strip layout returned by Strisce. The
// start-connection popup can be replaced through ImpostaSceltaPopup; tipoDSerie and tipoBSerie are
// compared with Tipo() in Disegna.
constexpr int tipoDSerie = 3, tipoBSerie = 4;

// Reads a nullable database value as a number, with null counting as 0 in the comparisons that
// follow.
double Numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// Holds an optional replacement for the start-connection popup in a function-local static, shared
// by every dialog. It must return the popup's own codes: 0 for no choice, 1 for the first action,
// 2 for the second.
std::function<int()>& SceltaPopup()
{
    static std::function<int()> s;
    return s;
}

} // namespace

// Installing an empty function brings back the real popup menu.
void mDatiCalidorane::ImpostaSceltaPopup(std::function<int()> scelta)
{
    SceltaPopup() = std::move(scelta);
}

// Throws OggettoNonImpostato when the project has no strip layout, so callers past this point can
// use the reference without a check.
project::EstensioneStrisce& mDatiCalidorane::Strisce()
{
    if (!progetto_.strisce)
        throw platform::Errore(platform::codici::OggettoNonImpostato,
                               QStringLiteral("mDatiCalidorane: nessuna impaginazione strisce"));
    return *progetto_.strisce;
}

// Button indexes follow the order of the bar set in PreparaBarra. Any error thrown by a command is
// caught and reported by ConGestioneErrori.
void mDatiCalidorane::tlbOpzioni_BtnClick(int indice)
{
    app::ConGestioneErrori(QStringLiteral("tlbOpzioni_BtnClick"), [&] {
        // Every command checks the line lengths first, and passes false only for Calculate (index
        // 4). The flag set next is cleared again by any edit of txtLuLinee.
        ControllaLunghezzaLinee(indice != 4);
        lunghezzaControllata_ = true;
        switch (indice) {
        case 0:
            AvvisaLunghezzaLinee();
            AggiornaGrigliaCalid();
            chiusa_ = true;
            accept();
            break;
        case 1:
        case 2:
            // Back steps one row up (-1); Forward steps one row down (+1).
            Spostati(indice == 1 ? -1 : 1);
            break;
        case 3:
            Copia();
            break;
        case 4:
            Calcola();
            break;
        case 5:
            Disegna();
            break;
        case 6:
            ApriSottozone();
            break;
        default:
            break;
        }
    });
}

// Stores the shown row, then moves the strip data control by passo rows and reloads the dialog
// from the new row. A closed control, or a move past either end, keeps the current row. For
// example, with 5 rows and current row 4, Forward gives 5, which is not below RecordCount, so
// nothing changes. Both navigation buttons are enabled again either way.
void mDatiCalidorane::Spostati(int passo)
{
    AvvisaLunghezzaLinee();
    AggiornaGrigliaCalid();
    db::DataControl* strisce = progetto_.dataDatiCalid;
    if (strisce && strisce->Aperto()) {
        const int riga = strisce->RigaCorrente() + passo;
        if (riga >= 0 && riga < strisce->Rs().RecordCount()) {
            strisce->ImpostaRigaCorrente(riga);
            // idCalid_ must follow the row, because every other command works on that ID.
            idCalid_ = qint32(strisce->Rs()[QStringLiteral("ID")].Lungo());
            MostraRecord();
        }
    }
    tlbOpzioni->SetBottoneAbilitato(1, true);
    tlbOpzioni->SetBottoneAbilitato(2, true);
    AbilitaDisegno();
}

void mDatiCalidorane::Copia()
{
    AvvisaLunghezzaLinee();
    // The edits made before the copy are stored first, so that the copy
    // wins over them.
    if (!SalvaModifiche())
        return;
    mCopiaStriscia copia(this);
    copia.SetNomeProgetto(nomeProgetto_);
    copia.SetIdSRC(idCalid_);
    copia.SetModo(2);
    copia.Form_Load();
    mCopiaStriscia::Esegui(copia);
    if (!copia.ChiusoConOK())
        return;
    MostraRecord();
    // The copied row starts at the length a new row of this zone takes,
    // one metre within the limit shown.
    {
        // The Guardia raises inAggiornamento_, so this write is not taken as a user edit by the
        // textChanged handlers. SettaModificato is called once, explicitly, after the block.
        Guardia g(inAggiornamento_);
        // If lblMaxLunghezza shows 12, the stored length becomes 11.
        Scrivi(QStringLiteral("LunghezzaLinee"),
               app::ValoreNumerico(db::TestoDaLeggere(lblMaxLunghezza)) - 1.0);
        dbDatiCalid_->RipristinaControllo(txtLuLinee);
    }
    SettaModificato();
}

void mDatiCalidorane::Calcola()
{
    // inCalcolo_ stays set for the whole call, and the Fine guard clears it on every way out,
    // exceptions included. While it is set, changes to txtNumLinee are not marked as edits.
    inCalcolo_ = true;
    struct Fine {
        bool& f;
        ~Fine() { f = false; }
    } fine{inCalcolo_};
    // A refused value is put back as stored (so is text in a hidden box);
    // the line count and the model are the variant's own checks.
    if (!CampiValidi(true))
        return;
    InputStriscia input;
    input.variante = 0;
    // The variant is the index of the first checked option, or 0 if none is checked.
    for (int i = 0; i < 4; ++i)
        if (optCalcoli[size_t(i)]->isChecked()) {
            input.variante = i;
            break;
        }
    // A box the designer left reads as its stored value whole.
    input.lunghezzaLinee = db::TestoDaLeggere(txtLuLinee);
    input.numeroLinee = db::TestoDaLeggere(txtNumLinee);
    input.modello = cmbModelli->currentText();
    input.orientamento = cmbOrientamento->currentText();
    double altezza = 0;
    // A height that cannot be read falls back to the stored Altezza CL, and a null stored value
    // falls back to 0.
    if (!LeggiNumeroDigitato(db::TestoDaLeggere(txtHInst), altezza))
        altezza = Numero(Riga(QStringLiteral("Altezza CL")));
    input.altezzaInstallazione = altezza;
    const ProgettoStriscia dati{tempMandata_, dt_, progetto_.tipoEsecuzione};

    // Every input is checked and the result computed before anything goes.
    EsitoStriscia esito;
    {
        db::Database progetto(nomeProgetto_);
        esito = DimensionamentoStriscia(archivio_).Calcola(progetto, idCalid_, input, dati);
    }
    // A non-zero refusal is shown and ends the command, with nothing deleted or stored.
    if (esito.rifiuto != 0) {
        DimensionamentoStriscia::MostraRifiuto(esito);
        AbilitaDisegno();
        return;
    }
    // The user can still cancel here, because nothing has been written yet.
    if (!Strisce().ConfermaCancellazione(idCalid_))
        return;
    // The pending edits are stored before the drawing goes: a failing
    // store leaves the drawn strips and the old results.
    {
        Guardia g(inAggiornamento_);
        dbDatiCalid_->UpdateRecord();
    }
    Scrivi(QStringLiteral("AvvisatoTroppoLunghe"), false);
    AvvisaLunghezzaLinee();
    Strisce().CancellaStrisceDisegnate(idCalid_);
    if (esito.troppoVicine)
        platform::MsgBox(app::CaricaTesto(73), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione);
    {
        // The recordset is read again before Scrivi writes through its own database connection,
        // and the controls are refreshed afterwards, so the fields show the written result.
        Guardia g(inAggiornamento_);
        dbDatiCalid_->Rs().Rileggi();
        db::Database progetto(nomeProgetto_);
        DimensionamentoStriscia::Scrivi(progetto, idCalid_, esito);
        dbDatiCalid_->UpdateControls();
    }
    ControllaRisultati(true);
    lblWarning->hide();
    AbilitaDisegno();
}

// Takes one of three paths. If ValoreY is 2 or the type is B-series, the user picks the start
// connection and the strips are drawn with code R or A. A D-series zone must have sub-zones first.
// Otherwise a yes/no question is asked, only for D-series and type 0, and its answer goes to
// DisegnaStrisce.
void mDatiCalidorane::Disegna()
{
    AvvisaLunghezzaLinee();
    const int tipo = Tipo();
    if (Numero(Riga(QStringLiteral("ValoreY"))) == 2 || tipo == tipoBSerie) {
        // Without a replacement, the menu opens at the cursor. Closing it without a choice gives
        // 0, and nothing is drawn.
        const int scelta = SceltaPopup() ? SceltaPopup()() : [this] {
            QAction* a = mnPopupBAbbinate->exec(QCursor::pos());
            return !a ? 0 : a == mnPopupBAbbinate->actions().value(0) ? 1 : 2;
        }();
        if (scelta != 0)
            mnAttacco_Click(scelta == 1);
        return;
    }
    if (tipo == tipoDSerie) {
        const auto conta = [this] {
            db::Database progetto(nomeProgetto_);
            return progetto
                .Valore(QStringLiteral("SELECT Count(IDSottozona) FROM DatiSottozone WHERE "
                                       "IDZona = ?"),
                        {Riga(QStringLiteral("IDZona"))})
                .toInt();
        };
        // With fewer than two sub-zones the user may open the sub-zone dialog. After it, at least
        // one sub-zone is still needed: if the user adds one, the count of 1 passes; if they add
        // none, a message stops the drawing.
        if (conta() < 2) {
            if (platform::MsgBox(app::CaricaTesto(670) + '\n' + app::CaricaTesto(671),
                                 platform::Pulsanti::SiNo, platform::Icona::Esclamazione,
                                 app::CaricaTesto(70)) != platform::rSi)
                return;
            if (!ApriSottozone())
                return;
            if (conta() < 1) {
                platform::MsgBox(app::CaricaTesto(672), platform::Pulsanti::OK,
                                 platform::Icona::Esclamazione, app::CaricaTesto(70));
                return;
            }
        }
    }
    bool risposta = false;
    if (tipo == tipoDSerie || tipo == 0) {
        qint16 o = 0, v = 0;
        // Only the orientation o is used; it picks which of the two questions is asked.
        LeggiOrientamento(cmbOrientamento->currentText(), o, v);
        risposta = platform::MsgBox(app::CaricaTesto(o == 1 ? 510 : 511), platform::Pulsanti::SiNo,
                                    platform::Icona::Domanda) == platform::rSi;
    }
    DisegnaStrisce(risposta, QStringLiteral("0"), 0);
}

// The first popup action draws with code R and colour 4; the second draws with code A and colour
// 6.
void mDatiCalidorane::mnAttacco_Click(bool mandata)
{
    app::ConGestioneErrori(QStringLiteral("mnAttacco_Click"), [&] {
        DisegnaStrisce(false, mandata ? QStringLiteral("R") : QStringLiteral("A"), mandata ? 4 : 6);
    });
}

void mDatiCalidorane::DisegnaStrisce(bool rispostaIngresso, const QString& codice, qint16 colore)
{
    Strisce().DisegnaStrisce(idCalid_, unita_, rispostaIngresso, codice, colore);
}

} // namespace sizing
