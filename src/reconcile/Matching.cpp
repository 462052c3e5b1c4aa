/*
 * Matches one bank account's verified book entries against its imported statement lines.
 * ReadOpenItems gathers what is still unmatched (book entries, statement lines and opening items),
 * and AutoMatch pairs them through a MatchIndex that groups both sides by amount and direction,
 * first by shared reference tokens and then by date. RunAutoMatch, MatchByHand and
 * AutoClearToBalance write their results as match sets, each in an immediate transaction that
 * claims the ORB_BANK_MATCH_TABLE key before the open items are read. Unmatch removes a whole set
 * unless a closed reconciliation holds it, and ReadMatches reads the sets back.
 */
#include "reconcile/Matching.h"

#include "cashier/LedgerValues.h"
#include "cashier/Posting.h"
#include "data/Database.h"
#include "data/KeyClaim.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "reconcile/BalanceStatement.h"
#include "reconcile/OpeningItems.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <numeric>

namespace Orb {

namespace {

using GroupKey = QPair<Cents, int>;

// Direction is part of the key, so an entry and a line of the same amount but opposite direction
// never fall into one group.
GroupKey KeyOf(Cents amount, BankDirection d) { return {amount, int(d)}; }

// Reads the stored value as exact cents from its text, falling back to converting the double only
// when that text does not parse.
Cents StoredCents(const QVariant &value)
{
    const std::optional<Cents> cents = ParseCents(FieldText(value));
    return cents ? *cents : CentsOf(value.toDouble());
}

QString Stamp() { return Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// Called in the transaction that stores the match: the claim holds until it ends.
int NextMatchId(QSqlDatabase db)
{
    LockKeyClaims(db, QStringLiteral("ORB_BANK_MATCH_TABLE"));
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT COALESCE(MAX(MATCH_ID),0) FROM ORB_BANK_MATCH_TABLE"));
    q.next();
    return q.value(0).toInt() + 1;
}

// Keeps matches numbered from `firstId` on, through one prepared statement
// (an automatic match of a month's statement keeps tens of thousands).
void StoreMatches(QSqlDatabase db, const QString &accountId, int firstId, const QList<MatchSet> &sets,
                  const QString &user)
{
    // Each set becomes one row per record and one row per line, all under one MATCH_ID; a record's
    // row leaves LINE_ID null and a line's row leaves MONEY_RECORD_ID null. A set of two records
    // and one line writes three rows.
    const QString sql = QStringLiteral("INSERT INTO ORB_BANK_MATCH_TABLE(MATCH_ID,MONEY_ACCOUNT_ID,"
                                       "MONEY_RECORD_ID,LINE_ID,MATCH_KIND,MATCH_NAME,MATCH_TIME) "
                                       "VALUES(?,?,?,?,?,?,?)");
    QSqlQuery q(db);
    if (!q.prepare(sql))
        Database::ThrowError(q, sql);
    const QString stamp = Stamp();
    // Typed null values, so the unused column of each row is bound as a null of its own type.
    const QVariant noRecord(QMetaType::fromType<QString>());
    const QVariant noLine(QMetaType::fromType<int>());
    // The seven values are bound positionally in placeholder order, and the one prepared statement
    // is executed again for each row.
    const auto insert = [&](int matchId, const QVariant &record, const QVariant &line, const QString &kind) {
        for (const QVariant &v : {QVariant(matchId), QVariant(accountId), record, line, QVariant(kind),
                                  QVariant(user), QVariant(stamp)})
            q.addBindValue(v);
        Database::ExecPrepared(q);
    };
    int matchId = firstId;
    for (const MatchSet &set : sets) {
        const QString kind = MatchKindText(set.kind);
        for (const QString &record : set.records)
            insert(matchId, record, noLine, kind);
        for (int line : set.lines)
            insert(matchId, noRecord, line, kind);
        // One id per set, so the sets take consecutive ids from firstId on, in list order.
        ++matchId;
    }
}

} // namespace

// Manual, and any value the switch does not return for, is stored as 手工.
QString MatchKindText(MatchKind kind)
{
    switch (kind) {
    case MatchKind::Reference:
        return QStringLiteral("票号");
    case MatchKind::AmountDate:
        return QStringLiteral("金额日期");
    case MatchKind::Manual:
        break;
    }
    return QStringLiteral("手工");
}

// A token is a run of at least six ASCII letters or digits that holds at least one digit,
// upper-cased; in "ab12cd34 invoice" only "AB12CD34" is kept, since "invoice" has no digit.
// Repeated tokens are kept as often as they occur.
QStringList ReferenceTokens(const QString &text)
{
    static const QRegularExpression run(QStringLiteral("[A-Za-z0-9]{6,}"));
    QStringList out;
    for (auto it = run.globalMatch(text); it.hasNext();) {
        const QString token = it.next().captured(0).toUpper();
        if (std::any_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); }))
            out << token;
    }
    return out;
}

