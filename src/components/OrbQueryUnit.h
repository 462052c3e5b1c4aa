#pragma once
// TOrbQuery: the data set of every business window. A query over one table
// with typed fields, a current row, pending changes written through the
// update templates, and the record rules on top (status guard, master and
// detail, stamps, generated keys, validation, database checks, own write path).

#include "components/BalanceSum.h"
#include "components/RecordRules.h"
#include "data/Money.h"
#include "data/RunTime.h"
#include "rights/ChildInterfaces.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QSqlQuery;
class QAbstractTableModel;

namespace Orb {

class QueryLink;
struct ReadOnRun;
class TOrbQueryModel;

enum class FieldType { Text, Integer, Float, Date, Memo, Picture, Boolean };

struct TOrbField {
    QString name;               // upper case
    FieldType type = FieldType::Text;
    int size = 0;               // GBK bytes of a text field
    QString displayLabel;
    int displayWidth = 0;       // characters
    QString displayFormat;
    bool visible = true;
    int tag = 0;
    bool isNumber() const { return type == FieldType::Integer || type == FieldType::Float; }
};

enum class DataSetState { Inactive, Opening, Browse, Edit, Insert };

class TOrbQuery : public QObject, public IOrbDataSet {
    Q_OBJECT
public:
    explicit TOrbQuery(QObject *parent = nullptr);
    ~TOrbQuery() override;

    // --- SQL and table -------------------------------------------------------
    QString SQL;
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name);
    // The three update templates; when empty the query derives them from the
    // table's key in the schema.
    QString InsertSQL;
    QString ModifySQL;
    QString DeleteSQL;

    // --- published properties -------------------------------------------------
    QString ActiveControl;
    TSqlType SqlType = urStandard;
    bool ActiveStatus = false;
    void addStatusEditValue(const QString &status) { m_editValues << status; }
    void addStatusEditEndValue(const QString &status) { m_editEndValues << status; }
    TOrbQuery *QyMaster = nullptr;
    TOrbQuery *QyDetail = nullptr;
    QString KeyValue;
    QString DetailTable;
    QString DetailDError;
    QString StatusMsg;
    bool UpDateTable = false;
    bool NotEdit = false;

    // --- public values and one-shot flags ---------------------------------------
    QString UserName;
    QString WorkDate;
    QString MonthValue;
    QString DayValue;
    bool InnerChange = false;
    bool NoDeleteAsk = false;
    bool LocalPost = false;
    bool OwnSQL = false;
    bool InsertIfLost = false;
    bool Saved = false;
    QString LSQLEND;

    // --- events the window may assign (run after the component's checks) -------
    std::function<void(TOrbQuery *)> BeforeInsert;
    std::function<void(TOrbQuery *)> BeforeEdit;
    std::function<void(TOrbQuery *)> BeforePost;
    std::function<void(TOrbQuery *)> AfterOpen;
    std::function<void(TOrbQuery *)> AfterScroll;
    std::function<void(TOrbQuery *)> OnUpdateError;
    // Runs inside the transaction of the query's own write, before the row is
    // written: what it changes is kept only with the row. `stored` holds the
    // row as stored (by field), empty for a new row.
    std::function<void(TOrbQuery *, const QList<QVariant> &stored)> WithinWrite;
    // Runs inside the transaction of the query's own delete, on the row about
    // to go: it may refuse (abort) before anything is deleted.
    std::function<void(TOrbQuery *)> WithinDelete;

    // --- record rules -------------------------------------------------------------
    void SetFieldsData(TFieldsDataArray a) { m_fieldsData = std::move(a); }
    void SetInsertData(TInsertDataArray a) { m_insertData = std::move(a); }
    void SetEditData(TEditDataArray a) { m_editData = std::move(a); }
    void SetCheckData(TCheckDataArray a) { m_checkData = std::move(a); }
    TFieldsDataArray FieldsData() const { return m_fieldsData; }
    TInsertDataArray InsertData() const { return m_insertData; }
    TCheckDataArray CheckData() const { return m_checkData; }

    // --- operations -----------------------------------------------------------
    void OpenQuery();
    void CloseQuery();
    void AppendRecord();
    void EditRecord();
    void SaveRecord();
    void CancelRecord();
    void DeleteRecord();
    void SetRecordStatus(const QString &status);
    bool MakeInsertValue(int index, bool keyKindsOnly);
    bool RemakeKey(const QString &fieldName);

