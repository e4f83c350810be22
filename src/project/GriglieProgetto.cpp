/*
 * Builds and drives the zone, strip and pipe grids of a project window and its calculation-options
 * panel. The constructor lays out each page's heading, button and grid. It gives each grid a
 * DelegatoStili that colours cells through StileCella and checks typed numbers, and it connects
 * buttons, row changes, data refreshes and resizes to member handlers. Most handlers run through
 * Esegui, which reports errors and ignores a missing subsystem. The static column tables set each
 * grid's field order, captions and number formats, which DisponiColonne, Didascalie and
 * CreaControlli apply. The pipe filters rewrite the pipe data control's query and the project's
 * display flags.
 */
#include "project/GriglieProgetto.h"

#include "app/DelegatoNumeri.h"
#include "app/GestioneErrori.h"
#include "app/InputNumerico.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/mUnitaDiMisura.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "project/AdattaColonne.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneRete.h"
#include "project/LimitiZoneStrisce.h"
#include "project/ZoneProgetto.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <span>
#include <vector>

namespace project
{

namespace
{

// One column of a grid: the field it shows, its caption (0: hidden) and
// its number format (decimals, -1 as stored).
struct ColonnaGriglia {
    const char* campo;
    int messaggio;
    int decimali;
};

// The order of the entries is the order in which DisponiColonne places the columns on screen.
constexpr ColonnaGriglia colonneZone[] = {{"Zona", 22, -1},         {"Descrizione", 19, -1},
                                          {"Sup_pianta", 255, -1},  {"Altezza CL", 660, -1},
                                          {"Temperatura", 257, -1}, {"Fabbisogno", 258, -1}};
// The entries with messaggio 0 (ID, IDZona, id_grafico) are still moved into place but stay
// hidden.
constexpr ColonnaGriglia colonneCalid[] = {{"ID", 0, -1},
                                           {"Zona", 22, -1},
                                           {"Descrizione", 19, -1},
                                           {"ModelloBreve", 261, -1},
                                           {"lblAndataRitorno", 262, -1},
                                           {"NLinee", 263, -1},
                                           {"LunghezzaLinee", 264, -1},
                                           {"Altezza CL", 256, -1},
                                           {"Resa", 265, -1},
                                           {"Fabbisogno", 266, -1},
                                           {"IDZona", 0, -1},
                                           {"id_grafico", 0, -1}};
// Only LunghezzaTot and CorrLunghezza get two decimals and AltreCurve none; every other field
// keeps the stored format.
constexpr ColonnaGriglia colonneTubi[] = {
    {"Nodi", 242, -1},     {"LunghezzaTot", 243, 2}, {"CorrLunghezza", 244, 2},
    {"id_grafico", 0, -1}, {"AltreCurve", 245, 0},   {"NomeTubo", 19, -1},
    {"DNTubo", 246, -1},   {"Portata", 247, -1},     {"Velocita", 248, -1},
    {"DPBil", 249, -1},    {"DPCalid", 250, -1},     {"DPTubo", 251, -1},
    {"DPValle", 252, -1},  {"TuboImposto", 0, -1}};

// Returns the one-past-the-end pointer, taking N from the array's type. For example, colonneZone
// gives colonneZone + 6.
template <size_t N> const ColonnaGriglia* Fine(const ColonnaGriglia (&c)[N])
{
    return c + N;
}

// Text and background of a style set (an invalid text colour: the grid's).
struct StileGriglia {
    const char* nome;
    QColor testo;
    QColor sfondo;
};
// initStyleOption matches these names without regard to case, so the "rosso" that StileCella
// returns picks the "Rosso" entry.
const StileGriglia stili[] = {{"zero", QColor(255, 255, 128), QColor(255, 255, 128)},
                              {"Rosso", QColor(Qt::white), QColor(255, 0, 0)},
                              {"Verde", QColor(Qt::black), QColor(0, 255, 0)},
                              {"Imposto", QColor(), QColor(128, 255, 128)},
                              {"Libero", QColor(), QColor(255, 255, 128)}};

// A grid column that takes a number typed by the designer: its field, the
// caption that names it in a refusal and its limits.
struct ColonnaNumerica {
    const char* campo;
    int chiave;
    app::LimitiNumero limiti;
};
// The pipe grid's lengths and corrections in metres, further bends.
const ColonnaNumerica numeriTubi[] = {{"LunghezzaTot", 243, {0, 100000}},
                                      {"CorrLunghezza", 244, {-100000, 100000}},
                                      {"AltreCurve", 245, {0, 10000}}};
// The zone grid's and the strip grid's numbers, within their dialogs' limits;
// no dialog takes a strip's output: any heat that is not negative.
const ColonnaNumerica numeriZone[] = {{"Sup_pianta", 255, limiti::superficie},
                                      {"Altezza CL", 660, limiti::altezzaStrisce},
                                      {"Temperatura", 257, limiti::temperatura},
                                      {"Fabbisogno", 258, limiti::fabbisogno}};
const ColonnaNumerica numeriCalid[] = {{"NLinee", 263, limiti::numeroLinee},
                                       {"LunghezzaLinee", 264, limiti::lunghezzaLinee},
                                       {"Altezza CL", 256, limiti::altezzaStrisce},
                                       {"Resa", 265, limiti::fabbisogno}};

// Draws the cells of a grid with the style set its owner gives them; the
// numeric columns are typed as text and refused, with their limits, when
// the text is no number within them.
class DelegatoStili : public app::DelegatoNumeri
{
public:
    // With the default empty span, no column counts as numeric. griglie_ is held by reference, so
    // the GriglieProgetto must outlive the delegate.
    DelegatoStili(const GriglieProgetto& griglie, QTableView* vista,
                  std::span<const ColonnaNumerica> numeri = {})
        : app::DelegatoNumeri(vista), griglie_(griglie), vista_(vista), numeri_(numeri)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override
    {
        // The default options come first, so the style set only overrides the background and, when
        // valid, the text colour. A name missing from stili leaves the defaults untouched.
        QStyledItemDelegate::initStyleOption(opzione, indice);
        const QString nome = griglie_.StileCella(vista_, indice.row(), indice.column());
        if (nome.isEmpty())
            return;
        for (const StileGriglia& s : stili) {
            if (nome.compare(QLatin1String(s.nome), Qt::CaseInsensitive) != 0)
                continue;
            opzione->backgroundBrush = s.sfondo;
            if (s.testo.isValid())
                opzione->palette.setColor(QPalette::Text, s.testo);
        }
    }

