#pragma once

namespace reports
{

struct ContestoRelazione;

// The tender text: the standard or the special execution, chosen
// by the project's TipoEsecuzione, on a section of its own.
void ScriviCapitolato(ContestoRelazione& contesto);

} // namespace reports