    // --- state and navigation -------------------------------------------------------
    DataSetState state() const { return m_state; }
    bool Active() const { return m_state != DataSetState::Inactive && m_state != DataSetState::Opening; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    bool IsEmpty();
    // Rows held in memory: a window of the result that moves as navigation
    // and the grid need; rows outside it are read again from the database.
    int loadedCount() const { return m_rows.size(); }
    // Whether the window holds the whole result.
    bool allLoaded() const;
    // The number of rows of the result (with a row being inserted).
    int RecordCount();
    // The most rows the window holds; tests set a small one to cross it.
    static void SetWindowRows(int rows);
    static int WindowRows();
    // The number of rows the SQL selects, counted by the database.
    qint64 TotalRecordCount();
    // The sum of a column over what the SQL selects, computed by the database,
    // corrected by the changes not yet stored (none: the query writes at once).
    DecimalSum SqlSum(const QString &field);
    // The same for several columns, read in one statement; the balance
    // columns of `balances` are summed over each account's first (last) row.
    QList<DecimalSum> SqlSums(const QStringList &fields, const BalanceFrame &balances = {});
    int RecNo() const { return m_current; }   // 0-based; -1 when empty
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Last();
    void Next();
    void Prior();
    bool MoveTo(int row);
    bool Locate(const QString &field, const QVariant &value);
    using Bookmark = int;
    // A bookmark is the row's position in the result.
    Bookmark GetBookmark() const { return m_current; }
    void GotoBookmark(Bookmark b) { MoveTo(b); }

    // --- fields ----------------------------------------------------------------------
    const QList<TOrbField> &fields() const { return m_fields; }
    QList<TOrbField> &fields() { return m_fields; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    const TOrbField *field(const QString &name) const;
    QVariant value(const QString &name) const;
    QVariant value(int row, int column);
    QString text(const QString &name) const;
    QString textAt(int row, int column);
    // Sets a field of the current record; only while editing or inserting.
    void setValue(const QString &name, const QVariant &value);
    void setText(const QString &name, const QString &text);
    // The text of a value the way the record rules read it.
    static QString ValueText(const TOrbField &f, const QVariant &v);
    static QVariant TextValue(const TOrbField &f, const QString &text, bool *ok = nullptr);

    // --- what the window's guard sees ----------------------------------------------
    bool IsEditing() const override { return isEditing(); }
    void CloseDataSet() override { CloseQuery(); }
    void SetSqlType(TSqlType type) override { SqlType = type; }

    // --- coupling ------------------------------------------------------------------
    void addLink(QueryLink *link);
    void removeLink(QueryLink *link);
    TOrbQueryModel *model();

    // Builds the key condition from the modify template and PriorValues.
    QString BuildLSQLEND();
    QStringList PriorValues;

signals:
    void stateChanged();
    void currentChanged();
    void rowsReset();
    void rowsAppended(int first, int last);
    void rowChanged(int row);
    void rowRemoved(int row);

private:
    // Amount columns summed as one 64-bit cents term, as yuan and cents
    // apart, or as the text of an exact sum.
    enum class SumTerms { Cents, Split, Text };
    // With `count`, the rows are counted in the same statement.
    QList<DecimalSum> sumsInOnePass(const QStringList &fields, SumTerms kind,
                                    const BalanceFrame &balances, qint64 *count);
    QList<DecimalSum> sumsInDatabase(const QStringList &fields, const BalanceFrame &balances,
                                     qint64 *count = nullptr);
    bool countWithFooterSums();
    friend class TOrbQueryModel;
    struct RecordRulesRun;

    // reading: the window of rows [m_winStart, m_winStart + m_rows.size())
    bool inWindow(int row) const { return row >= m_winStart && row < m_winStart + m_rows.size(); }
    bool ensureRow(int row) const;
    const QList<QVariant> *rowAt(int row) const;
    void footersAfterSave(const QList<QVariant> &before, const QList<QVariant> &after);
    // Runs `tell` on every link, the current row kept and AfterScroll quiet.
    void tellLinksKeepingRow(const std::function<void(QueryLink *)> &tell);
    QList<QVariant> &windowRow(int row) { return m_rows[row - m_winStart]; }
    void readOn(int row) const;
    int readChunk() const;
    void evictFront() const;
    void reread(int row, bool counted = false) const;
    bool readTail(int from) const;
    void openReaderAt(int from) const;
    void closeReader() const;
    int countSource() const;
    int readPgRows(int rows) const;
    int readPgAt(int rows) const;
    ReadOnRun pgRun(bool backwards) const;
    bool readPgBefore(int row, int chunk) const;
    QString pgUnordered() const;
    // A row this query wrote: rows read on after the window sort it anew.
    void rememberWritten(const QList<QVariant> &row);
    // The result's positions were taken again: no write of ours moves them.
    void sourceCounted() const;
    // Whether the tail is placed by counting the result again.
    bool countsForTail() const;
    QString pgOffsetSql() const;
    bool readAsWritten();
    void prepareReadSql();
    QList<QVariant> readRow(const QSqlQuery &q) const;
    void buildFields(const QSqlQuery &q);
    void setCurrent(int row);
    void scrolled();

    // writing
    bool ownWrite(bool isNew);
    void postInMemory(bool isNew);
    void applyTemplates(bool isNew);
    void deleteDetailRows(const QString &masterKey);
    void ownDelete();
    QString templateFor(const QString &which) const;
    QString defaultTemplate(const QString &which) const;
    void bindTemplate(QSqlQuery &q, const QString &tmpl, const QList<QVariant> &values,
                      const QList<QVariant> &oldValues, QStringList *names) const;
    QString execTemplate(const QString &tmpl, const QList<QVariant> &values,
                         const QList<QVariant> &oldValues);

    // status guard
    bool statusRefused(const QString &status, bool *byEndList) const;
    QString statusText() const;
    void checkAppend();
    void checkEdit();
    void checkDelete();

    // record rules
    bool fillInsertData();
    bool fillEntry(const TInsertData &e);
    // Whether the field still holds the key the insert rules generated for it.
    bool holdsGeneratedKey(const QString &fieldName) const;
    // Inside the inserting transaction: generated keys made unique and the
    // serials made the next ones, under the table's claim lock.
    void claimGeneratedKeys();
    // The first text longer than its column, refused with its caption.
    bool textsFit();
    void stampEdit();
    void applyDisplaySettings();
    bool validate();
    bool runChecks();
    void rememberCheckValues();
    void forgetCheckValues();
    QString checkStatement(const TCheckData &c, bool *skip) const;
    void focusField(const QString &name, QObject *control);

    void notifyEditingLock();
    void setActiveColor(bool on);
    void refreshFootersKeepingRow();
    void cancelInternal();
    void takeOverEvents();

    QString m_tableName;
    QStringList m_editValues;
    QStringList m_editEndValues;
    TFieldsDataArray m_fieldsData;
    TInsertDataArray m_insertData;
    TEditDataArray m_editData;
    TCheckDataArray m_checkData;
    QSet<QString> m_answeredChecks;
    QHash<QString, QString> m_generatedKeys;   // field -> the key generated on append

    DataSetState m_state = DataSetState::Inactive;
    QList<TOrbField> m_fields;
    mutable QList<QList<QVariant>> m_rows;   // the window
    mutable int m_winStart = 0;      // the result's row the window starts at
    mutable int m_total = 0;         // rows of the result, as the view counts them
    mutable int m_readPos = -1;      // the source row the reader delivers next; -1 when done
    mutable int m_shift = 0;         // rows inserted minus rows deleted since the last read
    mutable bool m_sourceStale = false;   // a write since the result was last counted
    mutable QString m_countMark;     // SQLite: the database's change mark when last counted
    bool m_openCount = false;        // m_total was counted by the open just now
    // The sums a grid asks right after the open, read by the open's count.
    bool m_sumsHeld = false;
    QStringList m_heldFields;
    BalanceFrame m_heldFrame;
    QList<DecimalSum> m_heldSums;
    QString m_readSql;               // the statement as read (with a total order)
    mutable QString m_reverseSql;    // the same in reverse order; empty when not known
    QStringList m_readOrder;         // its ORDER BY terms, the key added; empty: as written
    // PostgreSQL: the sort values (literals) of the last row read, to read on
    // after it; empty when the next rows are read at their offset.
    mutable QStringList m_readAfter;
    mutable QSet<QString> m_written;   // PostgreSQL: the keys of the rows that made it stale
    QList<QVariant> m_editBuffer;     // the record being edited or inserted
    QList<QVariant> m_oldValues;      // the stored row when editing began
    int m_current = -1;
    int m_insertAt = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_opening = false;
    bool m_beforePostDone = false;
    bool m_eventsTaken = false;
    mutable std::unique_ptr<QSqlQuery> m_cursor;   // SQLite: the open statement
    void openCursor();
    void closeCursor() const;
    QList<QueryLink *> m_links;
    TOrbQueryModel *m_model = nullptr;
};

} // namespace Orb
