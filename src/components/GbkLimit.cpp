/*
 * Limits a bound line edit to its text column's size in GBK bytes. The edit gets a
 * GbkLengthValidator, which replaces an earlier one of another size. A validator of any other kind
 * is left alone.
 */
#include "components/GbkLimit.h"

#include "components/FieldBinding.h"
#include "components/OrbQueryUnit.h"
#include "data/Gbk.h"

#include <QLineEdit>

namespace Orb {

GbkLengthValidator::GbkLengthValidator(int maxBytes, QObject *parent)
    : QValidator(parent), m_maxBytes(maxBytes)
{
}

QValidator::State GbkLengthValidator::validate(QString &input, int &) const
{
    // Invalid, rather than Intermediate, makes QLineEdit refuse any edit that would go over the
    // byte limit.
    return GbkLength(input) <= m_maxBytes ? Acceptable : Invalid;
}

void GbkLengthValidator::fixup(QString &input) const
{
    input = FromGbk(GbkTruncate(ToGbk(input), m_maxBytes));
}

void LimitToField(QLineEdit *edit, const FieldBinding &binding)
{
    int bytes = 0;
    if (TOrbQuery *q = binding.query())
        if (const TOrbField *f = q->field(binding.field()); f && f->type == FieldType::Text)
            bytes = f->size;
    auto *own = qobject_cast<const GbkLengthValidator *>(edit->validator());
    if (own && own->maxBytes() == bytes)
        return;
    if (!own && edit->validator())
        return;   // the box validates its text itself
    if (own) {
        edit->setValidator(nullptr);
        // The old validator is parented to the edit, so it is detached first and then deleted.
        delete own;
    }
    // A size of 0 (no query, or a non-text field) leaves the edit with no validator.
    if (bytes > 0)
        edit->setValidator(new GbkLengthValidator(bytes, edit));
}

} // namespace Orb
