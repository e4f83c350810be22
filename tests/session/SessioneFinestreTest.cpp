#include "CanvasFixture.h"
#include "Modali.h"
#include "Schermo.h"

#include "TestSupport.h"
#include "project/EstensioneDimensionamento.h"
#include "project/GriglieProgetto.h"
#include "sizing/CalcoloSemplificato.h"
#include "sizing/Dimensionamento.h"
#include "sizing/ElenchiArchivio.h"
#include "sizing/mDatiZona.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

// The windows as the designer sees them on a 1366 x 768 screen, in English,
// German and French: each fits, and no caption, button or column header is
// cut.
namespace
{

using testsupport::AlDialogo;

// With KV_FOTO set, a picture of the window goes there (a look at it).
void Foto(QWidget& w, const QString& nome)
{
    const QString cartella = qEnvironmentVariable("KV_FOTO");
    if (!cartella.isEmpty())
        w.grab().save(cartella + QLatin1Char('/') + nome);
}

// What a window shows cut: a label, button or option narrower than its
// text, a grid column narrower than its caption.
QStringList Tagliate(QWidget& w)
{
    QStringList r;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty() &&
            l->width() < l->sizeHint().width())
            r << l->text();
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            r << b->text();
    for (QTableView* t : w.findChildren<QTableView*>()) {
        if (!t->isVisible())
            continue;
        QHeaderView* h = t->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            if (!t->isColumnHidden(c) && h->sectionSize(c) < h->sectionSizeHint(c))
                r << t->model()->headerData(c, Qt::Horizontal).toString();
    }
    return r;
}

class SessioneFinestre : public CanvasFixture
{
protected:
    void SetUp() override
    {
        sizing::InstallaDimensionamento();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        DisegnaLocale({{0, 0}, {80, 0}, {80, 40}, {0, 40}});
        ASSERT_TRUE(DisegnaZona(0, 0, 40, 40));
        ASSERT_TRUE(DisegnaZona(40, 0, 80, 40));
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiZone SET \"Altezza CL\" = 4, Temperatura = 20, Fabbisogno = 3300");
    }
    void TearDown() override
    {
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
    }
    void Lingua(int lingua)
    {
        app::IMPOSTAZIONI.LINGUA = lingua;
        p->CambiaLingua();
    }
    static const char* Sigla(int lingua)
    {
        return lingua == 3000 ? "de" : lingua == 2000 ? "fr" : "en";
    }
};

} // namespace

TEST_F(SessioneFinestre, TheZoneDialogWithItsSimplifiedCalculationFitsTheScreen)
{
    for (int lingua : {1000, 3000, 2000}) {
        SCOPED_TRACE(Sigla(lingua));
        Lingua(lingua);
        p->sdOptions_BtnClick(2);
        p->DataDatiZone().ImpostaRigaCorrente(0);
        QRect cornice;
        QStringList tagliate;
        AlDialogo<sizing::mDatiZona>([&](sizing::mDatiZona& d) {
            d.OptCalcOption[3]->click();
            QApplication::processEvents();
            cornice = d.frameGeometry();
            tagliate = Tagliate(d);
            Foto(d, QStringLiteral("mDatiZona-semplificato-%1.png").arg(Sigla(lingua)));
            d.OptCalcOption[0]->click();
            d.tlbOpzioni_BtnClick(0);
        });
        p->Griglie().btnDettaglioZona()->click();
        EXPECT_LE(cornice.width(), 1366);
        EXPECT_LE(cornice.height(), 768 - 40) << "above a task bar";
        EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(" | ").toStdString();
    }
}

TEST_F(SessioneFinestre, TheZoneDialogIsPlacedWhollyOnTheScreenOfItsWindow)
{
    // The project window low on its screen: the dialog, centred on it, would
    // run off the screen's lower edge; it grows too when the simplified
    // calculation is chosen.
    Lingua(1000);
    const QRect area = p->screen()->availableGeometry();
    p->resize(std::min(area.width(), 1366), area.height() - 100);
    p->move(area.x(), area.y() + 300);
    p->sdOptions_BtnClick(2);
    p->DataDatiZone().ImpostaRigaCorrente(0);
    QList<QRect> cornici;
    AlDialogo<sizing::mDatiZona>([&](sizing::mDatiZona& d) {
        QApplication::processEvents();
        cornici << d.frameGeometry();
        d.OptCalcOption[3]->click();
        QApplication::processEvents();
        cornici << d.frameGeometry();
        Foto(d, QStringLiteral("mDatiZona-posizione.png"));
        if (!qEnvironmentVariable("KV_FOTO").isEmpty()) // the whole screen, to see where it stands
            d.screen()->grabWindow(0).save(qEnvironmentVariable("KV_FOTO") +
                                           QStringLiteral("/schermo-mDatiZona.png"));
        d.OptCalcOption[0]->click();
        d.tlbOpzioni_BtnClick(0);
    });
    p->Griglie().btnDettaglioZona()->click();
    ASSERT_EQ(cornici.size(), 2);
    for (const QRect& c : cornici) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                         .arg(c.x())
                         .arg(c.y())
                         .arg(c.width())
                         .arg(c.height())
                         .arg(area.width())
                         .arg(area.height())
                         .toStdString());
        EXPECT_GE(c.top(), area.top());
        EXPECT_GE(c.left(), area.left());
        if (c.height() <= area.height())
            EXPECT_LE(c.bottom(), area.bottom());
        if (c.width() <= area.width())
            EXPECT_LE(c.right(), area.right());
    }
}

