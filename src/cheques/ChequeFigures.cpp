/*
 * Produces what a cheque prints. The date is spelt in capital numerals, and the lower-case amount
 * is split into boxes under the captions 亿 to 分. The capital amount is prefixed with 人民币. A
 * refusal text is given for an amount that cannot be printed.
 */
#include "cheques/ChequeFigures.h"

#include "data/CapitalAmount.h"

namespace Orb {

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// d must be 0 to 9. Each digit maps to one character of kDigits.
QString Digit(int d) { return kDigits.mid(d, 1); }

// 1..31 as a month or day of a cheque: 10, 20, 30 and 11–19 spell their tens.
QString Number(int n)
{
    // Number(15) gives 壹拾伍, Number(20) gives 贰拾 and Number(7) gives 柒.
    const int tens = n / 10;
    const int units = n % 10;
    QString words;
    if (tens > 0)
        words = Digit(tens) + QStringLiteral("拾");
    if (units > 0)
        words += Digit(units);
    return words;
}

} // namespace

QString CapitalDate(const QDate &date, bool zeroBeforeMonths3To9)
{
    if (!date.isValid())
        return QString();
    QString text;
    // The year is spelt digit by digit, with no 拾.
    for (const QChar c : QString::number(date.year()))
        text += Digit(c.digitValue());
    text += QStringLiteral("年");
    const int m = date.month();
    // Months 1, 2 and 10 always take a leading 零; months 3 to 9 take it only when asked; 11 and 12
    // never do.
    const bool zeroMonth =
        m == 1 || m == 2 || m == 10 || (m >= 3 && m <= 9 && zeroBeforeMonths3To9);
    text += (zeroMonth ? QStringLiteral("零") : QString()) + Number(m) + QStringLiteral("月");
    const int d = date.day();
    // Day 20 becomes 零贰拾日 and day 15 becomes 壹拾伍日.
    const bool zeroDay = d <= 10 || d == 20 || d == 30;
    text += (zeroDay ? QStringLiteral("零") : QString()) + Number(d) + QStringLiteral("日");
    return text;
}

QStringList ChequeBoxCaptions()
{
    return {QStringLiteral("亿"), QStringLiteral("千"), QStringLiteral("百"), QStringLiteral("十"),
            QStringLiteral("万"), QStringLiteral("千"), QStringLiteral("百"), QStringLiteral("十"),
            QStringLiteral("元"), QStringLiteral("角"), QStringLiteral("分")};
}

std::optional<QStringList> ChequeDigitBoxes(Cents amount)
{
    if (amount <= 0)
        return std::nullopt;
    // Whole yuan without leading zeros, then the two decimals.
    const Cents yuan = amount / 100;
    // 12345 cents gives the digits 12345. Under one yuan, 5 cents gives just 05.
    QString digits = yuan > 0 ? QString::number(yuan) : QString();
    digits += QStringLiteral("%1").arg(amount % 100, 2, 10, QLatin1Char('0'));
    // One box is kept free for ¥, so at most kChequeDigitBoxes − 1 digits fit.
    if (digits.size() + 1 > kChequeDigitBoxes)
        return std::nullopt;
    QStringList boxes;
    for (int i = 0; i < kChequeDigitBoxes; ++i)
        boxes << QString();
    const int first = kChequeDigitBoxes - int(digits.size());
    for (int i = 0; i < digits.size(); ++i)
        boxes[first + i] = digits.mid(i, 1);
    // The ¥ goes in the box just before the first digit, with blank boxes to its left.
    boxes[first - 1] = QStringLiteral("¥");
    return boxes;
}

QString ChequeCapitalAmount(Cents amount)
{
    if (amount <= 0)
        return QString();
    return QStringLiteral("人民币") + CapitalAmount(CentsText(amount));
}

QString ChequeAmountRefusal(Cents amount)
{
    if (amount <= 0)
        return QStringLiteral("支票金额必须大于零");
    if (!ChequeDigitBoxes(amount))
        return QStringLiteral("支票金额超出小写金额栏的位数：最多99,999,999.99");
    return QString();
}

} // namespace Orb
