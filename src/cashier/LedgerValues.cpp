/*
 * Converts stored dates, the working date and amounts for the cashier code and its statements.
 */
#include "cashier/LedgerValues.h"

#include "data/IsoDate.h"
#include "data/OrbFun.h"

#include <QLocale>

namespace Orb {

QDate FieldDate(const QVariant &value)
{
    // A null value stays an invalid date; date values are used as they are, and a date-time keeps
    // only its date.
    if (value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Text is cut to its first ten characters, the date part, and tried first with IsoDateText and
    // then with Qt's ISO parser.
    const QString text = FieldText(value);
    if (const QDate stored = IsoDateText(QStringView(text).left(10)); stored.isValid())
        return stored;
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QDate WorkingDate()
{
    const QDate d = QDate::fromString(WorkDate, Qt::ISODate);
    // An unset or malformed WorkDate falls back to Today().
    return d.isValid() ? d : Today();
}

QString AmountSql(double value)
{
    // 'g' would write 1e+06 for a million; 'f' keeps every amount a plain decimal.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace Orb
