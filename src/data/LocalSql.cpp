/*
 * Translates a SQL statement for the engine it will run on. It cuts the text into tokens, edits
 * some of them and joins them back, so any text it does not touch passes through unchanged. On
 * SQLite, SUBSTRING(… FROM … FOR …) and EXTRACT(unit FROM …) calls become substr and strftime
 * calls. Also on SQLite, string literals in US month/day/year form become ISO text where they meet
 * a date column. On either engine, an empty literal stored into a date column by INSERT … VALUES
 * or UPDATE … SET becomes NULL.
 */
#include "data/LocalSql.h"

#include "data/Schema.h"

#include <QList>
#include <QRegularExpression>

namespace Orb {

namespace {

// One lexical piece with its exact source text. Joining every token's text in order gives back the
// input, which lets Rewrite edit single tokens and reassemble the statement.
struct Token {
    enum Kind { Space, Word, Number, String, Punct } kind;
    QString text;
};

// Characters that continue an unquoted identifier or keyword; any Unicode letter or digit counts.
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Splits the text into tokens with no gaps: each pass takes the run of one kind that starts at i
// and moves i to its end. An unterminated literal or quoted identifier runs to the end of the
// text.
QList<Token> Tokenize(const QString &sql)
{
    QList<Token> out;
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        Token::Kind kind;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            kind = Token::Space;
        } else if (c == QLatin1Char('\'')) {
            // A literal; '' inside is an escaped quote.
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    // The closing quote belongs to the literal, so the token text keeps both
                    // quotes, as UsDate expects.
                    ++j;
                    break;
                }
                ++j;
            }
            kind = Token::String;
        } else if (c == QLatin1Char('"')) {
            // A double-quoted identifier is one Word token, quotes included, so its contents are
            // never read as keywords or punctuation.
            while (j < n && sql[j] != QLatin1Char('"'))
                ++j;
            // Takes the closing quote too; qMin keeps j at n when there is none.
            j = qMin(n, j + 1);
            kind = Token::Word;
        } else if (c.isDigit()) {
            // Dots are taken into a number, so 12.5 is one token.
            while (j < n && (sql[j].isDigit() || sql[j] == QLatin1Char('.')))
                ++j;
            kind = Token::Number;
        } else if (IsWordChar(c)) {
            while (j < n && IsWordChar(sql[j]))
                ++j;
            kind = Token::Word;
        } else {
            // Two-character operators are matched first, so that <= or <> stay whole for
            // IsComparison; any other character is a one-character token.
            static const QStringList two{QStringLiteral("<="), QStringLiteral(">="),
                                         QStringLiteral("<>"), QStringLiteral("!="),
                                         QStringLiteral("||")};
            if (i + 1 < n && two.contains(sql.mid(i, 2)))
                j = i + 2;
            kind = Token::Punct;
        }
        out.append({kind, sql.mid(i, j - i)});
        i = j;
    }
    return out;
}

// Concatenates the texts of the tokens in [from, to); with 0 and size it restores the whole
// statement.
QString Join(const QList<Token> &tokens, int from, int to)
{
    QString s;
    for (int k = from; k < to; ++k)
        s += tokens[k].text;
    return s;
}

