#pragma once
// The first sheet of an Excel 97–2003 workbook (.xls) as rows of cell texts,
// read through FreeXL (Debian's libfreexl): a small C library that only
// reads, with no dependency beyond iconv, which is all an import needs.
// Numbers come as the shortest decimal that names them; dates as 2026-01-05.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Orb {

std::optional<QList<QStringList>> ReadXlsRows(const QString &path, QString *error);

} // namespace Orb
