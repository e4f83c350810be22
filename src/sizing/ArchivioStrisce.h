#pragma once

#include "sizing/DatiModello.h"

#include <QString>
#include <vector>

namespace sizing
{

// A row of the archive's model list in one language.
struct VoceModello {
    int ID = 0; // ComboModelli.ID
    QString Descr;
    QString ModelloBreve;
};

// A row of the archive's orientation list in one language.
struct VoceOrientamento {
    int ID = 0;
    QString Descr;
    QString QualeLato;      // zone field along which the lines run
    QString QualeLarghezza; // zone field across which they are spaced
    qint16 OrientamentoStriscia = 0;
    qint16 VersoStriscia = 0;
};

// What the strip dialog reads of the archive, read once (the archive is
// opened for the constructor only): the strip models with their list rows
// and the orientations, texts in the column of one language.
class ArchivioStrisce
{
public:
    ArchivioStrisce() = default;
    // Throws the db layer's errors (missing file, table or column).
    ArchivioStrisce(const QString& percorso, int lingua);

    const std::vector<DatiModello>& Modelli() const { return modelli_; }
    const std::vector<VoceModello>& ElencoModelli() const { return elenco_; }
    const std::vector<VoceOrientamento>& Orientamenti() const { return orientamenti_; }

    // The list row of a strip model, through the model's IDComboModelli;
    // nullptr when the model or its row is missing.
    const VoceModello* VocePerModello(int idModello) const;
    // The strip model whose list text is nome (without regard to case);
    // nullptr when none.
    const DatiModello* ModelloPerNome(const QString& nome) const;
    // The orientation whose text is descr (without regard to case).
    const VoceOrientamento* Orientamento(const QString& descr) const;

private:
    std::vector<DatiModello> modelli_;
    std::vector<int> idElenco_; // IDComboModelli of each model, same order
    std::vector<VoceModello> elenco_;
    std::vector<VoceOrientamento> orientamenti_;
};

} // namespace sizing
