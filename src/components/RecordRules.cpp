// TOrbQuery: what the record-rule arrays make the query do.
#include "components/OrbQueryUnit.h"
#include "components/MoneyEdit.h"

#include "components/QueryLink.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/KeyClaim.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "data/TextLimits.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Orb {

namespace {

// The comparison is case-insensitive only because callers pass uppercase literals.
bool IsKind(const QString &kind, const char *k)
{
    return kind.toUpper() == QLatin1String(k);
}

// The kinds that produce keys: T is a time stamp, and C, Y, M and D are numbered from the largest
// stored key.
bool IsKeyKind(const QString &kind)
{
    const QString k = kind.toUpper();
    return k == QLatin1String("T") || k == QLatin1String("C") || k == QLatin1String("Y")
           || k == QLatin1String("M") || k == QLatin1String("D");
}

QString ControlText(QObject *control)
{
    return control ? control->property("text").toString() : QString();
}

} // namespace

// Fills one field of a new record according to its kind. It returns false only for an empty
// required value, a missing table name or Day value, or an empty generated number; unknown kinds
// succeed without doing anything.
bool TOrbQuery::fillEntry(const TInsertData &e)
{
    const QString kind = e.Kind.toUpper();
    auto emptyValue = [&] {
        ShowWarning(e.Caption + QStringLiteral("字段需插入的值是空的"));
        return false;
    };
    if (kind == QLatin1String("A")) {
        if (e.Value.isEmpty())
            return emptyValue();
        setText(e.FieldName, e.Value);
        return true;
    }
    if (kind == QLatin1String("T")) {
        // The prefix is followed by twelve digits: a two-digit year, month, day, hour, minute and
        // second.
        const QString stamp = e.Prefix + Now().toString(QStringLiteral("yyMMddhhmmss"));
        setText(e.FieldName, stamp);
        m_generatedKeys.insert(e.FieldName.toUpper(), stamp);
        return true;
    }
    if (kind == QLatin1String("L")) {
        if (e.Value.isEmpty())
            return emptyValue();
        // Only the exact value "是" stores true; any other non-empty value stores false.
        setValue(e.FieldName, e.Value == QStringLiteral("是"));
        return true;
    }
    if (kind == QLatin1String("B")) {
        // Copies the text of the field named by Value from the source query; with no source the
        // field becomes empty.
        setText(e.FieldName, e.SourceDataSet ? e.SourceDataSet->text(e.Value) : QString());
        return true;
    }
    if (!IsKeyKind(kind))
        return true;
    // Key kinds reach this point even when the query lacks the field, and they succeed without
    // generating anything.
    if (!hasField(e.FieldName))
        return true;
    if (m_tableName.trimmed().isEmpty()) {
        ShowWarning(objectName() + QStringLiteral("必须有一个表名"));
        return false;
    }
    if (kind == QLatin1String("D") && DayValue.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("没有Day值"));
        return false;
    }
    NumberingRequest r{kind, e.FieldName, m_tableName, e.Prefix, e.Width, MonthValue, DayValue, e.Where};
    const QVariant max = GetSqlRow(NumberingSql(SqlType, r));
    // When the table holds no matching key, NextNumber gets an empty text.
    const QString next = NextNumber(r, max.isNull() ? QString() : FieldText(max));
    if (next.isEmpty())
        return emptyValue();
    setText(e.FieldName, next);
    // Remembered so that holdsGeneratedKey can later tell whether the field still holds this
    // generated value.
    m_generatedKeys.insert(e.FieldName.toUpper(), next);
    return true;
}

// True only while the field's text is still the generated key; a user edit makes it false. Keys
// are matched case-insensitively through toUpper.
bool TOrbQuery::holdsGeneratedKey(const QString &fieldName) const
{
    const auto it = m_generatedKeys.constFind(fieldName.toUpper());
    return it != m_generatedKeys.constEnd() && hasField(fieldName) && text(fieldName) == *it;
}

