// TOrbQuery: the operations windows call, the status guard and the own write path.
#include "components/OrbQueryUnit.h"

#include "components/QueryLink.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "rights/ActionRights.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Orb {

namespace {

// The curly quotes put around a status in the warnings below.
const QString kOpen = QStringLiteral("“");
const QString kClose = QStringLiteral("”");

bool IsOneOf(const QString &s, const QStringList &list)
{
    return list.contains(s);
}

} // namespace

// --- status guard ------------------------------------------------------------

QString TOrbQuery::statusText() const
{
    return text(QStringLiteral("STATUS"));
}

// Whether the lists refuse the status; byEndList tells which list decided.
bool TOrbQuery::statusRefused(const QString &status, bool *byEndList) const
{
    // A blank status is never refused, whatever the lists hold; byEndList is left untouched in
    // that case.
    if (status.trimmed().isEmpty())
        return false;
    // When the end list is set, it alone decides: a status on it is refused and any other passes.
    // For example, an end list {A} refuses A and allows B.
    if (!m_editEndValues.isEmpty()) {
        *byEndList = true;
        return IsOneOf(status, m_editEndValues);
    }
    *byEndList = false;
    // Without an end list, the edit list allows only its own statuses; an empty edit list refuses
    // nothing.
    return !m_editValues.isEmpty() && !IsOneOf(status, m_editValues);
}

void TOrbQuery::checkAppend()
{
    // Only a detail query, one with a master, is guarded.
    if (!QyMaster)
        return;
    // An empty master blocks any new detail row. Abort is relied on not to return, so the status
    // test below is not reached.
    if (QyMaster->IsEmpty()) {
        ShowWarning(QStringLiteral("主数据库页面没有数据记录，从数据页面不能有新的记录"));
        Abort();
    }
    // Status rules apply only when the master has ActiveStatus set.
    if (!QyMaster->ActiveStatus)
        return;
    const QString s = QyMaster->statusText();
    bool endList = false;
    if (!QyMaster->statusRefused(s, &endList))
        return;
    // Both kinds of refused status read alike: the quotes carry no spaces.
    const QString &m = QyMaster->StatusMsg;
    // Without a StatusMsg the warning uses generic wording; with one, the message starts with
    // StatusMsg.
    ShowWarning(m.isEmpty() ? QStringLiteral("主档记录状态为：") + kOpen + s + kClose
                                  + QStringLiteral("的从档不能增加新记录")
                            : m + QStringLiteral("的状态是") + kOpen + s + kClose
                                  + QStringLiteral("，不能增加新的记录"));
    Abort();
}

void TOrbQuery::checkEdit()
{
    bool endList = false;
    // The query's own status is tested first, then its master's; either one can refuse the edit.
    if (ActiveStatus) {
        const QString s = statusText();
        if (statusRefused(s, &endList)) {
            ShowWarning(QStringLiteral("状态为：") + kOpen + s + kClose + QStringLiteral("的记录不能编辑"));
            Abort();
        }
    }
    if (QyMaster && QyMaster->ActiveStatus) {
        const QString s = QyMaster->statusText();
        if (QyMaster->statusRefused(s, &endList)) {
            const QString &m = QyMaster->StatusMsg;
            ShowWarning(m.isEmpty() ? QStringLiteral("主档记录状态为：") + kOpen + s + kClose
                                          + QStringLiteral("的记录不能编辑")
                                    : m + QStringLiteral("的状态是") + kOpen + s + kClose
                                          + QStringLiteral("，不能修改记录"));
            Abort();
        }
    }
}

void TOrbQuery::checkDelete()
{
    bool endList = false;
    // Deletions made with LocalPost or InnerChange skip the test of the row's own status, but the
    // master's status is still tested.
    if (ActiveStatus && !LocalPost && !InnerChange) {
        const QString s = statusText();
        if (statusRefused(s, &endList)) {
            ShowWarning(QStringLiteral("状态为：") + kOpen + s + kClose
                        + QStringLiteral("的记录不能删除"));
            Abort();
        }
    }
    if (QyMaster && QyMaster->ActiveStatus) {
        const QString s = QyMaster->statusText();
        if (QyMaster->statusRefused(s, &endList)) {
            const QString &m = QyMaster->StatusMsg;
            ShowWarning(m.isEmpty() ? QStringLiteral("主档记录状态为：") + kOpen + s + kClose
                                          + QStringLiteral("的记录不能删除")
                                    : m + QStringLiteral("的状态是") + kOpen + s + kClose
                                          + QStringLiteral("，该记录不能删除"));
            Abort();
        }
    }
}

