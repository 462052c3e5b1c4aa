/*
 * Records cash counts for cash accounts and checks them against the day's book balance.
 * ConfirmCashCount runs ConfirmOnce under RetryTransaction. In one immediate transaction,
 * ConfirmOnce locks the account's ledgers, checks the date, closed days and count fields, and
 * reads the verified and all-entries balances. It then posts a journal entry for any difference,
 * adding the 现金长款 and 现金短款 types the first time they are needed, and stores the count header with
 * one item row per denomination. Amounts are Cents in memory and doubles in the count tables.
 */
#include "cashday/CashCount.h"

#include "cashday/DayReport.h"
#include "cashier/ClosedDays.h"
#include "cashier/JournalEntryAdd.h"
#include "cashier/JournalRules.h"
#include "cashier/LedgerValues.h"
#include "cashier/MoneyTypes.h"
#include "cashier/Posting.h"
#include "data/Database.h"
#include "data/KeyClaim.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"

#include <QSet>
#include <QSqlQuery>

namespace Orb {

namespace {

const QString kSurplusType = QStringLiteral("现金长款");
const QString kShortageType = QStringLiteral("现金短款");
const QString kCountTable = QStringLiteral("ORB_CASH_COUNT_TABLE");
// Codes are three digits per level; four levels below the root at most.
constexpr int kDeepestCodeLength = 12;

QString Iso(const QDate &date) { return date.toString(kShortDateFormat); }

// Null gives 0. The stored text is parsed first so exact cents survive; the double is only a
// fallback.
Cents StoredCents(const QVariant &value)
{
    if (value.isNull())
        return 0;
    const std::optional<Cents> cents = ParseCents(FieldText(value));
    return cents ? *cents : CentsOf(value.toDouble());
}

QVariant DateValue(const QDate &date) { return QVariant(date); }

std::optional<StoredCashCount> Refuse(const QString &text)
{
    ShowWarning(text);
    return std::nullopt;
}

// The money type named `name` anywhere in the tree; empty when there is none.
QString TypeNamed(QSqlDatabase db, const QString &name)
{
    // When the name appears more than once, the lowest code wins.
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT MONEY_TYPE_ID FROM "
                                                         "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                                                         "MONEY_TYPE_NAME = ? ORDER BY "
                                                         "MONEY_TYPE_ID"),
                                      {name});
    return q.next() ? FieldText(q.value(0)) : QString();
}

// Adds a child type under `parent` with the next free code and order.
QString AddChildType(QSqlDatabase db, const QString &parent, const QString &name)
{
    // Children of the root have bare three-digit codes, and children of "001" look like "001004".
    // Only codes exactly three digits longer than the prefix count. With children 001001 and
    // 001003, lastCode is 3 and the new code is 001004, with an order one past the highest. When
    // 999 is taken, the result is empty.
    const QString prefix = parent == kTreeRoot ? QString() : parent;
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT MONEY_TYPE_ID,ORDER_ID FROM "
                                                         "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                                                         "PRIOR_ID = ?"),
                                      {parent});
    int lastCode = 0;
    int lastOrder = 0;
    while (q.next()) {
        const QString code = FieldText(q.value(0));
        if (code.size() == prefix.size() + 3)
            lastCode = qMax(lastCode, code.right(3).toInt());
        lastOrder = qMax(lastOrder, q.value(1).toInt());
    }
    // The reading query is finished before the INSERT runs on the same connection.
    q.finish();
    if (lastCode >= 999)
        return QString();
    const QString code = prefix + QStringLiteral("%1").arg(lastCode + 1, 3, 10, QLatin1Char('0'));
    Database::ExecBound(db, QStringLiteral("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE("
                                           "MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID,"
                                           "NOTE,CREATE_NAME,CREATE_DATE) VALUES(?,?,?,?,?,?,?)"),
                        {code, parent, name, lastOrder + 1, QStringLiteral("现金盘点差额"),
                         LogonUserName, DateValue(WorkingDate())});
    return code;
}

