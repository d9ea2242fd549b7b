/*
 * Builds small sets of dialog controls and keeps a late load from overwriting what the operator
 * has entered meanwhile. Text boxes rely on Qt's own modified flag, while check boxes and lists
 * carry a dynamic property that the click, pick or typing handlers set and OperatorChose reads.
 * KeepOperatorChoice therefore has to be called before the operator can reach the control.
 */
#include "main/website/dialogcontrols.h"

#include "main/core/widgets/namedchild.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace velorin::website {

DialogButtons AddOkCancel(QWidget *dialog, const char *okName, const char *cancelName)
{
    DialogButtons b;
    b.ok = NamedChild<QPushButton>(okName, "OK", dialog);
    b.ok->setDefault(true);
    b.cancel = NamedChild<QPushButton>(cancelName, "Cancel", dialog);
    // The row has no parent, so it belongs to no one until the caller adds it to a layout.
    b.row = new QHBoxLayout;
    b.row->addStretch();
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

bool FillUnlessTyped(QLineEdit *box, const QString &text)
{
    // Typing sets this flag and setText clears it, so a box filled by one load can be filled again
    // by the next.
    if (box->isModified())
        return false;
    box->setText(text);
    return true;
}

namespace {
constexpr char OperatorChoiceProperty[] = "operatorChose";
}

void KeepOperatorChoice(QAbstractButton *box)
{
    // Only a click or a key of the operator: the program's setChecked is silent.
    QObject::connect(box, &QAbstractButton::clicked, box,
                     [box] { box->setProperty(OperatorChoiceProperty, true); });
}

void KeepOperatorChoice(QComboBox *list)
{
    QObject::connect(list, &QComboBox::activated, list, [list] { MarkOperatorChoice(list); });
    if (QLineEdit *text = list->lineEdit())
        QObject::connect(text, &QLineEdit::textEdited, list, [list] { MarkOperatorChoice(list); });
}

void MarkOperatorChoice(QWidget *control)
{
    control->setProperty(OperatorChoiceProperty, true);
}

bool OperatorChose(const QWidget *control)
{
    // A control that was never marked has no such property, and the invalid value reads as false.
    return control->property(OperatorChoiceProperty).toBool();
}

QProgressBar *EmptyBar(QWidget *parent, const char *name, int maximum)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, maximum);
    bar->setValue(0);
    return bar;
}

} // namespace velorin::website
