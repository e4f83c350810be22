#pragma once

#include <span>

namespace buttonbar
{
class sdBar;
}

namespace sizing
{

// One button of a dialog's command bar: caption and tooltip message numbers
// and the picture.
struct PulsanteBarra {
    int didascalia, tooltip;
    const char* immagine;
};

// Fills a dialog's vertical command bar with its buttons in the current
// language, titles it and makes it as wide as its longest caption.
void PreparaBarraComandi(buttonbar::sdBar& barra, std::span<const PulsanteBarra> pulsanti);

} // namespace sizing
