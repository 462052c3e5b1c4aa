#pragma once
// Amounts on decimal digits. A double only carries a value between the
// database and this arithmetic: it is read back as the shortest decimal that
// names it (1.235, not 1.2349999…), and every rounding works on those digits,
// half away from zero. Amounts are held as integer cents in 64 bits, exact far
// beyond 999,999,999,999.99.

#include <QString>
#include <QtGlobal>
#include <optional>

class QVariant;

namespace Orb {

using Cents = qint64;

// 999,999,999,999.99: the largest amount the system keeps.
inline constexpr Cents kMaxAmountCents = 99'999'999'999'999;

// The decimal a double names, rounded half away from zero to `places`
// decimals (0..15) and written with exactly that many: (1.005, 2) -> "1.01".
// Exact up to 17 significant digits; a negative value that rounds to zero
// comes out without its sign.
QString RoundedDecimal(double value, int places);
// As RoundedDecimal, but the value is first rounded to places + 1 decimals
// and moved by `units` of that last place before the final rounding: the
// rounding rules "五舍六入" (-1), "三舍四入" (+1), "二舍三入" (+2), "一舍二入" (+3).
QString ShiftedRoundedDecimal(double value, int places, int units);

// A plain decimal text ("-12.3456") rounded half away from zero to `places`
// decimals (0..15) and written with exactly that many; empty when it is no
// number.
QString RoundedDecimalText(const QString &decimal, int places);

// An exact running total of many values, each taken at the decimal it names
// to six places: a million amounts of any size add up to the cent, where a
// double total would drift.
class DecimalSum {
public:
    void add(double value);
    void subtract(double value);
    void addCents(__int128 cents);
    DecimalSum &operator+=(const DecimalSum &other);
    DecimalSum &operator-=(const DecimalSum &other);
    bool isZero() const { return m_micros == 0; }
    // "-1234.5" style: the exact total with the decimals it needs.
    QString text() const;

private:
    __int128 m_micros = 0;
};

// A plain decimal text ("-1,234.565", " 12 ") rounded half away from zero to
// the cent; nullopt when it is no plain decimal number or beyond 64 bits.
std::optional<Cents> ParseCents(const QString &text);
// The cents of the decimal a double names, half away from zero; values
// beyond the 64-bit range are clamped (no amount comes near them).
Cents CentsOf(double value);
// "-1234.56": always two decimals, no separators.
QString CentsText(Cents cents);
// The double nearest to the amount (what goes back into a double field).
double CentsToDouble(Cents cents);

// --- SQL on both engines ----------------------------------------------------

// The amount expression rounded to the cent in the statement itself, so that
// a stored value never carries binary residue into the next addition.
QString RoundCentSql(const QString &expression);
// The exact sum of an amount column as an integer number of cents (NULL over
// no rows): on SQLite each value is turned into whole cents before it is
// added, so no binary fractions are summed; on PostgreSQL the amounts are
// decimals of two places, whose sum is exact as it stands.
QString SumCentsSql(const QString &column);
// A value read back from SumCentsSql: 0 for NULL.
Cents SumCentsValue(const QVariant &value);
// Sums of an amount column that stay exact past 64 bits of cents (some
// 92,000 amounts of 999,999,999,999.99), where SumCentsSql is refused:
// - on SQLite two integer select terms, the whole yuan and the rest in
//   cents, read back by ExactSumValue (the yuan of ten million such
//   amounts still fit);
// - on PostgreSQL, whose amounts are exact decimals of two places, their
//   decimal sum in cents as text, read back by CentsTextValue.
QString ExactSumSql(const QString &column);
DecimalSum ExactSumValue(const QVariant &whole, const QVariant &rest);
QString SumCentsTextSql(const QString &column);
DecimalSum CentsTextValue(const QVariant &value);

} // namespace Orb