    // A column is numeric exactly when Colonna finds one of numeri_'s fields at it.
    bool Numerica(const QModelIndex& indice) const override { return Colonna(indice); }
    // The model changes only when ControllaNumeroDigitato accepts the text within the column's
    // limits. Refused or non-numeric text leaves the cell's old value.
    void ScriviNumero(QAbstractItemModel* modello, const QModelIndex& indice,
                      const QString& testo) const override
    {
        const ColonnaNumerica* c = Colonna(indice);
        double v = 0;
        if (c && app::ControllaNumeroDigitato(testo, c->chiave, c->limiti, &v))
            modello->setData(indice, v, Qt::EditRole);
    }

private:
    // The field is looked up by name through the model on each call. An index whose model is not a
    // db::ModelloTabella matches no column.
    const ColonnaNumerica* Colonna(const QModelIndex& indice) const
    {
        const auto* modello = qobject_cast<const db::ModelloTabella*>(indice.model());
        if (!modello)
            return nullptr;
        for (const ColonnaNumerica& c : numeri_)
            if (modello->Colonna(QLatin1String(c.campo)) == indice.column())
                return &c;
        return nullptr;
    }

    const GriglieProgetto& griglie_;
    QTableView* vista_;
    std::span<const ColonnaNumerica> numeri_;
};

// The single placeholder is bound to the network type that FiltroTubi passes in.
const char* const filtroRete = "SELECT * FROM DatiTubiCalcolo WHERE TipoDiRete = ?";

// A bold label whose text comes from its key through app::ImpostaChiave.
QLabel* Titolo(const QString& nome, int chiave, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nome);
    app::ImpostaChiave(l, chiave);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* Pulsante(const QString& nome, int chiave, QWidget* padre)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(nome);
    app::ImpostaChiave(b, chiave);
    return b;
}

} // namespace