bool IsWord(const Token &t, const char *word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsPunct(const Token &t, const char *p)
{
    return t.kind == Token::Punct && t.text == QLatin1String(p);
}

// Index of the first non-space token after k, or -1; passing -1 finds the statement's first
// significant token.
int NextSignificant(const QList<Token> &t, int k)
{
    for (++k; k < t.size(); ++k)
        if (t[k].kind != Token::Space)
            return k;
    return -1;
}

// Index of the last non-space token before k, or -1; for k of 0 or -1 the loop never runs.
int PrevSignificant(const QList<Token> &t, int k)
{
    for (--k; k >= 0; --k)
        if (t[k].kind != Token::Space)
            return k;
    return -1;
}

// Index of the ')' that closes the '(' at open, or -1.
int Closing(const QList<Token> &t, int open)
{
    // A string literal is a single token, so parentheses inside quotes do not change the depth.
    int depth = 0;
    for (int k = open; k < t.size(); ++k) {
        if (IsPunct(t[k], "("))
            ++depth;
        else if (IsPunct(t[k], ")") && --depth == 0)
            return k;
    }
    return -1;
}

// A keyword at parenthesis depth 0 between from and to.
int TopLevelWord(const QList<Token> &t, int from, int to, const char *word)
{
    // Depth counting hides the keyword inside nested calls or subqueries, such as the FROM of a
    // subquery passed to SUBSTRING.
    int depth = 0;
    for (int k = from; k < to; ++k) {
        if (IsPunct(t[k], "("))
            ++depth;
        else if (IsPunct(t[k], ")"))
            --depth;
        else if (depth == 0 && IsWord(t[k], word))
            return k;
    }
    return -1;
}

// Declared ahead because RewriteFunction translates each argument through it, so nested calls and
// date literals inside arguments are rewritten too.
QString Rewrite(const QString &sql, SqlEngine engine);

// SUBSTRING(x FROM a FOR b) -> substr(x, a, b); EXTRACT(YEAR FROM x) -> strftime.
bool RewriteFunction(QList<Token> &t, int k)
{
    // The call is left alone (false) unless a parenthesis follows, it has a matching close, and
    // the expected keywords are found.
    const int open = NextSignificant(t, k);
    if (open < 0 || !IsPunct(t[open], "("))
        return false;
    const int close = Closing(t, open);
    if (close < 0)
        return false;
    QString replacement;
    if (IsWord(t[k], "SUBSTRING")) {
        const int from = TopLevelWord(t, open + 1, close, "FROM");
        if (from < 0)
            return false;
        const int forK = TopLevelWord(t, from + 1, close, "FOR");
        // Arguments are cut at the top-level FROM and FOR: SUBSTRING(name FROM 2 FOR 3) gives
        // name, 2 and 3, which become substr(name, 2, 3). Without FOR, the start runs to the
        // closing parenthesis and substr gets two arguments.
        const QString x = Rewrite(Join(t, open + 1, from), SqlEngine::Sqlite);
        const QString a = Rewrite(Join(t, from + 1, forK < 0 ? close : forK), SqlEngine::Sqlite);
        replacement = QStringLiteral("substr(") + x.trimmed() + QStringLiteral(", ") + a.trimmed();
        if (forK >= 0)
            replacement += QStringLiteral(", ")
                           + Rewrite(Join(t, forK + 1, close), SqlEngine::Sqlite).trimmed();
        replacement += QLatin1Char(')');
    } else {
        // The unit is the first token inside the parentheses, so EXTRACT(MONTH FROM d) becomes
        // CAST(strftime('%m', d) AS INTEGER). A unit other than YEAR, MONTH or DAY leaves the call
        // as written.
        const int part = NextSignificant(t, open);
        const int from = TopLevelWord(t, open + 1, close, "FROM");
        if (part < 0 || from < 0)
            return false;
        const QString unit = t[part].text.toUpper();
        const char *fmt = unit == QLatin1String("YEAR")    ? "%Y"
                          : unit == QLatin1String("MONTH") ? "%m"
                          : unit == QLatin1String("DAY")   ? "%d"
                                                           : nullptr;
        if (!fmt)
            return false;
        replacement = QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)")
                          .arg(QLatin1String(fmt),
                               Rewrite(Join(t, from + 1, close), SqlEngine::Sqlite).trimmed());
    }
    // The whole call collapses into one Word token holding the replacement, and the tokens after k
    // through the closing parenthesis are removed, so the caller's loop goes on after the call.
    t[k] = {Token::Word, replacement};
    t.erase(t.begin() + k + 1, t.begin() + close + 1);
    return true;
}

bool IsComparison(const Token &t)
{
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                                 QStringLiteral("<="), QStringLiteral(">="),
                                 QStringLiteral("<>"), QStringLiteral("!=")};
    return t.kind == Token::Punct && ops.contains(t.text);
}

