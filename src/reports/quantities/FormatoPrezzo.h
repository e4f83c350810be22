#pragma once

#include <QString>
#include <QVariant>

namespace reports
{

// A price with the archive's number pattern ("#,##0.00", "#,##0", "0.0"):
// as many decimals as the pattern has zeros after its point, rounded half
// away from zero, thousands grouped when the pattern has a comma; the
// separators of the report's language (lingua, a language offset).
// A Null value gives the empty text.
QString FormattaPrezzo(const QVariant& valore, const QString& formato, int lingua);

} // namespace reports