// Parented to the project window, so it is deleted with that window.
GriglieProgetto::GriglieProgetto(mProgetto& progetto, ZoneProgetto& zone)
    : QObject(&progetto), p_(progetto), zone_(zone)
{
    CreaControlli();
    CreaOpzioniCalcolo();
}

void GriglieProgetto::CreaControlli()
{
    // Describes one grid page. etichetta and pulsante point at the member fields that the loop
    // fills in.
    struct Pagina {
        int cornice;
        QTableView* griglia;
        db::DataControl* dati;
        QLabel** etichetta;
        const char* nomeEtichetta;
        int chiaveEtichetta;
        QPushButton** pulsante;
        const char* nomePulsante;
        int chiavePulsante;
        void (GriglieProgetto::*comando)();
        void (GriglieProgetto::*rigaCambiata)();
        std::span<const ColonnaNumerica> numeri;
    };
    // Cornice 2, 3 and 4 are the frmAzioni frames of the zone, strip and pipe pages.
    const Pagina pagine[] = {
        {2, p_.grdDatiZone(), &p_.DataDatiZone(), &lblDatiZone_, "lblDatiZone", 253,
         &btnDettaglioZona_, "btnDettaglioZona", 254, &GriglieProgetto::btnDettaglioZona_Click,
         &GriglieProgetto::grdDatiZone_RowColChange, numeriZone},
        {3, p_.grdDatiCalid(), &p_.DataDatiCalid(), &lblDatiCalid_, "lblDatiCalid", 259,
         &btnDettaglioCalid_, "btnDettaglioCalid", 260, &GriglieProgetto::btnDettaglioCalid_Click,
         &GriglieProgetto::grdDatiCalid_RowColChange, numeriCalid},
        {4, p_.grdDatiTubi(), &p_.DataDatiTubazioni(), &lblDatiTubi_, "lblDatiTubi", 240,
         &btnUnitaDiMisura_, "btnUnitaDiMisura", 241, &GriglieProgetto::btnUnitaDiMisura_Click,
         &GriglieProgetto::grdDatiTubi_RowColChange, numeriTubi},
    };
    for (const Pagina& pg : pagine) {
        QFrame* cornice = p_.frmAzioni(pg.cornice);
        *pg.etichetta = Titolo(QLatin1String(pg.nomeEtichetta), pg.chiaveEtichetta, cornice);
        *pg.pulsante = Pulsante(QLatin1String(pg.nomePulsante), pg.chiavePulsante, cornice);
        auto* testa = new QHBoxLayout;
        testa->addWidget(*pg.etichetta, 1);
        testa->addWidget(*pg.pulsante);
        // Setting this as the frame's layout is what lets the sum label below be added through
        // qobject_cast<QVBoxLayout*>.
        auto* corpo = new QVBoxLayout(cornice);
        corpo->setContentsMargins(4, 4, 4, 4);
        corpo->addLayout(testa);
        corpo->addWidget(pg.griglia, 1);

        pg.griglia->setItemDelegate(new DelegatoStili(*this, pg.griglia, pg.numeri));
        // The row height is the font height plus 6 pixels.
        pg.griglia->verticalHeader()->setDefaultSectionSize(pg.griglia->fontMetrics().height() + 6);
        // The member pointers are copied so the lambdas capture them by value; pg refers into an
        // array local to this function.
        const auto comando = pg.comando;
        const auto riga = pg.rigaCambiata;
        connect(*pg.pulsante, &QPushButton::clicked, this,
                [this, comando] { Esegui(QString(), comando); });
        QTableView* griglia = pg.griglia;
        // After each refresh of the data, the grid's columns are reordered and hidden again.
        connect(pg.dati, &db::DataControl::Aggiornato, this,
                [this, griglia] { DisponiColonne(griglia); });
        connect(griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, riga] { Esegui(QString(), riga); });
        // A grid of another size fits its columns again.
        griglia->installEventFilter(this);
        // Arranges the columns once for the data the control holds now.
        DisponiColonne(griglia);
    }
    lblSommaZone_ = new QLabel(p_.frmAzioni(2));
    lblSommaZone_->setObjectName(QStringLiteral("lblSommaZone"));
    // The zone sum sits under the zone grid. The label is created even if the layout cast fails,
    // but it is then outside any layout.
    if (auto* corpo = qobject_cast<QVBoxLayout*>(p_.frmAzioni(2)->layout()))
        corpo->addWidget(lblSommaZone_);
    // Errors while computing the sum are ignored, so a refresh of the zone data never reports
    // them.
    connect(&p_.DataDatiZone(), &db::DataControl::Aggiornato, this,
            [this] { app::IgnoraErrori([this] { MostraSommaZone(); }); });
    // A double-click opens the row's dialog.
    connect(p_.grdDatiZone(), &QTableView::doubleClicked, this,
            [this] { Esegui(QString(), &GriglieProgetto::btnDettaglioZona_Click); });
    connect(p_.grdDatiCalid(), &QTableView::doubleClicked, this,
            [this] { Esegui(QString(), &GriglieProgetto::btnDettaglioCalid_Click); });
    // Numbers in the language's decimal sign; pipe lengths in metres with
    // two decimals, bends as whole numbers.
    const auto formati = [](db::DataControl& dati, const ColonnaGriglia* c,
                            const ColonnaGriglia* fine) {
        // Each listed field gets the language's number format with its decimals, where -1 keeps
        // the stored form.
        for (; c != fine; ++c)
            dati.Modello()->ImpostaFormato(QLatin1String(c->campo),
                                           app::FormatoInLingua(c->decimali));
    };
    formati(p_.DataDatiZone(), colonneZone, Fine(colonneZone));
    formati(p_.DataDatiCalid(), colonneCalid, Fine(colonneCalid));
    formati(p_.DataDatiTubazioni(), colonneTubi, Fine(colonneTubi));
}

