/*
 * Loads every .html file of one folder, in file-name order, into page records holding the title,
 * the window names of the orb-windows meta tag, the keywords and the plain text, and keeps each
 * raw source by file name. Contents, Index, Search, PageForWindow and BrokenLinks all work only
 * from these records and sources.
 */
#include "forms/HelpBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace Orb {

namespace {

// Only name before content, both double-quoted with whitespace between, matches; a tag written the
// other way gives an empty string. The name is regex-escaped.
QString MetaContent(const QString &html, const QString &name)
{
    const QRegularExpression re(QStringLiteral("<meta\\s+name=\"%1\"\\s+content=\"([^\"]*)\"")
                                    .arg(QRegularExpression::escape(name)));
    return re.match(html).captured(1);
}

// Items are split on commas, trimmed, and blanks are dropped, so " a, ,b " gives ["a", "b"].
QStringList CommaList(const QString &text)
{
    QStringList items;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

// The text a reader sees: tags, the head and entities out.
QString PlainText(const QString &html)
{
    QString body = html;
    // The head goes first, so title and meta text do not count as page text; the greedy match runs
    // from the first <head> to the last </head>.
    body.remove(QRegularExpression(QStringLiteral("<head>.*</head>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    // Tags become spaces so the words either side do not join, and &amp; is decoded last so
    // "&amp;lt;" ends as "&lt;".
    body.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    body.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    body.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    body.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return body.simplified();
}

QStringList Links(const QString &html)
{
    // Only double-quoted href values, in document order, with duplicates kept.
    static const QRegularExpression re(QStringLiteral("href=\"([^\"]+)\""));
    QStringList links;
    for (auto it = re.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

} // namespace

HelpBook::HelpBook(const QString &dir) : m_dir(dir)
{
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        QFile f(QDir(dir).filePath(file));
        // An unreadable file gets neither a page record nor a source.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(f.readAll());
        static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
        m_sources.insert(file, html);
        m_pages << HelpPage{file, title.match(html).captured(1).trimmed(),
                            CommaList(MetaContent(html, QStringLiteral("orb-windows"))),
                            CommaList(MetaContent(html, QStringLiteral("keywords"))),
                            PlainText(html)};
    }
}

const HelpPage *HelpBook::Page(const QString &file) const
{
    // A linear search that returns the first match, or null when the file was not loaded.
    for (const HelpPage &p : m_pages)
        if (p.file == file)
            return &p;
    return nullptr;
}

QStringList HelpBook::Contents() const
{
    QStringList pages;
    // Keeps the link order of index.html with anchors cut off, each loaded page once; links to
    // unloaded files are skipped, and a missing index.html gives an empty list.
    for (const QString &link : Links(m_sources.value(QStringLiteral("index.html")))) {
        const QString file = link.section(QLatin1Char('#'), 0, 0);
        if (!file.isEmpty() && Page(file) && !pages.contains(file))
            pages << file;
    }
    return pages;
}

QList<QPair<QString, QString>> HelpBook::Index() const
{
    QList<QPair<QString, QString>> index;
    // One pair for each keyword of each page, sorted by keyword and then by file,
    // case-sensitively.
    for (const HelpPage &p : m_pages)
        for (const QString &word : p.keywords)
            index << qMakePair(word, p.file);
    std::sort(index.begin(), index.end());
    return index;
}

QStringList HelpBook::Search(const QString &query) const
{
    // Every word must occur, ignoring case, somewhere in the title plus text as a substring, so
    // "print" matches "printing". An empty query finds nothing, and hits keep file-name order.
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList found;
    if (words.isEmpty())
        return found;
    for (const HelpPage &p : m_pages) {
        const QString haystack = p.title + QLatin1Char(' ') + p.text;
        if (std::all_of(words.begin(), words.end(), [&](const QString &w) {
                return haystack.contains(w, Qt::CaseInsensitive);
            }))
            found << p.file;
    }
    return found;
}

QString HelpBook::PageForWindow(const QString &objectName) const
{
    // Needs an exact window name, and the first page in file order wins.
    for (const HelpPage &p : m_pages)
        if (p.windows.contains(objectName))
            return p.file;
    return QString();
}

QStringList HelpBook::BrokenLinks() const
{
    QStringList broken;
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        for (const QString &link : Links(it.value())) {
            // External and mailto links are not checked.
            if (link.contains(QLatin1String("://")) || link.startsWith(QLatin1String("mailto:")))
                continue;
            const QString file = link.section(QLatin1Char('#'), 0, 0);
            const QString anchor = link.section(QLatin1Char('#'), 1);
            // A link that is only "#x" is checked against its own page.
            const QString target = file.isEmpty() ? it.key() : file;
            // A target counts as existing if it was loaded or is on disk, but anchors are sought
            // only in loaded sources as a literal id="x", so an anchor in any other file is
            // reported. Each entry reads "page -> link".
            const bool exists = m_sources.contains(target)
                                || QFileInfo::exists(QDir(m_dir).filePath(target));
            const bool anchored = anchor.isEmpty()
                                  || m_sources.value(target).contains(
                                      QStringLiteral("id=\"%1\"").arg(anchor));
            if (!exists || !anchored)
                broken << it.key() + QStringLiteral(" -> ") + link;
        }
    }
    broken.sort();
    return broken;
}

} // namespace Orb
