#pragma once
// 自定义纸张大小设置窗口: a paper size of the user's own, in millimetres,
// given to a template as its page size in page pixels.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Orb {

struct ReportHeader;

class TSetPrintPaperForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetPrintPaperForm(QWidget *parent = nullptr);

    int WidthMm() const;
    int HeightMm() const;
    // The template's paper: user size (code 256), upright, the page size
    // in page pixels and the paper's length and width in tenths of a mm.
    void ApplyTo(ReportHeader &header) const;

    QLineEdit *Edit_Height;
    QLineEdit *Edit_Width;
    QPushButton *Button_Ok;
    QPushButton *Button_Close;

private:
    void okClick();
};

} // namespace Orb
