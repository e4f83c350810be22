#pragma once

#include <memory>

namespace canvas
{

class Canvas;
class ComandiArea;
class ComandiGriglia;
class ComandiVestizione;
class ComandiTesti;
class ComandiDimensioneTesti;
class ComandiFrecce;

// The command groups that register their modes and menu items on the
// canvas of a window: drawing area and background, grid and switches,
// annotations, texts, text sizes, arrows and measuring.
class GruppiComandi
{
public:
    explicit GruppiComandi(Canvas& canvas);
    ~GruppiComandi();

    ComandiArea& Area() { return *area_; }
    ComandiGriglia& Griglia() { return *griglia_; }
    ComandiVestizione& Vestizione() { return *vestizione_; }
    ComandiTesti& Testi() { return *testi_; }
    ComandiDimensioneTesti& DimensioneTesti() { return *dimensioneTesti_; }
    ComandiFrecce& Frecce() { return *frecce_; }

private:
    std::unique_ptr<ComandiGriglia> griglia_;
    std::unique_ptr<ComandiArea> area_;
    std::unique_ptr<ComandiVestizione> vestizione_;
    std::unique_ptr<ComandiTesti> testi_;
    std::unique_ptr<ComandiDimensioneTesti> dimensioneTesti_;
    std::unique_ptr<ComandiFrecce> frecce_;
};

} // namespace canvas
