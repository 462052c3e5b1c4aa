#pragma once
// TOrbAppPopForm: a modal list with a footer grid and its own query, used to
// pick and maintain records. A new one has the add right only; an opener
// copies its rights into it unless the list has names of its own.

#include "forms/OrbBaseForm.h"

class QFrame;
class QPushButton;

namespace Orb {

class TOrbNDBGrid;

class TOrbAppPopForm : public TOrbBaseForm {
    Q_OBJECT
public:
    explicit TOrbAppPopForm(QWidget *owner = nullptr);

    QFrame *Panel2;
    QFrame *Panel3;
    QPushButton *button_cancel;
    QPushButton *button_save;
    QPushButton *button_edit;
    QPushButton *button_delete;
    QPushButton *button_add;
    QPushButton *button_close;
    QPushButton *button_find;
    QPushButton *Button_Print;
    QPushButton *button_Ok;
    TOrbNDBGrid *DBGrid;
    TOrbQuery *Query;
    TOrbDataSource *DS;

    void InitQuery(TOrbQuery *query) override;
    void InitDataSource(TOrbDataSource *source) override;

    virtual void AddClick();
    virtual void EditClick();
    virtual void DeleteClick();
    virtual void SaveClick();
    virtual void CancelClick();
    virtual void FindClick() {}
    virtual void PrintClick() {}
    virtual void OkClick();

    bool CanClose() override;

protected:
    void FirstShow() override;
    void showEvent(QShowEvent *event) override;
};

} // namespace Orb
