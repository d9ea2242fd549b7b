#pragma once

#include <QString>
#include <utility>

class QAbstractButton;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace velorin::website {

// A control of a window or page, named as the window knows it.
template <typename W, typename... Args> W *Named(QWidget *page, const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., page);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A dialog's OK (its default button) and Cancel, named as the form knows
// them, and the row that holds them at its right; the caller connects them
// and places the row.
struct DialogButtons
{
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *row;
};
DialogButtons AddOkCancel(QWidget *dialog, const char *okName, const char *cancelName);

// The load's value into a box the operator has not typed into: the window
// is open while its load waits for the site. True when the box took it.
bool FillUnlessTyped(QLineEdit *box, const QString &text);
// A check box or list whose setting the load leaves alone once the operator
// has clicked or picked it himself.
void KeepOperatorChoice(QAbstractButton *box);
// An editable list counts its typed text too; call it once the list is editable.
void KeepOperatorChoice(QComboBox *list);
bool OperatorChose(const QWidget *control);
// For a control whose change is the operator's without a signal of its own
// (a colour box set through the colour picker).
void MarkOperatorChoice(QWidget *control);

// A progress bar named as the form knows it, empty, from 0 to `maximum`.
QProgressBar *EmptyBar(QWidget *parent, const char *name, int maximum = 100);

} // namespace velorin::website
