#include "cashier/MoneyFieldSlots.h"

#include "data/Database.h"
#include "data/OrbFun.h"

#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace Orb {

namespace {

FieldChoice Choice(const QString &item, const QString &column, const char *type, int width,
                   int displayWidth, const char *findType, FieldChoice::Input input)
{
    return {item, column, QLatin1String(type), width, displayWidth, QLatin1String(findType),
            input};
}

QString SlotRowSql(int slot)
{
    if (slot == 1)
        return QStringLiteral("SELECT * FROM SYS_MONEY_FIELD_TABLE WHERE FIELD_NAME = 'MONEY_ID'");
    if (slot == 21)
        return QStringLiteral("SELECT * FROM SYS_MONEY_FIELD_TABLE WHERE FIELD_NAME = "
                              "'MONEY_TEXT_NOTE'");
    return QStringLiteral("SELECT * FROM SYS_MONEY_FIELD_TABLE WHERE FIELD_ORDER = ")
           + QString::number(slot);
}

} // namespace

const QList<FieldChoice> &FieldChoices()
{
    static const QList<FieldChoice> choices = [] {
        QList<FieldChoice> c;
        for (int i = 1; i <= 7; ++i)
            c << Choice(QStringLiteral("%1字符字段").arg(i),
                        QStringLiteral("MONEY_TEXT_FIELD%1").arg(i), "String", i <= 5 ? 50 : 160,
                        i <= 5 ? 20 : 80, "T", FieldChoice::Free);
        for (int i = 1; i <= 2; ++i)
            c << Choice(QStringLiteral("%1日期字段").arg(i),
                        QStringLiteral("MONEY_DATE_FIELD%1").arg(i), "Date", 0, 10, "D",
                        FieldChoice::Picked);
        for (int i = 1; i <= 3; ++i)
            c << Choice(QStringLiteral("%1数据字段").arg(i),
                        QStringLiteral("MONEY_NUMBER_FIELD%1").arg(i), "Float", 0, 10, "T",
                        FieldChoice::Typed);
        c << Choice(QStringLiteral("编号字段"), QStringLiteral("MONEY_ID"), "String", 20, 16, "T",
                    FieldChoice::Typed)
          << Choice(QStringLiteral("借贷日期字段"), QStringLiteral("MONEY_DATE"), "Date", 0, 10,
                    "D", FieldChoice::Picked)
          << Choice(QStringLiteral("资金账号字段"), QStringLiteral("MONEY_ACCOUNT_NAME"), "String",
                    20, 20, "DT", FieldChoice::Picked)
          << Choice(QStringLiteral("借款字段"), QStringLiteral("MONEY_INTO_NUMBER"), "Float", 0,
                    10, "T", FieldChoice::Free)
          << Choice(QStringLiteral("贷款字段"), QStringLiteral("MONEY_OUT_NUMBER"), "Float", 0,
                    10, "T", FieldChoice::Free)
          << Choice(QStringLiteral("部门字段"), QStringLiteral("MONEY_DEPT_NAME"), "String", 20,
                    20, "DT", FieldChoice::Picked)
          << Choice(QStringLiteral("人员字段"), QStringLiteral("MONEY_EMPLOYEE_NAME"), "String",
                    20, 20, "DT", FieldChoice::Picked)
          << Choice(QStringLiteral("备注字段"), QStringLiteral("MONEY_TEXT_NOTE"), "String", 160,
                    80, "T", FieldChoice::Typed);
        return c;
    }();
    return choices;
}

const FieldChoice *ChoiceOfItem(const QString &item)
{
    for (const FieldChoice &c : FieldChoices())
        if (c.item == item)
            return &c;
    return nullptr;
}

const FieldChoice *ChoiceOfColumn(const QString &column)
{
    for (const FieldChoice &c : FieldChoices())
        if (c.column == column)
            return &c;
    return nullptr;
}