namespace {

// The items of one amount and direction: the group's entries by date, so the
// candidates of a line within ±N days are a range found by binary search,
// and its reference tokens, so a line finds the entries sharing one without
// looking at the others. A book of a million entries and a statement of a
// hundred thousand lines is then read once, not compared pair by pair.
struct MatchIndex {
    // The index keeps references to both lists, so they must outlive it; all other fields hold
    // positions into them.
    const QList<BookItem> &books;
    const QList<BankItem> &lines;
    int days;
    QHash<GroupKey, QList<int>> lineGroups, bookGroups;   // book groups sorted by date
    // Only tokens some line carries are keys here, each listing the entries whose texts contain
    // it.
    QHash<QString, QList<int>> booksOfToken;
    QList<QStringList> lineRefs;
    // An item set true is taken by a match and is no longer offered by either candidate search.
    QList<bool> bookUsed, lineUsed;

    MatchIndex(const QList<BookItem> &b, const QList<BankItem> &l, int d)
        : books(b), lines(l), days(d), lineRefs(l.size()), bookUsed(b.size(), false),
          lineUsed(l.size(), false)
    {
        for (int i = 0; i < lines.size(); ++i) {
            lineGroups[KeyOf(lines.at(i).amount, lines.at(i).direction)] << i;
            lineRefs[i] = ReferenceTokens(lines.at(i).serial + QLatin1Char(' ') + lines.at(i).summary);
            // Inserting an empty list now lets the entry pass below add only to tokens that
            // already have a slot.
            for (const QString &t : lineRefs.at(i))
                booksOfToken.insert(t, {});
        }
        // Only the entries of an amount and direction some line has can
        // match: their texts alone are read, and only the tokens some line
        // has are indexed (every record id is a token).
        for (int i = 0; i < books.size(); ++i) {
            const GroupKey key = KeyOf(books.at(i).amount, books.at(i).direction);
            if (!lineGroups.contains(key))
                continue;
            bookGroups[key] << i;
            // An entry whose text repeats a token is listed under it more than once; byReference
            // drops the repeats.
            for (const QString &t : ReferenceTokens(books.at(i).recordId + QLatin1Char(' ') + books.at(i).text)) {
                const auto slot = booksOfToken.find(t);
                if (slot != booksOfToken.end())
                    slot.value() << i;
            }
        }
        // byDate's binary search needs each group in date order; the stable sort keeps the input
        // order among entries of one date.
        for (QList<int> &group : bookGroups)
            std::stable_sort(group.begin(), group.end(),
                             [&](int x, int y) { return books.at(x).date < books.at(y).date; });
    }

    // The amount and direction group that a line at position l belongs to.
    GroupKey keyOfLine(int l) const { return KeyOf(lines.at(l).amount, lines.at(l).direction); }

