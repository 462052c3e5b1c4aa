/*
 * Describes the column layouts a bank statement table may have. Each profile holds, per field, the
 * header captions that may name its column, plus a date format. Four layouts are built in,
 * differing only in how the amount is given. Others are kept in ORB_BANK_PROFILE_TABLE as the
 * line-per-field text of toText and read back by fromText. AllProfiles lists saved layouts before
 * built-in ones, so a saved layout with a built-in's name replaces it; FindProfile searches that
 * list, and SaveProfile writes that table.
 */
#include "reconcile/StatementProfile.h"

#include "data/Database.h"
#include "data/OrbFun.h"

#include <QSqlQuery>

namespace Orb {

namespace {

// Turns UTF-8 literals into a list of alternative captions.
QStringList L(std::initializer_list<const char *> captions)
{
    QStringList out;
    for (const char *c : captions)
        out << QString::fromUtf8(c);
    return out;
}

StatementProfile Common(const char *name)
{
    // Fills every caption list except the amount ones, which each built-in layout sets itself.
    StatementProfile p;
    p.name = QString::fromUtf8(name);
    p.date = L({"交易日期", "记账日期", "入账日期", "交易时间", "日期"});
    p.time = L({"交易时间", "时间"});
    p.serial = L({"流水号", "交易流水号", "银行流水号", "凭证号", "交易序号"});
    p.balance = L({"余额", "账户余额", "交易后余额", "当前余额"});
    p.counterName = L({"对方户名", "对方账户名称", "对方单位", "对方名称", "收(付)方名称"});
    p.counterAccount = L({"对方账号", "对方账户", "收(付)方账号"});
    p.summary = L({"摘要", "交易摘要"});
    p.purpose = L({"用途/附言", "用途", "附言", "备注"});
    return p;
}

// One field of the text form: its key and the member it fills.
struct Field {
    const char *key;
    QStringList StatementProfile::*member;
};

// The order here is the order of lines in toText; fromText finds a line's member by its key.
const Field kFields[] = {
    {"date", &StatementProfile::date},
    {"time", &StatementProfile::time},
    {"serial", &StatementProfile::serial},
    {"balance", &StatementProfile::balance},
    {"counterName", &StatementProfile::counterName},
    {"counterAccount", &StatementProfile::counterAccount},
    {"summary", &StatementProfile::summary},
    {"purpose", &StatementProfile::purpose},
    {"out", &StatementProfile::outAmount},
    {"in", &StatementProfile::inAmount},
    {"amount", &StatementProfile::amount},
    {"flag", &StatementProfile::flag},
    {"outFlags", &StatementProfile::outFlags},
    {"inFlags", &StatementProfile::inFlags},
};

} // namespace

QList<StatementProfile> BuiltInProfiles()
{
    QList<StatementProfile> out;
    StatementProfile debitCredit = Common("借方发生额/贷方发生额");
    debitCredit.outAmount = L({"借方发生额", "借方金额"});
    debitCredit.inAmount = L({"贷方发生额", "贷方金额"});
    out << debitCredit;
    StatementProfile transfer = Common("转出金额/转入金额");
    transfer.outAmount = L({"转出金额"});
    transfer.inAmount = L({"转入金额"});
    out << transfer;
    StatementProfile withdraw = Common("支取/收入");
    withdraw.outAmount = L({"支取", "支出"});
    withdraw.inAmount = L({"收入", "存入"});
    out << withdraw;
    StatementProfile flagged = Common("发生额+借贷标志");
    flagged.amount = L({"发生额", "交易金额", "金额"});
    flagged.flag = L({"借贷标志", "借贷方向", "收支标志"});
    out << flagged;
    return out;
}

QString StatementProfile::toText() const
{
    QStringList lines;
    for (const Field &f : kFields)
        lines << QString::fromLatin1(f.key) + QLatin1Char('=')
                     + (this->*f.member).join(QLatin1Char('|'));
    lines << QStringLiteral("dateFormat=") + dateFormat;
    return lines.join(QLatin1Char('\n'));
}

std::optional<StatementProfile> StatementProfile::fromText(const QString &name,
                                                           const QString &text, QString *error)
{
    StatementProfile p;
    p.name = name;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("dateFormat")) {
            p.dateFormat = value;
            continue;
        }
        bool known = false;
        for (const Field &f : kFields)
            if (key == QLatin1String(f.key)) {
                // Empty parts are dropped, so "key=" reads back as an empty list, and a repeated
                // key keeps its last value.
                p.*f.member = value.split(QLatin1Char('|'), Qt::SkipEmptyParts);
                known = true;
            }
        // An unknown key is refused only when an error is wanted. With a null error, as
        // AllProfiles passes, the key is ignored.
        if (!known && error) {
            *error = QStringLiteral("对账单格式“%1”有不认识的设置：%2").arg(name, line);
            return std::nullopt;
        }
    }
    // A layout needs a date column, plus either both an out and an in column or, when neither is
    // set, a single amount column. Setting only one of out or in is refused.
    if (p.date.isEmpty() || (p.outAmount.isEmpty() != p.inAmount.isEmpty())
        || (p.outAmount.isEmpty() && p.amount.isEmpty())) {
        if (error)
            *error = QStringLiteral("对账单格式“%1”必须有交易日期和发生额的列").arg(name);
        return std::nullopt;
    }
    return p;
}

QList<StatementProfile> AllProfiles(QSqlDatabase db)
{
    QList<StatementProfile> out;
    QStringList names;
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT PROFILE_NAME, PROFILE_MAPPING FROM "
                                                         "ORB_BANK_PROFILE_TABLE ORDER BY PROFILE_NAME"));
    while (q.next()) {
        // A saved row that fails to parse is left out without notice.
        if (auto p = StatementProfile::fromText(q.value(0).toString(), q.value(1).toString(),
                                                nullptr)) {
            out << *p;
            names << p->name;
        }
    }
    // Built-ins come after all saved layouts, and only when no saved layout has the same name.
    for (const StatementProfile &p : BuiltInProfiles())
        if (!names.contains(p.name))
            out << p;
    return out;
}

std::optional<StatementProfile> FindProfile(QSqlDatabase db, const QString &name)
{
    // The first match wins, so a saved layout shadows a built-in of the same name.
    for (const StatementProfile &p : AllProfiles(db))
        if (p.name == name)
            return p;
    return std::nullopt;
}

QString SaveProfile(QSqlDatabase db, const StatementProfile &profile)
{
    const QString name = profile.name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("对账单格式的名称必须输入");
    QString error;
    // Checking through the text form tests exactly what will be stored and read back, including
    // the required columns.
    if (!StatementProfile::fromText(name, profile.toText(), &error))
        return error;
    // The delete and the insert run in one immediate transaction, so a layout of the same name is
    // replaced as a single step.
    Transaction transaction(db, TransactionMode::Immediate);
    Database::ExecBound(db, QStringLiteral("DELETE FROM ORB_BANK_PROFILE_TABLE WHERE PROFILE_NAME = ?"),
                        {name});
    Database::ExecBound(db, QStringLiteral("INSERT INTO ORB_BANK_PROFILE_TABLE(PROFILE_NAME,"
                                           "PROFILE_MAPPING) VALUES(?,?)"),
                        {name, profile.toText()});
    transaction.commit();
    // An empty string means the layout was saved; any other value is the message to show.
    return QString();
}

} // namespace Orb
