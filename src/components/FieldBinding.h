#pragma once
// The link of a data-aware control to one field of its data source's query:
// reading the field's text and writing typed text back while editing.

#include <QPointer>
#include <QString>
#include <QVariant>

namespace Orb {

class TOrbDataSource;
class TOrbQuery;
struct TOrbField;
class EntryControl;

class FieldBinding {
public:
    void bind(EntryControl *control, TOrbDataSource *source, const QString &field);
    void unbind();
    TOrbDataSource *source() const;
    QString field() const { return m_field; }
    TOrbQuery *query() const;
    // The field's text in the current record; empty without one.
    QString text() const;
    // The field's value in the current record; invalid without one.
    QVariant value() const;
    // The bound field when it holds money; null otherwise.
    const TOrbField *moneyField() const;
    // True while the query edits or inserts and has the field.
    bool canModify() const;
    // Writes the text into the record when it can be modified. The field's
    // text before the first write is kept until settle(), for restore().
    void write(const QString &text);
    bool writing() const { return m_writing; }
    // Puts back the field's text from before the typing (Escape).
    void restore();
    // The typing is over (the control was left or shows another record).
    void settle() { m_typed = false; }

private:
    QPointer<TOrbDataSource> m_source;
    EntryControl *m_control = nullptr;
    QString m_field;
    bool m_writing = false;
    bool m_typed = false;
    QString m_before;
};

} // namespace Orb