    // Open entries of the line's group sharing one of its reference tokens.
    QList<int> byReference(int l) const
    {
        QList<int> out;
        const GroupKey key = keyOfLine(l);
        // A token can also list entries of another amount or direction, so the group key is
        // checked again, and an entry reached through several tokens is taken once.
        for (const QString &t : lineRefs.at(l))
            for (int b : booksOfToken.value(t))
                if (!bookUsed.at(b) && KeyOf(books.at(b).amount, books.at(b).direction) == key
                    && !out.contains(b))
                    out << b;
        return out;
    }

    // Open entries of the line's group dated within ±days of it.
    QList<int> byDate(int l) const
    {
        QList<int> out;
        const QDate date = lines.at(l).date;
        const auto group = bookGroups.constFind(keyOfLine(l));
        // A line without a valid date, or with no entries in its group, has no date candidates.
        if (!date.isValid() || group == bookGroups.cend())
            return out;
        const QList<int> &g = group.value();
        // The first entry dated on or after the line's date minus days; the walk then stops past
        // its date plus days. With days 3 and a line on the 10th, entries from the 7th to the 13th
        // inclusive are taken.
        auto it = std::lower_bound(g.begin(), g.end(), date.addDays(-days),
                                   [&](int b, const QDate &d) { return books.at(b).date < d; });
        const QDate last = date.addDays(days);
        for (; it != g.end() && books.at(*it).date <= last; ++it)
            if (!bookUsed.at(*it))
                out << *it;
        return out;
    }

    // One tier: a line and an entry are matched only when each is the
    // other's only candidate by the tier's test.
    void tier(MatchKind kind, QList<int> (MatchIndex::*candidates)(int) const, QList<MatchSet> &matches)
    {
        // Candidates are gathered for every open line of a group before any of them is matched, so
        // the uniqueness test sees them all.
        for (auto g = lineGroups.cbegin(); g != lineGroups.cend(); ++g) {
            if (!bookGroups.contains(g.key()))
                continue;
            QList<QPair<int, QList<int>>> ofLine;
            QHash<int, int> lineCountOfBook;
            for (int l : g.value()) {
                if (lineUsed.at(l))
                    continue;
                const QList<int> c = (this->*candidates)(l);
                if (c.isEmpty())
                    continue;
                ofLine << qMakePair(l, c);
                // Counts how many lines name each entry, so an entry claimed by two lines is left
                // alone.
                for (int b : c)
                    ++lineCountOfBook[b];
            }
            for (const auto &[l, c] : ofLine) {
                // With two lines of one amount both near one entry, that entry's count is 2 and
                // neither line is matched by this tier; both stay open for suggestions.
                if (c.size() != 1 || lineCountOfBook.value(c.first()) != 1)
                    continue;
                bookUsed[c.first()] = lineUsed[l] = true;
                matches << MatchSet{{books.at(c.first()).recordId}, {lines.at(l).lineId}, kind};
            }
        }
    }
};

} // namespace

AutoMatchOutcome AutoMatch(const QList<BookItem> &books, const QList<BankItem> &lines, int days)
{
    AutoMatchOutcome out;
    MatchIndex index(books, lines, days);
    // References are tried first; the date tier sees only what this tier left open.
    index.tier(MatchKind::Reference, &MatchIndex::byReference, out.matches);
    index.tier(MatchKind::AmountDate, &MatchIndex::byDate, out.matches);
    // What is left open with a candidate is suggested: the entries near the
    // line's date and those sharing a reference with it.
    for (int l = 0; l < lines.size(); ++l) {
        if (index.lineUsed.at(l))
            continue;
        // A line's date candidates come first in its suggestions, then its reference candidates
        // not already among them; an entry can be suggested for several lines.
        QList<int> candidates = index.byDate(l);
        for (int b : index.byReference(l))
            if (!candidates.contains(b))
                candidates << b;
        for (int b : candidates)
            out.suggestions << MatchSuggestion{books.at(b).recordId, lines.at(l).lineId};
    }
    // Every automatic set holds exactly one line, so ordering by its first line is ordering by
    // line id.
    const auto byLine = [](const MatchSet &a, const MatchSet &b) { return a.lines.first() < b.lines.first(); };
    std::sort(out.matches.begin(), out.matches.end(), byLine);
    std::sort(out.suggestions.begin(), out.suggestions.end(), [](const MatchSuggestion &a, const MatchSuggestion &b) {
        return a.lineId != b.lineId ? a.lineId < b.lineId : a.recordId < b.recordId;
    });
    return out;
}