// The zone dialog with each of its four methods stays within a 1366 x 768
// screen above a task bar, and shows nothing cut, in all ten languages.
TEST_F(SessioneFinestre, TheZoneDialogFitsTheScreenInEveryLanguage)
{
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(lingua);
        Lingua(lingua);
        p->sdOptions_BtnClick(2);
        p->DataDatiZone().ImpostaRigaCorrente(0);
        QSize massima;
        QStringList tagliate;
        AlDialogo<sizing::mDatiZona>([&](sizing::mDatiZona& d) {
            for (int metodo : {1, 2, 3, 0}) {
                if (!d.OptCalcOption[size_t(metodo)]->isEnabled())
                    continue;
                d.OptCalcOption[size_t(metodo)]->click();
                QApplication::processEvents();
                massima = massima.expandedTo(d.frameGeometry().size());
                for (const QString& t : Tagliate(d))
                    if (!tagliate.contains(t))
                        tagliate << t;
            }
            d.tlbOpzioni_BtnClick(0);
        });
        p->Griglie().btnDettaglioZona()->click();
        EXPECT_LE(massima.width(), 1366);
        EXPECT_LE(massima.height(), 768 - 40) << "above a task bar";
        EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(" | ").toStdString();
    }
}

TEST_F(SessioneFinestre, TheZoneGridShowsItsColumnCaptionsWhole)
{
    p->resize(1366, 768);
    for (int lingua : {1000, 3000, 2000}) {
        SCOPED_TRACE(Sigla(lingua));
        Lingua(lingua);
        p->sdOptions_BtnClick(1);
        p->sdOptions_BtnClick(2);
        QApplication::processEvents();
        QTableView* griglia = p->grdDatiZone();
        QStringList tagliate;
        QHeaderView* h = griglia->horizontalHeader();
        for (int c = 0; c < h->count() - 1; ++c) // the last one stretches
            if (!griglia->isColumnHidden(c) && h->sectionSize(c) < h->sectionSizeHint(c))
                tagliate << griglia->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(" | ").toStdString();
        Foto(*p, QStringLiteral("mProgetto-zone-%1.png").arg(Sigla(lingua)));
    }
}

namespace
{

// The longest text of an archive list, as the grid's font shows it.
QString PiuLunga(const std::vector<sizing::VoceElenco>& elenco, const QFontMetrics& metrica)
{
    QString r;
    for (const sizing::VoceElenco& v : elenco)
        if (metrica.horizontalAdvance(v.descr) > metrica.horizontalAdvance(r))
            r = v.descr;
    return r;
}

// What the element grid shows cut: a caption or a cell wider than its
// column ("caption" or "row:column" text).
QStringList ColonneStrette(QTableView& g)
{
    QStringList r;
    QHeaderView* h = g.horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        if (g.isColumnHidden(c))
            continue;
        if (h->sectionSize(c) < h->sectionSizeHint(c))
            r << g.model()->headerData(c, Qt::Horizontal).toString();
        for (int riga = 0; riga < g.model()->rowCount(); ++riga)
            if (h->sectionSize(c) < g.sizeHintForIndex(g.model()->index(riga, c)).width())
                r << g.model()->index(riga, c).data().toString();
    }
    return r;
}

} // namespace

