/*
 * Builds the subsystem instances of one project window. For each unique_ptr in istanze_, the code
 * takes the pointer's element type and asks FabbricaInstallata for that interface's factory. Where
 * a factory exists, it makes the instance from the project; otherwise the pointer stays null, and
 * Trova then returns nullptr.
 */
#include "project/EstensioniProgetto.h"

#include "project/EstensioneCanvas.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneRete.h"
#include "project/EstensioneStampe.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "project/EstensioneUSP.h"
#include "project/RegistroEstensioni.h"

namespace project
{

EstensioniProgetto::EstensioniProgetto(mProgetto& progetto)
{
    std::apply(
        [&progetto](auto&... istanza) {
            auto crea = [&progetto](auto& i) {
                using Interfaccia = typename std::decay_t<decltype(i)>::element_type;
                if (const auto& fabbrica = FabbricaInstallata<Interfaccia>())
                    i = fabbrica(progetto);
            };
            (crea(istanza), ...);
        },
        istanze_);
}

// Defined here, where the subsystem classes are complete types, so that the unique_ptr members can
// delete them.
EstensioniProgetto::~EstensioniProgetto() = default;

} // namespace project
