#pragma once
// A TOrbQuery as the report's data set. The report keeps its own position and
// reads each record through the query's window of rows, so a listing of any
// length is printed without copying it, and the query's current record (and
// the grid showing it) stays where the user left it. It starts on that
// record, which is what a master field prints.

#include "report/ReportDataSet.h"

#include <QPointer>

namespace Orb {

class TOrbQuery;

class TQueryReportDataSet final : public TReportDataSet {
    Q_OBJECT
public:
    explicit TQueryReportDataSet(TOrbQuery *query, QObject *parent = nullptr);

    TOrbQuery *Query() const;

    bool IsActive() const override;
    void Open() override;
    void First() override { m_position = 0; }
    void Next() override;
    void Prior() override;
    bool Eof() const override;
    int RecNo() const override { return m_position; }
    void MoveTo(int record) override { m_position = qMax(0, record); }
    int FieldCount() const override;
    QString FieldName(int field) const override;
    FieldKind Kind(int field) const override;
    QVariant Value(int field) const override;
    QString DisplayText(int field) const override;

private:
    QPointer<TOrbQuery> m_query;
    int m_position = 0;
};

} // namespace Orb
