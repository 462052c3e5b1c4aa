/*
 * Shows a code and name hierarchy as a one-column tree whose children are read only when a node is
 * expanded. addItem gives every item a heap record, linked at the head of the list starting at
 * m_first and reached through DataRole. When the count template says the node has children,
 * addItem also adds a marked placeholder child so the node shows an expand button. Expanding goes
 * through Hook's itemExpanded connection or a direct loadChildren call. It swaps the placeholder
 * for real children and refreshes the icons. Records are freed together with their items, so the
 * list and the items must always change together.
 */
#include "components/OrbTreeView.h"

#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"

#include <QPainter>
#include <QSqlQuery>
#include <QStyledItemDelegate>

namespace Orb {

namespace {

// Item-data roles in column 0: the node's record pointer stored as an integer, the placeholder
// mark, and the image index last chosen.
constexpr int DataRole = Qt::UserRole + 1;
constexpr int PlaceholderRole = Qt::UserRole + 2;
constexpr int ImageRole = Qt::UserRole + 3;
// Only the caption of the placeholder row; hasPlaceholder and setImages recognise it by
// PlaceholderRole, not by this text.
const QString kPlaceholder = QStringLiteral("temp");

class DrawDelegate : public QStyledItemDelegate {
public:
    explicit DrawDelegate(TOrbTreeView *tree) : QStyledItemDelegate(tree), m_tree(tree) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The selection colours come from the view's palette (see paintEvent).
        QStyledItemDelegate::paint(p, option, index);
        // The handler is optional; it runs after the standard drawing, so whatever it paints in
        // option.rect lies on top.
        if (m_tree->OnCustomDrawItem)
            m_tree->OnCustomDrawItem(m_tree, m_tree->itemFromIndex(index), p, option.rect);
    }

private:
    TOrbTreeView *m_tree;
};

// Depth by counting ancestors: a top-level item is 0, its children 1, their children 2; used as
// the image index when ImageIndexIsLevel is set.
int Level(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

} // namespace

TOrbTreeView::TOrbTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new DrawDelegate(this));
}

TOrbTreeView::~TOrbTreeView()
{
    ClearTree();
}

void TOrbTreeView::paintEvent(QPaintEvent *event)
{
    // SelectColor is a plain field: the palette catches up before painting,
    // so the whole selected row, branch area included, shows one colour.
    if (palette().color(QPalette::Highlight) != SelectColor) {
        QPalette p = palette();
        p.setColor(QPalette::Highlight, SelectColor);
        p.setColor(QPalette::HighlightedText, Qt::white);
        // Written only when the colour differs, so the palette is not replaced on every paint.
        setPalette(p);
    }
    QTreeWidget::paintEvent(event);
}

void TOrbTreeView::SetTreeSQL(int which, const QString &sql, int digits, const QString &suffix,
                              const QString &kind, const QString &tail)
{
    // Any value of which other than 0 selects the count template.
    TTreeTemplate &t = which == 0 ? m_children : m_count;
    // The count template never keeps a suffix or digit count; only the children template, which
    // also builds the captions, stores them.
    t = TTreeTemplate{sql, tail, kind, which == 0 ? suffix : QString(), which == 0 ? digits : 0};
}

void TOrbTreeView::Hook()
{
    // Connecting twice would call each handler twice per signal, so the connections are made only
    // once.
    if (m_hooked)
        return;
    m_hooked = true;
    connect(this, &QTreeWidget::itemExpanded, this, &TOrbTreeView::expanded);
    // Collapsing keeps the loaded children; only the icons change.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *n) { setImages(n); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { selectionChanged(current); });
}

// --- records ---------------------------------------------------------------------------------

TTreeData *TOrbTreeView::nodeData(const QTreeWidgetItem *node) const
{
    // Items without a record, such as the placeholder, hold no DataRole value and give null.
    return node ? reinterpret_cast<TTreeData *>(node->data(0, DataRole).value<quintptr>())
                : nullptr;
}

bool TOrbTreeView::hasPlaceholder(const QTreeWidgetItem *node) const
{
    // True only for exactly one child carrying the mark, so a node that already has real children
    // never counts as unread.
    return node && node->childCount() == 1 && node->child(0)->data(0, PlaceholderRole).toBool();
}