// --- coupling helpers -----------------------------------------------------------

void TOrbQuery::notifyEditingLock()
{
    // Each linked control learns whether the query is now editing.
    for (QueryLink *l : m_links)
        l->setEditingLock(isEditing());
}

void TOrbQuery::setActiveColor(bool on)
{
    for (QueryLink *l : m_links)
        l->setActiveColor(on);
}

void TOrbQuery::refreshFootersKeepingRow()
{
    // While a row is being edited nothing is recounted.
    if (!isEditing())
        tellLinksKeepingRow([](QueryLink *l) { l->refreshFooters(); });
}

void TOrbQuery::footersAfterSave(const QList<QVariant> &before, const QList<QVariant> &after)
{
    // A link gets the row before and after the change: before is empty for a new row and after is
    // empty for a deletion, so totals can move by the difference.
    tellLinksKeepingRow([&](QueryLink *l) { l->rowSaved(before, after); });
}

void TOrbQuery::tellLinksKeepingRow(const std::function<void(QueryLink *)> &tell)
{
    // Links may move the current row while they recount; the bookmark puts it back.
    const Bookmark b = GetBookmark();
    const bool opening = m_opening;
    m_opening = true;   // the window's AfterScroll stays quiet meanwhile
    for (QueryLink *l : m_links)
        tell(l);
    // The bookmark is restored only if it still lies inside m_total; otherwise the row the links
    // left stays current.
    if (b >= 0 && b < m_total)
        m_current = b;
    // The earlier m_opening is restored rather than cleared, so a call nested inside an opening
    // keeps it set.
    m_opening = opening;
}

void TOrbQuery::focusField(const QString &name, QObject *control)
{
    // The first link that takes the focus ends the search.
    for (QueryLink *l : m_links)
        if (l->focusField(name, control))
            return;
}

// --- append, edit ------------------------------------------------------------------

void TOrbQuery::AppendRecord()
{
    if (!Active())
        Abort();
    // Rights are asked only for appends the user starts; internal changes and local posts skip the
    // check.
    if (!InnerChange && !LocalPost)
        RequireRight(this, TAction::Add);
    // During an internal change the links' active colour is switched off; SaveRecord and
    // CancelRecord switch it back on.
    if (InnerChange)
        setActiveColor(false);
    checkAppend();
    if (!InnerChange && !ActiveControl.isEmpty())
        for (QueryLink *l : m_links)
            if (l->focusControl(ActiveControl, false))
                break;
    if (BeforeInsert)
        BeforeInsert(this);

    // The new row goes right after the last row held in the window. With m_winStart 100 and 50
    // rows held, it lands at index 150.
    ensureRow(m_winStart + m_rows.size());
    m_editBuffer.clear();
    // Text and Memo fields start as empty strings; every other field starts as an invalid value,
    // which bindTemplate later binds as a typed NULL.
    for (const TOrbField &f : m_fields)
        m_editBuffer << (f.type == FieldType::Text || f.type == FieldType::Memo ? QVariant(QString())
                                                                                : QVariant());
    // The old values equal the blank buffer, and PriorValues is emptied, so a new row carries no
    // prior state into BuildLSQLEND.
    m_oldValues = m_editBuffer;
    PriorValues.clear();
    m_insertAt = m_winStart + m_rows.size();
    m_rows << m_editBuffer;
    // Both counters grow by one here; cancelInternal and DeleteRecord each take one off both.
    ++m_total;
    ++m_shift;
    m_state = DataSetState::Insert;
    // The row is announced before it becomes current, so the model's count already includes it
    // when the view selects it.
    emit rowsAppended(m_insertAt, m_insertAt);
    m_current = m_insertAt;
    emit stateChanged();
    emit currentChanged();

    forgetCheckValues();
    notifyEditingLock();
    bool filled = false;
    // If filling throws, the half-made row is cancelled before the error is rethrown; if it
    // returns false, the row is cancelled and the append aborted.
    try {
        filled = fillInsertData();
    } catch (...) {
        if (isEditing())
            CancelRecord();
        throw;
    }
    if (!filled) {
        if (isEditing())
            CancelRecord();
        Abort();
    }
    // Repaints the row with the values fillInsertData put in.
    emit rowChanged(m_current);
}

