/*
 * Checks the project window's page bar and the pages it switches. Each test opens a main window
 * 1100x750 and a project window in its MDI area, then switches pages through sdOptions_BtnClick.
 * It compares what each page shows against expectations: the pressed and enabled buttons, the
 * title, the action frames, the option frame, menu visibility, zoom, and the canvas read-outs.
 * Widths of captions and buttons are checked in several languages, and the enabled buttons are
 * checked before and after locking commands.
 */
#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "db/DataControl.h"
#include "project/PaginaDatiGenerali.h"
#include "ui/buttonbar/DidascaliaPulsante.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using project::mProgetto;

namespace
{

class Pagine : public ProgettoFixture
{
protected:
    // The main window is shown, so the isVisible checks in the tests depend on the page state
    // rather than on a hidden parent.
    mProgetto* Finestra()
    {
        m = std::make_unique<app::mMain>();
        m->resize(1100, 750);
        m->show();
        return ApriInArea(m->areaMdi(), false);
    }
    // The member keeps the main window, and with it the project window in its MDI area, alive for
    // the whole test.
    std::unique_ptr<app::mMain> m;
};

// What each page button shows.
struct AttesaPagina {
    // The page bar button clicked, 0 to 6.
    int indice;
    // The PaginaCorrente expected after the click. Button 4 leads to page 6, so pages and buttons
    // are not offset by a fixed amount.
    int pagina;
    // The text number that CaricaTesto turns into the expected title of lblDatiGenerali.
    int titolo;
    std::array<bool, 5> azioni; // frmAzioni 0..4
    const char* opzioni;        // option frame shown at the drawing's edge, "" none
    bool evidenziaZona;
    bool calcoloAttivo;
    // Whether the main window's "Zoom In" action is visible.
    bool zoom;
    std::vector<const char*> menuVisibili;
    std::vector<const char*> menuNascosti;
};

} // namespace