int TOrbTreeView::recordCount() const
{
    int n = 0;
    for (TTreeData *d = m_first; d; d = d->Next)
        ++n;
    return n;
}

// The record is spliced out of both neighbours, and the head moves on when it has no Prior; the
// item that pointed at it must not use the pointer afterwards.
void TOrbTreeView::unlink(TTreeData *d)
{
    if (d->Prior)
        d->Prior->Next = d->Next;
    else
        m_first = d->Next;
    if (d->Next)
        d->Next->Prior = d->Prior;
    delete d;
}

// Children are freed first, depth first, so the whole subtree's records leave the list.
void TOrbTreeView::freeRecords(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        freeRecords(node->child(i));
    if (TTreeData *d = nodeData(node)) {
        // The role is cleared before the record is deleted, so the item never holds a dangling
        // pointer.
        node->setData(0, DataRole, QVariant());
        unlink(d);
    }
}

// --- adding -------------------------------------------------------------------------------------

QTreeWidgetItem *TOrbTreeView::addItem(QTreeWidgetItem *parent, const QString &caption,
                                       const QString &code, const QString &name)
{
    auto *d = new TTreeData;
    d->Code = code;
    d->Name = name;
    // New records are pushed at the head, which keeps the list newest first.
    d->Next = m_first;
    if (m_first)
        m_first->Prior = d;
    m_first = d;
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, caption);
    item->setData(0, DataRole, QVariant::fromValue(quintptr(d)));
    // A new item gets the placeholder check only when it is top-level or its parent carries a
    // record.
    if (!parent || nodeData(parent))
        addPlaceholderIfNeeded(item);
    setImages(item);
    return item;
}

void TOrbTreeView::addPlaceholderIfNeeded(QTreeWidgetItem *node)
{
    // Count kind "A" gives every node a placeholder without asking the database.
    bool add = m_count.kind == QLatin1String("A");
    if (!add && m_count.isSet() && !DataBaseName.isEmpty()) {
        const QString code = nodeData(node)->Code;
        // For example, a count query for this node's code that returns 3 adds the placeholder; 0
        // leaves the node a leaf. The record always exists here because addItem stores it first.
        add = GetSqlNumber(TreeStatement(m_count, code, false)) > 0;
    }
    if (!add)
        return;
    auto *temp = new QTreeWidgetItem(node);
    temp->setText(0, kPlaceholder);
    temp->setData(0, PlaceholderRole, true);
}

QTreeWidgetItem *TOrbTreeView::BuildRoot()
{
    // Any existing tree is discarded first, even when the root is then refused.
    ClearTree();
    if (RootID.isEmpty() || RootName.isEmpty()) {
        ShowWarningOn(nullptr, QStringLiteral("没有节点ID或没有节点名称，不能建立节点"));
        return nullptr;
    }
    return addItem(nullptr, RootName, RootID, RootName);
}

QTreeWidgetItem *TOrbTreeView::AddNode(QTreeWidgetItem *parent, const QString &name,
                                       const QString &code)
{
    // A parent still holding its placeholder is refused, because its children are read on
    // expansion and hasPlaceholder requires the placeholder to be the only child.
    if (!parent || hasPlaceholder(parent))
        return nullptr;
    QTreeWidgetItem *node = addItem(parent, name, code, name);
    // The parent may change from the leaf icon to the icon for a node with children.
    setImages(parent);
    return node;
}

// --- expanding ----------------------------------------------------------------------------------

void TOrbTreeView::expanded(QTreeWidgetItem *node)
{
    Guarded([&] { loadChildren(node); }, this);
}

