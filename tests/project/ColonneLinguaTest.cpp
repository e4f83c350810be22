// A language change resizes the columns of the grid on screen to the new
// captions at once, and the side panel of the page to its new texts.

#include "Colonne.h"
#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QStyle>
#include <QTableView>

namespace
{

class ColonneLingua : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        // Opening in another language converts the archive texts.
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + QStringLiteral("/archivi/ArchCalidorane.dat");
        Apri(false)->close(); // the project with its drawing
        db::Database d(FileLavoro());
        for (int n = 1; n <= 3; ++n) {
            d.Execute("INSERT INTO DatiZone (Zona, Descrizione, Fabbisogno, Sup_pianta, "
                      "\"Altezza CL\", Temperatura, id_grafico) VALUES (?, ?, 900, 120, 3, 18, ?)",
                      {n, QString("Z-%1").arg(n), QString::number(100 + n)});
        }
    }

    // The project in that language, in the area on a screen's size, on the page.
    project::mProgetto* ApriSullaPagina(QMdiArea& area, int lingua, qint16 pagina)
    {
        app::IMPOSTAZIONI.LINGUA = lingua;
        area.resize(1366, 768);
        area.show();
        project::mProgetto* p = ApriInArea(&area, true);
        p->sdOptions_BtnClick(pagina);
        return p;
    }

    // The visible columns whose caption is wider than the column, with the
    // caption and the two widths; the last one stretches and is left out
    // only when it is wide enough too.
    static QStringList Tagliate(const QTableView* g)
    {
        QStringList tagliate;
        const QHeaderView* h = g->horizontalHeader();
        const QFontMetrics fm(h->font());
        const int margini = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (g->isColumnHidden(c))
                continue;
            const QString testo = g->model()->headerData(c, Qt::Horizontal).toString();
            const int serve = fm.horizontalAdvance(testo) + margini;
            if (h->sectionSize(c) < serve)
                tagliate
                    << QStringLiteral("%1 (%2 < %3)").arg(testo).arg(h->sectionSize(c)).arg(serve);
        }
        return tagliate;
    }

    // The texts of the panel shown narrower than they need, with the two widths.
    static QStringList TestiTagliati(const QWidget* pannello)
    {
        QStringList tagliati;
        for (const QWidget* w : pannello->findChildren<QWidget*>()) {
            QString testo;
            if (const auto* l = qobject_cast<const QLabel*>(w))
                testo = l->text();
            else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
                testo = b->text();
            if (testo.isEmpty() || !w->isVisible())
                continue;
            if (w->width() < w->sizeHint().width())
                tagliati << QStringLiteral("%1 (%2 < %3)")
                                .arg(testo)
                                .arg(w->width())
                                .arg(w->sizeHint().width());
        }
        return tagliati;
    }
    // Whether the grid's columns reach its right edge (the last one stretched).
    static bool UltimaAllargata(const QTableView* g)
    {
        return g->horizontalHeader()->length() >= g->viewport()->width();
    }
};

} // namespace

// On the zone data page, French or Swedish to German: no German caption is
// cut, without leaving the page.
TEST_F(ColonneLingua, TheZonePageFitsTheNewCaptionsAtOnce)
{
    for (int prima : {2000, 6000}) {
        SCOPED_TRACE(prima);
        QMdiArea area;
        project::mProgetto* p = ApriSullaPagina(area, prima, 2);
        ASSERT_EQ(p->PaginaCorrente, project::Pagina::DatiZone);
        QTableView* g = p->grdDatiZone();
        ASSERT_TRUE(g->isVisible());
        EXPECT_EQ(Tagliate(g), QStringList());

        app::IMPOSTAZIONI.LINGUA = 3000;
        p->CambiaLingua();
        EXPECT_EQ(g->model()
                      ->headerData(g->horizontalHeader()->logicalIndex(1), Qt::Horizontal)
                      .toString(),
                  app::CaricaTesto(19));
        EXPECT_EQ(Tagliate(g), QStringList());
        // The strip page, shown next, fits them too.
        p->sdOptions_BtnClick(3);
        ASSERT_TRUE(p->grdDatiCalid()->isVisible());
        EXPECT_EQ(Tagliate(p->grdDatiCalid()), QStringList());
        p->close();
        area.closeAllSubWindows();
    }
}

// On the network page, Swedish or Italian to Czech (the page bar keeps its
// width from Italian): the side panel fits its Czech texts and the pipe grid
// still reaches its right edge, without leaving the page.
TEST_F(ColonneLingua, TheNetworkPageFitsItsSidePanelAtOnce)
{
    for (int prima : {6000, 0}) {
        SCOPED_TRACE(prima);
        QMdiArea area;
        project::mProgetto* p = ApriSullaPagina(
            area, prima, qint16(project::mProgetto::IndicePagina(project::Pagina::CalcoloTubi)));
        QApplication::processEvents();
        QFrame* pannello = p->frmOpzioniCalcolo();
        QTableView* g = p->grdDatiTubi();
        ASSERT_TRUE(pannello->isVisible());
        ASSERT_TRUE(g->isVisible());
        EXPECT_EQ(TestiTagliati(pannello), QStringList());
        EXPECT_TRUE(UltimaAllargata(g));

        // As the options dialog changes the language of an open project.
        app::IMPOSTAZIONI.LINGUA = 9000;
        p->CambiaLingua();
        p->ConvertiLavoroPerLingua(prima, 9000);
        // At once, and as shown once the events of the change are handled.
        for (int volta : {0, 1}) {
            SCOPED_TRACE(volta);
            if (volta)
                QApplication::processEvents();
            EXPECT_EQ(TestiTagliati(pannello), QStringList());
            EXPECT_TRUE(UltimaAllargata(g))
                << g->horizontalHeader()->length() << " < " << g->viewport()->width();
            EXPECT_EQ(testsupport::ColonneTagliate(*g), QStringList());
        }
        if (const QString cartella = qEnvironmentVariable("KV_SCHERMATE"); !cartella.isEmpty()) {
            QDir().mkpath(cartella);
            EXPECT_TRUE(area.grab().save(
                QStringLiteral("%1/cs-pagina-rete-dopo-%2.png").arg(cartella).arg(prima)));
        }
        p->close();
        area.closeAllSubWindows();
    }
}
