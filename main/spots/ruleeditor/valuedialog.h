#pragma once

#include <QDialog>

class QBoxLayout;
class QPushButton;

namespace velorin::spots::ruleeditor {

// The frame every value dialog of the rule editor shares: fixed size, close
// box without minimize and maximize, modal, OK as the default button. The
// close box gives no answer; Esc presses Cancel only where a dialog says so.
class ValueDialog : public QDialog
{
    Q_OBJECT

public:
    ValueDialog(const char *formName, const QString &caption, QWidget *parent);

protected:
    // "OK" (default) and, when `cancel` is true, "Cancel", right-aligned.
    // Names default to Command1/Command2.
    QPushButton *addButtons(QBoxLayout *layout, bool cancel, const char *okName = "Command1",
                            const char *cancelName = "Command2");
    // A size of its own instead of its contents' (after addButtons), fixed.
    void fixSizeTwips(int width, int height);
    // The button Esc presses; none: Esc does nothing.
    void setEscapeButton(QPushButton *button) { m_escape = button; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_escape = nullptr;
};

// Gives a control its form name.
template <typename T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Sets a tooltip only while the operator wants tooltips.
void Tip(QWidget *widget, bool toolTips, const char *text);

} // namespace velorin::spots::ruleeditor