// The codes of 现金长款 and 现金短款, made under `parent` when missing; empty
// codes and why when they cannot be made.
std::pair<QString, QString> DifferenceTypes(QSqlDatabase db, const QString &parent,
                                            QString *refusal)
{
    // If both types exist anywhere in the tree, they are used and the parent is ignored.
    QString surplus = TypeNamed(db, kSurplusType);
    QString shortage = TypeNamed(db, kShortageType);
    if (!surplus.isEmpty() && !shortage.isEmpty())
        return {surplus, shortage};
    if (parent.isEmpty()) {
        *refusal = QStringLiteral("第一次记录盘点差额前必须选择现金长款、现金短款所属的借贷科目");
        return {};
    }
    if (parent != kTreeRoot && MoneyTypeFullName(parent).isEmpty()) {
        *refusal = QStringLiteral("没有借贷科目") + parent;
        return {};
    }
    // A 12-character parent such as "001002003004" would give 15-character children, so it is
    // refused.
    if (parent.size() + 3 > kDeepestCodeLength) {
        *refusal = QStringLiteral("借贷科目“%1”已是最末级，不能在其下增加现金长款、现金短款")
                       .arg(MoneyTypeFullName(parent));
        return {};
    }
    if (surplus.isEmpty())
        surplus = AddChildType(db, parent, kSurplusType);
    if (shortage.isEmpty())
        shortage = AddChildType(db, parent, kShortageType);
    // If either type could not be made, the refusal is set. The caller tests the refusal, not the
    // returned codes.
    if (surplus.isEmpty() || shortage.isEmpty())
        *refusal = QStringLiteral("借贷科目“%1”下已经没有空余的编号").arg(MoneyTypeFullName(parent));
    return {surplus, shortage};
}

// Gives an empty string when there is no such account. A blank type becomes "-", so a found
// account is never taken for a missing one.
QString AccountType(QSqlDatabase db, const QString &accountId, QString *name)
{
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT MONEY_ACCOUNT_NAME,"
                                                         "MONEY_ACCOUNT_TYPE FROM "
                                                         "ORB_MONEY_ACCOUNT_TABLE WHERE "
                                                         "MONEY_ACCOUNT_ID = ?"),
                                      {accountId});
    if (!q.next())
        return QString();
    *name = FieldText(q.value(0));
    const QString type = FieldText(q.value(1));
    return type.isEmpty() ? QStringLiteral("-") : type;
}

QList<CountLine> ReadLines(QSqlDatabase db, int countId)
{
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT DENOMINATION_ID,"
                                                         "DENOMINATION_NAME,FACE_CENTS,QUANTITY "
                                                         "FROM ORB_CASH_COUNT_ITEM_TABLE WHERE "
                                                         "COUNT_ID = ? ORDER BY DENOMINATION_ID"),
                                      {countId});
    QList<CountLine> lines;
    while (q.next())
        lines << CountLine{{q.value(0).toInt(), FieldText(q.value(1)), q.value(2).toLongLong()},
                           q.value(3).toLongLong()};
    return lines;
}

const QString kCountColumns = QStringLiteral(
    "SELECT C.COUNT_ID,C.MONEY_ACCOUNT_ID,A.MONEY_ACCOUNT_NAME,C.COUNT_DATE,C.COUNT_TIME,"
    "C.COUNTED_MONEY,C.BOOK_MONEY,C.BOOK_ALL_MONEY,C.DIFFERENCE_MONEY,C.MONEY_RECORD_ID,"
    "C.MONEY_ID,C.COUNTER_NAME,C.SUPERVISOR_NAME,C.CREATE_NAME,C.NOTE FROM "
    "ORB_CASH_COUNT_TABLE C LEFT JOIN ORB_MONEY_ACCOUNT_TABLE A ON "
    "A.MONEY_ACCOUNT_ID = C.MONEY_ACCOUNT_ID ");

