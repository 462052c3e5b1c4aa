/*
 * Creates the eight buttons of an in-place editable list and gives the five editing buttons and
 * 全部数据 to the list's data source, which then drives their state. row() lays the buttons out,
 * forKey maps function keys to them for the owner's key handling, connectEditing wires add, edit
 * and cancel to a query, and StartListSource sets rights and colours on the source once the list
 * is shown.
 */
#include "forms/ListEditButtons.h"

#include "components/OrbDataSource.h"
#include "components/OrbQueryUnit.h"
#include "data/ErrorTranslation.h"
#include "forms/FormButtons.h"
#include "rights/OrbColors.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace Orb {

ListEditButtons::ListEditButtons(QWidget *owner, TOrbDataSource *source)
    : add(PopButton(owner, "button_add", QStringLiteral("增加[F5]"))),
      edit(PopButton(owner, "button_edit", QStringLiteral("编辑[F6]"))),
      remove(PopButton(owner, "button_delete", QStringLiteral("删除[F7]"))),
      save(PopButton(owner, "button_save", QStringLiteral("保存[F8]"))),
      cancel(PopButton(owner, "button_cancel", QStringLiteral("取消[F9]"))),
      ok(PopButton(owner, "button_Ok", QStringLiteral("确定[F3]"))),
      close(PopButton(owner, "button_close", QStringLiteral("关闭[F12]"))),
      all(PopButton(owner, "button_All", QStringLiteral("全部数据")))
{
    // The source receives the buttons it enables by its state. OK and close are never given to it.
    source->Button_Add = add;
    source->Button_Edit = edit;
    source->Button_Delete = remove;
    source->Button_Save = save;
    source->Button_Cancel = cancel;
    // Reading the list again would drop a row being edited.
    source->SpeedButton1 = all;
}

QHBoxLayout *ListEditButtons::row() const
{
    // Each call builds a new layout, owned by whichever widget or layout it is installed in.
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add, edit, remove, save, cancel, all})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    return buttons;
}

QPushButton *ListEditButtons::forKey(int key, bool browsing) const
{
    switch (key) {
    case Qt::Key_F5: return add;
    case Qt::Key_F6: return edit;
    case Qt::Key_F7: return remove;
    case Qt::Key_F8: return save;
    case Qt::Key_F9: return cancel;
    // When not browsing, F3 gives nullptr and so presses nothing.
    case Qt::Key_F3: return browsing ? ok : nullptr;
    case Qt::Key_F12: return close;
    default: return nullptr;
    }
}

void ListEditButtons::connectEditing(TOrbQuery *query, QWidget *entry, QWidget *grid) const
{
    // Each connection uses the query as its context, so it goes away when the query is destroyed.
    QObject::connect(add, &QPushButton::clicked, query, [query, entry] {
        Guarded([&] {
            query->AppendRecord();
            entry->setFocus();
        });
    });
    QObject::connect(edit, &QPushButton::clicked, query, [query, entry] {
        Guarded([&] {
            // Edit does nothing on a closed or empty query, and the focus stays where it was.
            if (query->Active() && !query->IsEmpty()) {
                query->EditRecord();
                entry->setFocus();
            }
        });
    });
    QObject::connect(cancel, &QPushButton::clicked, query, [query, grid] {
        Guarded([&] { query->CancelRecord(); });
        // The grid gets the focus outside the guarded block, so it runs after Guarded returns.
        grid->setFocus();
    });
}

void StartListSource(TOrbDataSource *source)
{
    // State-change handling and rights come first; ChangeColor then applies the colours set just
    // before it.
    source->ActiveColor = true;
    source->InitStateChange();
    source->ApplyRights();
    source->EditColor = FromTColor(kEditColor);
    source->BrowseColor = FromTColor(kChildColor);
    source->ColorOnFocus = FromTColor(kColorOnFocus);
    source->ChangeColor();
}

} // namespace Orb