// The simplified calculation's element grid, with twelve rows, the last
// holding the archive's longest structure and exposure and a large surface,
// shows every
// column whole without a horizontal scroll bar, in all ten languages, in the
// size the dialog takes on a 1366 x 768 screen.
TEST_F(SessioneFinestre, TheSimplifiedCalculationGridNeedsNoSidewaysScrollInEveryLanguage)
{
    if (!testsupport::SulloSchermo(1366, 768))
        return;
    p->showMaximized();
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(lingua);
        Lingua(lingua);
        p->sdOptions_BtnClick(2);
        p->DataDatiZone().ImpostaRigaCorrente(0);
        int scorrimento = -1;
        QStringList strette;
        AlDialogo<sizing::mDatiZona>([&](sizing::mDatiZona& d) {
            d.OptCalcOption[3]->click();
            QTableView& g = *d.grdCalcoloSemplificato;
            auto* m = qobject_cast<sizing::ModelloElementi*>(g.model());
            ASSERT_NE(m, nullptr);
            const sizing::ElenchiArchivio elenchi(app::IMPOSTAZIONI.ARCHIVIOTH, lingua);
            // Twelve rows: a scroll bar beside them and two digits in their captions.
            while (m->rowCount() < 12)
                d.cmdAggiungiElemento_Click();
            const int riga = m->rowCount() - 1;
            m->setData(m->index(riga, m->Colonna("Struttura")),
                       PiuLunga(elenchi.Strutture(), g.fontMetrics()));
            m->setData(m->index(riga, m->Colonna("CoefEsposizione")),
                       PiuLunga(elenchi.Esposizioni(), g.fontMetrics()));
            m->setData(m->index(riga, m->Colonna("Sup")), "99999");
            m->setData(m->index(riga, m->Colonna("DT")), "35");
            QApplication::processEvents();
            scorrimento = g.horizontalScrollBar()->maximum();
            strette = ColonneStrette(g);
            Foto(d, QStringLiteral("mDatiZona-griglia-%1.png").arg(lingua));
            d.OptCalcOption[0]->click();
            d.tlbOpzioni_BtnClick(0);
        });
        p->Griglie().btnDettaglioZona()->click();
        EXPECT_EQ(scorrimento, 0) << "the grid scrolls sideways";
        EXPECT_TRUE(strette.isEmpty()) << strette.join(" | ").toStdString();
    }
}

// The zone dialog, opened through the project window filling a 1366 x 768
// screen, lies wholly on the screen with its heat-load calculation button
// whole, in every language: when the simplified calculation is chosen in it
// (it grows downwards) and when it opens on that method (it grows once shown).
TEST_F(SessioneFinestre, TheZoneDialogOpensWhollyOnA1366x768ScreenInEveryLanguage)
{
    if (!testsupport::SulloSchermo(1366, 768))
        return;
    p->showMaximized();
    QApplication::processEvents();
    const QRect area = p->screen()->availableGeometry();
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(lingua);
        Lingua(lingua);
        for (bool giaScelto : {false, true}) {
            SCOPED_TRACE(giaScelto ? "opened on the simplified calculation" : "chosen in it");
            p->sdOptions_BtnClick(2);
            p->DataDatiZone().ImpostaRigaCorrente(0);
            QRect cornice, pulsante;
            bool intero = false;
            QString dettaglio;
            AlDialogo<sizing::mDatiZona>([&](sizing::mDatiZona& d) {
                if (!giaScelto)
                    d.OptCalcOption[3]->click();
                QApplication::processEvents();
                cornice = d.frameGeometry();
                QPushButton* b = d.cmdAggiornaSemplificato;
                pulsante = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
                // Shown whole: as wide as its caption and clipped by nothing.
                intero =
                    b->isVisible() && b->width() >= b->sizeHint().width() &&
                    b->visibleRegion() == QRegion(b->rect()) &&
                    d.grdCalcoloSemplificato->height() >= d.grdCalcoloSemplificato->minimumHeight();
                dettaglio = QStringLiteral("%1 wide of %2 at %3,%4 in %5 x %6")
                                .arg(b->width())
                                .arg(b->sizeHint().width())
                                .arg(b->mapTo(&d, QPoint(0, 0)).x())
                                .arg(b->mapTo(&d, QPoint(0, 0)).y())
                                .arg(d.width())
                                .arg(d.height());
                if (giaScelto)
                    Foto(d, QStringLiteral("mDatiZona-schermo-%1.png").arg(lingua));
                if (giaScelto)
                    d.OptCalcOption[0]->click();
                d.tlbOpzioni_BtnClick(0);
            });
            p->Griglie().btnDettaglioZona()->click();
            const auto testo = [](const QRect& r) {
                return QStringLiteral("%1,%2 %3x%4")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .toStdString();
            };
            EXPECT_TRUE(area.contains(cornice)) << testo(cornice) << " on " << testo(area);
            EXPECT_TRUE(area.contains(pulsante)) << testo(pulsante) << " on " << testo(area);
            EXPECT_TRUE(intero) << dettaglio.toStdString();
        }
    }
}
