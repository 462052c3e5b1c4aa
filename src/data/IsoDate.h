#pragma once
// A stored date read back as text: "YYYY-MM-DD" is how SQLite keeps a date
// and how a server's date column reads. Every date cell of every row read
// passes here, so the digits are taken directly rather than through the
// date parser with its format string (a tenth of the cost).

#include <QDate>
#include <QStringView>

namespace Orb {

// The date of exactly "YYYY-MM-DD"; an invalid date for any other text,
// or for a day the calendar does not have.
QDate IsoDateText(QStringView text);

} // namespace Orb