// Item lines are read only after the header query is finished, with one query per count.
QList<StoredCashCount> ReadCounts(QSqlDatabase db, const QString &where,
                                  const QVariantList &values)
{
    QSqlQuery q = Database::ExecBound(db, kCountColumns + where, values);
    QList<StoredCashCount> counts;
    while (q.next()) {
        StoredCashCount c;
        c.id = q.value(0).toInt();
        c.accountId = FieldText(q.value(1));
        c.accountName = FieldText(q.value(2));
        c.date = FieldDate(q.value(3));
        c.time = FieldText(q.value(4));
        c.counted = StoredCents(q.value(5));
        c.book = StoredCents(q.value(6));
        c.bookAll = StoredCents(q.value(7));
        c.difference = StoredCents(q.value(8));
        c.recordId = FieldText(q.value(9));
        c.moneyId = FieldText(q.value(10));
        c.counter = FieldText(q.value(11));
        c.supervisor = FieldText(q.value(12));
        c.createdBy = FieldText(q.value(13));
        c.note = FieldText(q.value(14));
        counts << c;
    }
    q.finish();
    for (StoredCashCount &c : counts)
        c.lines = ReadLines(db, c.id);
    return counts;
}

QString CountRefusal(const CashCount &c)
{
    if (c.counter.trimmed().isEmpty())
        return QStringLiteral("必须输入盘点人");
    if (c.counter.trimmed().size() > 10 || c.supervisor.trimmed().size() > 10)
        return QStringLiteral("盘点人、监盘人不能超过10个字");
    if (c.note.size() > 80)
        return QStringLiteral("盘点备注不能超过80个字");
    for (const CountLine &l : c.lines)
        if (l.quantity < 0 || l.quantity > kMaxCountQuantity)
            return QStringLiteral("%1的数量必须在0到%2之间")
                .arg(l.denomination.name)
                .arg(kMaxCountQuantity);
    if (CountedTotal(c.lines) > kMaxAmountCents)
        return QStringLiteral("盘点金额超过999,999,999,999.99");
    return QString();
}

// The number of a difference entry in a book numbered by hand: PD, the
// date and the first free two digits (12 characters, the column's width).
QString CountEntryNumber(QSqlDatabase db, const QDate &date)
{
    // The stem is PD plus the yyyyMMdd date. If numbers 01 and 02 of that date are taken, 03 is
    // returned. If all 99 are taken, the result is empty.
    const QString stem = QStringLiteral("PD") + date.toString(QStringLiteral("yyyyMMdd"));
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT MONEY_ID FROM "
                                                         "ORB_INTO_OUT_MONEY_TABLE WHERE "
                                                         "MONEY_ID LIKE ?"),
                                      {stem + QLatin1Char('%')});
    QSet<QString> taken;
    while (q.next())
        taken.insert(FieldText(q.value(0)));
    for (int n = 1; n < 100; ++n) {
        const QString id = stem + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!taken.contains(id))
            return id;
    }
    return QString();
}

