/*
 * Builds the slot table of SYS_MONEY_FIELD_TABLE once, on the first call, and returns that same
 * static table on every later call. The table holds the field choices the slot dialog offers, the
 * slots fixed to one column with the message shown otherwise, and preset rows for slots 1, 2 and
 * 21.
 */
#include "cashier/MoneyFieldSlots.h"

namespace Orb {

const FieldSlotTable &MoneyFieldSlotTable()
{
    static const FieldSlotTable table = [] {
        QList<FieldChoice> c;
        // Seven text choices: fields 1 to 5 get 50 and 20, fields 6 and 7 get 160 and 80, the same
        // figures as the note choice.
        for (int i = 1; i <= 7; ++i)
            c << MakeFieldChoice(QStringLiteral("%1字符字段").arg(i),
                                 QStringLiteral("MONEY_TEXT_FIELD%1").arg(i), "String",
                                 i <= 5 ? 50 : 160, i <= 5 ? 20 : 80, "T", FieldChoice::Free);
        // Date choices are marked Picked and number choices Typed, each with 0 and 10.
        for (int i = 1; i <= 2; ++i)
            c << MakeFieldChoice(QStringLiteral("%1日期字段").arg(i),
                                 QStringLiteral("MONEY_DATE_FIELD%1").arg(i), "Date", 0, 10, "D",
                                 FieldChoice::Picked);
        for (int i = 1; i <= 3; ++i)
            c << MakeFieldChoice(QStringLiteral("%1数据字段").arg(i),
                                 QStringLiteral("MONEY_NUMBER_FIELD%1").arg(i), "Float", 0, 10, "T",
                                 FieldChoice::Typed);
        // The fixed columns follow: MONEY_ID and MONEY_TEXT_NOTE use the figures of their presets,
        // and MONEY_ACCOUNT_NAME uses find kind "DT" as in the default rows.
        c << MakeFieldChoice(QStringLiteral("编号字段"), QStringLiteral("MONEY_ID"), "String", 20,
                             16, "T", FieldChoice::Typed)
          << MakeFieldChoice(QStringLiteral("借贷日期字段"), QStringLiteral("MONEY_DATE"), "Date",
                             0, 10, "D", FieldChoice::Picked)
          << MakeFieldChoice(QStringLiteral("资金账号字段"), QStringLiteral("MONEY_ACCOUNT_NAME"),
                             "String", 20, 20, "DT", FieldChoice::Picked)
          << MakeFieldChoice(QStringLiteral("借款字段"), QStringLiteral("MONEY_INTO_NUMBER"),
                             "Float", 0, 10, "T", FieldChoice::Free)
          << MakeFieldChoice(QStringLiteral("贷款字段"), QStringLiteral("MONEY_OUT_NUMBER"),
                             "Float", 0, 10, "T", FieldChoice::Free)
          << MakeFieldChoice(QStringLiteral("部门字段"), QStringLiteral("MONEY_DEPT_NAME"),
                             "String", 20, 20, "DT", FieldChoice::Picked)
          << MakeFieldChoice(QStringLiteral("人员字段"), QStringLiteral("MONEY_EMPLOYEE_NAME"),
                             "String", 20, 20, "DT", FieldChoice::Picked)
          << MakeFieldChoice(QStringLiteral("备注字段"), QStringLiteral("MONEY_TEXT_NOTE"),
                             "String", 160, 80, "T", FieldChoice::Typed);
        FieldSlotTable t;
        t.table = QStringLiteral("SYS_MONEY_FIELD_TABLE");
        t.choices = c;
        // Slot 1 may hold only MONEY_ID and slot 21 only MONEY_TEXT_NOTE; each pair carries the
        // message for a wrong choice.
        t.fixed = {{1, QStringLiteral("MONEY_ID"), QStringLiteral("第一个字段才能是\"编号字段\"")},
                   {21, QStringLiteral("MONEY_TEXT_NOTE"),
                    QStringLiteral("最后一个字段才能是\"备注字段\"")}};
        // Preset rows for slots 1, 2 and 21, keyed by slot number.
        t.presets = {{1, {QStringLiteral("MONEY_ID"), QStringLiteral("记录编号"),
                          QStringLiteral("String"), QStringLiteral("T"), 20, 13, false}},
                     {2, {QStringLiteral("MONEY_DATE"), QStringLiteral("帐款日期"),
                          QStringLiteral("String"), QStringLiteral("T"), 17, 17, false}},
                     {21, {QStringLiteral("MONEY_TEXT_NOTE"), QStringLiteral("备注"),
                           QStringLiteral("String"), QStringLiteral("T"), 160, 80, false}}};
        return t;
    }();
    return table;
}

} // namespace Orb
