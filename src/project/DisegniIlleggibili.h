#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

namespace project
{

struct StatoProgetto;

// Reads the main and the strip drawing of a project being opened. One that
// cannot be read (its file damaged) is marked in the engine: it is not
// drawn, a command that needs it is refused saying why, and its file is
// kept as it is on disk. Returns the text that tells the designer which
// drawing and what still works, or an empty text when both are read.
QString ControllaDisegniLeggibili(engine::DrawingEngine& dbc, const StatoProgetto& stato);

// Lifts the marks of the project's drawings (its window closes, or binds
// its folder anew).
void LiberaDisegniIlleggibili(engine::DrawingEngine& dbc, const StatoProgetto& stato);

} // namespace project
