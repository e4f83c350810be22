/*
 * Maps connection types 0–4 to message numbers. One table serves the text a strip row stores and
 * another the connection dialog's option caption; the two differ only for the series types 3 and
 * 4.
 */
#include "app/TipiAttacco.h"

#include "app/TabellaStringhe.h"

namespace app
{

QString TestoTipoAttacco(int tipo, int lingua)
{
    static const int messaggi[NumeroTipiAttacco] = {10, 11, 12, 661, 662};
    if (tipo < 0 || tipo >= NumeroTipiAttacco)
        return QString();
    return TestoChiave(ChiaveMessaggio(lingua, messaggi[tipo]));
}

int MessaggioOpzioneAttacco(int tipo)
{
    static const int messaggi[NumeroTipiAttacco] = {10, 11, 12, 664, 665};
    return tipo < 0 || tipo >= NumeroTipiAttacco ? 0 : messaggi[tipo];
}

} // namespace app
