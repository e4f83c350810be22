// The pages of the project window: the page switch, the set-up of each
// page, the menu rules and the page layouts.
#include "project/mProgetto.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "db/DataControl.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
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
constexpr int larghezzaOpzioni = 120;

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
    for (QFrame* f : frmAzioni_)
        f->hide();
    PaginaCalcoloAttiva = false;
    if (Indice < 0 || Indice > 6)
        return;
    if (Indice == 0) {
        ImpostaPaginaDatiGenerali();
        frmAzioni_[0]->show();
        EvidenziaZona = false;
        MostraPulsantiZoom(false);
        return;
    }
    AggiornaDatiGenerali();
    // The cursor cross of the scratch database is deleted by the feedback
    // procedures of the canvas.
    QFrame* opzioni = nullptr;
    int grigliaMostrata = -1;
    switch (Indice) {
    case 1:
        ImpostaPaginaDisegno(Pagina::DisegnoZone, 336);
        opzioni = frmControlli_;
        break;
    case 2:
        ImpostaPaginaDisegno(Pagina::DatiZone, 337);
        opzioni = frmControlli_;
        grigliaMostrata = 2;
        break;
    case 3:
        ImpostaPaginaDisegno(Pagina::DatiCalid, 338);
        opzioni = frmControlli_;
        grigliaMostrata = 3;
        break;
    case 4:
        ImpostaPaginaDisegno(Pagina::DisegnoUSP, 733);
        opzioni = frmOpzioniUSP_;
        break;
    case 5:
        ImpostaPaginaDisegno(Pagina::DisegnoTubi, 339);
        opzioni = frmOpzioniTubi_;
        break;
    default:
        opzioni = frmOpzioniCalcolo_;
        grigliaMostrata = 4;
        break;
    }
    for (QFrame* f : {frmControlli_, frmOpzioniTubi_, frmOpzioniUSP_, frmOpzioniCalcolo_})
        f->setVisible(f == opzioni);
    frmAzioni_[1]->show();
    if (grigliaMostrata > 0)
        frmAzioni_[size_t(grigliaMostrata)]->show();
    EvidenziaZona = Indice == 2 || Indice == 3;
    if (Indice == 6) {
        PaginaCalcoloAttiva = true;
        ImpostaPaginaDisegno(Pagina::CalcoloTubi, 340);
    }
    Form_Resize();
    if (!ZoomAdattaEseguito) {
        mnZoomAdatta_Click();
        ZoomAdattaEseguito = true;
    }
    MostraPulsantiZoom(true);
}

void mProgetto::ImpostaPaginaDatiGenerali()
{
    lblDatiGenerali_->setText(app::CaricaTesto(335));
    app::ImpostaChiave(lblDatiGenerali_, 335); // a language change translates it again
    PaginaCorrente = Pagina::DatiGenerali;
    AggiornaStatoMenu();
}

void mProgetto::ImpostaPaginaDisegno(int pagina, int titolo)
{
    PaginaCorrente = qint16(pagina);
    AggiornaStatoMenu();
    if (pagina == Pagina::DatiZone || pagina == Pagina::DatiCalid) {
        db::DataControl& dati = pagina == Pagina::DatiZone ? DataDatiZone() : DataDatiCalid();
        if (dati.Aperto() && dati.Rs().RecordCount() > 0)
            dati.Rs().MoveFirst();
    }
    ImpostaDisegno(PassoDisegno::Pagina);
    if (pagina == Pagina::DisegnoZone) {
        auto& rs = DataDatiGenerali().Rs();
        rs.Edit();
        rs["AreaDimensionata"] = AreaDimensionata;
        rs.Update();
        SelezioneAttiva = false;
    }
    lblDatiGenerali_->setText(app::CaricaTesto(titolo));
    app::ImpostaChiave(lblDatiGenerali_, titolo);
    StileZoneCorrente = pagina == Pagina::DisegnoZone ? QStringLiteral("1") : QStringLiteral("7");
    if (pagina == Pagina::DisegnoUSP)
        IDUSPSelezionato.clear();
}