void GriglieProgetto::CreaOpzioniCalcolo()
{
    QFrame* cornice = p_.frmOpzioniCalcolo();
    auto* corpo = new QVBoxLayout(cornice);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->addWidget(Titolo(QStringLiteral("Label18"), 222, cornice));
    corpo->addWidget(p_.tlbCalcoli());
    auto* gruppo = new QGroupBox(cornice);
    gruppo->setObjectName(QStringLiteral("frmVisualizzaTubi"));
    auto* colonna = new QVBoxLayout(gruppo);
    // Keys of the five radio buttons Option2 to Option6. Index i here is also the index that
    // Option_Click takes.
    static const int chiavi[] = {223, 224, 225, 764, 765};
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(gruppo);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 2));
        app::ImpostaChiave(o, chiavi[i]);
        colonna->addWidget(o);
        opzioni_[size_t(i)] = o;
        // toggled fires both for the button that turns off and for the one that turns on. Only the
        // one turning on runs its filter, so a switch applies a single filter.
        connect(o, &QRadioButton::toggled, this, [this, i](bool scelta) {
            if (scelta)
                app::ConGestioneErrori(QString(), [&] { Option_Click(i); });
        });
    }
    btnDPBilComplessivi_ = Pulsante(QStringLiteral("btnDPBilComplessivi"), 227, gruppo);
    colonna->addWidget(btnDPBilComplessivi_);
    connect(btnDPBilComplessivi_, &QPushButton::clicked, this,
            [this] { Esegui(QString(), &GriglieProgetto::btnDPBilComplessivi_Click); });
    corpo->addWidget(gruppo);
    // The stretch keeps the heading, bar and group at the top of the frame.
    corpo->addStretch(1);
}