void TOrbQuery::EditRecord()
{
    if (!Active() || IsEmpty() || m_current < 0)
        Abort();
    // A second call while editing is a no-op that keeps the current buffer.
    if (isEditing())
        return;
    const QList<QVariant> *row = rowAt(m_current);
    if (!row)
        Abort();
    if (!InnerChange && !LocalPost)
        RequireRight(this, TAction::Edit);
    if (InnerChange)
        setActiveColor(false);
    // The status guard and the focus move run only for edits the user starts; internal changes
    // such as SetRecordStatus skip checkEdit.
    if (!InnerChange) {
        checkEdit();
        if (!ActiveControl.isEmpty())
            for (QueryLink *l : m_links)
                if (l->focusControl(ActiveControl, false))
                    break;
    }
    // The buffer and the old values both start as copies of the stored row; the old values feed
    // the :OLD_ parameters.
    m_editBuffer = *row;
    m_oldValues = m_editBuffer;
    m_state = DataSetState::Edit;
    emit stateChanged();
    rememberCheckValues();
    if (BeforeEdit)
        BeforeEdit(this);
    if (!InnerChange)
        notifyEditingLock();
    PriorValues.clear();
    // PriorValues holds each field's text before editing, so BuildLSQLEND still finds the row by
    // its old key after the key is changed.
    for (int i = 0; i < m_fields.size(); ++i)
        PriorValues << ValueText(m_fields[i], m_oldValues[i]);
    // NotEdit skips stampEdit for one edit only and then clears itself.
    if (NotEdit)
        NotEdit = false;
    else
        stampEdit();
    if (!InnerChange && !ActiveControl.isEmpty())
        for (QueryLink *l : m_links)
            if (l->focusControl(ActiveControl, true))
                break;
}

// --- save -----------------------------------------------------------------------------

void TOrbQuery::postInMemory(bool isNew)
{
    Q_UNUSED(isNew);
    // Only a row inside the loaded window is updated in memory.
    if (inWindow(m_current))
        windowRow(m_current) = m_editBuffer;
    // A database write into a partly loaded list marks the source stale and remembers the written
    // row.
    if (!LocalPost && !allLoaded()) {
        m_sourceStale = true;
        rememberWritten(m_editBuffer);
    }
    m_state = DataSetState::Browse;
    m_insertAt = -1;
    Saved = true;
    emit rowChanged(m_current);
    emit stateChanged();
}

