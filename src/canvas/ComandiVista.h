#pragma once

#include <QCursor>

namespace canvas
{

class Canvas;

// Pan mode, which lies over the interaction mode: left presses drag the
// view, the right click ends it and gives back the mode and its prompt.
// The zoom commands are the drawing component's own (the window calls
// them directly).
class ComandiVista
{
public:
    explicit ComandiVista(Canvas& canvas) : c_(canvas) {}

    // Starts pan mode; a second start while it is on changes nothing, so
    // the prompt and mode kept by the first one are given back.
    void mnPan_Click();
    // Left press while panning: the drag starts at the point as reported.
    void Premi(double x, double y);
    // One step of the drag: the pressed point goes back under the cursor.
    void Trascina(double x, double y);
    void Rilascia();
    // Right click: pan mode ends.
    void Termina();

private:
    Canvas& c_;
    QCursor cursoreNormale_;
};

} // namespace canvas
