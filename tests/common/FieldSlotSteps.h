#pragma once
// The user's steps in 字段选择窗口 of a field layout's settings window.

#include "cashier/SelectFieldSlotForm.h"
#include "components/OrbEdits.h"
#include "ui/DialogRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace OrbTest {

// Types the caption (Chinese through the input method); empty text clears it.
inline void TypeCaption(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
        return;
    }
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
}

// In the slot dialog: a caption, an item and an input choice, then 确定.
inline Orb::DialogHandler Define(const QString &caption, const QString &item,
                                 const QString &input = {}, bool *accepted = nullptr)
{
    return [=](QDialog *d) {
        auto *f = static_cast<Orb::TSelectFieldSlotForm *>(d);
        TypeCaption(f->OrbEdit1, caption);
        if (!item.isEmpty() && f->OrbComboBox1->isEnabled())
            f->OrbComboBox1->setCurrentText(item);
        if (!input.isEmpty() && f->OrbComboBox2->isEnabled())
            f->OrbComboBox2->setCurrentText(input);
        f->Button_ok->click();
        if (accepted)
            *accepted = !d->isVisible();
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    };
}

} // namespace OrbTest
