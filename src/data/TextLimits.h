#pragma once
// Text columns hold at most their width in GBK bytes (a Chinese character
// takes two) on both engines: the write path refuses a longer text before it
// reaches the database, whichever window, command or import gave it.

#include <QString>

namespace Orb {

// The column's limit in GBK bytes; 0 when the column is not a text column of
// a known table (memos and unknown columns have no limit here).
int TextColumnLimit(const QString &table, const QString &column);

// The refusal naming the field by its caption when the text is longer than
// the column, or empty text when it fits.
QString TextLimitRefusal(const QString &table, const QString &column, const QString &caption,
                         const QString &text);

} // namespace Orb
