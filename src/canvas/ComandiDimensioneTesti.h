#pragma once

namespace canvas
{

class Canvas;

// The heights of the generated numbers: the strip numbers and door-unit
// labels of the strip graphic database (DimTestoCalid) and the network
// numbers on NUMERIANDATA and NUMERIRITORNO (DimTestoRete). A change is
// applied to every such text already drawn and stored in DatiGenerali.
class ComandiDimensioneTesti
{
public:
    explicit ComandiDimensioneTesti(Canvas& canvas);

    void mnDimensioneTestoCalidorana_Click();
    // The window's two heights onto the drawn texts; true when a text
    // changed. The caller redraws.
    bool ApplicaDimensioneTesti();

private:
    Canvas& c_;
};

} // namespace canvas
