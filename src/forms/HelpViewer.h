#pragma once
// The program's own help viewer: the page on the right, and on the left the
// contents, the index and the search of the help book.

#include "forms/HelpBook.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace Orb {

class THelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit THelpViewer(const QString &helpDir, QWidget *parent = nullptr);

    const HelpBook &Book() const { return m_book; }
    // Shows a page of the book by its file name ("index.html").
    void ShowPage(const QString &file);
    QString CurrentPage() const;

    QTabWidget *Tabs;
    QListWidget *ContentsList;   // 目录
    QLineEdit *IndexEdit;        // 索引: typing selects the first word that starts so
    QListWidget *IndexList;
    QLineEdit *SearchEdit;       // 搜索
    QListWidget *SearchList;
    QTextBrowser *Browser;

private:
    void fillContents();
    void fillIndex();
    void runSearch();
    void findInIndex(const QString &start);

    HelpBook m_book;
};

// Opens the help viewer on the page of `window` (by its objectName, then its
// opener's), or on the contents. One viewer serves the whole program; over a
// modal window it opens as that window's child so it can be used.
void ShowHelpFor(QWidget *window, const QString &helpDir);

} // namespace Orb