// Re-derives, under the key-claim lock, every key a field still holds from generation. Keys the
// user has typed over are left alone.
void TOrbQuery::claimGeneratedKeys()
{
    if (!m_insertData || m_generatedKeys.isEmpty())
        return;
    QSqlDatabase db = Database::Connection();
    LockKeyClaims(db, m_tableName);
    for (const TInsertData &e : *m_insertData) {
        if (!IsKeyKind(e.Kind) || !holdsGeneratedKey(e.FieldName))
            continue;
        QString key;
        if (IsKind(e.Kind, "T")) {
            // Stamped again now, under the lock, so that keys sort in the order
            // the rows were stored; a second already taken gets a suffix.
            key = ClaimStampKey(db, m_tableName, e.FieldName,
                                e.Prefix + Now().toString(QStringLiteral("yyMMddhhmmss")),
                                field(e.FieldName)->size);
        } else {
            // The serial after the largest one stored now, so that numbers stay gap-free.
            const NumberingRequest r{e.Kind.toUpper(), e.FieldName, m_tableName, e.Prefix,
                                     e.Width, MonthValue, DayValue, e.Where};
            // Runs on the same connection that holds the lock.
            QSqlQuery q = Database::Exec(db, NumberingSql(SqlType, r));
            key = NextNumber(r, q.next() && !q.value(0).isNull() ? FieldText(q.value(0))
                                                                 : QString());
        }
        if (key.isEmpty())
            continue;   // nothing better to claim: the key's own check decides
        setText(e.FieldName, key);
        // The map is updated so later holdsGeneratedKey calls match the claimed key.
        m_generatedKeys.insert(e.FieldName.toUpper(), key);
    }
}

// Checks each text field against its stored length limit, labelled with the caption from the
// fields data when one is set (the last matching entry wins). It stops at the first refusal and
// focuses that field.
bool TOrbQuery::textsFit()
{
    for (int c = 0; c < m_fields.size(); ++c) {
        const TOrbField &f = m_fields[c];
        if (f.type != FieldType::Text)
            continue;
        QString caption = f.displayLabel;
        if (m_fieldsData)
            for (const TFieldsData &d : *m_fieldsData)
                if (d.FieldName.compare(f.name, Qt::CaseInsensitive) == 0 && !d.Caption.isEmpty())
                    caption = d.Caption;
        const QString refusal = TextLimitRefusal(m_tableName, f.name, caption,
                                                 ValueText(f, m_editBuffer.value(c)));
        if (!refusal.isEmpty()) {
            ShowWarning(refusal);
            focusField(f.name, nullptr);
            return false;
        }
    }
    return true;
}

bool TOrbQuery::fillInsertData()
{
    // Cleared on every insert so keys from an earlier record are never taken as generated.
    m_generatedKeys.clear();
    if (!m_insertData)
        return true;
    for (const TInsertData &e : *m_insertData) {
        // Non-key entries for fields missing from the query are skipped.
        if (!hasField(e.FieldName) && !IsKeyKind(e.Kind))
            continue;
        // The first failing entry stops the fill, leaving the later entries unfilled.
        if (!fillEntry(e)) {
            ShowError(QStringLiteral("数据插入错误"));
            return false;
        }
    }
    return true;
}

bool TOrbQuery::MakeInsertValue(int index, bool keyKindsOnly)
{
    if (!m_insertData || index < 0 || index >= m_insertData->size() || !isEditing())
        return false;
    const TInsertData &e = m_insertData->at(index);
    // With keyKindsOnly, non-key entries count as success without being filled.
    if (keyKindsOnly && !IsKeyKind(e.Kind))
        return true;
    return fillEntry(e);
}

