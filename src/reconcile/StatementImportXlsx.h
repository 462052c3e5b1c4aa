#pragma once
// The first sheet of an .xlsx workbook as rows of cell texts: the zip's
// central directory, raw deflate through zlib, the shared strings and the
// sheet through QXmlStreamReader. Numbers come as the shortest decimal that
// names them (1234.56, never 1234.5599999999999).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Orb {

std::optional<QList<QStringList>> ReadXlsxRows(const QByteArray &zip, QString *error);

} // namespace Orb
