// The network page's pipe grid in the main window filling a 1366 x 768
// screen: its columns fit the grid's view in every language, no caption cut;
// at 1280 x 720 the pipe's size stays whole.

#include "ProgettoFixture.h"
#include "Schermo.h"

#include "app/mMain.h"
#include "db/ModelloTabella.h"
#include "project/GriglieProgetto.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace
{

class GrigliaReteSchermo : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        // Opening in another language converts the pipe names.
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + QStringLiteral("/archivi/ArchCalidorane.dat");
        Apri(false)->close();
        // A calculated supply network of nine segments, one more than the
        // grid shows, on the archive's first nine pipes (the long multilayer
        // names among them), with numbers as the calculation rounds them.
        db::Database a(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
        db::Recordset tubi(a, "SELECT D0, DNom FROM Tubazioni ORDER BY ID_Tubo LIMIT 9");
        db::Database d(FileLavoro());
        int n = 1;
        for (; !tubi.EOF_(); tubi.MoveNext(), ++n)
            d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, Nodi, LunghezzaTot, "
                      "CorrLunghezza, AltreCurve, NomeTubo, DNTubo, Portata, Velocita, DPBil, "
                      "DPCalid, DPTubo, DPValle) VALUES (?, 2, ?, ?, 0, 2, ?, ?, ?, 0.26, ?, 300, "
                      "?, ?)",
                      {n, QStringLiteral("%1 - %2").arg(n).arg(n + 1), 11.9 + n, tubi[0].Testo(),
                       tubi[1].Testo(), 1240 - 120 * n, 1360 - 136 * n, 49 + n, 4520 - 50 * n});
        ASSERT_EQ(n, 10);
    }

    // The supply network's pipe grid of the project opened in `m`, the main
    // window filling the screen.
    QTableView* GrigliaTubi(app::mMain& m)
    {
        m.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        m.showMaximized();
        project::mProgetto* p = ApriInArea(m.areaMdi(), true);
        p->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::CalcoloTubi)));
        p->Griglie().Opzione(0)->setChecked(true);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return p->grdDatiTubi();
    }

    // Captions shown narrower than they need (cut by the column or by the
    // grid's edge), with the two widths.
    static QStringList DidascalieTagliate(const QTableView& g)
    {
        QStringList r;
        const QHeaderView* h = g.horizontalHeader();
        for (int c = 0; c < h->count(); ++c) {
            if (g.isColumnHidden(c))
                continue;
            const int mostrata =
                std::min(h->sectionSize(c), g.viewport()->width() - h->sectionViewportPosition(c));
            if (mostrata < h->sectionSizeHint(c))
                r << QStringLiteral("%1 (%2 < %3)")
                         .arg(g.model()->headerData(c, Qt::Horizontal).toString())
                         .arg(mostrata)
                         .arg(h->sectionSizeHint(c));
        }
        return r;
    }

    // Captions not shown whole on at most two lines in the header, with the
    // width they had.
    static QStringList DidascalieIlleggibili(const QTableView& g)
    {
        QStringList r;
        const QHeaderView* h = g.horizontalHeader();
        const QFontMetrics fm(h->font());
        const int margine = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < h->count(); ++c) {
            if (g.isColumnHidden(c))
                continue;
            const QString testo = g.model()->headerData(c, Qt::Horizontal).toString();
            const int spazio =
                std::min(h->sectionSize(c), g.viewport()->width() - h->sectionViewportPosition(c)) -
                2 * margine;
            const QRect serve = fm.boundingRect(QRect(0, 0, spazio, 1000),
                                                Qt::AlignCenter | Qt::TextWordWrap, testo);
            if (serve.width() > spazio || serve.height() > 2 * fm.lineSpacing() ||
                serve.height() + 2 * margine > h->height())
                r << QStringLiteral("%1 (%2)").arg(testo).arg(spazio);
        }
        return r;
    }
};

const char* const sigle[] = {"it", "en", "fr", "de", "es", "nl", "sv", "no", "ro", "cs"};

} // namespace

TEST_F(GrigliaReteSchermo, ThePipeGridFitsItsViewInEveryLanguage)
{
    if (!testsupport::SulloSchermo(1366, 768))
        return;
    const QString cartella = qEnvironmentVariable("KV_SCHERMATE");
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(sigle[lingua / 1000]);
        app::IMPOSTAZIONI.LINGUA = lingua;
        app::mMain m;
        QTableView* g = GrigliaTubi(m);
        ASSERT_TRUE(g->isVisible());
        ASSERT_EQ(g->model()->rowCount(), 9);

        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << "the grid scrolls sideways";
        EXPECT_EQ(DidascalieTagliate(*g), QStringList());
        EXPECT_GE(g->horizontalHeader()->length(), g->viewport()->width()) << "a gap at the right";
        // The seventh row whole, under no sideways scroll bar.
        EXPECT_LE(g->rowViewportPosition(6) + g->rowHeight(6), g->viewport()->height());

        if (!cartella.isEmpty()) {
            QDir().mkpath(cartella);
            EXPECT_TRUE(m.grab().save(
                QStringLiteral("%1/pagina-rete-%2.png").arg(cartella, sigle[lingua / 1000])));
        }
        m.areaMdi()->closeAllSubWindows();
    }
}

// In a window 1280 px wide the pipe's size stays readable in every language:
// the DN cells are shown whole (the German "Cu 15x1" among them), while the
// captions that are wide around short numbers give up width.
TEST_F(GrigliaReteSchermo, ThePipesSizeStaysReadableAt1280)
{
    if (!testsupport::SulloSchermo(1280, 720))
        return;
    const QString cartella = qEnvironmentVariable("KV_SCHERMATE");
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        SCOPED_TRACE(sigle[lingua / 1000]);
        app::IMPOSTAZIONI.LINGUA = lingua;
        app::mMain m;
        QTableView* g = GrigliaTubi(m);
        ASSERT_TRUE(g->isVisible());
        const auto* modello = qobject_cast<const db::ModelloTabella*>(g->model());
        ASSERT_NE(modello, nullptr);
        const int dn = modello->Colonna(QStringLiteral("DNTubo"));
        const QHeaderView* h = g->horizontalHeader();
        QStringList valori;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            const QModelIndex i = g->model()->index(r, dn);
            valori << i.data().toString();
            EXPECT_GE(h->sectionSize(dn), g->sizeHintForIndex(i).width())
                << i.data().toString().toStdString();
        }
        if (lingua == 3000)
            EXPECT_TRUE(valori.contains("Cu 15x1")) << valori.join(", ").toStdString();
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << "the grid scrolls sideways";
        EXPECT_EQ(DidascalieIlleggibili(*g), QStringList());
        if (!cartella.isEmpty()) {
            QDir().mkpath(cartella);
            EXPECT_TRUE(m.grab().save(
                QStringLiteral("%1/pagina-rete-1280-%2.png").arg(cartella, sigle[lingua / 1000])));
        }
        m.areaMdi()->closeAllSubWindows();
    }
}