void TOrbTreeView::loadChildren(QTreeWidgetItem *node)
{
    if (!node->isExpanded()) {
        // When hooked, setExpanded re-enters loadChildren through expanded with the node now open,
        // so returning here prevents loading twice; unhooked, loading continues inline.
        node->setExpanded(true);   // comes back here through itemExpanded when hooked
        if (m_hooked)
            return;
    }
    // Already read, or never had a placeholder: only the icons need refreshing.
    if (!hasPlaceholder(node)) {
        setImages(node);
        return;
    }
    // OnExpanding runs while the placeholder is still present.
    if (OnExpanding)
        OnExpanding(this, node);
    // The placeholder is deleted before any child is added, so it never sits among the real
    // children.
    delete node->takeChild(0);
    TTreeData *d = nodeData(node);
    // The placeholder is already gone, so a node without a record is left showing no children.
    if (!d) {
        ShowWarningOn(nullptr, QStringLiteral("节点空"));
        return;
    }
    // Children sql "A" gives every expanded node the same MemoryItems children, each pair read as
    // (name, code).
    if (m_children.sql == QLatin1String("A")) {
        for (const auto &pair : MemoryItems)
            addItem(node, TreeCaption(m_children, pair.first), pair.second, pair.first);
    } else if (m_children.isSet()) {
        // Column 0 of each row is the child's code and column 1 its name; each child gets its own
        // placeholder check in addItem.
        auto q = OpenSql(TreeStatement(m_children, d->Code, true));
        while (q->next()) {
            const QString code = q->value(0).toString();
            const QString name = q->value(1).toString();
            addItem(node, TreeCaption(m_children, name), code, name);
        }
    }
    setImages(node);
}

// --- images -------------------------------------------------------------------------------------

void TOrbTreeView::setImage(QTreeWidgetItem *node, int index)
{
    node->setData(0, ImageRole, index);
    // The index is stored even when Images has no icon at that position; for example, with only
    // two icons a leaf (index 2) shows none.
    node->setIcon(0, index >= 0 && index < Images.size() ? Images[index] : QIcon());
}

void TOrbTreeView::setImages(QTreeWidgetItem *node)
{
    if (!node || node->data(0, PlaceholderRole).toBool())
        return;
    if (ImageIndexIsLevel)
        setImage(node, Level(node));
    else if (node->childCount() == 0)
        setImage(node, 2);
    else
        setImage(node, node->isExpanded() ? 1 : 0);
    // Child icons are refreshed only while the node is expanded and they are visible; placeholders
    // are skipped.
    if (node->isExpanded())
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *c = node->child(i);
            if (c->data(0, PlaceholderRole).toBool())
                continue;
            if (ImageIndexIsLevel)
                setImage(c, Level(c));
            else
                setImage(c, c->childCount() == 0 ? 2 : (c->isExpanded() ? 1 : 0));
        }
}

// --- names, deleting, clearing ------------------------------------------------------------------

QString TOrbTreeView::NodeCode(const QTreeWidgetItem *node) const
{
    const TTreeData *d = nodeData(node);
    return d ? d->Code : QString();
}

QString TOrbTreeView::NodeName(const QTreeWidgetItem *node) const
{
    const TTreeData *d = nodeData(node);
    return d ? d->Name : QString();
}

void TOrbTreeView::SetNodeName(QTreeWidgetItem *node, const QString &name)
{
    if (TTreeData *d = nodeData(node))
        d->Name = name;
}

void TOrbTreeView::RenameByCode(const QString &code, const QString &caption)
{
    // Every item in the whole tree with the code gets the caption; the record's Name is not
    // changed.
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        if (NodeCode(*it) == code)
            (*it)->setText(0, caption);
}

bool TOrbTreeView::DeleteNode(QTreeWidgetItem *node, bool withChildren)
{
    if (!node)
        return false;
    // A placeholder counts as a child, so an unread node with children is refused as well.
    if (!withChildren && node->childCount() > 0) {
        ShowWarningOn(nullptr, QStringLiteral("请先删除该节点的子节点"));
        return false;
    }
    QTreeWidgetItem *parent = node->parent();
    // Records are freed before the item is deleted, because deleting the item does not touch the
    // list.
    freeRecords(node);
    delete node;
    if (parent)
        setImages(parent);
    return true;
}

void TOrbTreeView::ClearTree()
{
    try {
        // Signals are blocked so clear() does not report a current-item change to OnChange; the
        // earlier blocking state is restored.
        const bool blocked = blockSignals(true);
        clear();
        blockSignals(blocked);
        // Unlinks every record still in the list, so it ends empty.
        while (m_first)
            unlink(m_first);
    } catch (...) {
        ShowWarningOn(nullptr, QStringLiteral("节点数据清除过程发生错误"));
    }
}

void TOrbTreeView::selectionChanged(QTreeWidgetItem *current)
{
    // SetColor is one-shot: it swallows one change without calling OnChange and then resets.
    if (SetColor) {
        SetColor = false;
        return;
    }
    if (OnChange)
        OnChange(this, current);
}

} // namespace Orb
