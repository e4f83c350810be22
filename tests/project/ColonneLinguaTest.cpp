// A language change resizes the columns of the grid on screen to the new
// captions at once.

#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"

#include <QFontMetrics>
#include <QHeaderView>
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
};

} // namespace

// On the zone data page, French or Swedish to German: no German caption is
// cut, without leaving the page.
TEST_F(ColonneLingua, TheZonePageFitsTheNewCaptionsAtOnce)
{
    for (int prima : {2000, 6000}) {
        SCOPED_TRACE(prima);
        app::IMPOSTAZIONI.LINGUA = prima;
        QMdiArea area;
        area.resize(1366, 768);
        area.show();
        project::mProgetto* p = ApriInArea(&area, true);
        p->sdOptions_BtnClick(2);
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