void TOrbQuery::SaveRecord()
{
    if (!isEditing())
        Abort();
    // Asked again at the save: the rights may have been taken away meanwhile,
    // and a record may have been put into editing by a path that asked none.
    if (!InnerChange && !LocalPost)
        RequireRight(this, m_state == DataSetState::Insert ? TAction::Add : TAction::Edit);
    // Saved is reset at the start, so any abort below leaves it false; only postInMemory sets it
    // again.
    Saved = false;
    if (InnerChange)
        setActiveColor(false);
    if (!InnerChange) {
        // On a failed validation or check, the answered checks are dropped, as they are at the end
        // of a save that succeeds.
        if (!validate() || !runChecks()) {
            m_answeredChecks.clear();
            Abort();
        }
    }
    // The texts-fit test also covers internal changes, but not local posts.
    if (!LocalPost && !textsFit()) {
        m_answeredChecks.clear();
        Abort();
    }
    const bool isNew = m_state == DataSetState::Insert;
    // The where clause is built before writing; ownWrite rebuilds it after claiming keys for a new
    // row.
    LSQLEND = BuildLSQLEND();
    // Only a row written to the database moves the footers, which count the
    // database; a row posted in memory leaves them to a full count.
    const bool local = LocalPost;
    // For a new row, before is empty, so rowSaved treats the save as a pure addition.
    const QList<QVariant> before = isNew ? QList<QVariant>() : m_oldValues;

    // There are four paths: LocalPost posts to memory only; a standard or OwnSQL query with a
    // table and a where clause takes ownWrite; OwnSQL without them is refused; anything else runs
    // the templates with no existence check.
    const bool standard = SqlType == urStandard;
    if (LocalPost) {
        postInMemory(isNew);
    } else if ((standard || OwnSQL) && !m_tableName.isEmpty() && !LSQLEND.isEmpty()) {
        if (!ownWrite(isNew)) {
            m_answeredChecks.clear();
            if (InnerChange && isEditing() && m_state == DataSetState::Edit && !Saved)
                ; // stays for the caller, who cancels an internal change
            Abort();
        }
        // The in-memory post follows only a database write that succeeded.
        postInMemory(isNew);
    } else if (!standard && OwnSQL) {
        ShowWarning(QStringLiteral("没有TableName或LSQLEND"));
        Abort();
    } else {
        applyTemplates(isNew);
        postInMemory(isNew);
    }
    notifyEditingLock();
    setActiveColor(true);
    // A local post recounts the footers, while a database write moves them by the row's
    // difference.
    if (local)
        refreshFootersKeepingRow();
    else
        footersAfterSave(before, m_editBuffer);   // as written, BeforePost's values included
    // Only a save that gets this far clears InnerChange and LocalPost; an aborted save leaves both
    // set for the caller.
    InnerChange = false;
    LocalPost = false;
    m_answeredChecks.clear();
}

