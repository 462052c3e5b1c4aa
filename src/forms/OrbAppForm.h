#pragma once
// TOrbAppForm: a base window with the standard tool bar and its function
// keys F5 to F12.

#include "forms/OrbBaseForm.h"

class QFrame;
class QToolButton;

namespace Orb {

class TOrbAppForm : public TOrbBaseForm {
    Q_OBJECT
public:
    explicit TOrbAppForm(QWidget *owner = nullptr);

    QFrame *CoolBar1;
    QFrame *ToolBar1;
    QToolButton *button_add;
    QToolButton *button_edit;
    QToolButton *button_delete;
    QToolButton *button_save;
    QToolButton *button_cancel;
    QToolButton *button_find;
    QToolButton *button_First;
    QToolButton *button_Prior;
    QToolButton *button_next;
    QToolButton *button_Last;
    QToolButton *Button_Other;
    QToolButton *button_check;
    QToolButton *button_print;
    QToolButton *button_close;

protected:
    void showEvent(QShowEvent *event) override;
    // The save button's own step: the edit being typed in hands over its
    // text as the focus moves to the tool bar.
    void SaveStep();
    // A button of the window's own on the tool bar, right after `after`,
    // looking like the standard ones.
    QToolButton *AddToolButton(const char *name, const QString &caption, const QString &tip,
                               QToolButton *after);

private:
    QToolButton *addButton(const char *name, const QString &caption);
};

} // namespace Orb
