#pragma once
// What a cheque shows in figures the bank accepts: the date in capitals, the
// amount in capitals after 人民币, and the small-figure amount in its boxes.

#include "data/Money.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace Orb {

// The date as a cheque writes it: 贰零贰陆年零壹月零伍日. Months 1, 2 and 10
// and days 1–10, 20 and 30 always take a leading 零 (so nobody can add a
// figure in front); months 3–9 take one when `zeroBeforeMonths3To9` is on.
QString CapitalDate(const QDate &date, bool zeroBeforeMonths3To9 = false);

// The boxes of the small-figure amount, from the highest: 亿 千 百 十 万 千 百
// 十 元 角 分.
inline constexpr int kChequeDigitBoxes = 11;
QStringList ChequeBoxCaptions();

// The eleven boxes filled from the right: 角 and 分 always, the yuan digits
// without leading zeros, and ¥ in the box left of the highest digit; the
// boxes further left stay empty. Nullopt when the amount is not positive or
// leaves no box for ¥.
std::optional<QStringList> ChequeDigitBoxes(Cents amount);

// "人民币" and the amount in capitals; empty for an amount that is not positive.
QString ChequeCapitalAmount(Cents amount);

// Why an amount cannot go on a cheque (Chinese), or empty when it can.
QString ChequeAmountRefusal(Cents amount);

} // namespace Orb