QString TOrbQuery::defaultTemplate(const QString &which) const
{
    // The columns are the fields the table defines. With an unknown table, every field becomes a
    // column.
    const TableDef *t = FindTable(m_tableName);
    QStringList columns;
    for (const TOrbField &f : m_fields)
        if (!t || t->column(f.name))
            columns << f.name;
    // The key is the table's primary key, or every column when it has none; only keys that are
    // fields of the query enter the where clause. For example, key ID gives "where ID = :OLD_ID".
    QStringList key = t ? t->primaryKey : QStringList();
    if (key.isEmpty())
        key = columns;
    QStringList where;
    for (const QString &k : key)
        if (hasField(k))
            where << k + QStringLiteral(" = :OLD_") + k;
    const QString whereText = where.isEmpty() ? QString()
                                              : QStringLiteral("\nwhere ") + where.join(QStringLiteral(" and "));
    // For example, table T with fields A and B gives "insert into T\n(A,B)\nvalues\n(:A,:B)".
    if (which == QLatin1String("insert")) {
        QStringList params;
        for (const QString &c : columns)
            params << QLatin1Char(':') + c;
        return QStringLiteral("insert into ") + m_tableName + QStringLiteral("\n(")
               + columns.join(QLatin1Char(',')) + QStringLiteral(")\nvalues\n(")
               + params.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (which == QLatin1String("modify")) {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral(" = :") + c;
        return QStringLiteral("update ") + m_tableName + QStringLiteral("\nset\n")
               + sets.join(QStringLiteral(",\n")) + whereText;
    }
    // Any other name yields a delete with the same where clause.
    return QStringLiteral("delete from ") + m_tableName + whereText;
}

QString TOrbQuery::templateFor(const QString &which) const
{
    // Any name other than insert or modify selects DeleteSQL.
    QString t = which == QLatin1String("insert")   ? InsertSQL
                : which == QLatin1String("modify") ? ModifySQL
                                                   : DeleteSQL;
    // A blank template falls back to one built from the table's definition.
    if (t.trimmed().isEmpty())
        return defaultTemplate(which);
    // UpDateTable rewrites the first line to name m_tableName: left(12) keeps "insert into " and
    // left(7) keeps "update ". Everything after the table name on that first line is dropped, so
    // the column list or the set clause must start on a later line.
    if (UpDateTable) {
        QStringList lines = t.split(QLatin1Char('\n'));
        if (which == QLatin1String("insert") && lines[0].contains(QLatin1String("insert into")))
            lines[0] = lines[0].left(12) + m_tableName + QLatin1Char(' ');
        else if (which == QLatin1String("modify") && lines[0].contains(QLatin1String("update")))
            lines[0] = lines[0].left(7) + m_tableName + QLatin1Char(' ');
        t = lines.join(QLatin1Char('\n'));
    }
    return t;
}

// Binds :NAME to the new value of the field NAME and :OLD_NAME to its old one.
void TOrbQuery::bindTemplate(QSqlQuery &q, const QString &tmpl, const QList<QVariant> &values,
                             const QList<QVariant> &oldValues, QStringList *names) const
{
    Q_UNUSED(tmpl);
    // On SQLite, dates are bound as text in kShortDateFormat; on other engines they are bound as
    // QDate.
    const bool sqlite = Database::Engine() == SqlEngine::Sqlite;
    for (const QString &name : *names) {
        // An OLD_ prefix, in any case, reads from the old values. A name that matches no field
        // binds an invalid value.
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString fieldName = old ? name.mid(4) : name;
        const int c = fieldIndex(fieldName);
        QVariant v = c < 0 ? QVariant() : (old ? oldValues.value(c) : values.value(c));
        if (c >= 0) {
            const TOrbField &f = m_fields[c];
            // A string value for a field that is not text goes through TextValue into the field's
            // own type.
            if (v.typeId() == QMetaType::QString && f.type != FieldType::Text
                && f.type != FieldType::Memo)
                v = TextValue(f, v.toString());
            if (f.type == FieldType::Date && v.typeId() == QMetaType::QDate)
                v = sqlite ? QVariant(v.toDate().toString(kShortDateFormat)) : v;
            // Missing values become NULLs typed by the field, so the driver receives a typed NULL.
            if (!v.isValid()) {
                switch (f.type) {
                case FieldType::Float: v = QVariant(QMetaType::fromType<double>()); break;
                case FieldType::Integer: v = QVariant(QMetaType::fromType<qlonglong>()); break;
                case FieldType::Date:
                    v = sqlite ? QVariant(QMetaType::fromType<QString>())
                               : QVariant(QMetaType::fromType<QDate>());
                    break;
                default: v = QVariant(QMetaType::fromType<QString>());
                }
            }
        }
        // Values are added positionally, in the order execTemplate collected the names.
        q.addBindValue(v);
    }
}

// Runs a template with its parameters bound; returns the SQL it ran.
QString TOrbQuery::execTemplate(const QString &tmpl, const QList<QVariant> &values,
                                const QList<QVariant> &oldValues)
{
    // Parameters become positional placeholders; text in quotes is left alone.
    static const QRegularExpression param(QStringLiteral("('(?:[^']|'')*')|:([A-Za-z_][A-Za-z0-9_]*)"));
    // Names are collected in the order they appear, one for each "?" put in their place.
    QStringList names;
    QString sql;
    int last = 0;
    auto it = param.globalMatch(tmpl);
    while (it.hasNext()) {
        const auto m = it.next();
        // A quoted literal matches with group 2 empty and is copied as it stands. For example,
        // "where A = ':X' and B = :B" becomes "where A = ':X' and B = ?" with names {B}.
        if (m.capturedLength(2) == 0)
            continue;
        sql += tmpl.mid(last, m.capturedStart() - last) + QLatin1Char('?');
        names << m.captured(2);
        last = m.capturedEnd();
    }
    sql += tmpl.mid(last);
    QSqlQuery q(Database::Connection());
    // Prepare and exec failures are reported with the original template, not the rewritten SQL.
    if (!q.prepare(sql))
        Database::ThrowError(q, tmpl);
    bindTemplate(q, tmpl, values, oldValues, &names);
    if (!q.exec())
        Database::ThrowError(q, tmpl);
    return sql;
}

void TOrbQuery::applyTemplates(bool isNew)
{
    try {
        // Inside one immediate transaction, a new row claims its keys, WithinWrite sees the old
        // values (empty for a new row), and then the insert or modify runs.
        Transaction t(Database::Connection(), TransactionMode::Immediate);
        if (isNew)
            claimGeneratedKeys();
        if (WithinWrite)
            WithinWrite(this, isNew ? QList<QVariant>() : m_oldValues);
        execTemplate(templateFor(isNew ? QStringLiteral("insert") : QStringLiteral("modify")),
                     m_editBuffer, m_oldValues);
        t.commit();
    } catch (const std::exception &e) {
        // OnUpdateError is called before the error is rethrown to the caller.
        if (OnUpdateError)
            OnUpdateError(this);
        throw;
    }
}

bool TOrbQuery::ownWrite(bool isNew)
{
    // BeforePost runs once per save even if ownWrite is entered again; Reset clears the guard when
    // this function returns or throws.
    if (BeforePost && !m_beforePostDone)
        BeforePost(this);
    m_beforePostDone = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_beforePostDone};

    // LSQLEND picks the stored row by literal key values.
    const QString select = QStringLiteral("SELECT * FROM ") + m_tableName + QStringLiteral("  WHERE ")
                           + LSQLEND;
    try {
        // Immediate: the row is read and written (and its keys claimed) under
        // the write lock, so no other process slips in between.
        Transaction t(Database::Connection(), TransactionMode::Immediate);
        QSqlQuery found = Database::Exec(select);
        QList<QVariant> stored;
        // Stored values are collected in field order; columns the result lacks are left invalid.
        bool exists = found.next();
        if (exists) {
            const QSqlRecord rec = found.record();
            for (const TOrbField &f : m_fields) {
                const int i = rec.indexOf(f.name);
                stored << (i < 0 ? QVariant() : found.value(i));
            }
        }
        // The read is finished before the writes run on the same connection.
        found.finish();
        bool insert = isNew;
        // Editing a row that is gone from the database is refused unless InsertIfLost is set;
        // InsertIfLost turns this one save into an insert and then clears itself.
        if (!isNew && !exists) {
            if (!InsertIfLost) {
                ShowWarning(QStringLiteral("该记录已被其它用户删除或在其它窗口被删除"));
                if (InnerChange)
                    cancelInternal();
                return false;
            }
            InsertIfLost = false;
            insert = true;
        }
        // Only a truly new row claims keys, and LSQLEND is rebuilt so the check below looks for
        // the claimed key; a lost row re-inserted keeps its own key.
        if (insert && isNew) {
            InsertIfLost = false;
            claimGeneratedKeys();
            LSQLEND = BuildLSQLEND();
        }
        // The row a new record's key found before the claim moved the key on
        // is another record's: the new one has no stored state.
        if (WithinWrite)
            WithinWrite(this, exists && !isNew ? stored : QList<QVariant>());
        if (insert)
            execTemplate(templateFor(QStringLiteral("insert")), m_editBuffer, m_oldValues);
        else
            execTemplate(templateFor(QStringLiteral("modify")), m_editBuffer,
                         m_oldValues);
        // A new row is looked up again with the rebuilt where clause. If it is not found, the
        // function returns false without committing.
        if (isNew) {
            const QString check = QStringLiteral("SELECT * FROM ") + m_tableName
                                  + QStringLiteral("  WHERE ") + BuildLSQLEND();
            QSqlQuery again = Database::Exec(check);
            if (!again.next()) {
                ShowWarning(QStringLiteral("数据保存过程发生错误,可能数据库索引已损坏，请先修复损坏的数据库索引"));
                return false;
            }
        }
        t.commit();
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &) {
        if (OnUpdateError)
            OnUpdateError(this);
        ShowWarning(QStringLiteral("数据保存过程发生错误"));
        return false;
    }
}

