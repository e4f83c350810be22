#pragma once

#include <functional>
#include <memory>

namespace project
{

class mProgetto;

// How a design subsystem plugs into the project window.
//
// The window declares one interface per subsystem in this folder
// (EstensioneDimensionamento, EstensioneCanvas, EstensioneStrisce,
// EstensioneTubi, EstensioneRete, EstensioneUSP, EstensioneStampe). A
// subsystem implements its interface in its own folder and installs a
// factory at start-up, in the program's main:
//
//     project::InstallaEstensione<project::EstensioneTubi>(
//         [](project::mProgetto& p) { return std::make_unique<pipes::Tubi>(p); });
//
// Every project window made afterwards asks each installed factory for an
// instance of its own, which lives as long as the window and keeps the
// subsystem's state for that window. The factory runs while the window is
// being made: its controls and menus exist, its defaults are not set yet
// and no project is bound. The window forwards to it the
// members whose bodies belong to the subsystem, the drawing's mouse
// events, the subsystem's menu and popup items and command bars, and its
// own lifecycle steps. With nothing installed, a member called on the
// window raises EstensioneMancante; an event (a click, a menu item, the
// closing of the window) does nothing.
template <class Interfaccia>
using FabbricaEstensione = std::function<std::unique_ptr<Interfaccia>(mProgetto&)>;

template <class Interfaccia> FabbricaEstensione<Interfaccia>& FabbricaInstallata()
{
    static FabbricaEstensione<Interfaccia> fabbrica;
    return fabbrica;
}

// Installs (or replaces) the factory of one interface; windows already
// open keep the instances they have.
template <class Interfaccia> void InstallaEstensione(FabbricaEstensione<Interfaccia> fabbrica)
{
    FabbricaInstallata<Interfaccia>() = std::move(fabbrica);
}

template <class Interfaccia> void DisinstallaEstensione()
{
    FabbricaInstallata<Interfaccia>() = nullptr;
}

} // namespace project
