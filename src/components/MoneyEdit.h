#pragma once
// How an edit box bound to a money field types and shows it, without a
// widget: plain digits while the cashier types, money ("1,234,567.89")
// otherwise, and the keys that cannot lead to an amount refused with a reason.

#include "data/MoneyText.h"

#include <QString>
#include <QVariant>

namespace Orb {

class TOrbQuery;

// Balances take a minus; the other amount columns do not.
MoneySign MoneySignOf(const QString &field);

// The field's name in messages: its record-rule caption, else its label,
// else the field name itself.
QString FieldCaption(const TOrbQuery &query, const QString &field);

// Long enough for "-999,999,999,999.99".
inline constexpr int kMoneyEditLength = 19;

// The field's value as the box shows it: while `typing`, the plain digits
// ("80000.50"); otherwise as money in the workstation's format. A text the
// field holds as typed (not yet an amount) is shown as it stands.
QString MoneyEditText(const QVariant &value, bool typing);

// Why `key` can never be part of an amount of the field named `caption`
// (letters, spaces, symbols); empty when it may be. Everything else stands
// as typed and the record's save judges the whole amount with ParseMoney, so
// the box and the command line refuse the same texts for the same reasons.
QString MoneyKeyRefusal(const QString &caption, QChar key);

} // namespace Orb