TEST_F(Pagine, EveryPageShowsItsFramesTitleAndCommands)
{
    mProgetto* p = Finestra();
    const AttesaPagina attese[] = {
        {0,
         1,
         335,
         {true, false, false, false, false},
         "",
         false,
         false,
         false,
         {},
         {"mnLocale", "mnZoom", "mnImpostaGriglia", "mnCollegamenti"}},
        {1,
         2,
         336,
         {false, true, false, false, false},
         "frmControlli",
         false,
         false,
         true,
         {"mnLocale", "mnSettaAreaDisegno", "mnDisegnaLocale", "mnCancellaLocale", "mnDisegno",
          "mnZoom", "mnImpostaGriglia", "mnCancellaTubi"},
         {"mnZone", "mnPilastri", "mnCollegamenti", "mnMostraSfondo"}},
        {2,
         3,
         337,
         {false, true, true, false, false},
         "frmControlli",
         true,
         false,
         true,
         {"mnLocale", "mnZoom"},
         {"mnSettaAreaDisegno", "mnDisegno", "mnCollegamenti"}},
        {3,
         4,
         338,
         {false, true, false, true, false},
         "frmControlli",
         true,
         false,
         true,
         {"mnLocale", "mnZoom"},
         {"mnSettaAreaDisegno", "mnDisegno", "mnCollegamenti"}},
        {4,
         6,
         733,
         {false, true, false, false, false},
         "frmOpzioniUSP",
         false,
         false,
         true,
         {"mnLocale", "mnZoom"},
         {"mnDisegnaLocale", "mnCollegamenti"}},
        {5,
         7,
         339,
         {false, true, false, false, false},
         "frmOpzioniTubi",
         false,
         false,
         true,
         {"mnLocale", "mnZoom", "mnCollegamenti"},
         {"mnDisegnaLocale", "mnZone"}},
        {6,
         8,
         340,
         {false, true, false, false, true},
         "frmOpzioniCalcolo",
         false,
         true,
         true,
         {"mnLocale", "mnZoom"},
         {"mnDisegnaLocale", "mnCollegamenti"}},
    };
    // Visit the pages forwards and then backwards: each switch sets its
    // page whatever was shown before.
    std::vector<const AttesaPagina*> giro;
    // The visiting order is 0 to 6, then 6 back to 0: 14 switches, including button 6 clicked
    // twice in a row.
    for (const auto& a : attese)
        giro.push_back(&a);
    for (auto it = std::rbegin(attese); it != std::rend(attese); ++it)
        giro.push_back(&*it);
    for (const AttesaPagina* a : giro) {
        SCOPED_TRACE(a->indice);
        p->sdOptions_BtnClick(qint16(a->indice));
        EXPECT_EQ(p->PaginaCorrente, a->pagina);
        // Exactly one of the seven buttons is pressed: the one just clicked.
        for (qint16 b = 0; b < 7; ++b)
            EXPECT_EQ(p->sdOptions()->Infossato(b), b == a->indice) << "button " << b;
        EXPECT_EQ(p->lblDatiGenerali()->text(), app::CaricaTesto(a->titolo));
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(p->frmAzioni(f)->isVisibleTo(p), a->azioni[size_t(f)]) << "frmAzioni " << f;
        // Page 1 leaves the drawing frame's own frames as they were.
        if (a->pagina > 1)
            for (QFrame* f : {p->frmControlli(), p->frmOpzioniTubi(), p->frmOpzioniUSP(),
                              p->frmOpzioniCalcolo()})
                EXPECT_EQ(f->isVisibleTo(p->frmAzioni(1)), f->objectName() == a->opzioni)
                    << f->objectName().toStdString();
        // Only the buttons 2 and 3 entries expect zone highlighting, and only button 6 expects the
        // calculation page flag.
        EXPECT_EQ(p->EvidenziaZona, a->evidenziaZona);
        EXPECT_EQ(p->PaginaCalcoloAttiva, a->calcoloAttivo);
        EXPECT_EQ(m->azione("Zoom In")->isVisible(), a->zoom);
        for (const char* nome : a->menuVisibili)
            EXPECT_TRUE(p->azione(nome)->isVisible()) << nome;
        for (const char* nome : a->menuNascosti)
            EXPECT_FALSE(p->azione(nome)->isVisible()) << nome;
        if (a->pagina > 1) {
            // A drawing page gives the canvas a real width, more than 100 pixels.
            EXPECT_GT(p->VistaDBC()->width(), 100);
            // Page 2 expects zone style "1", and every later drawing page expects "7".
            EXPECT_EQ(p->StileZoneCorrente, a->pagina == 2 ? "1" : "7");
        }
    }
}

// The building outline drawn and no zone: the zone, strip and door-unit
// pages and the delete-zone command are off; with a zone they are on.
TEST_F(Pagine, DataPagesFollowTheZonesOnceTheOutlineIsDrawn)
{
    mProgetto* p = Finestra();
    ScriviGenerale("LocaleDisegnato", true);
    p->DataDatiGenerali().Refresh();
    p->sdOptions_BtnClick(1);
    // With the outline drawn but no zone yet, buttons 2 to 4 stay disabled.
    for (qint16 i = 2; i <= 4; ++i)
        EXPECT_FALSE(p->sdOptions()->BottoneAbilitato(i)) << i;
    EXPECT_FALSE(p->azione("mnCancellaZona")->isEnabled());
    EXPECT_TRUE(p->azione("mnZone")->isVisible());
    EXPECT_TRUE(p->azione("mnPilastri")->isVisible());

    {
        db::Database d(FileLavoro());
        // The row is written behind the window, so the zone data and the menu state are refreshed
        // before the checks.
        d.Execute("INSERT INTO DatiZone (Zona, Descrizione) VALUES (1, 'Z-1')");
    }
    p->DataDatiZone().Refresh();
    p->AggiornaStatoMenu();
    for (qint16 i = 2; i <= 4; ++i)
        EXPECT_TRUE(p->sdOptions()->BottoneAbilitato(i)) << i;
    EXPECT_TRUE(p->azione("mnCancellaZona")->isEnabled());
}