void mProgetto::AggiornaStatoMenu()
{
    const int P = PaginaCorrente;
    const bool D = DataDatiGenerali().Aperto() &&
                   !DataDatiGenerali().Rs()["LocaleDisegnato"].IsNull() &&
                   DataDatiGenerali().Rs()["LocaleDisegnato"].Booleano();
    if (D) {
        const bool zone = DataDatiZone().Aperto() && DataDatiZone().Rs().RecordCount() >= 1;
        azione(QStringLiteral("mnCancellaZona"))->setEnabled(zone);
        for (qint16 i = 2; i <= 4; ++i)
            sdOptions_->SetBottoneAbilitato(i, zone);
    }
    auto mostra = [this](const char* nome, bool v) { azione(QLatin1String(nome))->setVisible(v); };
    mostra("mnLocale", P != Pagina::DatiGenerali);
    mostra("mnSettaAreaDisegno", P == Pagina::DisegnoZone);
    mostra("mnDisegnaLocale", P == Pagina::DisegnoZone);
    mostra("mnCancellaLocale", P == Pagina::DisegnoZone);
    mostra("mnPilastri", P == Pagina::DisegnoZone && D);
    mostra("mnZone", P == Pagina::DisegnoZone && D);
    mostra("mnDisegno", P == Pagina::DisegnoZone);
    mostra("mnZoom", P != Pagina::DatiGenerali);
    if (azione(QStringLiteral("mnDisegnaLocale"))->isVisible())
        mostra("mnCancellaTubi", true);
    for (const char* nome : {"mnImpostaGriglia", "mnDimensioneTestoCalidorana", "mnRiga3",
                             "mnNascondiLocale", "mnNascondiZone"})
        mostra(nome, P != Pagina::DatiGenerali);
    mostra("mnMostraSfondo", OpzioneSfondo > 1 && P != Pagina::DatiGenerali);
    mostra("mnCollegamenti", P == Pagina::DisegnoTubi);
}

void mProgetto::MostraPulsantiZoom(bool visibile)
{
    if (app::mMain* m = app::FinestraPrincipale())
        m->MostraGruppoZoom(visibile);
}

// --- Layouts ------------------------------------------------------------------

namespace
{

// The drawing frame between the title and `basso`, the option frame at its
// right edge and the canvas filling the rest.
void DisponiDisegno(QFrame* disegno, QFrame* opzioni, QWidget* vista, int sinistra, int alto,
                    int larghezza, int basso)
{
    disegno->setGeometry(sinistra, alto, larghezza, qMax(0, basso - alto));
    opzioni->setGeometry(disegno->width() - larghezzaOpzioni, 0, larghezzaOpzioni,
                         disegno->height());
    vista->setGeometry(0, 0, qMax(0, disegno->width() - larghezzaOpzioni), disegno->height());
}

void DisponiGriglia(QFrame* cornice, QTableView* griglia, int sinistra, int larghezza, int H)
{
    cornice->setGeometry(sinistra, H - (altezzaGriglia + margineBasso), larghezza, altezzaGriglia);
    griglia->setGeometry(0, 0, larghezza, altezzaGriglia);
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
}

void mProgetto::Resize_DisegnaUSP()
{
    const int S = sdOptions_->width();
    DisponiDisegno(frmAzioni_[1], frmOpzioniUSP_, vistaDBC_, S,
                   lblDatiGenerali_->geometry().bottom() + 1, width() - (S + margineDestro),
                   height() - margineBasso);
}

void mProgetto::Resize_DisegnaTubi()
{
    const int S = sdOptions_->width();
    DisponiDisegno(frmAzioni_[1], frmOpzioniTubi_, vistaDBC_, S,
                   lblDatiGenerali_->geometry().bottom() + 1, width() - (S + margineDestro),
                   height() - margineBasso);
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
    DisponiGriglia(frmAzioni_[2], grdDatiZone_, S, width() - (S + margineDestro), height());
}

void mProgetto::Resize_DatiCalid()
{
    const int S = sdOptions_->width();
    DisponiGriglia(frmAzioni_[3], grdDatiCalid_, S, width() - (S + margineDestro), height());
}

void mProgetto::Resize_DatiTubi()
{
    const int S = sdOptions_->width();
    DisponiGriglia(frmAzioni_[4], grdDatiTubi_, S, width() - (S + margineDestro), height());
}

} // namespace project
