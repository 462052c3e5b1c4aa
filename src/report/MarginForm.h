#pragma once
// The template-properties dialog: margins in millimetres and the paper of
// the template, written back to the template file on "确定". The designer
// edits the header of the template it holds instead, and may give the
// template a user-defined paper size.

#include "report/ReportDocument.h"

#include <QDialog>
#include <memory>

class QPrinter;
class QSpinBox;
class QLabel;

namespace Orb {

class TMarginForm : public QDialog {
    Q_OBJECT
public:
    explicit TMarginForm(const QString &templateFile, QWidget *parent = nullptr);
    // The designer's: edits a copy of the header; read it back after "确定".
    explicit TMarginForm(const ReportHeader &header, QWidget *parent = nullptr);
    ~TMarginForm() override;

    const ReportHeader &header() const { return m_doc.header; }

    bool isLoaded() const { return m_loaded; }
    QPrinter &printer() { return *m_printer; }

public slots:
    void accept() override;
    void setupPaper();

private:
    void build();
    void showPaper();
    bool chooseUserPaper();

    QString m_file;
    TReportDocument m_doc;
    bool m_loaded = false;
    bool m_userPaper = false;   // the page size stays as set, not the printer's
    std::unique_ptr<QPrinter> m_printer;
    QSpinBox *m_left;
    QSpinBox *m_top;
    QSpinBox *m_right;
    QSpinBox *m_bottom;
    QLabel *m_paper;
};

} // namespace Orb
