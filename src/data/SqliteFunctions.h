#pragma once
// Functions the program adds to every SQLite connection it opens.

#include <QSqlDatabase>

namespace Orb {

// The aggregate name SumCentsSql uses on SQLite: ORB_SUM_CENTS(amount) is the
// exact sum in whole cents of the amounts, each rounded to the cent as CentsOf
// rounds it; NULL over no amounts; "integer overflow" past 64 bits, as SUM.
inline constexpr const char *kSumCentsFunction = "ORB_SUM_CENTS";

// Adds the functions to an open QSQLITE connection; false when the driver's
// handle cannot take them.
bool AddSqliteFunctions(const QSqlDatabase &db);

} // namespace Orb
