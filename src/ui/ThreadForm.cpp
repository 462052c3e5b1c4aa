/*
 * Builds the progress window: a label chosen by kind, an indeterminate bar, three hidden bars and
 * a stop button whose click raises a flag read through stopRequested().
 */
#include "ui/ThreadForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orb {

TThreadForm::TThreadForm(TOptionKind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ThreadForm"));
    setCursor(Qt::ArrowCursor);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("AnimationLabel"));
    // Any kind that is neither crDelete nor crFind, crCopy included, gets the copy text.
    label->setText(kind == crDelete ? QStringLiteral("正在删除……")
                   : kind == crFind ? QStringLiteral("正在查找……")
                                    : QStringLiteral("正在复制……"));
    layout->addWidget(label);
    Animation = new QProgressBar(this);
    Animation->setObjectName(QStringLiteral("Animate"));
    // A 0..0 range makes QProgressBar show a busy indicator instead of a value.
    Animation->setRange(0, 0);
    Animation->setTextVisible(false);
    layout->addWidget(Animation);
    ProgressBar3 = new QProgressBar(this);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar3->setObjectName(QStringLiteral("ProgressBar3"));
    // Added in this order, bar 3 sits at the top and bar 1 at the bottom; all start hidden until
    // TOrbThread shows the ones it wants.
    for (QProgressBar *bar : {ProgressBar3, ProgressBar2, ProgressBar1}) {
        bar->hide();
        layout->addWidget(bar);
    }
    button_close = new QPushButton(QStringLiteral("停止"), this);
    button_close->setObjectName(QStringLiteral("button_close"));
    connect(button_close, &QPushButton::clicked, this, [this] { m_stop = true; });
    layout->addWidget(button_close, 0, Qt::AlignCenter);
    setMinimumWidth(360);
}

void TThreadForm::showEvent(QShowEvent *event)
{
    // Clears the stop flag on every show, so a form shown again does not start already stopped.
    m_stop = false;
    QDialog::showEvent(event);
}

} // namespace Orb
