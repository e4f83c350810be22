/*
 * Fallback bodies of the canvas interface: each member raises EstensioneMancante through Manca, so
 * an implementation overrides only what it provides.
 */
#include "project/EstensioneCanvas.h"

namespace project
{

// The name reported by NomeSottosistema in the failure messages.
QString EstensioneCanvas::Nome()
{
    return QStringLiteral("Canvas interaction and drawing commands");
}

void EstensioneCanvas::DBC_MouseDown(int, int, double, double)
{
    Manca("DBC_MouseDown");
}

void EstensioneCanvas::DBC_MouseUp(int, int, double, double)
{
    Manca("DBC_MouseUp");
}

void EstensioneCanvas::DBC_MouseMove(int, int, double, double)
{
    Manca("DBC_MouseMove");
}

void EstensioneCanvas::mnPan_Click()
{
    Manca("mnPan_Click");
}

void EstensioneCanvas::InterrompiComando()
{
    Manca("InterrompiComando");
}

// No return is needed after Manca, which is noreturn and throws.
bool EstensioneCanvas::DefinisciSottozone(qint32, qint32, const QString&, qint16)
{
    Manca("DefinisciSottozone");
}

bool EstensioneCanvas::ScegliFileSfondo(QString&, bool)
{
    Manca("ScegliFileSfondo");
}

} // namespace project