ClearResult ClearToBalance(const QList<Cents> &items, Cents target, qint64 maxSteps)
{
    // Depth-first over the items, largest first, pruned by what the rest can
    // still add on either side; stops at the second set found.
    const int n = int(items.size());
    // Positions sorted by absolute amount, largest first, so the largest items are decided near
    // the root of the search.
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return std::abs(items.at(a)) > std::abs(items.at(b)); });
    QList<Cents> restPlus(n + 1, 0), restMinus(n + 1, 0);
    // restPlus[i] and restMinus[i] are the most and least that the items from position i on can
    // still add; the search drops a branch when the amount still needed lies outside that range.
    for (int i = n - 1; i >= 0; --i) {
        const Cents v = items.at(order.at(i));
        restPlus[i] = restPlus.at(i + 1) + std::max<Cents>(v, 0);
        restMinus[i] = restMinus.at(i + 1) + std::min<Cents>(v, 0);
    }
    int found = 0;
    qint64 steps = 0;
    bool exhausted = false;
    QList<int> chosen, first;
    // Each call decides one item, taking it first and then leaving it; every call counts against
    // maxSteps.
    std::function<void(int, Cents)> search = [&](int i, Cents sum) {
        if (found >= 2 || exhausted)
            return;
        if (++steps > maxSteps) {
            exhausted = true;
            return;
        }
        if (i == n) {
            // Only the first set reached is kept; the second only stops the search.
            if (sum == target && ++found == 1)
                first = chosen;
            return;
        }
        // With items +500, -200 and +300 and target 300, the search visits 500, 300, -200 and
        // finds {500, -200} and {300}, so the result is Ambiguous.
        if (target - sum > restPlus.at(i) || target - sum < restMinus.at(i))
            return;
        chosen << order.at(i);
        search(i + 1, sum + items.at(order.at(i)));
        chosen.removeLast();
        search(i + 1, sum);
    };
    search(0, 0);
    ClearResult r;
    // With no items and a target of zero, the empty set is the one set found and the state is
    // Reached with no indexes.
    if (found >= 2 || exhausted) {
        // Two sets, or a bound reached before the search could tell.
        r.state = ClearState::Ambiguous;
    } else if (found == 1) {
        r.state = ClearState::Reached;
        r.indexes = first;
        // Indexes are returned in the caller's item order, not in search order.
        std::sort(r.indexes.begin(), r.indexes.end());
    }
    return r;
}

// The first day of the month of the earliest valid line date: a line on the 17th starts the range
// on the 1st of that month. With no dated line the invalid date is returned.
QDate ReconcileStartDate(const QList<StoredLine> &lines)
{
    QDate first;
    for (const StoredLine &l : lines)
        if (l.line.date.isValid() && (!first.isValid() || l.line.date < first))
            first = l.line.date;
    return first.isValid() ? QDate(first.year(), first.month(), 1) : first;
}

