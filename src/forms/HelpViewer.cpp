/*
 * Builds the help dialog from a HelpBook read once in the constructor: three tabs of page lists
 * (contents, index, search) beside a QTextBrowser. Each list item keeps its page file under
 * kFileRole, so activating an item in any list goes through ShowPage, which loads that file from
 * the book's directory and selects the matching contents row. ShowHelpFor keeps one viewer alive
 * in a static QPointer. It rebuilds the viewer when the active modal window or the help directory
 * changes, and opens it on the page of the asking window or of its openers, else on index.html.
 */
#include "forms/HelpViewer.h"

#include "data/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace Orb {

namespace {

// Item data role that holds the page's file name. Items without it, such as the "没有找到" line, give
// an empty string, which ShowPage ignores.
constexpr int kFileRole = Qt::UserRole;

// Makes an empty, named page list; the tab or layout it is added to becomes its parent.
QListWidget *PageList(const char *name)
{
    auto *list = new QListWidget;
    list->setObjectName(QLatin1String(name));
    return list;
}

} // namespace

THelpViewer::THelpViewer(const QString &helpDir, QWidget *parent)
    : QDialog(parent, Qt::Window), m_book(helpDir)
{
    // The dialog is its own window (Qt::Window) and non-modal, so the program's other windows stay
    // usable while help is open; m_book is already read when this body runs.
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Orb出纳记账管理系统帮助"));
    setModal(false);
    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("HelpTabs"));
    ContentsList = PageList("ContentsList");
    Tabs->addTab(ContentsList, QStringLiteral("目录"));

    auto *index = new QWidget;
    IndexEdit = new QLineEdit;
    IndexEdit->setObjectName(QStringLiteral("IndexEdit"));
    IndexEdit->setPlaceholderText(QStringLiteral("输入要查的词"));
    IndexList = PageList("IndexList");
    auto *indexLayout = new QVBoxLayout(index);
    indexLayout->addWidget(IndexEdit);
    indexLayout->addWidget(IndexList);
    Tabs->addTab(index, QStringLiteral("索引"));

    auto *search = new QWidget;
    SearchEdit = new QLineEdit;
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setPlaceholderText(QStringLiteral("输入要搜索的文字，按回车"));
    SearchList = PageList("SearchList");
    auto *searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(SearchEdit);
    searchLayout->addWidget(SearchList);
    Tabs->addTab(search, QStringLiteral("搜索"));

    Browser = new QTextBrowser;
    Browser->setObjectName(QStringLiteral("HelpBrowser"));
    // The search path lets the browser resolve relative links and images between pages in the help
    // directory; links with external schemes are opened outside the viewer.
    Browser->setSearchPaths({helpDir});
    Browser->setOpenExternalLinks(true);

    auto *splitter = new QSplitter;
    splitter->addWidget(Tabs);
    splitter->addWidget(Browser);
    // The browser takes any extra width when the window grows; 240 and 620 are only the starting
    // split.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 620});
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    resize(900, 640);

    // Contents and index are filled once from the book, while the search list is refilled on each
    // Enter.
    fillContents();
    fillIndex();
    for (QListWidget *list : {ContentsList, IndexList, SearchList})
        connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            ShowPage(item->data(kFileRole).toString());
        });
    connect(IndexEdit, &QLineEdit::textChanged, this, &THelpViewer::findInIndex);
    connect(SearchEdit, &QLineEdit::returnPressed, this, &THelpViewer::runSearch);
}

void THelpViewer::fillContents()
{
    for (const QString &file : m_book.Contents()) {
        // Each entry shows the page's title and keeps its file for ShowPage.
        auto *item = new QListWidgetItem(m_book.Page(file)->title, ContentsList);
        item->setData(kFileRole, file);
    }
}

void THelpViewer::fillIndex()
{
    for (const auto &[word, file] : m_book.Index()) {
        // An index line reads "word — title", so a word listed by two pages appears twice, once
        // for each page.
        auto *item = new QListWidgetItem(word + QStringLiteral(" — ") + m_book.Page(file)->title,
                                         IndexList);
        item->setData(kFileRole, file);
    }
}

void THelpViewer::findInIndex(const QString &start)
{
    // Only the first line whose text starts with the trimmed prefix is selected, ignoring case.
    // With no match the selection stays where it was, and an empty prefix matches the first line.
    for (int i = 0; i < IndexList->count(); ++i)
        if (IndexList->item(i)->text().startsWith(start.trimmed(), Qt::CaseInsensitive)) {
            IndexList->setCurrentRow(i);
            return;
        }
}

void THelpViewer::runSearch()
{
    // Old results are dropped on every search. When nothing is found, one line without a file role
    // is added, so activating it opens nothing.
    SearchList->clear();
    const QStringList found = m_book.Search(SearchEdit->text());
    for (const QString &file : found) {
        auto *item = new QListWidgetItem(m_book.Page(file)->title, SearchList);
        item->setData(kFileRole, file);
    }
    if (found.isEmpty())
        new QListWidgetItem(QStringLiteral("没有找到：") + SearchEdit->text().simplified(),
                            SearchList);
}

void THelpViewer::ShowPage(const QString &file)
{
    if (file.isEmpty())
        return;
    // The path is built from the book's directory, so it does not depend on the current directory.
    Browser->setSource(QUrl::fromLocalFile(QDir(m_book.Dir()).filePath(file)));
    const HelpPage *page = m_book.Page(file);
    // A file the book does not know gives a null page, and then its file name is shown in the
    // title instead.
    setWindowTitle(QStringLiteral("Orb出纳记账管理系统帮助 — ") + (page ? page->title : file));
    // Pages listed in the contents get their row selected; other pages leave the selection as it
    // was.
    for (int i = 0; i < ContentsList->count(); ++i)
        if (ContentsList->item(i)->data(kFileRole).toString() == file)
            ContentsList->setCurrentRow(i);
}

QString THelpViewer::CurrentPage() const
{
    // The file name of the shown page, without its directory; empty before any page was shown.
    return Browser->source().fileName();
}

namespace {

// The window's page, else that of the window it was opened from.
QString PageOf(const HelpBook &book, QWidget *window)
{
    // The walk goes from the window up through the top-level window of each parent and stops at
    // the first window that has a page. A null window skips the loop and gives index.html.
    for (QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString page = book.PageForWindow(w->objectName());
        if (!page.isEmpty())
            return page;
    }
    return QStringLiteral("index.html");
}

} // namespace

void ShowHelpFor(QWidget *window, const QString &helpDir)
{
    // The QPointer turns null once the viewer is deleted, and closing deletes it because of
    // WA_DeleteOnClose.
    static QPointer<THelpViewer> viewer;
    // A missing directory or index.html gives a warning and no viewer.
    if (helpDir.isEmpty() || !QFileInfo::exists(helpDir + QStringLiteral("/index.html"))) {
        ShowWarning(QStringLiteral("找不到帮助文件：") + helpDir + QStringLiteral("/index.html"));
        return;
    }
    // Over a modal window only its own children take input.
    QWidget *modal = QApplication::activeModalWidget();
    // A viewer under a different parent, or reading another directory, is deleted so the next step
    // rebuilds it under the current modal window, or with no parent when none is open.
    if (viewer && (viewer->parentWidget() != modal || viewer->Book().Dir() != helpDir))
        delete viewer;
    if (!viewer) {
        viewer = new THelpViewer(helpDir, modal);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    // An already-open viewer is also moved to the window's page and brought to the front.
    viewer->ShowPage(PageOf(viewer->Book(), window));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace Orb
