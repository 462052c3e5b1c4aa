/*
 * Builds the standard tool-bar window: a raised CoolBar1 frame holding ToolBar1, whose horizontal
 * layout gets fourteen tool buttons in order followed by a stretch, with the four move buttons and
 * 补充 hidden. F5 to F12 are registered in the base form's key table for their buttons. Saving and
 * showing both move the focus to ToolBar1, and saving also clears IsCheck, which 确认 sets.
 * AddToolButton lets a derived window place its own button right after a given one.
 */
#include "forms/OrbAppForm.h"

#include "rights/WidgetTag.h"

#include <QFrame>
#include <QToolButton>
#include <QBoxLayout>

namespace Orb {

TOrbAppForm::TOrbAppForm(QWidget *owner) : TOrbBaseForm(owner)
{
    CoolBar1 = new QFrame(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    CoolBar1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ToolBar1 = new QFrame(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Takes the focus so that the edit being typed in hands over its text.
    ToolBar1->setFocusPolicy(Qt::StrongFocus);
    auto *buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    auto *barLayout = new QVBoxLayout(CoolBar1);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(ToolBar1);

    button_add = addButton("button_add", QStringLiteral("增加F5"));
    button_edit = addButton("button_edit", QStringLiteral("编辑F6"));
    button_delete = addButton("button_delete", QStringLiteral("删除F7"));
    button_save = addButton("button_save", QStringLiteral("保存F8"));
    button_cancel = addButton("button_cancel", QStringLiteral("取消F9"));
    button_find = addButton("button_find", QStringLiteral("查找F10"));
    button_First = addButton("button_First", QStringLiteral("头一条"));
    button_Prior = addButton("button_Prior", QStringLiteral("前一条 "));
    button_next = addButton("button_next", QStringLiteral("下一条"));
    button_Last = addButton("button_Last", QStringLiteral("末一条"));
    Button_Other = addButton("Button_Other", QStringLiteral("补充"));
    button_check = addButton("button_check", QStringLiteral("确认"));
    button_print = addButton("button_print", QStringLiteral("打印F11"));
    button_close = addButton("button_close", QStringLiteral("关闭F12"));
    // These start hidden; a derived window can show the ones it uses.
    for (QToolButton *b : {button_First, button_Prior, button_next, button_Last, Button_Other})
        b->hide();
    // Buttons added later by addButton land to the right of this stretch; AddToolButton moves its
    // own button back next to `after`.
    static_cast<QHBoxLayout *>(ToolBar1->layout())->addStretch();
    SetWidgetTag(button_check, 1);
    SetWidgetTag(button_close, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);

    // F3 is not bound here. A bound key presses its button only while the button is enabled and
    // visible.
    const std::pair<int, QToolButton *> keys[] = {
        {Qt::Key_F5, button_add},    {Qt::Key_F6, button_edit},  {Qt::Key_F7, button_delete},
        {Qt::Key_F8, button_save},   {Qt::Key_F9, button_cancel}, {Qt::Key_F10, button_find},
        {Qt::Key_F11, button_print}, {Qt::Key_F12, button_close}};
    for (const auto &[key, button] : keys)
        BindKey(key, button);

    connect(button_save, &QToolButton::clicked, this, [this] { SaveStep(); });
    connect(button_check, &QToolButton::clicked, this, [this] { IsCheck = true; });
    connect(button_close, &QToolButton::clicked, this, [this] { close(); });
}

QToolButton *TOrbAppForm::addButton(const char *name, const QString &caption)
{
    auto *b = new QToolButton(ToolBar1);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    // With NoFocus, clicking a button leaves the focus where it was; only ToolBar1 takes it, on
    // save and on show.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(52, 24);
    ToolBar1->layout()->addWidget(b);
    return b;
}

QToolButton *TOrbAppForm::AddToolButton(const char *name, const QString &caption,
                                        const QString &tip, QToolButton *after)
{
    QToolButton *b = addButton(name, caption);
    b->setToolTip(tip);
    auto *bar = static_cast<QBoxLayout *>(ToolBar1->layout());
    bar->removeWidget(b);
    // The index is looked up after the removal. If `after` is not in the bar, indexOf gives -1 and
    // the button goes to position 0.
    bar->insertWidget(bar->indexOf(after) + 1, b);
    return b;
}

void TOrbAppForm::SaveStep()
{
    // Clears the flag that the 确认 button sets, then moves the focus so the edit hands over its
    // text.
    IsCheck = false;
    ToolBar1->setFocus();
}

void TOrbAppForm::showEvent(QShowEvent *event)
{
    TOrbBaseForm::showEvent(event);
    // A derived window that hides CoolBar1 keeps its default focus on showing.
    if (CoolBar1->isVisible())
        ToolBar1->setFocus();
}

} // namespace Orb