FieldSlot ReadFieldSlot(int slot)
{
    FieldSlot s;
    auto q = OpenSql(SlotRowSql(slot));
    if (q->next()) {
        s.column = FieldText(q->value(QStringLiteral("FIELD_NAME"))).trimmed();
        s.caption = FieldText(q->value(QStringLiteral("FIELD_DISPLAY_NAME")));
        s.type = FieldText(q->value(QStringLiteral("FIELD_TYPE")));
        s.findType = FieldText(q->value(QStringLiteral("FIELD_FIND_TYPE"))).trimmed();
        s.width = q->value(QStringLiteral("FIELD_WIDTH")).toInt();
        s.displayWidth = q->value(QStringLiteral("FIELD_DISPLAY_WIDTH")).toInt();
        s.sortKey = FieldText(q->value(QStringLiteral("FIELD_ORDER_TYPE"))) == QStringLiteral("是");
        return s;
    }
    if (slot == 1)
        s = {QStringLiteral("MONEY_ID"), QStringLiteral("记录编号"), QStringLiteral("String"),
             QStringLiteral("T"), 20, 13, false};
    else if (slot == 2)
        s = {QStringLiteral("MONEY_DATE"), QStringLiteral("帐款日期"), QStringLiteral("String"),
             QStringLiteral("T"), 17, 17, false};
    else if (slot == 21)
        s = {QStringLiteral("MONEY_TEXT_NOTE"), QStringLiteral("备注"), QStringLiteral("String"),
             QStringLiteral("T"), 160, 80, false};
    return s;
}

bool ClearFieldSlot(const QString &column)
{
    return ExecSql(QStringLiteral("DELETE FROM SYS_MONEY_FIELD_TABLE WHERE FIELD_NAME = ")
                   + QuotedStr(column));
}

QString WriteFieldSlot(int slot, const QString &previousColumn, const FieldChoice &choice,
                       const QString &caption, const QString &input, bool sortKey,
                       FieldSlot *written, bool *captionRefused)
{
    QSqlDatabase db = Database::Connection();
    Transaction transaction(db, TransactionMode::Immediate);
    QString others = QStringLiteral(" AND FIELD_NAME <> ") + QuotedStr(choice.column);
    if (!previousColumn.isEmpty() && previousColumn != choice.column)
        others += QStringLiteral(" AND FIELD_NAME <> ") + QuotedStr(previousColumn);
    if (GetSqlNumber(QStringLiteral("SELECT Count(FIELD_NAME) FROM SYS_MONEY_FIELD_TABLE WHERE "
                                    "FIELD_DISPLAY_NAME = ")
                     + QuotedStr(caption) + others)
        > 0) {
        if (captionRefused)
            *captionRefused = true;
        return QStringLiteral("字段名称重复");
    }
    QSqlQuery row = Database::Exec(db, QStringLiteral("SELECT FIELD_ORDER,FIELD_DISPLAY_NAME FROM "
                                                      "SYS_MONEY_FIELD_TABLE WHERE FIELD_NAME = ")
                                           + QuotedStr(choice.column));
    const bool exists = row.next();
    if (exists && row.value(0).toInt() != slot)
        return QStringLiteral("该字段已被定义为：") + FieldText(row.value(1))
               + QStringLiteral("\r\n不能重复定义");
    if (!previousColumn.isEmpty() && previousColumn != choice.column)
        Database::Exec(db, QStringLiteral("DELETE FROM SYS_MONEY_FIELD_TABLE WHERE FIELD_NAME = ")
                               + QuotedStr(previousColumn));
    QString findType = choice.findType;
    if (input == kPickedInput && choice.type == QLatin1String("String")
        && choice.findType != QLatin1String("D"))
        findType = QStringLiteral("DT");
    const QString order = sortKey ? QStringLiteral("是") : QStringLiteral("否");
    // Bound values: a caption is the user's text.
    QSqlQuery write(db);
    write.prepare(exists ? QStringLiteral("UPDATE SYS_MONEY_FIELD_TABLE SET FIELD_DISPLAY_NAME = ?,"
                                          "FIELD_TYPE = ?,FIELD_WIDTH = ?,FIELD_DISPLAY_WIDTH = ?,"
                                          "FIELD_ORDER_TYPE = ?,FIELD_FIND_TYPE = ?,FIELD_ORDER = ?"
                                          " WHERE FIELD_NAME = ?")
                         : QStringLiteral("INSERT INTO SYS_MONEY_FIELD_TABLE(FIELD_DISPLAY_NAME,"
                                          "FIELD_TYPE,FIELD_WIDTH,FIELD_DISPLAY_WIDTH,"
                                          "FIELD_ORDER_TYPE,FIELD_FIND_TYPE,FIELD_ORDER,"
                                          "FIELD_NAME) VALUES(?,?,?,?,?,?,?,?)"));
    for (const QVariant &v : {QVariant(caption), QVariant(choice.type), QVariant(choice.width),
                              QVariant(choice.displayWidth), QVariant(order), QVariant(findType),
                              QVariant(slot), QVariant(choice.column)})
        write.addBindValue(v);
    if (!write.exec())
        throw std::runtime_error("SYS_MONEY_FIELD_TABLE not written");
    transaction.commit();
    if (written)
        *written = {choice.column, caption, choice.type, findType, choice.width,
                    choice.displayWidth, sortKey};
    return {};
}

} // namespace Orb
