#pragma once
// TOrbDForm: the standard data window. One query with its data source bound
// to the tool bar, the standard add, edit, delete, save, cancel, navigation
// and verify steps, and the rights read when the window is first shown.
// A business window builds its controls in Panel1, sets ComposeName and
// ProgramName, gives Query its SQL, table and record rules, and may extend
// a step by overriding it (calling the standard one).

#include "forms/OrbAppForm.h"

class QFrame;

namespace Orb {

class TOrbDForm : public TOrbAppForm {
    Q_OBJECT
public:
    explicit TOrbDForm(QWidget *owner = nullptr);

    QFrame *Panel1;
    TOrbQuery *Query;
    TOrbDataSource *DS;

    // The tool bar's steps; each runs inside the abort guard when pressed.
    virtual void AddClick();
    virtual void EditClick();
    virtual void DeleteClick();
    virtual void SaveClick();
    virtual void CancelClick();
    virtual void FindClick() {}
    virtual void PrintClick() {}
    virtual void CheckClick();
    virtual void FirstClick();
    virtual void PriorClick();
    virtual void NextClick();
    virtual void LastClick();

protected:
    void FirstShow() override;
    // Refuses navigation on an empty query; false when refused.
    bool HasRecords();
};

} // namespace Orb
