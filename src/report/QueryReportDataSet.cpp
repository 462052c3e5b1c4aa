/*
 * Presents a TOrbQuery as a TReportDataSet while keeping its own row index, m_position, and
 * reading values by index, so the query's own current record is never moved. Eof is true once the
 * query is gone or inactive, or the index reaches the record count; Value and DisplayText then
 * return empty values. Open opens an inactive query and rewinds to row 0.
 */
#include "report/QueryReportDataSet.h"

#include "components/OrbQueryUnit.h"

namespace Orb {

TQueryReportDataSet::TQueryReportDataSet(TOrbQuery *query, QObject *parent)
    : TReportDataSet(parent), m_query(query)
{
    // A master reference prints the record the user is on; the detail rows
    // start from the first.
    if (query) {
        setObjectName(query->objectName());
        // A negative RecNo is taken as row 0.
        m_position = qMax(0, query->RecNo());
    }
}

TOrbQuery *TQueryReportDataSet::Query() const
{
    return m_query;
}

bool TQueryReportDataSet::IsActive() const
{
    // m_query is a QPointer, so a deleted query reads as null and the set counts as inactive.
    return m_query && m_query->Active();
}

void TQueryReportDataSet::Open()
{
    if (m_query && !m_query->Active())
        m_query->OpenQuery();
    m_position = 0;
}

void TQueryReportDataSet::Next()
{
    // The index stops at RecordCount: with 3 records Next moves it 0, 1, 2, 3 and then leaves it
    // at 3.
    if (!Eof())
        ++m_position;
}

void TQueryReportDataSet::Prior()
{
    if (m_position > 0)
        --m_position;
}

bool TQueryReportDataSet::Eof() const
{
    return !IsActive() || m_position >= m_query->RecordCount();
}

int TQueryReportDataSet::FieldCount() const
{
    return m_query ? int(m_query->fields().size()) : 0;
}

QString TQueryReportDataSet::FieldName(int field) const
{
    return field >= 0 && field < FieldCount() ? m_query->fields().at(field).name : QString();
}

FieldKind TQueryReportDataSet::Kind(int field) const
{
    // Out-of-range fields report Text. Integer and Float map to Number, Picture maps to Picture,
    // and every other type maps to Text.
    if (field < 0 || field >= FieldCount())
        return FieldKind::Text;
    switch (m_query->fields().at(field).type) {
    case FieldType::Integer:
    case FieldType::Float:
        return FieldKind::Number;
    case FieldType::Picture:
        return FieldKind::Picture;
    default:
        return FieldKind::Text;
    }
}

QVariant TQueryReportDataSet::Value(int field) const
{
    return Eof() ? QVariant() : m_query->value(m_position, field);
}

QString TQueryReportDataSet::DisplayText(int field) const
{
    return Eof() ? QString() : m_query->textAt(m_position, field);
}

} // namespace Orb