QString TOrbQuery::BuildLSQLEND()
{
    // The where clause of the modify template, flattened and uppercased, is split on AND and OR,
    // and each parameter is replaced by its value. For example, "where ID = :OLD_ID and KIND =
    // :OLD_KIND" with ID an Integer 7 gives "ID = 7 AND KIND = " followed by the quoted KIND text;
    // an OR is rejoined as AND.
    QString modify = templateFor(QStringLiteral("modify"));
    modify = modify.split(QLatin1Char('\n')).join(QLatin1Char(' ')).toUpper();
    const int where = modify.indexOf(QLatin1String(" WHERE "));
    if (where < 0)
        return QString();
    const QString chain = modify.mid(where + 7);
    static const QRegularExpression joiner(QStringLiteral("\\s+(AND|OR)\\s+"));
    QStringList out;
    // An existing row is found by its values before editing; a new row uses the buffer, or the
    // current value when the buffer is empty.
    const bool usePrior = m_state != DataSetState::Insert && !PriorValues.isEmpty();
    for (const QString &part : chain.split(joiner, Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        QString name = part.mid(eq + 1).trimmed();
        if (name.startsWith(QLatin1Char(':')))
            name = name.mid(1);
        if (name.startsWith(QLatin1String("OLD_")))
            name = name.mid(4);
        // When the parameter names no field, the column on the left of "=" is looked up instead.
        const int c = fieldIndex(name);
        if (c < 0)
            name = part.left(eq).trimmed();
        const int fi = fieldIndex(name);
        QString valueText;
        if (fi >= 0)
            valueText = usePrior && fi < PriorValues.size()
                            ? PriorValues[fi]
                            : ValueText(m_fields[fi], m_editBuffer.isEmpty() ? value(name)
                                                                             : m_editBuffer[fi]);
        QString literal;
        const FieldType type = fi >= 0 ? m_fields[fi].type : FieldType::Text;
        // Numbers and booleans go in raw, with empty text becoming NULL; dates become DateLiteral
        // or NULL; everything else is quoted.
        if (type == FieldType::Integer || type == FieldType::Float || type == FieldType::Boolean)
            literal = valueText.isEmpty() ? QStringLiteral("NULL") : valueText;
        else if (type == FieldType::Date) {
            bool ok = false;
            const QVariant d = TextValue(m_fields[fi], valueText, &ok);
            literal = ok && d.typeId() == QMetaType::QDate ? DateLiteral(d.toDate())
                                                           : QStringLiteral("NULL");
        } else
            literal = QuotedStr(valueText);
        out << part.left(eq + 1) + literal;
    }
    return out.join(QStringLiteral(" AND "));
}

// --- cancel ----------------------------------------------------------------------------

void TOrbQuery::cancelInternal()
{
    // An inserted row is removed only if it lies in the window; both counters are reduced and the
    // current row is clamped to the new total.
    if (m_state == DataSetState::Insert && inWindow(m_insertAt)) {
        m_rows.removeAt(m_insertAt - m_winStart);
        --m_total;
        --m_shift;
        emit rowRemoved(m_insertAt);
        m_current = qMin(m_current, m_total - 1);
    }
    m_insertAt = -1;
    m_editBuffer.clear();
    if (isEditing()) {
        m_state = DataSetState::Browse;
        emit stateChanged();
        emit currentChanged();
    }
    // Repaints whichever row is current after the cancel.
    if (m_current >= 0)
        emit rowChanged(m_current);
}

void TOrbQuery::CancelRecord()
{
    cancelInternal();
    notifyEditingLock();
    setActiveColor(true);   // the database is as it was: so are the footers
    InnerChange = false;
    LocalPost = false;
}

// --- delete ------------------------------------------------------------------------------

void TOrbQuery::deleteDetailRows(const QString &masterKey)
{
    // Nothing happens without DetailTable. The detail query is closed before its rows are deleted.
    if (DetailTable.isEmpty())
        return;
    if (QyDetail)
        QyDetail->CloseQuery();
    if (KeyValue.isEmpty()) {
        ShowWarning(QStringLiteral("没有KeyValue 属性"));
        Abort();
    }
    try {
        // Deletes every detail row whose KeyValue column equals the master's key text.
        ExecSqlOrThrow(QStringLiteral("DELETE FROM ") + DetailTable + QStringLiteral(" WHERE ") + KeyValue
                       + QStringLiteral(" = ") + QuotedStr(masterKey));
    } catch (const std::exception &) {
        ShowWarning(DetailDError + QStringLiteral("删除过程发生错误"));
        Abort();
    }
}

void TOrbQuery::DeleteRecord()
{
    Saved = false;
    // The preconditions are an open, non-empty query, a current row that is held, and no edit in
    // progress.
    if (!Active() || IsEmpty() || m_current < 0 || isEditing() || !rowAt(m_current))
        Abort();
    if (!InnerChange && !LocalPost)
        RequireRight(this, TAction::Delete);
    checkDelete();
    // NoDeleteAsk skips the confirmation once and is then cleared.
    if (!NoDeleteAsk && !AskYesNo(QStringLiteral("请确认是否删除")))
        Abort();
    NoDeleteAsk = false;
    PriorValues.clear();
    // PriorValues come from the current row, so BuildLSQLEND locates it by its stored values.
    for (int i = 0; i < m_fields.size(); ++i)
        PriorValues << ValueText(m_fields[i], rowAt(m_current)->value(i));
    const bool local = LocalPost;
    const QList<QVariant> deleted = *rowAt(m_current);
    m_editBuffer.clear();
    LSQLEND = BuildLSQLEND();
    // The master key is read while the row still exists.
    const QString masterKey = KeyValue.isEmpty() ? QString() : text(KeyValue);

    const bool standard = SqlType == urStandard;
    // A local post still deletes the detail rows from the database, but removes the row itself
    // only from memory.
    if (LocalPost) {
        deleteDetailRows(masterKey);
    } else if ((standard || OwnSQL) && !m_tableName.isEmpty() && !LSQLEND.isEmpty()) {
        // The detail rows and the row go together or not at all.
        try {
            Transaction t(Database::Connection(), TransactionMode::Immediate);
            if (WithinDelete)
                WithinDelete(this);
            deleteDetailRows(masterKey);
            ExecSqlOrThrow(QStringLiteral("DELETE FROM ") + m_tableName + QStringLiteral("  WHERE ")
                           + LSQLEND);
            t.commit();
        } catch (const EAbort &) {
            throw;
        } catch (const std::exception &) {
            ShowWarning(QStringLiteral("数据删除过程发生错误"));
            Abort();
        }
    } else if (!standard && OwnSQL) {
        ShowWarning(QStringLiteral("没有TableName或LSQLEND"));
        Abort();
    } else {
        // On the template path, the old values serve as both the new and old parameters of the
        // delete.
        Transaction t;
        deleteDetailRows(masterKey);
        m_oldValues = *rowAt(m_current);
        execTemplate(templateFor(QStringLiteral("delete")), m_oldValues, m_oldValues);
        t.commit();
    }
    const int row = m_current;
    if (!allLoaded())
        m_sourceStale = true;
    if (inWindow(row))
        m_rows.removeAt(row - m_winStart);
    --m_total;
    --m_shift;
    emit rowRemoved(row);
    m_current = -1;
    // The next row takes the deleted row's place: deleting index 5 of 6 leaves 5 rows, and row 4
    // becomes current. When MoveTo fails, as with no rows left, no row is current.
    if (!MoveTo(qMin(row, m_total - 1)))
        setCurrent(-1);
    notifyEditingLock();
    setActiveColor(true);
    if (local)
        refreshFootersKeepingRow();
    else
        footersAfterSave(deleted, {});
    InnerChange = false;
    LocalPost = false;
    Saved = true;
}

// --- verify --------------------------------------------------------------------------------

void TOrbQuery::SetRecordStatus(const QString &status)
{
    // Changing the status is an internal edit: the Verify right is asked instead of Edit, and
    // checkEdit is skipped.
    if (!Active() || IsEmpty())
        return;
    RequireRight(this, TAction::Verify);
    InnerChange = true;
    try {
        EditRecord();
        setValue(QStringLiteral("STATUS"), status);
        if (hasField(QStringLiteral("VERIFY_NAME")))
            setValue(QStringLiteral("VERIFY_NAME"), UserName);
        if (hasField(QStringLiteral("VERIFY_DATE")))
            setValue(QStringLiteral("VERIFY_DATE"), WorkDate);
        SaveRecord();
    } catch (...) {
        // On failure, the flag is cleared and any open edit is cancelled before the error is
        // rethrown.
        InnerChange = false;
        if (isEditing())
            CancelRecord();
        throw;
    }
    InnerChange = false;
    // After a successful save the query is already browsing, so this cancel only guards a save
    // that left the edit open.
    if (isEditing())
        CancelRecord();
}

} // namespace Orb
