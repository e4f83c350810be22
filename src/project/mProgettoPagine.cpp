// The pages of the project window: the page switch, the set-up of each
// page, the menu rules and the page layouts.
#include "project/mProgetto.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "db/DataControl.h"
#include "project/PaginaDatiGenerali.h"
#include "project/PagineProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTableView>

namespace project
{

namespace
{

// Pages of the page-bar buttons 0..6.
constexpr int pagine[] = {Pagina::DatiGenerali, Pagina::DisegnoZone, Pagina::DatiZone,
                          Pagina::DatiCalid,    Pagina::DisegnoUSP,  Pagina::DisegnoTubi,
                          Pagina::CalcoloTubi};

// Designed sizes (pixels): the bottom margin, the right margin of the
// drawing frame, the height of a grid frame and the width of an option frame.
constexpr int margineBasso = 27;
constexpr int margineDestro = 7;
constexpr int altezzaGriglia = 200;
constexpr int larghezzaOpzioni = 185;

} // namespace

int mProgetto::IndicePagina(int pagina)
{
    for (int i = 0; i < 7; ++i)
        if (pagine[i] == pagina)
            return i;
    return -1;
}

int mProgetto::PaginaDiIndice(int indice)
{
    return indice >= 0 && indice < 7 ? pagine[indice] : Pagina::Nessuna;
}

void mProgetto::sdOptions_BtnClick(qint16 Indice, const QString& /*chiave*/)
{
    pagine_->sdOptions_BtnClick(Indice);
}

void mProgetto::AggiornaStatoMenu()
{
    pagine_->AggiornaStatoMenu();
}

void mProgetto::BloccaComandi()
{
    pagine_->BloccaComandi();
}

void mProgetto::SbloccaComandi()
{
    pagine_->SbloccaComandi();
}

void mProgetto::AggiornaDatiGenerali()
{
    paginaDatiGenerali_->AggiornaDatiGenerali();
}

void mProgetto::InizializzaDisegnoPagina()
{
    ImpostaDisegno(PassoDisegno::Pagina);
}

void mProgetto::MostraPulsantiZoom(bool visibile)
{
    if (app::mMain* m = app::FinestraPrincipale())
        m->MostraGruppoZoom(visibile);
}

// --- Layouts ------------------------------------------------------------------

namespace
{

// Lays out again, innermost first, the layouts inside the widget that wait
// for the event loop since their texts changed (a language change), so that
// its size hint is the one of the texts it shows now.
void ImpaginaOra(QWidget* w)
{
    for (QWidget* figlio : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ImpaginaOra(figlio);
    if (QLayout* l = w->layout())
        l->activate();
}

// The drawing frame between the title and `basso`, the option frame at its
// right edge and the canvas filling the rest.
void DisponiDisegno(QFrame* disegno, QFrame* opzioni, QWidget* vista, int sinistra, int alto,
                    int larghezza, int basso)
{
    disegno->setGeometry(sinistra, alto, larghezza, qMax(0, basso - alto));
    // Wider than designed where a language's captions need it.
    ImpaginaOra(opzioni);
    const int l = qMax(larghezzaOpzioni, opzioni->minimumSizeHint().width());
    opzioni->setGeometry(disegno->width() - l, 0, l, disegno->height());
    vista->setGeometry(0, 0, qMax(0, disegno->width() - l), disegno->height());
}

// The grid frame at the bottom; its layout places the heading, the button
// and the grid.
void DisponiGriglia(QFrame* cornice, int sinistra, int larghezza, int H)
{
    cornice->setGeometry(sinistra, H - (altezzaGriglia + margineBasso), larghezza, altezzaGriglia);
}

} // namespace

void mProgetto::Resize_DisegnaZona()
{
    const int S = sdOptions_->width();
    const int T = lblDatiGenerali_->geometry().bottom() + 1;
    int basso = height() - margineBasso;
    if (frmAzioni_[2]->isVisibleTo(this))
        basso = frmAzioni_[2]->y();
    else if (frmAzioni_[3]->isVisibleTo(this))
        basso = frmAzioni_[3]->y();
    DisponiDisegno(frmAzioni_[1], frmControlli_, vistaDBC_, S, T, width() - (S + margineDestro),
                   basso);
    AggiornaIndicatori();
}

void mProgetto::Resize_DisegnaUSP()
{
    const int S = sdOptions_->width();
    DisponiDisegno(frmAzioni_[1], frmOpzioniUSP_, vistaDBC_, S,
                   lblDatiGenerali_->geometry().bottom() + 1, width() - (S + margineDestro),
                   height() - margineBasso);
    AggiornaIndicatori();
}

void mProgetto::Resize_DisegnaTubi()
{
    const int S = sdOptions_->width();
    DisponiDisegno(frmAzioni_[1], frmOpzioniTubi_, vistaDBC_, S,
                   lblDatiGenerali_->geometry().bottom() + 1, width() - (S + margineDestro),
                   height() - margineBasso);
    AggiornaIndicatori();
}

void mProgetto::Resize_CalcolaTubi()
{
    const int S = sdOptions_->width();
    DisponiDisegno(frmAzioni_[1], frmOpzioniCalcolo_, vistaDBC_, S,
                   lblDatiGenerali_->geometry().bottom() + 1, width() - (S + margineDestro),
                   frmAzioni_[4]->y());
}

void mProgetto::resize_DatiZone()
{
    const int S = sdOptions_->width();
    DisponiGriglia(frmAzioni_[2], S, width() - (S + margineDestro), height());
}

void mProgetto::Resize_DatiCalid()
{
    const int S = sdOptions_->width();
    DisponiGriglia(frmAzioni_[3], S, width() - (S + margineDestro), height());
}

void mProgetto::Resize_DatiTubi()
{
    const int S = sdOptions_->width();
    DisponiGriglia(frmAzioni_[4], S, width() - (S + margineDestro), height());
}

} // namespace project
