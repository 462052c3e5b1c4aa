#pragma once
// TOrbBasePopEditShowForm: the modal record editor. It edits the data set
// of the window that opened it (EditDataSet, set before showing), with bit
// buttons for add, edit, delete, save, cancel, print, OK, close and the
// four moves. The opener copies its rights into it unless the editor has
// names of its own.

#include "forms/OrbBaseForm.h"

class QFrame;
class QPushButton;

namespace Orb {

class TOrbBasePopEditShowForm : public TOrbBaseForm {
    Q_OBJECT
public:
    explicit TOrbBasePopEditShowForm(QWidget *owner = nullptr);

    QFrame *Panel1;
    QFrame *Panel2;
    QPushButton *Button_add;
    QPushButton *button_edit;
    QPushButton *button_delete;
    QPushButton *button_save;
    QPushButton *button_cancel;
    QPushButton *Button_Print;
    QPushButton *button_Ok;
    QPushButton *button_close;
    QPushButton *button1_first;
    QPushButton *button1_prior;
    QPushButton *button1_next;
    QPushButton *button1_last;
    TOrbDataSource *DS;

    TOrbQuery *EditDataSet = nullptr;
    bool Added = false;

    virtual void AddClick();
    virtual void EditClick();
    virtual void DeleteClick();
    virtual void SaveClick();
    virtual void CancelClick();
    virtual void PrintClick() {}
    virtual void OkClick();
    virtual void FirstClick();
    virtual void PriorClick();
    virtual void NextClick();
    virtual void LastClick();

    bool CanClose() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool active() const;
};

} // namespace Orb
