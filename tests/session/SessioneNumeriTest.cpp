/*
 * Switches the interface to German and fills the work file with decimal figures in general data,
 * zones, simplified-calculation elements, strip data, sub-zones, pipe calculation and balancing.
 * It then walks every project page and a series of dialogs, looking for any shown number written
 * with a decimal point. NumeriConPunto reads line edits, labels, combo boxes and item views:
 * numbers with a point go to the failure list, and texts with a comma go to the static list Visti
 * returns. Each modal dialog is read through GuardaModale, which must be called just before the
 * call that shows it. The test passes only with no point found and a set of expected comma texts
 * seen.
 */
#include "CanvasFixture.h"
#include "Modali.h"

#include "TestSupport.h"
#include "canvas/mDimensioneTesti.h"
#include "canvas/mInserisciTesto.h"
#include "canvas/mPassiGrigliaESnap.h"
#include "canvas/mSettaAreaDisegno.h"
#include "network/mDpBilanciamento.h"
#include "project/EstensioneDimensionamento.h"
#include "project/GriglieProgetto.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiSottozone.h"
#include "sizing/mDatiZona.h"
#include "units/mSceltaUSP.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>

// A German designer's project with a row of every kind, its figures with
// decimals: every page and dialog shows them with the decimal comma, none
// with a point.
namespace
{

// Every text seen with a comma, as "widget: text".
QStringList& Visti()
{
    // A function-local static keeps its texts across calls; the test clears it first.
    static QStringList visti;
    return visti;
}

// The texts a window shows that hold a number written with a point: its
// boxes, labels, lists and grids (as their delegates draw the cells).
QStringList NumeriConPunto(QWidget& finestra, const QString& dove)
{
    // Needs a digit on both sides, so "12.35" matches while "12,35" and a sentence's closing full
    // stop do not.
    static const QRegularExpression punto(QStringLiteral(R"(\d\.\d)"));
    QStringList r;
    // A match is reported with dove and the object name. Any other text holding a comma goes to
    // Visti as "objectName: text", the form of the expected strings at the end.
    const auto guarda = [&](const QObject* o, const QString& testo) {
        if (punto.match(testo).hasMatch())
            r << dove + '/' + o->objectName() + ": " + testo;
        else if (testo.contains(QLatin1Char(',')))
            Visti() << o->objectName() + ": " + testo;
    };
    for (const QLineEdit* e : finestra.findChildren<QLineEdit*>())
        guarda(e, e->text());
    for (const QLabel* l : finestra.findChildren<QLabel*>())
        guarda(l, l->text());
    // Reads the current text and also every column of every row of the list, so a figure found
    // only in the drop-down is still caught.
    for (const QComboBox* c : finestra.findChildren<QComboBox*>()) {
        guarda(c, c->currentText());
        for (int i = 0; i < c->count(); ++i)
            for (int k = 0; k < c->model()->columnCount(); ++k)
                guarda(c, c->model()->index(i, k).data().toString());
    }
    for (const QAbstractItemView* v : finestra.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = v->model();
        // Cells are read as the styled delegate turns them into text in the view's locale, not as
        // raw model values; views without such a delegate are skipped.
        auto* delegato = qobject_cast<QStyledItemDelegate*>(v->itemDelegate());
        if (!m || !delegato)
            continue;
        const auto* tabella = qobject_cast<const QTableView*>(v);
        for (int i = 0; i < m->rowCount(); ++i)
            for (int k = 0; k < m->columnCount(); ++k) {
                // Hidden table columns are skipped.
                if (tabella && tabella->isColumnHidden(k)) // not on screen
                    continue;
                const QVariant dato = m->index(i, k).data();
                // Invalid values, such as empty cells, are skipped.
                if (dato.isValid())
                    guarda(v, delegato->displayText(dato, v->locale()));
            }
    }
    return r;
}

// Walks the modal window up when the event loop next turns, then acts.
void GuardaModale(QStringList& trovati, const QString& dove, std::function<void(QWidget&)> poi = {})
{
    // trovati is captured by reference, so the caller's list must outlive the timer. The timer
    // fires inside the event loop of the dialog shown right after this call, while the caller is
    // still waiting.
    QTimer::singleShot(0, [&trovati, dove, poi] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            ADD_FAILURE() << "no dialog up: " << dove.toStdString();
            return;
        }
        // Lets pending events run before the dialog's texts are read.
        QApplication::processEvents();
        trovati << NumeriConPunto(*w, dove);
        if (poi)
            poi(*w);
        // Closed as it is, whatever its own closing would check.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->QDialog::done(QDialog::Rejected);
    });
}

