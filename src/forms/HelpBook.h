#pragma once
// The help book: HTML pages in one directory, read without a widget. Each page
// names the windows it describes (by objectName) and its index words in
// <meta> tags; index.html lists the pages in reading order (the contents).
//
//   <meta name="orb-windows" content="MoneyIntoOutForm,EditIntoOutMoneyForm">
//   <meta name="keywords" content="审核,日记账">

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Orb {

struct HelpPage {
    QString file;          // "journal.html"
    QString title;         // its <title>
    QStringList windows;   // objectNames of the windows it describes
    QStringList keywords;  // index words
    QString text;          // the plain text, for the search
};

class HelpBook {
public:
    // Reads every *.html of `dir`; an empty book when the directory is missing.
    explicit HelpBook(const QString &dir);

    QString Dir() const { return m_dir; }
    bool IsEmpty() const { return m_pages.isEmpty(); }
    const QList<HelpPage> &Pages() const { return m_pages; }
    const HelpPage *Page(const QString &file) const;

    // The pages index.html links to, in its order.
    QStringList Contents() const;
    // "word" -> page file, sorted by the word.
    QList<QPair<QString, QString>> Index() const;
    // Pages whose text holds every blank-separated word of `query`.
    QStringList Search(const QString &query) const;
    // The page of a window by its objectName; empty when none.
    QString PageForWindow(const QString &objectName) const;
    // "page.html -> target" for each link to a page or anchor that is missing.
    QStringList BrokenLinks() const;

private:
    QString m_dir;
    QList<HelpPage> m_pages;
    QHash<QString, QString> m_sources;   // file -> HTML
};

} // namespace Orb
