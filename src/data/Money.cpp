#include "data/Money.h"

#include "data/Database.h"
#include "data/MoneyText.h"
#include "data/SqliteFunctions.h"

#include <QLocale>
#include <QVariant>
#include <cmath>
#include <limits>

namespace Orb {

namespace {

using Wide = __int128;

// 10^35: below it a digit more cannot overflow the 128-bit magnitude.
constexpr Wide kWideLimit = Wide(1'000'000'000'000'000'000) * Wide(100'000'000'000'000'000);

struct Scaled {
    bool negative = false;
    Wide magnitude = 0;   // the value times 10^places, half away from zero
};

// A plain decimal ("-12.345", "+7", ".5") rounded to `places` decimals. Only
// the first digit past the last place decides: half away from zero rounds
// up from 5 whatever follows.
std::optional<Scaled> ParsePlain(QStringView text, int places)
{
    Scaled s;
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+'))) {
        s.negative = text[0] == QLatin1Char('-');
        ++i;
    }
    bool point = false;
    bool digits = false;
    bool roundUp = false;
    int fraction = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        digits = true;
        const int d = c.unicode() - '0';
        if (point && fraction >= places) {
            if (fraction++ == places)
                roundUp = d >= 5;
            continue;
        }
        if (s.magnitude >= kWideLimit)
            return std::nullopt;
        s.magnitude = s.magnitude * 10 + d;
        fraction += point ? 1 : 0;
    }
    if (!digits)
        return std::nullopt;
    for (; fraction < places; ++fraction) {
        if (s.magnitude >= kWideLimit)
            return std::nullopt;
        s.magnitude *= 10;
    }
    s.magnitude += roundUp ? 1 : 0;
    return s;
}

QString ShortestText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString Format(const Scaled &s, int places)
{
    QString digits;
    Wide m = s.magnitude;
    do {
        digits.prepend(QChar(char16_t(u'0' + int(m % 10))));
        m /= 10;
    } while (m > 0);
    if (digits.size() <= places)
        digits = QString(places + 1 - digits.size(), QLatin1Char('0')) + digits;
    if (places > 0)
        digits.insert(digits.size() - places, QLatin1Char('.'));
    return (s.negative && s.magnitude != 0 ? QStringLiteral("-") : QString()) + digits;
}

// Doubles too large for 128 bits are whole numbers: printf writes their
// digits exactly.
QString Fallback(double value, int places)
{
    return QString::asprintf("%.*f", places, value);
}

} // namespace

QString RoundedDecimal(double value, int places)
{
    places = qBound(0, places, 15);
    const auto s = ParsePlain(ShortestText(value), places);
    return s ? Format(*s, places) : Fallback(value, places);
}

QString ShiftedRoundedDecimal(double value, int places, int units)
{
    places = qBound(0, places, 15);
    const auto finer = ParsePlain(ShortestText(value), places + 1);
    if (!finer)
        return Fallback(value, places);
    Wide n = finer->negative ? -finer->magnitude : finer->magnitude;
    n += units;
    Scaled s;
    s.negative = n < 0;
    const Wide m = s.negative ? -n : n;
    s.magnitude = m / 10 + (m % 10 >= 5 ? 1 : 0);
    return Format(s, places);
}

QString RoundedDecimalText(const QString &decimal, int places)
{
    places = qBound(0, places, 15);
    if (const auto s = ParsePlain(decimal, places))
        return Format(*s, places);
    bool ok = false;
    const double value = decimal.toDouble(&ok);   // digits beyond 128 bits
    return ok ? Fallback(value, places) : QString();
}

namespace {

constexpr int kSumPlaces = 6;

Wide Micros(double value)
{
    if (!std::isfinite(value))
        return 0;
    const auto s = ParsePlain(ShortestText(value), kSumPlaces);
    if (!s)
        return 0;
    return s->negative ? -s->magnitude : s->magnitude;
}

} // namespace

void DecimalSum::add(double value)
{
    m_micros += Micros(value);
}

void DecimalSum::subtract(double value)
{
    m_micros -= Micros(value);
}

void DecimalSum::addCents(__int128 cents)
{
    m_micros += cents * 10000;
}

DecimalSum &DecimalSum::operator+=(const DecimalSum &other)
{
    m_micros += other.m_micros;
    return *this;
}

DecimalSum &DecimalSum::operator-=(const DecimalSum &other)
{
    m_micros -= other.m_micros;
    return *this;
}

