#pragma once

#include <QObject>

#include "main/mainwindow/help/popuptexts.h"

class QWidget;

namespace velorin {

// The controls' pop-up help of a dialog while it is open: each control with
// a topic "<dialog's form name>.<control>" shows its text on What's This?
// (Shift+F1 over the control with the focus, the title bar's help button,
// or Shift+F1 elsewhere in the dialog, then a click on the control). A
// control without a text shows nothing. Hiding the dialog leaves the
// What's This? mode and takes a showing text away.
class PopupHelp : public QObject
{
    Q_OBJECT
public:
    PopupHelp(QWidget *dialog, PopupTexts texts);

    // The program's topic file (PopupTextPath of the program's help folder).
    static PopupHelp *attach(QWidget *dialog);

    // Gives the dialog's named controls their texts; the dialog's showing
    // does so for controls made after the attach.
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_dialog;
    PopupTexts m_texts;
};

} // namespace velorin
