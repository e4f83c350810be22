#pragma once

namespace db
{
class Database;
}
namespace project
{
class mProgetto;
}

namespace network
{

// The flow in one tube of the strip row that the window's strip data
// control stands on, judged against the minimum for the return temperature
// of the project's general data and, for B series, the 600 kg/h maximum;
// warns when ShowMessage. Eccessiva is set on a failure (true: too much).
// Missing data (no current row, a Null temperature or connection type)
// pass without a warning.
bool ControllaPortataPerTubo(project::mProgetto& p, double GTubo, bool ShowMessage,
                             bool& Eccessiva);

// The water content of the installation in dm3: the strip rows, the door
// units and the calculated pipes (inside cross-section times length).
double CalcolaContH2O(db::Database& dbLavoro);

} // namespace network