// The pillar commands lock the page bar and four menus; the unlock gives
// back the pages the project had reached, no more.
TEST_F(Pagine, CommandLockGivesBackOnlyThePagesReachedBefore)
{
    mProgetto* p = Finestra();
    ScriviGenerale("LocaleDisegnato", true);
    p->DataDatiGenerali().Refresh();
    p->sdOptions_BtnClick(1);
    // A snapshot of the enabled buttons before the lock, to compare against after the unlock.
    std::array<bool, 7> prima{};
    for (qint16 i = 0; i < 7; ++i)
        prima[size_t(i)] = p->sdOptions()->BottoneAbilitato(i);
    ASSERT_FALSE(prima[2]); // a new project has no zone page yet

    p->BloccaComandi();
    for (qint16 i = 0; i < 7; ++i)
        EXPECT_FALSE(p->sdOptions()->BottoneAbilitato(i)) << i;
    for (const char* menu : {"mnModifica", "mnLocale", "mnZone", "mnDisegno"})
        EXPECT_FALSE(p->azione(menu)->isEnabled()) << menu;

    // Each button must return to its snapshot state, so a page that was off before the lock stays
    // off.
    p->SbloccaComandi();
    for (qint16 i = 0; i < 7; ++i)
        EXPECT_EQ(p->sdOptions()->BottoneAbilitato(i), prima[size_t(i)]) << i;
    for (const char* menu : {"mnModifica", "mnLocale", "mnZone", "mnDisegno"})
        EXPECT_TRUE(p->azione(menu)->isEnabled()) << menu;
}

// Leaving page 1 stores what was typed there; coming back to it does not.
TEST_F(Pagine, LeavingTheGeneralDataPageStoresIt)
{
    mProgetto* p = Finestra();
    QLineEdit* edificio = p->PaginaGenerale().txtEdificio(0);
    edificio->setText("Scuola Verdi");
    // Button 0 is page 1 itself: the switch does not store what was typed there.
    p->sdOptions_BtnClick(0);
    EXPECT_NE(Generale("edificio1").toString(), "Scuola Verdi");
    // Leaving page 1 for button 2 stores the building name.
    p->sdOptions_BtnClick(2);
    EXPECT_EQ(Generale("edificio1").toString(), "Scuola Verdi");
}

// The first drawing page fits the drawing to the view; later switches keep
// the view the user chose.
TEST_F(Pagine, OnlyTheFirstDrawingPageZoomsToTheExtents)
{
    mProgetto* p = Finestra();
    p->sdOptions_BtnClick(1);
    p->mnZoomIn_Click();
    // The view after a zoom-in on the first drawing page. Going to button 5 and back must not fit
    // the drawing to the view again.
    const QRectF vista = p->DBC().StatoDellaVista().finestra;
    p->sdOptions_BtnClick(5);
    p->sdOptions_BtnClick(1);
    EXPECT_EQ(p->DBC().StatoDellaVista().finestra, vista);
}

