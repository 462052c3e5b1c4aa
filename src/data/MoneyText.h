#pragma once
// Money typed and shown: the one parser of amounts a user types (windows,
// command line, imports) and the one formatter of amounts on screen. Kept
// apart from Money.h so that the many users of the cent arithmetic do not
// depend on it.

#include "data/Money.h"

namespace Orb {

// Whether a field takes a minus: balances may fall below zero, amounts in
// and out never do.
enum class MoneySign { NotNegative, MayBeNegative };

// Money as a user types it, taken exactly or refused: digits, commas only
// between groups of three ("80,000.50"), at most two decimals, a leading
// minus only where `sign` allows one, at most 999,999,999,999.99 in
// magnitude; surrounding spaces are ignored. Nothing is ever rounded: "1.999",
// "12,50", "1e3", "NaN" and empty text are refused.
struct MoneyInput {
    std::optional<Cents> cents;
    QString refusal;   // why the text was refused, naming the field (Chinese)
};
MoneyInput ParseMoney(const QString &text, const QString &caption, MoneySign sign);

// Money shown as money: "1,234,567.89", "356.50", "0.00", "-1,234.50".
QString FormatMoney(Cents cents);
// The amount a double carries as the windows show it: the financial format
// above when `financeFormat` is on, else plain digits with two decimals.
QString MoneyDisplay(double value, bool financeFormat);
// An exact total to the cent, half away from zero, in the same two forms,
// however far past 64 bits of cents it runs.
QString SumMoneyText(const DecimalSum &sum, bool financeFormat);

} // namespace Orb