OpenItems ReadOpenItems(QSqlDatabase db, const QString &accountId, const QDate &until)
{
    OpenItems open;
    QSet<QString> matchedRecords;
    QSet<int> matchedLines;
    QSqlQuery m = Database::ReadBound(db, QStringLiteral("SELECT MONEY_RECORD_ID, LINE_ID FROM ORB_BANK_MATCH_TABLE "
                                                         "WHERE MONEY_ACCOUNT_ID = ?"),
                                      {accountId});
    // A match row carries either a record or a line, so each null column is skipped.
    while (m.next()) {
        if (!m.value(0).isNull())
            matchedRecords.insert(m.value(0).toString());
        if (!m.value(1).isNull())
            matchedLines.insert(m.value(1).toInt());
    }
    const QList<StoredLine> lines = ReadStatementLines(db, accountId);
    const QDate start = ReconcileStartDate(lines);
    QSqlQuery q = Database::ReadBound(
        db,
        QStringLiteral("SELECT MONEY_RECORD_ID,MONEY_ID,MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,"
                       "MONEY_TEXT_FIELD1,MONEY_TEXT_FIELD2,MONEY_TEXT_FIELD3,MONEY_TEXT_FIELD4,"
                       "MONEY_TEXT_FIELD5,MONEY_TEXT_FIELD6,MONEY_TEXT_FIELD7,MONEY_TEXT_NOTE "
                       "FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ACCOUNT_ID = ? AND STATUS = ? "
                       "ORDER BY MONEY_DATE, MONEY_RECORD_ID"),
        {accountId, kStatusVerified});
    while (q.next()) {
        BookItem b;
        b.recordId = q.value(0).toString();
        if (matchedRecords.contains(b.recordId))
            continue;
        b.date = FieldDate(q.value(2));
        // An invalid until sets no upper bound; entries before the start month are left out, while
        // statement lines are not cut by start.
        if ((until.isValid() && b.date > until) || (start.isValid() && b.date < start))
            continue;
        // The entry's direction comes from the sign of income minus expense, and an entry that
        // nets to zero has nothing to match.
        const Cents net = StoredCents(q.value(3)) - StoredCents(q.value(4));
        if (net == 0)
            continue;
        b.direction = net > 0 ? BankDirection::In : BankDirection::Out;
        b.amount = std::abs(net);
        QStringList texts{q.value(1).toString()};
        // Columns 5 to 12 are the seven text fields and the note; with MONEY_ID they form the text
        // searched for reference tokens.
        for (int i = 5; i <= 12; ++i)
            texts << q.value(i).toString();
        b.text = texts.join(QLatin1Char(' ')).simplified();
        open.books << b;
    }
    for (const StoredLine &s : lines) {
        if (matchedLines.contains(s.id) || (until.isValid() && s.line.date > until))
            continue;
        open.lines << BankItem{s.id, s.line.date, s.line.amount, s.line.direction, s.line.serial,
                               s.line.summary};
    }
    // An opening item joins the side that booked it, keyed by its own record or line id, so it is
    // matched and unmatched like any other item.
    for (const OpeningItem &o : ReadOpeningItems(db, accountId)) {
        if (until.isValid() && o.date > until)
            continue;
        if (o.side == OpeningSide::Book) {
            if (!matchedRecords.contains(o.recordId()))
                open.books << BookItem{o.recordId(), o.date, o.amount, o.direction, o.text};
        } else if (!matchedLines.contains(o.lineId())) {
            open.lines << BankItem{o.lineId(), o.date, o.amount, o.direction, QString(), o.text};
        }
    }
    return open;
}

AutoMatchRun RunAutoMatch(QSqlDatabase db, const QString &accountId, int days, const QString &user)
{
    AutoMatchRun run;
    // The range is checked before the transaction begins, so a refused run touches nothing.
    if (days < 0 || days > 366) {
        run.refusal = QStringLiteral("对账的日期范围必须在0到366天之间");
        return run;
    }
    Transaction transaction(db, TransactionMode::Immediate);
    // The claim is taken before the open items are read, so no other match written at the same
    // time can take an item this run is about to match.
    LockKeyClaims(db, QStringLiteral("ORB_BANK_MATCH_TABLE"));
    run.open = ReadOpenItems(db, accountId);
    run.outcome = AutoMatch(run.open.books, run.open.lines, days);
    StoreMatches(db, accountId, NextMatchId(db), run.outcome.matches, user);
    transaction.commit();
    return run;
}

