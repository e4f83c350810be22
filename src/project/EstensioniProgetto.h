#pragma once

#include <memory>
#include <tuple>

namespace project
{

class mProgetto;
class EstensioneDimensionamento;
class EstensioneCanvas;
class EstensioneStrisce;
class EstensioneTubi;
class EstensioneRete;
class EstensioneUSP;
class EstensioneStampe;

// The instances of the installed design subsystems for one project
// window, made from the factories installed when the window is made
// (RegistroEstensioni.h) and released with the window.
class EstensioniProgetto
{
public:
    explicit EstensioniProgetto(mProgetto& progetto);
    ~EstensioniProgetto();
    EstensioniProgetto(const EstensioniProgetto&) = delete;
    EstensioniProgetto& operator=(const EstensioniProgetto&) = delete;

    // The window's instance of an interface, nullptr when none is installed.
    template <class Interfaccia> Interfaccia* Trova() const
    {
        return std::get<std::unique_ptr<Interfaccia>>(istanze_).get();
    }

private:
    std::tuple<std::unique_ptr<EstensioneDimensionamento>, std::unique_ptr<EstensioneCanvas>,
               std::unique_ptr<EstensioneStrisce>, std::unique_ptr<EstensioneTubi>,
               std::unique_ptr<EstensioneRete>, std::unique_ptr<EstensioneUSP>,
               std::unique_ptr<EstensioneStampe>>
        istanze_;
};

} // namespace project