// The column name of a (possibly qualified) identifier ending at k.
QString ColumnAt(const QList<Token> &t, int k)
{
    // Only the token itself is taken, so for a qualified t.col the name after the dot is used;
    // anything that is not a Word gives an empty name.
    if (k < 0 || t[k].kind != Token::Word)
        return QString();
    return t[k].text.toUpper();
}

const QRegularExpression &UsDate()
{
    // Matches the whole token text, quotes included: a one- or two-digit month and day and a
    // four-digit year, separated by slashes.
    static const QRegularExpression re(QStringLiteral("^'(\\d{1,2})/(\\d{1,2})/(\\d{4})'$"));
    return re;
}

QString IsoLiteral(const QString &literal)
{
    const auto m = UsDate().match(literal);
    if (!m.hasMatch())
        return literal;
    // Puts the year first and pads month and day to two digits, so month 3 and day 7 come out as
    // 03 and 07. Any other text returns unchanged.
    return QStringLiteral("'%1-%2-%3'")
        .arg(m.captured(3), m.captured(1).rightJustified(2, QLatin1Char('0')),
             m.captured(2).rightJustified(2, QLatin1Char('0')));
}

// Whether the literal at k meets a date column: "col op lit", "lit op col",
// "col BETWEEN lit AND lit".
bool InDateComparison(const QList<Token> &t, int k)
{
    // Covers "col op lit", where the column is two significant tokens before the literal, and "lit
    // op col", where it is two tokens after.
    const int p = PrevSignificant(t, k);
    if (p >= 0 && IsComparison(t[p]) && IsDateColumnName(ColumnAt(t, PrevSignificant(t, p))))
        return true;
    const int nx = NextSignificant(t, k);
    if (nx >= 0 && IsComparison(t[nx]) && IsDateColumnName(ColumnAt(t, NextSignificant(t, nx))))
        return true;
    // The first bound of BETWEEN: the column comes just before the keyword.
    if (p >= 0 && IsWord(t[p], "BETWEEN"))
        return IsDateColumnName(ColumnAt(t, PrevSignificant(t, p)));
    // The second bound: walking back over AND, the first-bound literal and BETWEEN reaches the
    // column.
    if (p >= 0 && IsWord(t[p], "AND")) {
        const int lit = PrevSignificant(t, p);
        const int between = PrevSignificant(t, lit);
        if (lit >= 0 && t[lit].kind == Token::String && between >= 0 && IsWord(t[between], "BETWEEN"))
            return IsDateColumnName(ColumnAt(t, PrevSignificant(t, between)));
    }
    return false;
}

// Whether the literal at k stands in a SET assignment "col = lit" of an UPDATE.
bool IsAssignment(const QList<Token> &t, int k, bool inUpdateSet)
{
    // Only literals between SET and WHERE of an UPDATE count, as tracked by Rewrite.
    if (!inUpdateSet)
        return false;
    const int p = PrevSignificant(t, k);
    return p >= 0 && IsPunct(t[p], "=") && IsDateColumnName(ColumnAt(t, PrevSignificant(t, p)));
}

// The lone literals of one VALUES row (vOpen, vClose: its parentheses), with
// their column names.
void RowLiterals(const QList<Token> &t, int vOpen, int vClose, const QStringList &columns,
                 QList<QPair<int, QString>> *out)
{
    // Splits the row at commas of depth 0 and at its closing parenthesis, which ends the last slot
    // rather than changing the depth. column counts the slots, so each slot matches the column
    // list by position. In ('a', f('b', 'c'), 'd'), slots 0 and 2 are lone literals; 'b' and 'c'
    // sit inside a call and are not.
    int column = 0, depth = 0, start = vOpen + 1;
    for (int j = vOpen + 1; j <= vClose; ++j) {
        if (IsPunct(t[j], "("))
            ++depth;
        else if (IsPunct(t[j], ")") && j != vClose)
            --depth;
        else if ((depth == 0 && IsPunct(t[j], ",")) || j == vClose) {
            const int first = NextSignificant(t, start - 1);
            // A slot counts only when its first significant token is a string and the next one is
            // the slot's end, so 'a' || 'b' or an empty slot is skipped. Slots beyond the column
            // list are ignored.
            if (first >= 0 && first < j && t[first].kind == Token::String
                && NextSignificant(t, first) == j && column < columns.size())
                out->append({first, columns[column]});
            ++column;
            start = j + 1;
        }
    }
}

