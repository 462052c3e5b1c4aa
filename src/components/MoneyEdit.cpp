/*
 * Holds the widget-free rules of a money edit box: which sign a field allows, the caption its
 * messages use, the text the box shows while typing or resting, and which single keys are refused
 * at once.
 */
#include "components/MoneyEdit.h"

#include "components/OrbQueryUnit.h"
#include "data/RunTime.h"
#include "data/Schema.h"

namespace Orb {

MoneySign MoneySignOf(const QString &field)
{
    return AmountMayBeNegative(field) ? MoneySign::MayBeNegative : MoneySign::NotNegative;
}

QString FieldCaption(const TOrbQuery &query, const QString &field)
{
    // Record-rule entries match the field name regardless of case. An entry with an empty caption
    // is passed over, so the label or the field name is used instead.
    if (const TFieldsDataArray entries = query.FieldsData())
        for (const TFieldsData &d : *entries)
            if (d.FieldName.compare(field, Qt::CaseInsensitive) == 0 && !d.Caption.isEmpty())
                return d.Caption;
    const TOrbField *f = query.field(field);
    return f && !f->displayLabel.isEmpty() ? f->displayLabel : field;
}

QString MoneyEditText(const QVariant &value, bool typing)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    const Cents cents = CentsOf(value.toDouble());
    return typing ? CentsText(cents) : MoneyDisplay(value.toDouble(), FinanceFormat);
}

QString MoneyKeyRefusal(const QString &caption, QChar key)
{
    // Control characters (below 32, and 127) are never refused, so editing keys keep working.
    if (key.unicode() < 32 || key.unicode() == 127)
        return {};
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    if (digit || key == QLatin1Char('.') || key == QLatin1Char(',') || key == QLatin1Char('-'))
        return {};
    return caption + QStringLiteral("只能输入数字、小数点和千位分隔符“,”");
}

} // namespace Orb