QString MatchByHand(QSqlDatabase db, const QString &accountId, const QStringList &records,
                    const QList<int> &lines, const QString &user)
{
    // An empty side is refused before the transaction starts.
    if (records.isEmpty() || lines.isEmpty())
        return QStringLiteral("请在两边各选择至少一笔未达账项");
    Transaction transaction(db, TransactionMode::Immediate);
    LockKeyClaims(db, QStringLiteral("ORB_BANK_MATCH_TABLE"));
    // The open items are read again under the claim, so an item matched meanwhile by another user
    // is refused here.
    const OpenItems open = ReadOpenItems(db, accountId);
    Cents bookSum = 0, lineSum = 0;
    for (const QString &r : records) {
        const auto it = std::find_if(open.books.begin(), open.books.end(),
                                     [&](const BookItem &b) { return b.recordId == r; });
        if (it == open.books.end())
            return QStringLiteral("资金借贷记录%1不是该账号已审核、未对账的记录").arg(r);
        bookSum += it->signedAmount();
    }
    for (int l : lines) {
        const auto it = std::find_if(open.lines.begin(), open.lines.end(),
                                     [&](const BankItem &b) { return b.lineId == l; });
        if (it == open.lines.end())
            return QStringLiteral("对账单明细%1不是该账号未对账的明细").arg(l);
        lineSum += it->signedAmount();
    }
    // The signed sums of both sides must be equal, so one line may match several entries, for
    // example a line of 500 with entries of 200 and 300 in the same direction.
    if (bookSum != lineSum)
        return QStringLiteral("所选资金借贷记录合计%1与对账单明细合计%2不等，不能对账")
            .arg(FormatMoney(bookSum), FormatMoney(lineSum));
    StoreMatches(db, accountId, NextMatchId(db), {MatchSet{records, lines, MatchKind::Manual}}, user);
    transaction.commit();
    return QString();
}

QString AutoClearRun::message() const
{
    if (!refusal.isEmpty())
        return refusal;
    switch (state) {
    case ClearState::Reached:
        // Reached with no records means the book already stands at the bank balance.
        if (records.isEmpty())
            return QStringLiteral("已达到对账单余额%1，没有需要清账的记录").arg(FormatMoney(bankBalance));
        return QStringLiteral("已达到对账单余额%1：清账%2笔记录，合计%3")
            .arg(FormatMoney(bankBalance))
            .arg(records.size())
            .arg(FormatMoney(target));
    case ClearState::Ambiguous:
        return QStringLiteral("有不止一组未达账项合计为%1，不能确定清账哪些记录，请手工对账").arg(FormatMoney(target));
    case ClearState::NotReachable:
        break;
    }
    return QStringLiteral("没有合计为%1的未达账项，达不到对账单余额%2").arg(FormatMoney(target), FormatMoney(bankBalance));
}

AutoClearRun AutoClearToBalance(QSqlDatabase db, const QString &accountId, const QDate &date,
                                const QString &user)
{
    AutoClearRun run;
    const BalanceStatementResult r = ComputeBalanceStatement(db, accountId, date);
    if (!r.ok()) {
        run.refusal = r.refusal;
        return run;
    }
    const BalanceStatement &s = r.statement;
    run.bankBalance = s.bankBalance;
    // The book's balance of what the bank has already cleared, and what is
    // left to clear to reach the bank's.
    const Cents cleared = s.bookBalance - s.sum(ItemClass::BookInBankNot) + s.sum(ItemClass::BookOutBankNot);
    run.target = s.bankBalance - cleared;
    const OpenItems open = ReadOpenItems(db, accountId, date);
    QList<Cents> amounts;
    for (const BookItem &b : open.books)
        amounts << b.signedAmount();
    // The search runs on the signed amounts of the open entries up to the date, and found indexes
    // point back into open.books.
    const ClearResult found = ClearToBalance(amounts, run.target);
    run.state = found.state;
    // Unless a single non-empty set was found, the run ends with no match stored and its state
    // explains why.
    if (found.state != ClearState::Reached || found.indexes.isEmpty())
        return run;
    for (int i : found.indexes)
        run.records << open.books.at(i).recordId;
    QList<int> lines;
    for (const BankItem &l : open.lines)
        lines << l.lineId;
    if (lines.isEmpty()) {
        run.refusal = QStringLiteral("%1以前没有未对账的对账单明细，不能清账").arg(date.toString(Qt::ISODate));
        return run;
    }
    // The chosen entries are matched against every open line up to the date, so MatchByHand
    // refuses unless those lines sum to the same amount.
    run.refusal = MatchByHand(db, accountId, run.records, lines, user);
    return run;
}

