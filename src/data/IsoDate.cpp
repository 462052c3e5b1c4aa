#include "data/IsoDate.h"

namespace Orb {

namespace {

// The number of the digits in text[from, from + count); -1 for a non-digit.
int Digits(QStringView text, qsizetype from, qsizetype count)
{
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

} // namespace

QDate IsoDateText(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return QDate();
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (year <= 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day);   // invalid for a month or day out of range
}

} // namespace Orb
