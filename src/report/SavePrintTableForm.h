#pragma once
// 报表模板标题录入编辑选择窗口: the title a template is stored under.

#include <QDialog>

class QLineEdit;

namespace Orb {

class TSavePrintTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TSavePrintTableForm(const QString &title, QWidget *parent = nullptr);
    QString title() const;
    QLineEdit *PrintNameEdit;

public slots:
    void accept() override;
};

} // namespace Orb