bool TOrbQuery::RemakeKey(const QString &fieldName)
{
    if (!m_insertData)
        return false;
    // Only the first entry for the field is used; false when no entry names it.
    for (int i = 0; i < m_insertData->size(); ++i)
        if (m_insertData->at(i).FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return MakeInsertValue(i, true);
    return false;
}

void TOrbQuery::stampEdit()
{
    if (!m_editData)
        return;
    for (const TEditData &e : *m_editData)
        if (hasField(e.FieldName))
            setText(e.FieldName, e.Value);
}

void TOrbQuery::applyDisplaySettings()
{
    // Fields without an entry in the fields data are hidden. For example, an "N" entry with Width
    // 0 on a field with tag 0 gets width 13 and format "0.########"; a positive Width overrides
    // the default, and Width -1 forces the field visible with width 0.
    if (!m_fieldsData || m_fields.size() < 2)
        return;
    for (TOrbField &f : m_fields) {
        const TFieldsData *entry = nullptr;
        for (const TFieldsData &d : *m_fieldsData)
            if (d.FieldName.compare(f.name, Qt::CaseInsensitive) == 0) {
                entry = &d;
                break;
            }
        if (!entry) {
            f.visible = false;
            continue;
        }
        if (IsKind(entry->DataKind, "N") && f.tag == 0)
            f.displayWidth = 13;
        if (IsKind(entry->DataKind, "D") && f.tag == 0)
            f.displayWidth = 10;
        if (IsKind(entry->DataKind, "N"))
            f.displayFormat = QStringLiteral("0.########");
        f.displayLabel = entry->Caption;
        if (entry->Width > 0)
            f.displayWidth = entry->Width;
        f.visible = entry->Visible;
        if (entry->Width == -1) {
            f.visible = true;
            f.displayWidth = 0;
        }
    }
}

bool TOrbQuery::validate()
{
    // Every amount typed or set in this record: exact, in range, and negative
    // only where the field allows it. A stored figure the user did not touch
    // is not his to correct.
    const bool isNew = m_state == DataSetState::Insert;
    // First pass: amount columns changed in this record. A null value is skipped, and on edit so
    // is a value equal to the stored one.
    for (int c = 0; c < m_fields.size() && c < m_editBuffer.size(); ++c) {
        const TOrbField &f = m_fields[c];
        const QVariant &v = m_editBuffer[c];
        if (!IsAmountColumnName(f.name) || v.isNull() || !v.isValid()
            || (!isNew && c < m_oldValues.size() && v == m_oldValues[c]))
            continue;
        // Strings are parsed as typed; numbers are first turned into cents text.
        const QString t = v.typeId() == QMetaType::QString ? v.toString()
                                                           : CentsText(CentsOf(v.toDouble()));
        const MoneyInput m = ParseMoney(t, FieldCaption(*this, f.name), MoneySignOf(f.name));
        // Passes when ParseMoney yields a non-zero cents value or the text is blank; otherwise its
        // refusal is shown.
        if (m.cents || t.trimmed().isEmpty())
            continue;
        ShowWarning(m.refusal);
        QObject *control = nullptr;
        if (m_fieldsData)
            for (const TFieldsData &d : *m_fieldsData)
                if (d.FieldName.compare(f.name, Qt::CaseInsensitive) == 0)
                    control = d.Control;
        focusField(f.name, control);
        return false;
    }
    if (!m_fieldsData)
        return true;
    for (const TFieldsData &d : *m_fieldsData) {
        const int c = fieldIndex(d.FieldName);
        if (c < 0)
            continue;
        const QString t = ValueText(m_fields[c], m_editBuffer[c]);
        QString failure;
        // A required field is satisfied by its own value or by the text of its bound control.
        if (d.Required && t.trimmed().isEmpty() && ControlText(d.Control).trimmed().isEmpty())
            failure = d.Caption + QStringLiteral("必须有一个值");
        else if (IsKind(d.DataKind, "N") && !t.trimmed().isEmpty()) {
            QString n = t.trimmed();
            // Thousands separators are ignored, so "1,234.50" parses as 1234.50.
            n.remove(QLatin1Char(','));
            bool ok = false;
            n.toDouble(&ok);
            if (!ok)
                failure = d.Caption + QStringLiteral("是错误的数据");
        } else if (IsKind(d.DataKind, "D") && !t.trimmed().isEmpty()) {
            TOrbField asDate = m_fields[c];
            asDate.type = FieldType::Date;
            bool ok = false;
            const QVariant date = TextValue(asDate, t, &ok);
            if (!ok)
                failure = d.Caption + QStringLiteral("是错误的数据");
            else
                m_editBuffer[c] = m_fields[c].type == FieldType::Date
                                      ? date
                                      : QVariant(date.toDate().toString(kShortDateFormat));
        }
        if (!failure.isEmpty()) {
            ShowWarning(failure);
            focusField(d.FieldName, d.Control);
            return false;
        }
    }
    return true;
}

// Builds BaseSQL followed by the conditions joined by " and ", then TailSQL. For example, a "C"
// condition on CODE with "A1" and an "N" condition on AMT with "12" give CODE= followed by the
// quoted A1, then " and AMT=12". FixedValue replaces the field's text.
QString TOrbQuery::checkStatement(const TCheckData &c, bool *skip) const
{
    *skip = false;
    QStringList conditions;
    for (const TCheckCondition &g : c.Conditions) {
        if (g.FieldName.isEmpty() || g.Column.isEmpty())
            continue;
        const QString fieldText = text(g.FieldName);
        // With SkipIfEmpty, an empty field text makes the whole check skipped, even when a
        // FixedValue is set.
        if (fieldText.isEmpty() && c.SkipIfEmpty) {
            *skip = true;
            return QString();
        }
        const QString v = g.FixedValue.isEmpty() ? fieldText : g.FixedValue;
        if (IsKind(g.Kind, "N")) {
            // A blank number becomes NULL; otherwise it is written with up to 15 significant
            // digits.
            conditions << g.Column + QLatin1Char('=') + (v.trimmed().isEmpty() ? QStringLiteral("NULL")
                                                                               : QString::number(TextToNumber(v), 'g', 15));
        } else if (IsKind(g.Kind, "D")) {
            TOrbField asDate;
            asDate.type = FieldType::Date;
            bool ok = false;
            const QVariant d = TextValue(asDate, v, &ok);
            conditions << g.Column + QLatin1Char('=')
                              + (ok ? DateLiteral(d.toDate()) : QStringLiteral("NULL"));
        } else {
            conditions << g.Column + QLatin1Char('=') + QuotedStr(v);
        }
    }
    return c.BaseSQL + conditions.join(QStringLiteral(" and ")) + c.TailSQL;
}

bool TOrbQuery::runChecks()
{
    if (!m_checkData)
        return true;
    const bool isNew = m_state == DataSetState::Insert;
    for (const TCheckData &c : *m_checkData) {
        if (c.BaseSQL.trimmed().isEmpty() || !hasField(c.FieldName))
            continue;
        // On insert every check runs. On edit a check counts as changed only when a condition
        // field's text differs from the OldValue remembered for it.
        bool changed = isNew;
        for (const TCheckCondition &g : c.Conditions)
            if (!g.FieldName.isEmpty() && !g.Column.isEmpty() && text(g.FieldName) != g.OldValue)
                changed = true;
        // Checks that a row must not exist are skipped for unchanged records; checks that a row
        // must exist always run.
        if (c.MustNotExist && !changed)
            continue;
        bool skip = false;
        QString sql = checkStatement(c, &skip);
        if (skip)
            continue;
        QVariantList row;
        bool found = false;
        auto run = [&] {
            QSqlQuery q = Database::Exec(sql);
            found = q.next();
            row.clear();
            if (found)
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
        };
        try {
            run();
            // A taken key is regenerated once and the check is run again with the new value.
            if (c.MustNotExist && found && !c.NoRemake && RemakeKey(c.FieldName)) {
                sql = checkStatement(c, &skip);
                run();
            }
        } catch (const EAbort &) {
            // EAbort is rethrown so the abort reaches the caller; other standard exceptions fail
            // the check with a warning.
            throw;
        } catch (const std::exception &) {
            ShowWarning(QStringLiteral("数据库操作过程发生错误"));
            return false;
        }
        // A generated key that is still taken (a time stamp within the same
        // second) is made unique when the row is written, inside its transaction.
        if (c.MustNotExist && found && isNew && holdsGeneratedKey(c.FieldName))
            found = false;
        const bool failed = c.MustNotExist ? found : !found;
        if (failed) {
            if (c.AskOnly) {
                // Answers are kept by statement text, so the same question is asked only once,
                // while a changed value builds a new statement and asks again.
                if (!m_answeredChecks.contains(sql)) {
                    if (!AskYesNo(c.Message)) {
                        focusField(c.FieldName, c.Control);
                        return false;
                    }
                    m_answeredChecks.insert(sql);
                }
            } else {
                if (!c.Message.isEmpty())
                    ShowWarning(c.Message);
                focusField(c.FieldName, c.Control);
                return false;
            }
        }
        if (!c.MustNotExist && found && !c.FillFields.isEmpty()) {
            const QStringList names = c.FillFields.split(QLatin1Char(','));
            // The found row's columns are copied by position into the comma-separated FillFields;
            // for example, "NAME, RATE" takes columns 0 and 1.
            for (int i = 0; i < names.size() && i < row.size(); ++i)
                if (hasField(names[i].trimmed()))
                    setValue(names[i].trimmed(), row[i]);
        }
    }
    return true;
}

void TOrbQuery::rememberCheckValues()
{
    if (!m_checkData)
        return;
    for (TCheckData &c : *m_checkData) {
        if (c.BaseSQL.trimmed().isEmpty() || !hasField(c.FieldName))
            continue;
        for (TCheckCondition &g : c.Conditions)
            if (!g.FieldName.isEmpty() && !g.Column.isEmpty())
                g.OldValue = text(g.FieldName);
    }
}

void TOrbQuery::forgetCheckValues()
{
    if (!m_checkData)
        return;
    // Clears the remembered values, so an edited record no longer matches them and its checks run.
    for (TCheckData &c : *m_checkData)
        for (TCheckCondition &g : c.Conditions)
            g.OldValue.clear();
}

} // namespace Orb
