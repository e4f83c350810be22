#pragma once

#include <QString>

namespace canvas
{

class Canvas;

// Annotation texts on VESTIZIONE: inserted at a picked point after the
// text dialog, and deleted (modes 19, 20), modified (33, 34) or moved
// (35, 36) through a window opened with two clicks. A text belongs to the
// window when its insertion point lies strictly inside it; the modify and
// move commands take the first one in record order.
class ComandiTesti
{
public:
    explicit ComandiTesti(Canvas& canvas);

    void mnInserisciTesto_Click();
    void mnCancellaTesto_Click();
    void mnModificaTesto_Click();
    void mnSpostaTesto_Click();
    void ModificaTestoFinestra(double x1, double y1, double x2, double y2);
    void SpostaTestoFinestra(double x1, double y1, double x2, double y2);

private:
    void PrimoAngolo(double x, double y);
    void SecondoAngolo(double x, double y);
    // The first annotation text inside the window, with the database left
    // selected on it; empty when none.
    QString PrimoTestoNellaFinestra(double x1, double y1, double x2, double y2);

    Canvas& c_;
};

} // namespace canvas
