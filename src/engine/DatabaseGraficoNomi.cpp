// Record ids and the names of layers, blocks and text styles.
#include "engine/DatabaseGrafico.h"

#include <algorithm>

namespace engine
{

namespace
{
QString Normalizza(const QString& nome)
{
    return nome.trimmed().toUpper();
}
} // namespace

// Only ids of 1 to 18 digits under a one-character section count; 18 digits always fit in
// uint64_t, so toULongLong cannot overflow. For example, id "41" in section N raises prossimoId_
// to at least 42.
void DatabaseGrafico::NotaId(QByteArrayView sezione, QByteArrayView id)
{
    if (id.isEmpty() || id.size() > 18 || sezione.size() != 1)
        return;
    for (char c : id)
        if (c < '0' || c > '9')
            return;
    const uint64_t v = id.toULongLong();
    const char s = sezione.front();
    if (s == 'L')
        prossimoLayer_ = std::max<int>(prossimoLayer_, int(v) + 1);
    else if (s == 'E' || s == 'N' || s == 'S' || s == 'P' || s == 'B')
        prossimoId_ = std::max<uint64_t>(prossimoId_, v + 1);
}

QString DatabaseGrafico::NuovoId()
{
    return QString::number(prossimoId_++);
}

int DatabaseGrafico::NuovoIdLayer()
{
    return prossimoLayer_++;
}

// Rebuilt only while nomiValidi_ is false; the three tables are refilled together.
void DatabaseGrafico::CostruisciNomi() const
{
    if (nomiValidi_)
        return;
    layer_.clear();
    blocchi_.clear();
    stili_.clear();
    // Later definitions under the same name win.
    indice_.PerOgni("L", [&](uint32_t n) {
        // For layers the last record in key order wins; an id that is not a number is stored as 0
        // by toInt.
        layer_[Normalizza(Campo(n, tracciato_.descr))] = Campo(n, tracciato_.id).toInt();
        return true;
    });
    auto piuRecente = [&](QHash<QString, QString>& m, const char* sezione) {
        QHash<QString, uint32_t> numeri;
        indice_.PerOgni(sezione, [&](uint32_t n) {
            const QString nome = Normalizza(Campo(n, tracciato_.descr));
            // Records are numbered from 1, so the default 0 lets a name's first record in; after
            // that, only a higher record number replaces it, whatever the key order.
            if (numeri.value(nome, 0) < n) {
                numeri[nome] = n;
                m[nome] = Campo(n, tracciato_.id).trimmed();
            }
            return true;
        });
    };
    piuRecente(blocchi_, "N");
    piuRecente(stili_, "S");
    nomiValidi_ = true;
}

int DatabaseGrafico::IdLayer(const QString& nome) const
{
    CostruisciNomi();
    // -1 marks an absent layer.
    return layer_.value(Normalizza(nome), -1);
}

QString DatabaseGrafico::IdBlocco(const QString& nome) const
{
    CostruisciNomi();
    return blocchi_.value(Normalizza(nome));
}

QString DatabaseGrafico::IdStile(const QString& nome) const
{
    CostruisciNomi();
    return stili_.value(Normalizza(nome));
}

} // namespace engine
