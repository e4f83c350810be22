/*
 * Implements the modal options dialog with three tabs: language and automatic opening, six program
 * paths, and a project's linear pressure drop. MostraOpzioni sets the project and its file path;
 * Form_Load then fills the controls from IMPOSTAZIONI and the project database, and removes the
 * third tab when no path is given. Choosing a language rewrites IMPOSTAZIONI.LINGUA at once and
 * retranslates this dialog, the open projects and the main window. OK first validates the pressure
 * drop, stores the paths if the user confirms, then writes the value to the project;
 * scritturaFallita_ records a failed write so MostraOpzioni does not report it again. Two
 * file-wide hooks can replace the path picker and the running of the dialog.
 */
#include "app/mOpzioni.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/InputNumerico.h"
#include "app/InterfacciaProgetto.h"
#include "app/LinguaQt.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "db/ValoreMostrato.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app
{
namespace
{

// When set, MostraOpzioni calls this after Form_Load instead of exec. The function-local static is
// created on first use.
std::function<void(mOpzioni&)>& esecuzione()
{
    static std::function<void(mOpzioni&)> f;
    return f;
}

struct Lingua {
    const char* nome;
    int offset;
};
// Each name is shown in the combo box, and its offset becomes the item data. That offset is the
// value written to IMPOSTAZIONI.LINGUA and looked up with findData.
const Lingua tutte[] = {
    {"Italiano", 0}, {"English", 1000}, {"Français", 2000},  {"Deustch", 3000},  {"Español", 4000},
    {"Dutch", 5000}, {"Swedish", 6000}, {"Norwegian", 7000}, {"Rumanian", 8000}, {"Czech", 9000}};

// The indices refer to tutte, so they must be 0 to 9.
void aggiungi(QComboBox* combo, std::initializer_list<int> indici)
{
    for (int i : indici)
        combo->addItem(QString::fromUtf8(tutte[i].nome), tutte[i].offset);
}

// Returns the fallback text whenever CaricaTesto throws.
QString testo(int numero, const QString& riserva)
{
    try {
        return CaricaTesto(numero);
    } catch (...) {
        return riserva;
    }
}

// Takes the current text and whether a folder is wanted, and returns the chosen path; an empty
// result means cancelled.
std::function<QString(const QString&, bool)>& sceltaPercorso()
{
    static std::function<QString(const QString&, bool)> f;
    return f;
}

// A number as the user types it: digits with a comma or a point, a sign.
bool eNumero(const QString& testo)
{
    // "+1,5", " .5 " and "3." match; "1e3", "1,2,3" and the empty string do not.
    static const QRegularExpression numero(
        QStringLiteral(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)\s*$)"));
    return numero.match(testo).hasMatch();
}

// A message, then the reason the system gave on its own line.
void avvisa(int messaggio, const std::exception& e)
{
    // The exception text is converted from UTF-8 with fromStdString.
    platform::MsgBox(CaricaTesto(messaggio) + '\n' + QString::fromStdString(e.what()),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

} // namespace

// Only builds the controls. Values are loaded later, by Form_Load.
mOpzioni::mOpzioni(QWidget* parent) : QDialog(parent)
{
    setObjectName("mOpzioni");
    setModal(true);
    auto* principale = new QVBoxLayout(this);
    tabOpzioni = new QTabWidget(this);
    tabOpzioni->setObjectName("tabOpzioni");
    principale->addWidget(tabOpzioni);

    // Page 1: language and automatic opening.
    auto* generali = new QWidget;
    generali->setObjectName("frmPagina0");
    auto* g = new QFormLayout(generali);
    auto* etichettaLingua = new QLabel(QStringLiteral("Lingua:"));
    ImpostaChiave(etichettaLingua, 164);
    cmbLingua = new QComboBox;
    cmbLingua->setObjectName("cmbLingua");
    // The constructor starts with five languages. RiempiLingue may replace the list according to
    // TIPO.
    aggiungi(cmbLingua, {0, 1, 2, 3, 4});
    g->addRow(etichettaLingua, cmbLingua);
    chkAutoOpen = new QCheckBox(QStringLiteral("Apertura automatica dei documenti esportati"));
    chkAutoOpen->setObjectName("chkAutoOpen");
    ImpostaChiave(chkAutoOpen, 163);
    g->addRow(chkAutoOpen);

    // Page 2: the six paths.
    auto* percorsi = new QWidget;
    percorsi->setObjectName("frmPagina1");
    auto* p = new QFormLayout(percorsi);
    const struct {
        int chiave;
        const char* testo;
    } etichette[6] = {{160, "Percorso installazione"},
                      {161, "Percorso archivio componenti"},
                      {1000, "Percorso archivio utente"},
                      {162, "Percorso file di help"},
                      {518, "Percorso predefinito dei progetti"},
                      {519, "Percorso file Master"}};
    for (int i = 0; i < 6; ++i) {
        lblScritta[i] = new QLabel(QString::fromUtf8(etichette[i].testo));
        lblScritta[i]->setObjectName(QStringLiteral("lblScritta%1").arg(i));
        // Every key in the table is non-zero, so each label is set up for translation.
        if (etichette[i].chiave)
            ImpostaChiave(lblScritta[i], etichette[i].chiave);
        txtPerc[i] = new QLineEdit;
        txtPerc[i]->setObjectName(QStringLiteral("txtPerc%1").arg(i));
        // Wide enough for about fifty average characters.
        txtPerc[i]->setMinimumWidth(txtPerc[i]->fontMetrics().averageCharWidth() * 50);
        txtPerc[i]->installEventFilter(this);
        // Any change sets the flag, including the setText calls in CaricaPercorsi. That is why
        // Form_Load clears the flag after loading.
        connect(txtPerc[i], &QLineEdit::textChanged, this, [this] { percorsiModificati_ = true; });
        btnSfoglia[i] = new QToolButton;
        btnSfoglia[i]->setObjectName(QStringLiteral("btnSfoglia%1").arg(i));
        btnSfoglia[i]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        btnSfoglia[i]->setText(QStringLiteral("..."));
        // i is captured by value, so each button browses its own field.
        connect(btnSfoglia[i], &QToolButton::clicked, this, [this, i] { Sfoglia(i); });
        auto* riga = new QHBoxLayout;
        riga->addWidget(txtPerc[i], 1);
        riga->addWidget(btnSfoglia[i]);
        p->addRow(lblScritta[i], riga);
    }

    // Page 3: the project's linear pressure drop.
    auto* calcolo = new QWidget;
    calcolo->setObjectName("frmPagina2");
    auto* c = new QHBoxLayout(calcolo);
    auto* etichettaDp = new QLabel(QStringLiteral("Perdita di carico lineare:"));
    ImpostaChiave(etichettaDp, 520);
    txtDpLin = new QLineEdit;
    txtDpLin->setObjectName("txtDpLin");
    c->addWidget(etichettaDp);
    c->addWidget(txtDpLin);
    c->addWidget(new QLabel(QStringLiteral("daPa/m")));
    c->addStretch();

    const int chiaviTab[] = {641, 642, 643};
    const char* titoli[] = {"Generali", "Percorsi", "Calcolo"};
    QWidget* pagine[] = {generali, percorsi, calcolo};
    for (int i = 0; i < 3; ++i) {
        tabOpzioni->addTab(pagine[i], QString::fromLatin1(titoli[i]));
        // Each tab keeps its text key as tab data.
        tabOpzioni->tabBar()->setTabData(i, chiaviTab[i]);
    }

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setObjectName("btnOK");
    ImpostaChiave(btnOK, 6);
    btnOK->setDefault(true);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"));
    btnAnnulla->setObjectName("btnAnnulla");
    ImpostaChiave(btnAnnulla, 13);
    pulsanti->addWidget(btnOK);
    pulsanti->addWidget(btnAnnulla);
    principale->addLayout(pulsanti);

    connect(btnOK, &QPushButton::clicked, this, &mOpzioni::btnOK_Click);
    connect(btnAnnulla, &QPushButton::clicked, this, &mOpzioni::btnAnnulla_Click);
    // activated fires only on a user choice, not on setCurrentIndex. Form_Load therefore calls
    // cmbLingua_Click itself.
    connect(cmbLingua, &QComboBox::activated, this, [this] { cmbLingua_Click(); });
}

void mOpzioni::SetProgettoAperto(bool aperto)
{
    progettoAperto_ = aperto;
    if (!aperto) {
        // Without a project, the calling-project pointers are cleared so that a language change
        // cannot reach the project.
        progettoChiamante_ = nullptr;
        guardiaProgetto_ = nullptr;
    }
}

void mOpzioni::SetProgetto(InterfacciaProgetto* progetto)
{
    progettoChiamante_ = progetto;
    // cmbLingua_Click uses the calling project only while progettoAperto_ is set and both of these
    // pointers are non-null.
    guardiaProgetto_ = progetto ? progetto->Finestra() : nullptr;
    progettoAperto_ = progetto != nullptr;
}

void mOpzioni::SetPathProgetto(const QString& percorso)
{
    pathProgetto_ = percorso;
}

int mOpzioni::exec()
{
    Form_Load();
    return QDialog::exec();
}

// The order matters. The paths load first and the flag is cleared afterwards, and
// caricamentoFinito_ stays false so that the language applied below does not touch the projects.
// An unknown language falls back to the first entry and rewrites the setting. Example: with TIPO
// "2", the list holds the offsets 1000, 6000 and 7000, so LINGUA 0 is not found and becomes 1000.
void mOpzioni::Form_Load()
{
    CaricaPercorsi();
    percorsiModificati_ = false;
    caricamentoFinito_ = false;
    RiempiLingue();

    int scelta = cmbLingua->findData(IMPOSTAZIONI.LINGUA);
    if (scelta < 0) {
        scelta = 0;
        IMPOSTAZIONI.LINGUA = cmbLingua->itemData(0).toInt();
    }
    cmbLingua->setCurrentIndex(scelta);
    cmbLingua_Click();

    // The count check removes the third tab only while it is still there, so calling Form_Load
    // again removes no other tab.
    if (!pathProgetto_.isEmpty())
        CaricaDpLineare();
    else if (tabOpzioni->count() > 2)
        tabOpzioni->removeTab(2);

    TraduciTesti();
    caricamentoFinito_ = true;
}

void mOpzioni::ImpostaCaption()
{
    setWindowTitle(testo(1, QStringLiteral("Opzioni")));
}

void mOpzioni::CaricaPercorsi()
{
    const Impostazioni& i = IMPOSTAZIONI;
    // This order matches the txtPerc indices and the label table.
    const QString valori[6] = {i.INSTALLAZIONE, i.ARCHIVIOTH, i.ARCHIVIOUT,
                               i.HELP,          i.LAVORI,     i.MASTER};
    for (int k = 0; k < 6; ++k)
        txtPerc[k]->setText(valori[k]);
    chkAutoOpen->setChecked(i.AUTOOPENWORD);
}

void mOpzioni::SalvaPercorsi()
{
    Impostazioni& i = IMPOSTAZIONI;
    QString* valori[6] = {&i.INSTALLAZIONE, &i.ARCHIVIOTH, &i.ARCHIVIOUT,
                          &i.HELP,          &i.LAVORI,     &i.MASTER};
    for (int k = 0; k < 6; ++k)
        *valori[k] = txtPerc[k]->text();
}

void mOpzioni::RiempiLingue()
{
    // Any other TIPO keeps the list the constructor built.
    const QString tipo = IMPOSTAZIONI.TIPO;
    if (tipo == QLatin1String("0")) {
        cmbLingua->clear();
        aggiungi(cmbLingua, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    } else if (tipo == QLatin1String("1")) {
        cmbLingua->clear();
        aggiungi(cmbLingua, {0, 1, 5});
    } else if (tipo == QLatin1String("2")) {
        cmbLingua->clear();
        aggiungi(cmbLingua, {1, 6, 7});
    }
}

bool mOpzioni::PercorsoCartella(int indice)
{
    // Indices 1 and 2 pick a file; all the others pick a folder.
    return indice != 1 && indice != 2; // the two archives are files
}

void mOpzioni::Sfoglia(int indice)
{
    const QString attuale = txtPerc[indice]->text();
    QString scelto;
    // The hook, when set, takes precedence over the file dialogs. An empty choice leaves the field
    // unchanged.
    if (sceltaPercorso())
        scelto = sceltaPercorso()(attuale, PercorsoCartella(indice));
    else if (PercorsoCartella(indice))
        scelto = QFileDialog::getExistingDirectory(this, lblScritta[indice]->text(), attuale);
    else
        scelto = QFileDialog::getOpenFileName(this, lblScritta[indice]->text(), attuale);
    if (scelto.isEmpty())
        return;
    // Folders keep the trailing "/" the program's paths are written with.
    if (PercorsoCartella(indice))
        scelto = AggiungiBarra(scelto);
    txtPerc[indice]->setText(scelto);
}

void mOpzioni::TraduciTesti()
{
    ImpostaCaption();
    TraduciForm(this);
    for (QToolButton* b : btnSfoglia)
        b->setToolTip(CaricaTesto(806)); // "Browse..."
}

void mOpzioni::cmbLingua_Click()
{
    if (cmbLingua->currentIndex() < 0)
        return;
    // The previous language is kept for ConvertiLavoroPerLingua.
    const int vecchia = IMPOSTAZIONI.LINGUA;
    const int nuova = cmbLingua->currentData().toInt();
    IMPOSTAZIONI.LINGUA = nuova;
    TraduciTestiQt();
    TraduciTesti();
    // During Form_Load the work stops here, after the dialog's own texts are translated.
    if (!caricamentoFinito_)
        return;

    // Every open project follows the new language, the calling one first.
    QList<InterfacciaProgetto*> progetti;
    if (progettoAperto_ && progettoChiamante_ && guardiaProgetto_)
        progetti << progettoChiamante_;
    // Registry slots from 1 onward are used. contains keeps the calling project, added first, from
    // being converted twice.
    for (size_t i = 1; i < LavoriAperti.size(); ++i)
        if (InterfacciaProgetto* p = Lavoro(int(i)); p && !progetti.contains(p))
            progetti << p;
    for (InterfacciaProgetto* p : progetti)
        if (!ConGestioneErrori(QStringLiteral("Cambia lingua"),
                               [&] {
                                   p->CambiaLingua();
                                   p->ConvertiLavoroPerLingua(vecchia, nuova);
                               }) &&
            p == progettoChiamante_)
            scritturaFallita_ = true;
    if (mMain* m = FinestraPrincipale())
        TraduciForm(m);
}

void mOpzioni::CaricaDpLineare()
{
    // Reads the first row of DatiGenerali. With no row, the box stays empty and disabled. A null
    // value gives an empty box that is still enabled. RicordaValore keeps the value read so
    // ValoreInvariato can later tell whether the box was edited.
    dpCaricato_ = false;
    try {
        db::Database dbLavoro(pathProgetto_);
        db::Recordset rs(dbLavoro, QStringLiteral("SELECT * FROM DatiGenerali"));
        const QVariant valore = rs.EOF_() ? QVariant() : rs["DpLineareTubi"].Valore();
        txtDpLin->setText(valore.isNull() ? QString() : Formatta(valore.toDouble(), 0));
        db::RicordaValore(txtDpLin, valore);
        dpCaricato_ = !rs.EOF_();
    } catch (const std::exception& e) {
        // On an error, the box is emptied and left disabled, since dpCaricato_ is still false, and
        // message 804 is shown.
        txtDpLin->clear();
        db::RicordaValore(txtDpLin, QVariant());
        avvisa(804, e); // the linear pressure drop could not be read
    }
    txtDpLin->setEnabled(dpCaricato_);
}

void mOpzioni::SalvaDpLineare()
{
    // An unchanged box keeps the stored value (the box shows it rounded).
    if (!dpCaricato_ || db::ValoreInvariato(txtDpLin))
        return;
    // Opens its own connection to the project file and edits the first row.
    try {
        db::Database dbLavoro(pathProgetto_);
        db::Recordset rs(dbLavoro, QStringLiteral("SELECT * FROM DatiGenerali"));
        rs.Edit();
        rs["DpLineareTubi"] = ValoreNumerico(txtDpLin->text());
        rs.Update();
    } catch (const std::exception& e) {
        // The flag lets MostraOpzioni stay silent about this failure, which has already been
        // shown.
        scritturaFallita_ = true;
        avvisa(805, e); // the linear pressure drop could not be saved
    }
}

bool mOpzioni::DpLineareValida()
{
    // Accepted without checks when there is no project, when the value was not loaded, or when it
    // is unchanged. Otherwise the text must match eNumero, parse, and satisfy 0 < v <=
    // DpLineareMassima, so "0", "-3" and "abc" are refused.
    if (pathProgetto_.isEmpty() || !dpCaricato_ || db::ValoreInvariato(txtDpLin))
        return true;
    const QString t = txtDpLin->text();
    double v = 0;
    if (eNumero(t) && LeggiValoreNumerico(t, v) && v > 0 && v <= DpLineareMassima)
        return true;
    // The label's key text is used without its trailing colon: "Perdita di carico lineare:"
    // becomes "Perdita di carico lineare".
    QString nome = CaricaTesto(520).trimmed();
    if (nome.endsWith(QLatin1Char(':')))
        nome.chop(1);
    platform::MsgBox(
        TestoValoreNonValido(
            nome, t, TestoLimiti({0, DpLineareMassima, false, 0}, QStringLiteral("daPa/m"))),
        platform::Pulsanti::OK, platform::Icona::Esclamazione);
    // After the message, the pressure-drop tab is shown and its text is selected so the user can
    // retype it.
    if (const int pagina = tabOpzioni->indexOf(txtDpLin->parentWidget()); pagina >= 0)
        tabOpzioni->setCurrentIndex(pagina);
    txtDpLin->setFocus();
    txtDpLin->selectAll();
    return false;
}

void mOpzioni::btnOK_Click()
{
    // A pressure drop that is not a number is refused before anything is stored.
    if (!DpLineareValida())
        return;
    // Paths that were never edited are stored without asking.
    bool salvaPercorsi = true;
    if (percorsiModificati_)
        salvaPercorsi =
            platform::MsgBox(testo(165, QStringLiteral("I percorsi del programma sono stati "
                                                       "modificati: salvare le modifiche?")),
                             platform::Pulsanti::SiNo,
                             platform::Icona::Esclamazione) == platform::rSi;
    // The question is about the paths only: the other settings are kept.
    if (salvaPercorsi)
        SalvaPercorsi();
    // Stored whatever the answer to the paths question was.
    IMPOSTAZIONI.AUTOOPENWORD = chkAutoOpen->isChecked();
    if (!pathProgetto_.isEmpty())
        SalvaDpLineare();
    accept();
}

void mOpzioni::btnAnnulla_Click()
{
    reject();
}

void mOpzioni::keyPressEvent(QKeyEvent* evento)
{
    // F1 is handled here; errors while opening the help are ignored.
    if (evento->key() == Qt::Key_F1) {
        IgnoraErrori([] { ApriHelp(QStringLiteral("Maschera Opzioni")); });
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool mOpzioni::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn)
        if (auto* casella = qobject_cast<QLineEdit*>(oggetto))
            QTimer::singleShot(0, casella, &QLineEdit::selectAll);
    return QDialog::eventFilter(oggetto, evento);
}

void MostraOpzioni(InterfacciaProgetto* progetto)
{
    // The dialog lives on the stack, parented to the main window, which is null before that window
    // exists.
    mOpzioni dialogo(FinestraPrincipale());
    dialogo.SetPathProgetto(progetto ? progetto->NomeFileLavoro() : QString());
    if (progetto)
        dialogo.SetProgetto(progetto);
    else
        dialogo.SetProgettoAperto(false);
    // The hook bypasses exec, which would normally call Form_Load, so Form_Load is called here.
    if (esecuzione()) {
        dialogo.Form_Load();
        esecuzione()(dialogo);
    } else {
        dialogo.exec();
    }
    // Runs from a menu command: a failure is reported, never thrown on, and
    // one the dialog already told is not told again.
    if (!progetto)
        return;
    const auto rileggi = [&] { progetto->RileggiDpLineareTubi(); };
    if (dialogo.ScritturaProgettoFallita())
        IgnoraErrori(rileggi);
    else
        ConGestioneErrori(QStringLiteral("Opzioni"), rileggi);
}

void ImpostaSceltaPercorso(std::function<QString(const QString&, bool)> scelta)
{
    sceltaPercorso() = std::move(scelta);
}

void ImpostaEsecuzioneOpzioni(std::function<void(mOpzioni&)> f)
{
    esecuzione() = std::move(f);
}

} // namespace app
