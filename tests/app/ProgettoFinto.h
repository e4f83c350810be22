/*
 * Implements InterfacciaProgetto as a test window. By default it takes the lowest free registry
 * index and registers itself. Each toolbar or print call appends a word to chiamate so tests can
 * see which window a command reached. Closing frees the registry entry unless rifiutaChiusura is
 * set. Apri places it as the active sub-window of the main window's MDI area.
 */
#pragma once

#include "app/InterfacciaProgetto.h"
#include "app/RegistroLavori.h"
#include "app/mMain.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

// A stand-in project window: registers itself, records the toolbar calls
// and frees its registry entry when it closes (unless told to refuse).
class ProgettoFinto : public QWidget, public app::InterfacciaProgetto
{
public:
    // registra = false: the window the factory makes for the open and new
    // routines, which register it themselves.
    explicit ProgettoFinto(const QString& cartella = QStringLiteral("/lavori/Prova"),
                           bool registra = true)
        : cartella_(cartella)
    {
        // With registra false the index stays 0 until SetTag assigns one.
        if (registra) {
            indice_ = app::TrovaIndiceLibero();
            app::RegistraLavoro(indice_, this);
        }
        // Closing destroys the widget; closeEvent below frees its registry entry first.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    // Opens it as a child of the main window.
    static ProgettoFinto* Apri(app::mMain& m,
                               const QString& cartella = QStringLiteral("/lavori/Prova"))
    {
        auto* p = new ProgettoFinto(cartella);
        QMdiSubWindow* sotto = m.areaMdi()->addSubWindow(p);
        // The frame addSubWindow made is deleted on close too, so none lingers empty.
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        sotto->show();
        // Made active so toolbar commands go to this window.
        m.areaMdi()->setActiveSubWindow(sotto);
        return p;
    }

    QStringList chiamate;
    bool rifiutaChiusura = false;
    int indice() const { return indice_; }

    QWidget* Finestra() override { return this; }
    QString NomeFileLavoro() const override { return cartella_ + "/PrjCalidorane.dat"; }
    // Keeps the part before the last '/', so "/lavori/A/PrjCalidorane.dat" gives folder
    // "/lavori/A".
    void SetNomeFileLavoro(const QString& f) override { cartella_ = f.left(f.lastIndexOf('/')); }
    QString NomeFileLavoroTemp() const override { return NomeFileLavoro(); }
    void SetNomeFileLavoroTemp(const QString&) override {}
    QString NomeDirLavoro() const override { return cartella_ + "/"; }
    void SetNomeDirLavoro(const QString&) override {}
    // The registry index as text, which SetTag parses back.
    QString Tag() const override { return QString::number(indice_); }
    void SetTag(const QString& t) override { indice_ = t.toInt(); }
    void AssegnaDatabaseName(bool esistente) override
    {
        chiamate << (esistente ? "esistente" : "nuovo");
    }
    void PreparaNuovoProgetto(const QString&) override { chiamate << "prepara"; }
    void CambiaLingua() override { chiamate << "lingua"; }
    void ConvertiLavoroPerLingua(int, int) override {}
    void RileggiDpLineareTubi() override {}
    void StampaRelazioni() override { chiamate << "stampa"; }
    void mnZoomIn_Click() override { chiamate << "in"; }
    void mnZoomOut_Click() override { chiamate << "out"; }
    void mnZoomAdatta_Click() override { chiamate << "adatta"; }
    void mnZoomFinestra_Click() override { chiamate << "finestra"; }
    void mnZoomPrecedente_Click() override { chiamate << "precedente"; }
    void mnPan_Click() override { chiamate << "pan"; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (rifiutaChiusura) {
            // Ignoring keeps both the window and its registry entry.
            e->ignore();
            return;
        }
        app::LiberaLavoro(indice_);
        e->accept();
    }

private:
    QString cartella_;
    int indice_ = 0;
};