QString DecimalSum::text() const
{
    Scaled s;
    s.negative = m_micros < 0;
    s.magnitude = s.negative ? -m_micros : m_micros;
    QString t = Format(s, kSumPlaces);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

std::optional<Cents> ParseCents(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    const auto s = ParsePlain(t, 2);
    if (!s || s->magnitude > Wide(std::numeric_limits<Cents>::max()))
        return std::nullopt;
    return s->negative ? -Cents(s->magnitude) : Cents(s->magnitude);
}

Cents CentsOf(double value)
{
    // An amount kept to the cent is the double nearest to n/100; below 2^46
    // no two cents share a double, so n is then what its shortest text reads
    // as, without writing and parsing the text.
    if (std::fabs(value) < 7.0e13) {
        const long long n = std::llround(value * 100.0);
        if (double(n) / 100.0 == value)
            return n;
    }
    const auto s = ParsePlain(ShortestText(value), 2);
    constexpr Cents kMax = std::numeric_limits<Cents>::max();
    if (!s || s->magnitude > Wide(kMax))
        return value < 0 ? -kMax : (value > 0 ? kMax : 0);
    return s->negative ? -Cents(s->magnitude) : Cents(s->magnitude);
}

QString CentsText(Cents cents)
{
    Scaled s;
    s.negative = cents < 0;
    s.magnitude = s.negative ? -Wide(cents) : Wide(cents);
    return Format(s, 2);
}

double CentsToDouble(Cents cents)
{
    // Below 2^53 the cents are an exact double and the division rounds once:
    // the double nearest the decimal amount, as reading its text gives.
    constexpr Cents kExact = Cents(1) << 53;
    if (cents > -kExact && cents < kExact)
        return double(cents) / 100.0;
    return CentsText(cents).toDouble();
}

namespace {

bool AllDigits(QStringView s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The integer part with its thousands commas checked: the first group holds
// one to three digits, every later group exactly three.
bool GroupedDigits(QStringView s, QString *digits)
{
    if (!s.contains(QLatin1Char(','))) {
        *digits = s.toString();
        return AllDigits(s);
    }
    const QList<QStringView> groups = s.split(QLatin1Char(','));
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype n = groups[i].size();
        if (!AllDigits(groups[i]) || (i == 0 ? (n < 1 || n > 3) : n != 3))
            return false;
        digits->append(groups[i]);
    }
    return true;
}

} // namespace

MoneyInput ParseMoney(const QString &text, const QString &caption, MoneySign sign)
{
    MoneyInput r;
    const QString t = text.trimmed();
    const auto refuse = [&](const QString &rule) {
        r.refusal = caption + QStringLiteral("“") + t + QStringLiteral("”不是正确的金额：") + rule;
        return r;
    };
    if (t.isEmpty()) {
        r.refusal = caption + QStringLiteral("必须输入金额");
        return r;
    }
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative && sign == MoneySign::NotNegative)
        return refuse(QStringLiteral("不能为负数"));
    const QStringView body = QStringView(t).mid(negative ? 1 : 0);
    const QString allowed = sign == MoneySign::MayBeNegative
                                ? QStringLiteral("只能由数字、小数点、千位分隔符和负号组成")
                                : QStringLiteral("只能由数字、小数点和千位分隔符组成");
    for (const QChar c : body)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char(','))
            return refuse(allowed);
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? body : body.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : body.mid(dot + 1);
    if (!AllDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return refuse(allowed);
    QString digits;
    if (!whole.isEmpty() && !GroupedDigits(whole, &digits))
        return refuse(QStringLiteral("千位分隔符“,”只能每三位数字一组"));
    if (fraction.size() > 2)
        return refuse(QStringLiteral("最多两位小数"));
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > 12)
        return refuse(QStringLiteral("绝对值不能超过999,999,999,999.99"));
    const Cents cents = (digits.isEmpty() ? 0 : digits.toLongLong()) * 100
                        + (fraction.toString() + QStringLiteral("00")).left(2).toLongLong();
    r.cents = negative ? -cents : cents;
    return r;
}

namespace {

// "-1234567.89" -> "-1,234,567.89"
QString Grouped(QString t)
{
    const qsizetype start = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = t.size() - 6; i > start; i -= 3)
        t.insert(i, QLatin1Char(','));
    return t;
}

} // namespace

QString FormatMoney(Cents cents)
{
    return Grouped(CentsText(cents));
}

QString SumMoneyText(const DecimalSum &sum, bool financeFormat)
{
    const QString plain = RoundedDecimalText(sum.text(), 2);
    return financeFormat ? Grouped(plain) : plain;
}

QString MoneyDisplay(double value, bool financeFormat)
{
    const Cents cents = CentsOf(value);
    return financeFormat ? FormatMoney(cents) : CentsText(cents);
}

QString RoundCentSql(const QString &expression)
{
    return QStringLiteral("ROUND(") + expression + QStringLiteral(",2)");
}

// On SQLite the program's own aggregate rounds each amount as CentsOf does, at
// the cost of a plain SUM; ROUND and two CASTs a row cost twice as much.
QString SumCentsSql(const QString &column)
{
    if (Database::Engine() == SqlEngine::Sqlite)
        return QLatin1String(kSumCentsFunction) + QLatin1Char('(') + column + QLatin1Char(')');
    // Turning each amount into cents first took as long again as the sum.
    return QStringLiteral("CAST(SUM(") + column + QStringLiteral(") * 100 AS BIGINT)");
}

QString ExactSumSql(const QString &column)
{
    const QString cents = QStringLiteral("CAST(ROUND(") + column + QStringLiteral("*100) AS BIGINT)");
    return QStringLiteral("CAST(SUM(%1 / 100) AS BIGINT),CAST(SUM(%1 % 100) AS BIGINT)").arg(cents);
}

DecimalSum ExactSumValue(const QVariant &whole, const QVariant &rest)
{
    DecimalSum sum;
    sum.addCents(__int128(SumCentsValue(whole)) * 100 + SumCentsValue(rest));
    return sum;
}

// The server sums decimals exactly, and its amount columns hold two places
// (NUMERIC(15,2)): the amounts are added as they are. Turning each into whole
// cents first took as long again as reading the rows.
QString SumCentsTextSql(const QString &column)
{
    return QStringLiteral("CAST(SUM(CAST(") + column
           + QStringLiteral(" AS NUMERIC)) * 100 AS VARCHAR(48))");
}

DecimalSum CentsTextValue(const QVariant &value)
{
    DecimalSum sum;
    if (const auto s = ParsePlain(value.toString().trimmed(), 0))
        sum.addCents(s->negative ? -Wide(s->magnitude) : Wide(s->magnitude));
    return sum;
}

Cents SumCentsValue(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (ok)
        return n;
    return std::llround(value.toDouble());
}

} // namespace Orb