std::optional<StoredCashCount> ConfirmOnce(const CashCount &c, const QString &parent)
{
    QSqlDatabase db = Database::Connection();
    // The transaction and the ledger lock come before any read, so the balance and checks see a
    // ledger nobody else can post to meanwhile.
    Transaction transaction(db, TransactionMode::Immediate);
    LockAccountLedgers(db, c.accountId);
    if (!c.date.isValid())
        return Refuse(QStringLiteral("必须输入盘点日期"));
    if (c.date > WorkingDate())
        return Refuse(QStringLiteral("盘点日期%1在工作日期%2之后").arg(Iso(c.date),
                                                                       Iso(WorkingDate())));
    QString refusal;
    const std::optional<CashBookBalance> book =
        ReadCashBookBalance(db, c.accountId, c.date, &refusal);
    if (!book)
        return Refuse(refusal);
    if (const QDate closed = LatestClosedDay(db, c.accountId);
        closed.isValid() && c.date <= closed)
        return Refuse(QStringLiteral("资金账号“%1”已日结至%2，不能再盘点%3的现金")
                          .arg(book->accountName, Iso(closed), Iso(c.date)));
    if (refusal = CountRefusal(c); !refusal.isEmpty())
        return Refuse(refusal);

    StoredCashCount stored;
    stored.counted = CountedTotal(c.lines);
    stored.book = book->verified;
    stored.bookAll = book->all;
    // The difference is against the verified balance only; bookAll is stored beside it. For
    // example, counted 100000 cents and book 99850 give +150, a surplus entry of 150 cents in.
    stored.difference = stored.counted - stored.book;
    if (stored.difference != 0) {
        const auto [surplus, shortage] = DifferenceTypes(db, parent, &refusal);
        if (!refusal.isEmpty())
            return Refuse(refusal);
        const bool isSurplus = stored.difference > 0;
        NewJournalEntry entry;
        entry.typeId = isSurplus ? surplus : shortage;
        entry.accountId = c.accountId;
        entry.date = c.date;
        // The amount is always positive; isIn carries the direction.
        entry.amount = isSurplus ? stored.difference : -stored.difference;
        entry.isIn = isSurplus;
        entry.person = c.counter.trimmed();
        // right(2) takes 长款 or 短款 from the type names, giving "现金盘点长款" or "现金盘点短款".
        entry.text = QStringLiteral("现金盘点%1").arg(isSurplus ? kSurplusType.right(2)
                                                              : kShortageType.right(2));
        entry.verify = true;
        // A PD number is supplied only when the journal is not numbered automatically.
        if (!ReadJournalNumbering().automatic)
            entry.moneyId = CountEntryNumber(db, c.date);
        const std::optional<AddedJournalEntry> added = AddJournalEntry(entry);
        if (!added)
            return std::nullopt;   // the refusal was shown
        stored.recordId = added->recordId;
        stored.moneyId = added->moneyId;
    }

    LockKeyClaims(db, kCountTable);
    QSqlQuery last = Database::Exec(db, QStringLiteral("SELECT MAX(COUNT_ID) FROM ") + kCountTable);
    // The next id is MAX + 1, taken after the key-claim lock; an empty table gives 1.
    const int id = (last.next() ? last.value(0).toInt() : 0) + 1;
    last.finish();
    Database::ExecBound(
        db,
        QStringLiteral("INSERT INTO ORB_CASH_COUNT_TABLE(COUNT_ID,MONEY_ACCOUNT_ID,COUNT_DATE,"
                       "COUNT_TIME,COUNTED_MONEY,BOOK_MONEY,BOOK_ALL_MONEY,DIFFERENCE_MONEY,"
                       "MONEY_RECORD_ID,MONEY_ID,COUNTER_NAME,SUPERVISOR_NAME,CREATE_NAME,NOTE) "
                       "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {id, c.accountId, DateValue(c.date),
         Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), CentsToDouble(stored.counted),
         CentsToDouble(stored.book), CentsToDouble(stored.bookAll),
         CentsToDouble(stored.difference), stored.recordId, stored.moneyId, c.counter.trimmed(),
         c.supervisor.trimmed(), LogonUserName, c.note});
    for (const CountLine &l : c.lines)
        Database::ExecBound(db,
                            QStringLiteral("INSERT INTO ORB_CASH_COUNT_ITEM_TABLE(COUNT_ID,"
                                           "DENOMINATION_ID,DENOMINATION_NAME,FACE_CENTS,"
                                           "QUANTITY,ITEM_MONEY) VALUES(?,?,?,?,?,?)"),
                            {id, l.denomination.id, l.denomination.name, l.denomination.face,
                             l.quantity, CentsToDouble(l.amount())});
    transaction.commit();
    // Read back, so the caller gets the joined account name and the lines as stored.
    return ReadCashCount(db, id);
}

} // namespace