bool GriglieProgetto::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Only resize events on the three grids refit their columns. The event is always passed on to
    // the base class.
    if (evento->type() == QEvent::Resize)
        for (QTableView* griglia : {p_.grdDatiZone(), p_.grdDatiCalid(), p_.grdDatiTubi()})
            if (oggetto == griglia)
                AdattaColonne(griglia);
    return QObject::eventFilter(oggetto, evento);
}

// Any other exception reaches ConGestioneErrori, which receives etichetta.
void GriglieProgetto::Esegui(const QString& etichetta, void (GriglieProgetto::*comando)())
{
    app::ConGestioneErrori(etichetta, [&] {
        try {
            (this->*comando)();
        } catch (const EstensioneMancante&) {
            // The dialog's subsystem is not installed: nothing happens.
        }
    });
}

// --- Columns ------------------------------------------------------------------------

void GriglieProgetto::DisponiColonne(QTableView* griglia)
{
    // Any grid that is neither the strip grid nor the pipe grid gets the zone columns.
    const ColonnaGriglia* inizio = colonneZone;
    const ColonnaGriglia* fine = Fine(colonneZone);
    if (griglia == p_.grdDatiCalid()) {
        inizio = colonneCalid;
        fine = Fine(colonneCalid);
    } else if (griglia == p_.grdDatiTubi()) {
        inizio = colonneTubi;
        fine = Fine(colonneTubi);
    }
    auto* modello = qobject_cast<db::ModelloTabella*>(griglia->model());
    if (!modello)
        return;
    QHeaderView* testata = griglia->horizontalHeader();
    // Every model column is hidden first, so fields missing from the table stay hidden.
    for (int c = 0; c < modello->columnCount(); ++c)
        griglia->setColumnHidden(c, true);
    int posto = 0;
    for (const ColonnaGriglia* c = inizio; c != fine; ++c) {
        const int colonna = modello->Colonna(QLatin1String(c->campo));
        // A field the model lacks is skipped and takes no visual slot.
        if (colonna < 0)
            continue;
        // Moves the column from wherever it is now to the next slot. The first field found goes to
        // visual position 0, the next to 1, and so on.
        testata->moveSection(testata->visualIndex(colonna), posto++);
        griglia->setColumnHidden(colonna, c->messaggio == 0);
    }
    AdattaColonne(griglia);
}

void GriglieProgetto::Didascalie()
{
    struct Griglia {
        db::DataControl& dati;
        const ColonnaGriglia* inizio;
        const ColonnaGriglia* fine;
    };
    const Griglia griglie[] = {
        {p_.DataDatiTubazioni(), colonneTubi, Fine(colonneTubi)},
        {p_.DataDatiZone(), colonneZone, Fine(colonneZone)},
        {p_.DataDatiCalid(), colonneCalid, Fine(colonneCalid)},
    };
    // Only columns with a caption key get a header. An error on one column is ignored and does not
    // stop the others.
    for (const Griglia& g : griglie)
        for (const ColonnaGriglia* c = g.inizio; c != g.fine; ++c)
            if (c->messaggio)
                app::IgnoraErrori([&] {
                    g.dati.Modello()->ImpostaIntestazione(QLatin1String(c->campo),
                                                          app::CaricaTesto(c->messaggio));
                });
    // The grid on screen fits its new captions at once; the others do when
    // their page is shown.
    for (QTableView* griglia : {p_.grdDatiTubi(), p_.grdDatiZone(), p_.grdDatiCalid()})
        if (griglia->isVisible())
            AdattaColonne(griglia);
    // The sum label's text also comes from the text table, so it is rebuilt in the new language.
    app::IgnoraErrori([this] { MostraSommaZone(); });
}