// For INSERT INTO T (c1, …) VALUES (v1, …), …: the value tokens that are a
// lone literal, with their column names.
QList<QPair<int, QString>> InsertLiterals(const QList<Token> &t)
{
    QList<QPair<int, QString>> out;
    int k = NextSignificant(t, -1);
    if (k < 0 || !IsWord(t[k], "INSERT"))
        return out;
    // The first parenthesis is taken as the column list. When no VALUES follows it, as with INSERT
    // … SELECT or a VALUES without a column list, no literal is reported.
    int open = -1;
    for (int j = k; j < t.size(); ++j)
        if (IsPunct(t[j], "(")) {
            open = j;
            break;
        }
    if (open < 0)
        return out;
    const int close = Closing(t, open);
    if (close < 0)
        return out;
    QStringList columns;
    // Every word inside the list is a column name, upper-cased for IsDateColumnName.
    for (int j = open + 1; j < close; ++j)
        if (t[j].kind == Token::Word)
            columns << t[j].text.toUpper();
    const int values = NextSignificant(t, close);
    if (values < 0 || !IsWord(t[values], "VALUES"))
        return out;
    // Every row of a multi-row VALUES list: (…), (…), …
    for (int vOpen = NextSignificant(t, values); vOpen >= 0 && IsPunct(t[vOpen], "(");) {
        const int vClose = Closing(t, vOpen);
        if (vClose < 0)
            break;
        RowLiterals(t, vOpen, vClose, columns, &out);
        // Another row follows only after a comma and a parenthesis; anything else ends the list.
        const int comma = NextSignificant(t, vClose);
        if (comma < 0 || !IsPunct(t[comma], ","))
            break;
        vOpen = NextSignificant(t, comma);
    }
    return out;
}

QString Rewrite(const QString &sql, SqlEngine engine)
{
    QList<Token> t = Tokenize(sql);
    const bool sqlite = engine == SqlEngine::Sqlite;

    // Runs before any positions are gathered, because it removes tokens and would shift them.
    if (sqlite) {
        for (int k = 0; k < t.size(); ++k)
            if (IsWord(t[k], "SUBSTRING") || IsWord(t[k], "EXTRACT"))
                RewriteFunction(t, k);
    }

    // Literals stored into a date column.
    QSet<int> stored;
    // The indices are taken after function rewriting, and the loop below only changes token texts,
    // so they stay valid.
    for (const auto &[k, column] : InsertLiterals(t))
        if (IsDateColumnName(column))
            stored.insert(k);

    // inUpdateSet is on from SET up to WHERE, and only when the statement starts with UPDATE.
    bool inUpdateSet = false;
    const int first = NextSignificant(t, -1);
    const bool isUpdate = first >= 0 && IsWord(t[first], "UPDATE");
    for (int k = 0; k < t.size(); ++k) {
        if (isUpdate && IsWord(t[k], "SET"))
            inUpdateSet = true;
        else if (IsWord(t[k], "WHERE"))
            inUpdateSet = false;
        if (t[k].kind != Token::String)
            continue;
        const bool store = stored.contains(k) || IsAssignment(t, k, inUpdateSet);
        // Applies on both engines; an empty literal that is only compared is left as it is.
        if (store && t[k].text == QLatin1String("''")) {
            // An empty text is no date: store NULL.
            t[k].text = QStringLiteral("NULL");
            continue;
        }
        // Date reformatting happens on SQLite only: stored literals, and literals compared with a
        // date column, become ISO text when they have the US form.
        if (sqlite && (store || InDateComparison(t, k)))
            t[k].text = IsoLiteral(t[k].text);
    }
    return Join(t, 0, t.size());
}

} // namespace

QString TranslateSql(const QString &sql, SqlEngine engine)
{
    return Rewrite(sql, engine);
}

} // namespace Orb
