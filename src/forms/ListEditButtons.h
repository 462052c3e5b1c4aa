#pragma once
// The buttons of a list whose rows are added, edited and deleted in place
// (增加[F5] … 全部数据, 确定[F3], 关闭[F12]), bound to the list's data source,
// and the keys that press them.

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace Orb {

class TOrbDataSource;
class TOrbQuery;

struct ListEditButtons {
    ListEditButtons(QWidget *owner, TOrbDataSource *source);

    // The row under the list: the editing buttons, OK and close at the right.
    QHBoxLayout *row() const;
    // The button a function key presses (F3 only while browsing); nullptr
    // for any other key.
    QPushButton *forKey(int key, bool browsing) const;
    // Add, edit and cancel on the query: the entry field takes the focus
    // for typing, the grid again once the change is dropped.
    void connectEditing(TOrbQuery *query, QWidget *entry, QWidget *grid) const;

    QPushButton *add, *edit, *remove, *save, *cancel, *ok, *close, *all;
};

// The colours and rights of such a list's data source, once it is shown.
void StartListSource(TOrbDataSource *source);

} // namespace Orb