class SessioneNumeri : public CanvasFixture
{
protected:
    void SetUp() override
    {
        sizing::InstallaDimensionamento();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        // The language is set before anything is drawn, so every page and grid is built in German.
        app::IMPOSTAZIONI.LINGUA = 3000; // German
        p->CambiaLingua();
        DisegnaLocale({{0, 0}, {80, 0}, {80, 40}, {0, 40}});
        ASSERT_TRUE(DisegnaZona(0, 0, 40, 40));
        ASSERT_TRUE(DisegnaZona(40, 0, 80, 40));
        db::Database d(FileLavoro());
        // Each figure has decimals: a wrongly formatted one would show a point and be caught.
        d.Execute("UPDATE DatiGenerali SET TMandata = 55.5, DT = 7.5");
        d.Execute("UPDATE DatiZone SET \"Altezza CL\" = 3.5, Temperatura = 20.5, "
                  "Fabbisogno = 3300.4, Sup_pianta = 1175.25, LatoX = 37.5, LatoY = 31.34, "
                  "VolumeZona = 4113.4, VolumeZonaCB = 12.5, PercentualeCC = 12.5, "
                  "SPiantaZonaCS = 10.5, AltezzaZonaCS = 2.5, RicambiZonaCS = 0.5, "
                  "DTZonaCS = 20.5, QTotaleZonaCS = 3300.4");
        // The zone 1 element row that the zone dialog's simplified calculation lists.
        d.Execute("INSERT INTO ZoneCalcSemplificato (IDZona, Trasmittanza, Sup, DT, Fabbisogno) "
                  "VALUES (1, 1.6, 12.5, 20.5, 412.3)");
        d.Execute("UPDATE DatiCalidorane SET LunghezzaLinee = 12.5, \"Altezza CL\" = 3.5, "
                  "InterasseLinee = 5.714, Resa = 1234.5, NLinee = 3, ResaMl = 55.5, "
                  "Portata = 80.5, PortataLinea = 40.25, ContH2O = 1.5, DpLinea = 12.3");
        d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, LunghezzaCalid) "
                  "VALUES (1, 1, 14.5, 13)");
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, Nodi, LunghezzaTot, "
                  "CorrLunghezza, AltreCurve, Portata, Velocita, DPBil, DPCalid, DPTubo, DPValle, "
                  "DNTubo) VALUES (1, 1, '1-2', 12.345, 1.5, 2, 123.4, 0.456, 12.3, 1.2, 3.4, "
                  "5.6, '16')");
        d.Execute("INSERT INTO StampaDPBilanciamento VALUES ('1-2', 12.5, 3.4)");
    }
    void TearDown() override
    {
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
    }
};

} // namespace