// Only the strip and pipe grids are styled; the zone grid and any row outside the recordset get no
// style. Values are read from the recordset row itself, without moving the current record. colonna
// is taken as the recordset's field index.
QString GriglieProgetto::StileCella(const QTableView* griglia, int riga, int colonna) const
{
    const bool calid = griglia == p_.grdDatiCalid();
    if (!calid && griglia != p_.grdDatiTubi())
        return QString();
    db::DataControl& dati = calid ? p_.DataDatiCalid() : p_.DataDatiTubazioni();
    if (!dati.Aperto() || riga < 0 || riga >= dati.Rs().RecordCount())
        return QString();
    const db::Recordset& rs = dati.Rs();
    auto valore = [&](const char* campo) {
        const int c = rs.IndiceCampo(QLatin1String(campo));
        // A field missing from the recordset yields a null QVariant.
        return c < 0 ? QVariant() : rs.ValoreRiga(riga, c);
    };
    auto numero = [&](const char* campo) { return app::ValoreNumerico(valore(campo).toString()); };
    const QString campo = rs.FieldName(colonna);
    auto e = [&](const char* nome) {
        return campo.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
    };
    if (calid) {
        // A negative height gets the "zero" set.
        if (e("Altezza CL"))
            return numero("Altezza CL") < 0 ? QStringLiteral("zero") : QString();
        // For example, Fabbisogno 1200 with Resa 1000 gives "rosso" (white on red). When the
        // output covers the need, including when the two are equal, the cell is "Verde".
        if (e("Fabbisogno"))
            return numero("Fabbisogno") > numero("Resa") ? QStringLiteral("rosso")
                                                         : QStringLiteral("Verde");
        return QString();
    }
    // The pipe name and size cells show whether TuboImposto is set ("Imposto") or not ("Libero").
    if (e("NomeTubo") || e("DNTubo"))
        return valore("TuboImposto").toBool() ? QStringLiteral("Imposto")
                                              : QStringLiteral("Libero");
    return QString();
}

// --- Dialogs --------------------------------------------------------------------

void GriglieProgetto::btnDettaglioZona_Click()
{
    db::Recordset& zone = p_.DataDatiZone().Rs();
    const int n = zone.RecordCount();
    if (n == 0)
        return;
    db::Recordset& generali = p_.DataDatiGenerali().Rs();
    const QVariant totale = generali["FabbisognoTotaleEdificio"].Valore();
    // With a single row, the cursor is moved onto it. With several rows, the dialog opens for the
    // current record, and a cursor past either end opens nothing.
    if (n == 1)
        zone.MoveFirst();
    if (zone.EOF_() || zone.BOF_())
        return;
    const qint32 id = qint32(zone["ID"].Lungo());
    // A null building total is passed as 0. The value the dialog returns is then written back as
    // the new total.
    const double nuovo = p_.Sottosistema<EstensioneDimensionamento>("MostraDatiZona")
                             .MostraDatiZona(id, totale.isNull() ? 0.0 : totale.toDouble());
    // The total is written even when the dialog returns it unchanged.
    generali.Edit();
    generali["FabbisognoTotaleEdificio"] = nuovo;
    generali.Update();
    MostraSommaZone();
}

void GriglieProgetto::MostraSommaZone()
{
    // Does nothing before the label exists or while the zone data is closed.
    if (!lblSommaZone_ || !p_.DataDatiZone().Aperto())
        return;
    const db::Recordset& zone = p_.DataDatiZone().Rs();
    const int campo = zone.IndiceCampo(QStringLiteral("Fabbisogno"));
    double somma = 0;
    // Adds the Fabbisogno of every row by index. If the field is missing, the sum stays 0.
    for (int r = 0; campo >= 0 && r < zone.RecordCount(); ++r)
        somma += zone.ValoreRiga(r, campo).toDouble();
    double totale = 0;
    db::DataControl& generali = p_.DataDatiGenerali();
    // Without an open general record that has a current row, the total stays 0 and the one-value
    // text 856 is used.
    if (generali.Aperto() && generali.RigaCorrente() >= 0)
        totale = generali.Rs()["FabbisognoTotaleEdificio"].Reale();
    const QString s = app::FormattaInLingua(somma, 0);
    lblSommaZone_->setText(totale > 0
                               ? app::CaricaTesto(855).arg(s, app::FormattaInLingua(totale, 0))
                               : app::CaricaTesto(856).arg(s));
    // More than the building needs stands out.
    const bool oltre = totale > 0 && std::round(somma) > std::round(totale);
    // The rounded values are compared. For example, a sum of 1000.4 against a total of 1000 is not
    // flagged, while 1000.6 rounds to 1001 and is flagged.
    lblSommaZone_->setStyleSheet(oltre ? QStringLiteral("color: #c00000; font-weight: bold;")
                                       : QString());
}

