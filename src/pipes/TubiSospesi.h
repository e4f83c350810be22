#pragma once

#include "project/EstensioneRete.h"

#include <QStringList>
#include <optional>

namespace project
{
class mProgetto;
}

namespace pipes
{

// What a pipe deletion leaves hanging: the pipes that joined radiant
// panels and door units to the plant room before it and no longer do, or
// the connections it left without their pipe. Made
// before the deletion; told after it, so that a branch cut off from the
// main does not drop out of the network unseen.
class TubiSospesi
{
public:
    // Reads what the pipes join to the plant room now (nothing without the
    // network subsystem, or when the drawing cannot be read).
    explicit TubiSospesi(project::mProgetto& p);

    // After the deletion of the pipes `cancellati`: the count of the pipes
    // left hanging (message 833) and the drawing numbers of the panels and
    // units no longer reached (message 831), in one box; when no pipe was
    // left hanging, each connection no longer joined ("The return of strip
    // 2,1 is no longer connected."), unless `attacchi` is false (a whole
    // kind of pipe deleted); nothing when neither.
    void Avvisa(const QStringList& cancellati, bool attacchi = true);

    // The same, as text; empty when nothing was left.
    QString Testo(const QStringList& cancellati, bool attacchi = true);

private:
    project::mProgetto& p_;
    std::optional<project::RaggiuntiDallaCentrale> prima_;
};

} // namespace pipes
