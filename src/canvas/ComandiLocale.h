#pragma once

namespace canvas
{

class Canvas;

// The building outline: drawn corner by corner (modes 1 and 2) as LINE
// sides under one entity id on LOCALE, closed into one polygon or
// cancelled from its context menu, shown or hidden; and the deletion of
// the whole building with everything drawn and calculated on it.
class ComandiLocale
{
public:
    explicit ComandiLocale(Canvas& canvas) : c_(canvas) {}

    void mnDisegnaLocale_Click();
    // Mode 1: the first corner (snapped).
    void PrimoVertice(double x, double y);
    // Mode 2: the side held by the rubber band; without one (no movement
    // since the last corner) no side is added, but the click counts.
    void VerticeSuccessivo();
    // Right click in modes 1 and 2: the outline menu, Close only from the
    // third corner click on.
    void ApriPopup();
    // Close: the sides become one polygon. An outline that would close
    // into fewer than three corners is cancelled instead.
    void mnChiudiLocale_Click();
    void mnAnnullaInsLocale_Click();
    void mnNascondiLocale_Click();
    // Deletes the building after a question: the rows first, in one
    // transaction, then the drawings are made anew.
    void mnCancellaLocale_Click();

private:
    void ScriviLocaleDisegnato(bool disegnato);
    // True while the outline layer of the main drawing holds an entity.
    bool LocaleEsistente();
    Canvas& c_;
};

} // namespace canvas
