#pragma once
// Number display formats of the templates: "#,##0.00", "0.0", "￥#,##0.00元",
// up to three sections (positive;negative;zero); an empty format gives the
// general number form (30.5, 1000, 0.125).

#include <QString>

namespace Orb {

QString FormatFloat(const QString &format, double value);
// The same for a value given as a plain decimal text ("-1234.5"), formatted
// on its own digits: totals too large for a double to hold to the cent. An
// empty format gives the text as it is.
QString FormatDecimal(const QString &format, const QString &decimal);
QString GeneralNumber(double value);

} // namespace Orb
