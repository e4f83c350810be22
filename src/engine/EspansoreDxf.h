#pragma once

#include "engine/FormaDxf.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/RiferimentoDxf.h"

#include <QHash>
#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace engine::dxf
{

// Places the entities of a plan into a display list: model-space entities
// as they come, block references with the contents of their blocks, layers
// off or frozen left out, colours, line types and text fonts resolved.
class Espansore
{
public:
    Espansore(ListaVisualizzazione& out, const std::vector<Layer>& layers,
              const QHash<QString, Blocco>& blocchi,
              const std::vector<std::vector<double>>& tipiLinea,
              const std::vector<std::vector<Forma>>& riserve, const std::atomic<bool>* annulla)
        : out_(out), layers_(layers), blocchi_(blocchi), tipiLinea_(tipiLinea), riserve_(riserve),
          annulla_(annulla)
    {
    }

    // An entity of model space.
    void Modello(const Forma& f) { Emetti(f, Contesto()); }
    bool Troncato() const { return troncato_; }
    OmissioniDxf& Omissioni() { return omissioni_; }
    // The images placed, by the handle of their definitions.
    const std::vector<std::pair<int, int>>& Immagini() const { return immagini_; }
    double scalaLinee = 1; // the file's line type scale

private:
    struct Contesto {
        QTransform m;
        bool identita = true;
        int layer = 0;
        int colore = 7;
        int linea = 0;
        int profondita = 0;
    };
    void Emetti(const Forma& f, const Contesto& k);
    void Inserisci(const Forma& f, const Contesto& k, int layer, int colore, int linea);
    void Scritta(const Forma& f, const Contesto& k, Primitiva p);
    void Aggiungi(Primitiva& p, const QRectF& box);
    bool Passo();
    int Tratteggio(int linea, double scala);
    int Font(const Carattere& c);

    ListaVisualizzazione& out_;
    const std::vector<Layer>& layers_;
    const QHash<QString, Blocco>& blocchi_;
    const std::vector<std::vector<double>>& tipiLinea_;
    const std::vector<std::vector<Forma>>& riserve_;
    const std::atomic<bool>* annulla_;
    OmissioniDxf omissioni_;
    std::map<std::pair<int, double>, int> tratteggi_;
    QHash<Carattere, int> fonts_;
    std::vector<std::pair<int, int>> immagini_; // (image index in the list, definition)
    qint64 passi_ = 0;
    bool troncato_ = false;
};

} // namespace engine::dxf