void GriglieProgetto::btnDettaglioCalid_Click()
{
    db::Recordset& strisce = p_.DataDatiCalid().Rs();
    const int n = strisce.RecordCount();
    if (n == 0)
        return;
    // Follows the same current-row rule as btnDettaglioZona_Click.
    if (n == 1)
        strisce.MoveFirst();
    if (strisce.EOF_() || strisce.BOF_())
        return;
    const qint32 id = qint32(strisce["ID"].Lungo());
    p_.Sottosistema<EstensioneDimensionamento>("MostraDatiCalidorane")
        .MostraDatiCalidorane(id, false, false);
}

void GriglieProgetto::btnUnitaDiMisura_Click()
{
    // A modal dialog on the stack, closed before the function returns.
    app::mUnitaDiMisura finestra(&p_);
    finestra.exec();
}

void GriglieProgetto::btnDPBilComplessivi_Click()
{
    // Switches the grid to the outward network first. Option2 is then checked with its signals
    // blocked, so toggled does not run btnAndata_Click a second time through Option_Click.
    btnAndata_Click();
    {
        const QSignalBlocker blocco(opzioni_[0]);
        opzioni_[0]->setChecked(true);
    }
    p_.Sottosistema<EstensioneRete>("btnDPBilComplessivi_Click").btnDPBilComplessivi_Click();
}

// --- Row changes -------------------------------------------------------------------

void GriglieProgetto::Marca(bool conRigaCorrente, const QString& id)
{
    // The zone marked before is set back with code "7", and the new one is marked with "1".
    // Without a current row, IDZonaEvidenziata keeps its old id.
    if (!p_.IDZonaEvidenziata.isEmpty())
        zone_.EvidenziaZonaSelezionata(p_.IDZonaEvidenziata, QStringLiteral("7"), false);
    if (conRigaCorrente) {
        zone_.EvidenziaZonaSelezionata(id, QStringLiteral("1"), false);
        p_.IDZonaEvidenziata = id;
    }
    // The drawing is redrawn in every case, including when nothing was marked.
    p_.RidisegnaTutto();
}

void GriglieProgetto::grdDatiZone_RowColChange()
{
    // Rows are followed on the drawing only while EvidenziaZona is on.
    if (!p_.EvidenziaZona || !p_.DataDatiZone().Aperto())
        return;
    db::Recordset& rs = p_.DataDatiZone().Rs();
    const bool riga = !rs.EOF_() && !rs.BOF_();
    Marca(riga, riga ? rs["id_grafico"].Testo().trimmed() : QString());
}

void GriglieProgetto::grdDatiCalid_RowColChange()
{
    if (!p_.EvidenziaZona || !p_.DataDatiCalid().Aperto())
        return;
    db::Recordset& rs = p_.DataDatiCalid().Rs();
    const bool riga = !rs.EOF_() && !rs.BOF_();
    Marca(riga, riga ? rs["id_grafico"].Testo().trimmed() : QString());
}

