/*
 * Links a control to one upper-cased field of a data source's query. bind registers the control
 * with the source after dropping any earlier binding. Reads give empty text or an invalid value
 * unless the query is active, has the field and is on a record. write keeps the field's text from
 * before the first change so restore can put it back, and sets the writing flag while the text
 * goes in.
 */
#include "components/FieldBinding.h"

#include "components/EntryControl.h"
#include "components/OrbDataSource.h"
#include "components/OrbQueryUnit.h"
#include "data/Schema.h"

namespace Orb {

EntryControl *AsEntryControl(QObject *object)
{
    return dynamic_cast<EntryControl *>(object);
}

void FieldBinding::bind(EntryControl *control, TOrbDataSource *source, const QString &field)
{
    unbind();
    m_control = control;
    m_source = source;
    m_field = field.toUpper();
    if (m_source)
        m_source->addBoundControl(control);
}

void FieldBinding::unbind()
{
    if (m_source && m_control)
        m_source->removeBoundControl(m_control);
    // Only the source is cleared, and m_control stays as it is.
    m_source = nullptr;
}

TOrbDataSource *FieldBinding::source() const
{
    return m_source;
}

TOrbQuery *FieldBinding::query() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

QString FieldBinding::text() const
{
    TOrbQuery *q = query();
    if (!q || !q->Active() || !q->hasField(m_field) || q->RecNo() < 0)
        return {};
    return q->text(m_field);
}

QVariant FieldBinding::value() const
{
    TOrbQuery *q = query();
    if (!q || !q->Active() || !q->hasField(m_field) || q->RecNo() < 0)
        return {};
    return q->value(m_field);
}

const TOrbField *FieldBinding::moneyField() const
{
    TOrbQuery *q = query();
    const TOrbField *f = q ? q->field(m_field) : nullptr;
    return f && IsAmountColumnName(f->name) ? f : nullptr;
}

bool FieldBinding::canModify() const
{
    TOrbQuery *q = query();
    return q && q->isEditing() && q->hasField(m_field);
}

void FieldBinding::write(const QString &text)
{
    // Writing the same text does nothing, so a no-op write never marks the field as typed.
    if (!canModify() || query()->text(m_field) == text)
        return;
    if (!m_typed) {
        m_before = query()->text(m_field);
        m_typed = true;
    }
    // The flag is set during setText and reset on an exception as well, so writing() reports
    // whether a field change comes from this binding.
    m_writing = true;
    try {
        query()->setText(m_field, text);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
}

void FieldBinding::restore()
{
    // restore goes through write, which does nothing when the query is not editing. m_typed is
    // cleared in both cases.
    if (m_typed)
        write(m_before);
    m_typed = false;
}

} // namespace Orb