namespace {

QString Unmatch(QSqlDatabase db, const QString &accountId, const QString &column, const QVariant &value,
                const QString &what)
{
    Transaction transaction(db, TransactionMode::Immediate);
    // A close running at once either keeps this match or sees it gone.
    LockKeyClaims(db, QStringLiteral("ORB_BANK_MATCH_TABLE"));
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT MATCH_ID, RECONCILE_ID FROM ORB_BANK_MATCH_TABLE "
                                                         "WHERE MONEY_ACCOUNT_ID = ? AND %1 = ?").arg(column),
                                      {accountId, value});
    // The first row for the record or line gives its match id and, if closed, its reconciliation.
    if (!q.next())
        return what + QStringLiteral("没有对账");
    const int matchId = q.value(0).toInt();
    const QVariant reconcile = q.value(1);
    // The query is finished before the next statement runs on the same connection.
    q.finish();
    // A closed reconciliation keeps its matches until it is reopened.
    if (!reconcile.isNull()) {
        QSqlQuery closed = Database::ExecBound(
            db, QStringLiteral("SELECT STATEMENT_DATE FROM ORB_BANK_RECONCILE_TABLE WHERE RECONCILE_ID = ?"),
            {reconcile});
        const QDate date = closed.next() ? FieldDate(closed.value(0)) : QDate();
        return what + QStringLiteral("已在%1的银行对账中结账，不能取消对账（请先反对账）")
                          .arg(date.toString(Qt::ISODate));
    }
    // The whole set is deleted by its id, so unmatching one record also frees every other record
    // and line matched with it.
    Database::ExecBound(db, QStringLiteral("DELETE FROM ORB_BANK_MATCH_TABLE WHERE MATCH_ID = ?"), {matchId});
    transaction.commit();
    return QString();
}

} // namespace

QString UnmatchRecord(QSqlDatabase db, const QString &accountId, const QString &recordId)
{
    return Unmatch(db, accountId, QStringLiteral("MONEY_RECORD_ID"), recordId,
                   QStringLiteral("资金借贷记录%1").arg(recordId));
}

QString UnmatchLine(QSqlDatabase db, const QString &accountId, int lineId)
{
    return Unmatch(db, accountId, QStringLiteral("LINE_ID"), lineId, QStringLiteral("对账单明细%1").arg(lineId));
}

QList<StoredMatch> ReadMatches(QSqlDatabase db, const QString &accountId)
{
    QList<StoredMatch> out;
    // Rows are ordered by MATCH_ID so the rows of one set are adjacent; each new id starts a
    // StoredMatch and the following rows add to it.
    QSqlQuery q = Database::ReadBound(db, QStringLiteral("SELECT MATCH_ID, MATCH_KIND, MONEY_RECORD_ID, LINE_ID FROM "
                                                         "ORB_BANK_MATCH_TABLE WHERE MONEY_ACCOUNT_ID = ? "
                                                         "ORDER BY MATCH_ID, MONEY_RECORD_ID, LINE_ID"),
                                      {accountId});
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (out.isEmpty() || out.last().matchId != id)
            out << StoredMatch{id, q.value(1).toString(), {}, {}};
        if (!q.value(2).isNull())
            out.last().records << q.value(2).toString();
        if (!q.value(3).isNull())
            out.last().lines << q.value(3).toInt();
    }
    return out;
}

} // namespace Orb