QList<Denomination> ReadDenominations(QSqlDatabase db)
{
    QSqlQuery q = Database::Exec(db, QStringLiteral("SELECT DENOMINATION_ID,DENOMINATION_NAME,"
                                                    "FACE_CENTS FROM ORB_CASH_DENOMINATION_TABLE "
                                                    "ORDER BY DENOMINATION_ID"));
    QList<Denomination> list;
    while (q.next())
        list << Denomination{q.value(0).toInt(), FieldText(q.value(1)), q.value(2).toLongLong()};
    return list;
}

QString SaveDenominations(QSqlDatabase db, const QList<Denomination> &list)
{
    if (list.isEmpty())
        return QStringLiteral("面额表至少要有一种面额");
    QSet<QString> names;
    for (const Denomination &d : list) {
        const QString name = d.name.trimmed();
        if (name.isEmpty())
            return QStringLiteral("面额名称必须输入");
        if (name.size() > 10)
            return QStringLiteral("面额名称“%1”不能超过10个字").arg(name);
        if (names.contains(name))
            return QStringLiteral("面额名称“%1”重复").arg(name);
        names.insert(name);
        // Faces are cents from 1 to 10,000,000, that is 0.01 to 100,000.00.
        if (d.face <= 0 || d.face > 100'000'00)
            return QStringLiteral("面额“%1”的面值必须在0.01到100,000.00之间").arg(name);
    }
    Transaction transaction(db, TransactionMode::Immediate);
    // The whole table is replaced, and ids are renumbered 1 to n in list order.
    Database::Exec(db, QStringLiteral("DELETE FROM ORB_CASH_DENOMINATION_TABLE"));
    int id = 0;
    for (const Denomination &d : list)
        Database::ExecBound(db,
                            QStringLiteral("INSERT INTO ORB_CASH_DENOMINATION_TABLE("
                                           "DENOMINATION_ID,DENOMINATION_NAME,FACE_CENTS) "
                                           "VALUES(?,?,?)"),
                            {++id, d.name.trimmed(), d.face});
    transaction.commit();
    return QString();
}

std::optional<QList<CountLine>> ParseCountNotes(const QList<Denomination> &denominations,
                                                const QString &notes, QString *refusal)
{
    QList<CountLine> lines;
    // Every denomination starts at quantity 0, so the ones not named count as none.
    for (const Denomination &d : denominations)
        lines << CountLine{d, 0};
    QSet<int> given;
    const QStringList parts = notes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &rawPart : parts) {
        const QString part = rawPart.trimmed();
        const int eq = part.indexOf(QLatin1Char('='));
        const QString key = part.left(eq).trimmed();
        const QString count = part.mid(eq + 1).trimmed();
        bool numeric = false;
        const qint64 quantity = count.toLongLong(&numeric);
        // A missing '=' gives eq of -1 and an empty key gives 0, so eq <= 0 refuses both, as it
        // does a count that is not a whole number or is out of range.
        if (eq <= 0 || !numeric || quantity < 0 || quantity > kMaxCountQuantity) {
            *refusal = QStringLiteral("盘点数量“%1”不正确，应写成 面额=张数，如 100=12").arg(part);
            return std::nullopt;
        }
        const MoneyInput face = ParseMoney(key, QStringLiteral("面额"), MoneySign::NotNegative);
        int found = -1;
        // The key matches a denomination by name, or by face when it parses as money. Two keys
        // that reach the same line, by name and by face, count as a repeat.
        for (int i = 0; i < lines.size() && found < 0; ++i)
            if (lines[i].denomination.name == key
                || (face.cents && lines[i].denomination.face == *face.cents))
                found = i;
        if (found < 0) {
            *refusal = QStringLiteral("没有面额“%1”").arg(key);
            return std::nullopt;
        }
        if (given.contains(found)) {
            *refusal = QStringLiteral("面额“%1”重复").arg(lines[found].denomination.name);
            return std::nullopt;
        }
        given.insert(found);
        lines[found].quantity = quantity;
    }
    return lines;
}

