#pragma once

#include <QPointer>

namespace project
{
class mProgetto;
}

namespace canvas
{

// Locks the page bar and the menus Modify, Building, Zones and Drawing of
// a window while a modal pick runs (the window's BloccaComandi) and
// unlocks them when the outermost lock ends. A window that went away
// meanwhile is left alone.
class BloccoComandi
{
public:
    explicit BloccoComandi(project::mProgetto& progetto);
    ~BloccoComandi();
    BloccoComandi(const BloccoComandi&) = delete;
    BloccoComandi& operator=(const BloccoComandi&) = delete;

private:
    QPointer<project::mProgetto> p_;
};

} // namespace canvas