void GriglieProgetto::grdDatiTubi_RowColChange()
{
    engine::DrawingEngine& dbc = p_.DBC();
    // The pipes of a drawing that cannot be read are not marked.
    if (!p_.PaginaCalcoloAttiva || !p_.DataDatiTubazioni().Aperto() ||
        dbc.DbcIlleggibile(p_.NomeDBGraficoMAIN))
        return;
    // The work file is opened read-only on each row change. ApriDatabase and RilasciaDatabase
    // bracket all the DbcEvidenzia calls.
    db::Database dbLavoro(p_.NomeFileLavoro(), db::Apertura::SolaLettura);
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
    const QString linee = QStringLiteral("SELECT id_grafico FROM DatiIDGraficiTubi WHERE "
                                         "ID_Tratto = ?");
    // Marks every graphic item of a pipe stretch with codice and returns how many items the
    // stretch has.
    auto evidenzia = [&](qint64 tratto, int codice) {
        db::Recordset rs(dbLavoro, linee, {tratto});
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            dbc.DbcEvidenzia(rs["id_grafico"].Testo().trimmed(), codice);
        return rs.RecordCount();
    };
    // The stretch marked before is set back with code 256.
    if (p_.TrattoEvidenziato != 0)
        evidenzia(p_.TrattoEvidenziato, 256);
    db::Recordset& tubi = p_.DataDatiTubazioni().Rs();
    if (tubi.RecordCount() >= 1 && !tubi.EOF_() && !tubi.BOF_()) {
        const qint64 tratto = tubi["ID_Tratto"].Lungo();
        // The new stretch is remembered only when it has at least one graphic item.
        if (evidenzia(tratto, 1) > 0)
            p_.TrattoEvidenziato = qint32(tratto);
    }
    graphicdb::RilasciaDatabase(dbc);
}

// --- Pipe-network filters ------------------------------------------------------------

void GriglieProgetto::FiltroTubi(bool andata, bool ritorno, qint16 rete, int titolo,
                                 const QString& sql, const QVariantList& tipi, bool ridisegna)
{
    p_.MostraNumeriAndata = andata;
    p_.MostraNumeriRitorno = ritorno;
    // ReteVisualizzata runs 0 to 4 in the same order as the option buttons.
    p_.ReteVisualizzata = rete;
    // The heading keeps naming this network when the window is translated.
    app::ImpostaChiave(lblDatiTubi_, titolo);
    lblDatiTubi_->setText(app::CaricaTesto(titolo));
    db::DataControl& dati = p_.DataDatiTubazioni();
    // The network types go in as bound values.
    dati.SetRecordSource(sql, tipi);
    // Without a database name, the query is only stored, and the grid is not reloaded.
    if (!dati.DatabaseName().isEmpty())
        dati.Refresh();
    // Only the outward and return filters redraw, since only they change which numbers are shown.
    if (ridisegna)
        p_.RidisegnaTutto();
}

void GriglieProgetto::btnAndata_Click()
{
    // For example, the outward view binds network type 2, uses heading 270 and shows only the
    // outward numbers.
    FiltroTubi(true, false, 0, 270, QLatin1String(filtroRete), {2}, true);
}

void GriglieProgetto::btnRitorno_Click()
{
    FiltroTubi(false, true, 1, 271, QLatin1String(filtroRete), {3}, true);
}

void GriglieProgetto::btnAbbinate_Click()
{
    FiltroTubi(false, false, 2, 269, QLatin1String(filtroRete), {4}, false);
}

void GriglieProgetto::MostraTubiDSerie()
{
    // The D series binds two types, 6 and 5, to the two placeholders.
    FiltroTubi(false, false, 3, 269,
               QStringLiteral("SELECT * FROM DatiTubiCalcolo WHERE ((TipoDiRete = ?) OR "
                              "(TipoDiRete = ?))"),
               {6, 5}, false);
}

void GriglieProgetto::MostraTubiBSerie()
{
    FiltroTubi(false, false, 4, 269, QLatin1String(filtroRete), {7}, false);
}

void GriglieProgetto::Option_Click(int indice)
{
    void (GriglieProgetto::*filtri[])() = {
        &GriglieProgetto::btnAndata_Click, &GriglieProgetto::btnRitorno_Click,
        &GriglieProgetto::btnAbbinate_Click, &GriglieProgetto::MostraTubiDSerie,
        &GriglieProgetto::MostraTubiBSerie};
    // An index outside 0 to 4 does nothing.
    if (indice >= 0 && indice < 5)
        (this->*filtri[indice])();
}

} // namespace project