Cents CountedTotal(const QList<CountLine> &lines)
{
    Cents total = 0;
    for (const CountLine &l : lines)
        total += l.amount();
    return total;
}

std::optional<CashBookBalance> ReadCashBookBalance(QSqlDatabase db, const QString &accountId,
                                                   const QDate &date, QString *refusal)
{
    CashBookBalance balance;
    const QString type = AccountType(db, accountId, &balance.accountName);
    if (type.isEmpty()) {
        *refusal = QStringLiteral("没有资金账号") + accountId;
        return std::nullopt;
    }
    if (!type.startsWith(QStringLiteral("现金"))) {
        *refusal = QStringLiteral("资金账号“%1”不是现金账，不能现金盘点").arg(balance.accountName);
        return std::nullopt;
    }
    // The day report runs twice for the single date: verified entries only, then all entries. Each
    // run takes that account's closing figure for the day.
    for (const bool verifiedOnly : {true, false}) {
        DayReportOptions options;
        options.from = options.to = date;
        options.verifiedOnly = verifiedOnly;
        bool found = false;
        for (const DayReportRow &row : ComputeDayReport(db, options))
            if (row.accountId == accountId) {
                (verifiedOnly ? balance.verified : balance.all) = row.today;
                found = true;
            }
        // When the account has no row in the report, the date is treated as before the account's
        // start date.
        if (!found) {
            *refusal = QStringLiteral("%1早于资金账号“%2”的启用日期，不能盘点")
                           .arg(Iso(date), balance.accountName);
            return std::nullopt;
        }
    }
    return balance;
}

bool CashDifferenceTypesExist(QSqlDatabase db)
{
    return !TypeNamed(db, kSurplusType).isEmpty() && !TypeNamed(db, kShortageType).isEmpty();
}

std::optional<StoredCashCount> ConfirmCashCount(const CashCount &count,
                                                const QString &differenceParent)
{
    try {
        return RetryTransaction(Database::Connection(),
                                [&] { return ConfirmOnce(count, differenceParent); });
    } catch (const EAbort &) {
        return std::nullopt;
    }
}

std::optional<StoredCashCount> ReadCashCount(QSqlDatabase db, int countId)
{
    const QList<StoredCashCount> counts =
        ReadCounts(db, QStringLiteral("WHERE C.COUNT_ID = ?"), {countId});
    if (counts.isEmpty())
        return std::nullopt;
    return counts.first();
}

QList<StoredCashCount> ReadCashCounts(QSqlDatabase db, const QString &accountId,
                                      const QDate &date)
{
    return ReadCounts(db,
                      QStringLiteral("WHERE C.MONEY_ACCOUNT_ID = ? AND C.COUNT_DATE = ? "
                                     "ORDER BY C.COUNT_ID"),
                      {accountId, DateValue(date)});
}

QString CashCountCloseRefusal(QSqlDatabase db, const QString &accountId, const QDate &date)
{
    QString name;
    // Accounts that are not cash, or are missing, never block the day close.
    if (!AccountType(db, accountId, &name).startsWith(QStringLiteral("现金")))
        return QString();
    const QList<StoredCashCount> counts = ReadCashCounts(db, accountId, date);
    if (counts.isEmpty())
        return QStringLiteral("现金账“%1”%2没有现金盘点记录，该日不能日结").arg(name, Iso(date));
    QString refusal;
    const std::optional<CashBookBalance> book = ReadCashBookBalance(db, accountId, date, &refusal);
    if (!book)
        return refusal;
    // Only the last count of the day, the one with the highest COUNT_ID, must equal the verified
    // balance.
    if (counts.last().counted != book->verified)
        return QStringLiteral("现金账“%1”%2最后一次盘点的现金%3与账面余额%4不符，请重新盘点后再日结")
            .arg(name, Iso(date), FormatMoney(counts.last().counted), FormatMoney(book->verified));
    return QString();
}

} // namespace Orb