// The read-outs the canvas writes by name sit in the option frame of their
// page, with captions in the window's language; the side-length ones wait
// hidden until a side is drawn.
TEST_F(Pagine, DrawingPagesHaveTheirCursorAndLengthReadOuts)
{
    mProgetto* p = Finestra();
    struct Lettura {
        const char* nome;
        QFrame* cornice;
        bool visibile;
    };
    const Lettura letture[] = {
        {"lblValX", p->frmControlli(), true},        {"lblValY1", p->frmControlli(), true},
        {"lblLocale", p->frmControlli(), false},     {"lblLato", p->frmControlli(), false},
        {"lblLato1", p->frmControlli(), false},      {"lblTuboValX", p->frmOpzioniTubi(), true},
        {"lblTuboValY1", p->frmOpzioniTubi(), true}, {"lblTubiLato", p->frmOpzioniTubi(), true},
        {"lblUSPValX", p->frmOpzioniUSP(), true},    {"lblUSPValY1", p->frmOpzioniUSP(), true}};
    for (const Lettura& l : letture) {
        SCOPED_TRACE(l.nome);
        const auto trovate = p->findChildren<QLabel*>(l.nome);
        // The canvas finds each read-out by name, so each name must match exactly one label.
        ASSERT_EQ(trovate.size(), 1);
        EXPECT_TRUE(l.cornice->isAncestorOf(trovate[0]));
        // Visibility is taken relative to the frame, so the check holds whether or not that frame
        // is shown on the current page.
        EXPECT_EQ(trovate[0]->isVisibleTo(l.cornice), l.visibile);
    }
    const std::pair<int, const char*> lingue[] = {
        {0, "Lunghezza:"}, {1000, "Length:"}, {2000, "Longueur:"}};
    for (const auto& [lingua, lunghezza] : lingue) {
        app::IMPOSTAZIONI.LINGUA = lingua;
        p->CambiaLingua();
        EXPECT_EQ(p->findChild<QLabel*>("lblLato")->text(), lunghezza);
        EXPECT_EQ(p->findChild<QLabel*>("lblTubiLatoTitolo")->text(), lunghezza);
        EXPECT_EQ(p->findChild<QLabel*>("lblLocale")->text(), app::CaricaTesto(960));
        // Guards against both sides of the comparison above being empty.
        EXPECT_FALSE(app::CaricaTesto(960).isEmpty());
    }
}

// The page bar is wide enough for the longest word of its captions in
// every language (German has the longest).
TEST_F(Pagine, PageBarCaptionsAreNeverCut)
{
    mProgetto* p = Finestra();
    for (const int lingua : {0, 3000, 8000, 1000}) {
        SCOPED_TRACE(lingua);
        app::IMPOSTAZIONI.LINGUA = lingua;
        p->CambiaLingua();
        QApplication::processEvents();
        const buttonbar::sdBar* barra = p->sdOptions();
        // Seven buttons, indices 0 to 6.
        ASSERT_EQ(barra->UltimoIndice(), 6);
        for (int i = 0; i <= barra->UltimoIndice(); ++i) {
            const QLabel* d = barra->Didascalia(i);
            // Words are measured one at a time: a caption may break between words, but no single
            // word may be wider than its label.
            for (const QString& parola : d->text().split(' ', Qt::SkipEmptyParts))
                EXPECT_LE(d->fontMetrics().horizontalAdvance(parola), d->width())
                    << parola.toStdString();
            // Each caption is as wide as the bar itself.
            EXPECT_EQ(d->width(), barra->width());
        }
        // The first page's action frame starts exactly at the bar's right edge.
        EXPECT_EQ(p->frmAzioni(0)->x(), barra->width()) << "the page starts after the bar";
    }
}

// The option frame at the drawing's edge is wide enough for its buttons in
// every language.
TEST_F(Pagine, OptionFrameButtonsAreNeverCut)
{
    mProgetto* p = Finestra();
    for (const int lingua : {0, 3000, 8000}) {
        SCOPED_TRACE(lingua);
        app::IMPOSTAZIONI.LINGUA = lingua;
        p->CambiaLingua();
        // These are the buttons whose pages show an option frame at the drawing's edge, as listed
        // in the page expectations above.
        for (const int pagina : {1, 4, 5, 6}) {
            SCOPED_TRACE(pagina);
            p->sdOptions_BtnClick(qint16(pagina));
            QApplication::processEvents();
            for (QFrame* f : {p->frmControlli(), p->frmOpzioniTubi(), p->frmOpzioniUSP(),
                              p->frmOpzioniCalcolo()}) {
                // Frames the current page hides are skipped, as are hidden buttons below.
                if (!f->isVisibleTo(p))
                    continue;
                for (const QPushButton* b : f->findChildren<QPushButton*>()) {
                    if (!b->isVisibleTo(f))
                        continue;
                    // Each button is at least as wide as its size hint for the current language's
                    // text.
                    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
                    // Mapping the button's point (width, 0) into the frame gives its right edge,
                    // which must lie inside the frame.
                    EXPECT_LE(b->mapTo(f, QPoint(b->width(), 0)).x(), f->width());
                }
            }
        }
    }
}