TEST_F(SessioneNumeri, NoPageOrDialogShowsANumberWithAPointInGerman)
{
    Visti().clear();
    QStringList trovati;
    // Every page of the project window, its grids read again.
    for (qint16 pagina = 0; pagina < 8; ++pagina) {
        p->sdOptions_BtnClick(pagina);
        for (db::DataControl* dati : {&p->DataDatiGenerali(), &p->DataDatiZone(),
                                      &p->DataDatiCalid(), &p->DataDatiTubazioni()})
            if (dati->Aperto())
                dati->Refresh();
        QApplication::processEvents();
        trovati << NumeriConPunto(*p, QStringLiteral("page %1").arg(pagina));
    }
    // The cursor's read-out on the drawing pages.
    p->sdOptions_BtnClick(2);
    // The cursor stops at fractional coordinates; lblValX is expected to read "12,35".
    Muovi(12.345, 6.789);
    trovati << NumeriConPunto(*p, QStringLiteral("read-out"));

    // The zone dialog with each method of its requirement.
    p->sdOptions_BtnClick(2);
    p->DataDatiZone().ImpostaRigaCorrente(0);
    // Armed before the click below that opens the zone dialog.
    GuardaModale(trovati, "zone dialog", [&trovati](QWidget& w) {
        auto& d = static_cast<sizing::mDatiZona&>(w);
        // Every method in turn, since each one shows different fields.
        for (int metodo = 0; metodo < 4; ++metodo) {
            d.OptCalcOption[size_t(metodo)]->click();
            QApplication::processEvents();
            trovati << NumeriConPunto(d, QStringLiteral("zone dialog, method %1").arg(metodo));
            // With KV_FOTO set, a picture of it goes there (a look at it).
            if (const QString cartella = qEnvironmentVariable("KV_FOTO"); !cartella.isEmpty())
                d.grab().save(cartella + QStringLiteral("/mDatiZona-numeri-de-%1.png").arg(metodo));
        }
        d.tlbOpzioni_BtnClick(0);
    });
    p->Griglie().btnDettaglioZona()->click();

    // The strip dialog, the sub-zone dialog.
    p->sdOptions_BtnClick(3);
    p->DataDatiCalid().ImpostaRigaCorrente(0);
    GuardaModale(trovati, "strip dialog", [](QWidget& w) {
        static_cast<sizing::mDatiCalidorane&>(w).tlbOpzioni_BtnClick(0);
    });
    p->Griglie().btnDettaglioCalid()->click();
    {
        // Built directly, with zone 1 and strip 1 to match the rows inserted in SetUp;
        // GuardaModale is armed before exec.
        sizing::mDatiSottozone d(p.get());
        d.SetNomeProgetto(FileLavoro());
        d.SetIDZona(1);
        d.SetIDCalid(1);
        GuardaModale(trovati, "sub-zone dialog");
        d.exec();
    }

    // The drawing's dialogs, with figures that have decimals.
    {
        canvas::mPassiGrigliaESnap d(p.get());
        d.SetPassoHGrid(2.5);
        d.SetPassoVGrid(0.25);
        d.SetPassoHSnap(0.05);
        d.SetPassoVSnap(0.05);
        d.SetPosXGrid(1.5);
        d.SetPosYGrid(1.5);
        d.SetUnita(QStringLiteral("m"));
        d.SetArea(80.5, 40.5);
        GuardaModale(trovati, "grid and snap");
        d.Esegui();
    }
    {
        canvas::mSettaAreaDisegno d(p.get());
        d.SetUnita(1);
        d.SetAreaDisegnoX(80.5);
        d.SetAreaDisegnoY(40.5);
        GuardaModale(trovati, "drawing area");
        d.Esegui();
    }
    {
        canvas::mDimensioneTesti d(p.get());
        d.SetDimensione(0.35);
        d.SetDimensione2(0.25);
        // A maximum with many decimals, to see how such a figure is shown.
        d.SetDimensioneMassima(22.0678938356164);
        GuardaModale(trovati, "text sizes");
        d.Esegui();
    }
    {
        canvas::mInserisciTesto d(p.get());
        d.SetDimensione(0.35);
        d.SetDimensioneMassima(22.0678938356164);
        GuardaModale(trovati, "text");
        d.Esegui();
    }
    {
        units::mSceltaUSP d(p.get());
        d.SetProgetto(p.get());
        d.SetDBName(app::IMPOSTAZIONI.ARCHIVIOTH);
        d.SetTempMandata(55.5);
        GuardaModale(trovati, "door units");
        // ApriScelta is the call that shows the dialog, so GuardaModale is armed just before it.
        d.ApriScelta(0, 1);
    }
    {
        network::mDpBilanciamento d(p.get());
        d.SetDBName(FileLavoro());
        d.SetProgetto(p.get());
        GuardaModale(trovati, "balancing");
        d.exec();
    }
    // On failure, each offending "where/widget: text" is printed on its own line.
    EXPECT_TRUE(trovati.isEmpty()) << trovati.join('\n').toStdString();
    // The walk reached the figures: some as the grids, boxes and lists show them.
    for (const char* atteso :
         {"grdDatiTubi: 12,35", "grdDatiTubi: 0,456", "lblSupPiantaZona: 1175,25",
          "lblVolume: 4113,4", "cmbTemperaturaAmbiente: 20,5", "lblInterasse: 5,71",
          "grdSottozone: 14,5", "txtPassoHGrid: 2,50", "lblValX: 12,35", "cmbTMandata: 55,5",
          "grdBilanciamenti: 12,5"})
        EXPECT_TRUE(Visti().contains(QString::fromLatin1(atteso))) << atteso;
}
