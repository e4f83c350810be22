#pragma once

#include <vector>

namespace project
{

class mProgetto;
class GriglieProgetto;
class ZoneProgetto;

// The seven pages of a project window: the page switch from the page bar,
// the set-up of each page (number, title, menus, drawing, zone style),
// the menu and page-button rules, and the command lock of the pillar
// commands.
class PagineProgetto
{
public:
    PagineProgetto(mProgetto& progetto, ZoneProgetto& zone, GriglieProgetto& griglie)
        : p_(progetto), zone_(zone), griglie_(griglie)
    {
    }

    // Shows the page of button Indice (0..6); any other index hides every
    // page frame.
    void sdOptions_BtnClick(int Indice);
    void AggiornaStatoMenu();
    void BloccaComandi();
    void SbloccaComandi();
    // Title message of a page (0 for none).
    static int TitoloPagina(int pagina);

private:
    void ImpostaPaginaDatiGenerali();
    void ImpostaPaginaDisegnoZone();
    void ImpostaPaginaDati(int pagina);
    void ImpostaPaginaDisegnoUSP();
    void ImpostaPaginaDisegnoTubi();
    void ImpostaPaginaCalcoloTubi();
    // Page number, menus, drawing and title: the common steps of a set-up.
    void Inizio(int pagina);
    void StileZone(const char* stile);
    void Impagina(int Indice);
    void AbilitaMenuComandi(bool abilitati);

    mProgetto& p_;
    ZoneProgetto& zone_;
    GriglieProgetto& griglie_;
    // Enabled page buttons when the commands were locked.
    bool bloccati_ = false;
    std::vector<bool> abilitatiPrima_;
};

} // namespace project
