#pragma once

#include <QDialog>
#include <QMessageBox>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace velorin {
struct Globals;
}

namespace velorin::spots::manager {

// "Distance to Spotter": a notify rule's spotter-distance condition, ">n"
// (farther than n), "<n" (nearer than n) or a plain n, in the program's
// distance unit. The caller hands the current value in as `carry` and reads
// carry() afterwards: the new value on OK; empty on Cancel for a value the
// dialog recognised.
class Form73 : public QDialog
{
    Q_OBJECT

public:
    Form73(Globals &g, const QString &carry, QWidget *parent = nullptr);

    QString carry() const { return m_carry; }
    void accept() override;

    QLineEdit *distance() const { return m_text1; }
    QRadioButton *minimum() const { return m_option2; }
    QRadioButton *maximum() const { return m_option1; }
    QCheckBox *lookup() const { return m_check1; }
    QLabel *unit() const { return m_label2; }

    // Message boxes titled "Velorin" (tests answer them).
    std::function<QMessageBox::StandardButton(const QString &text, QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons)>
        ask;

private:
    QMessageBox::StandardButton question(const QString &text, QMessageBox::Icon icon,
                                         QMessageBox::StandardButtons buttons);

    Globals &m_g;
    QString m_carry;
    QRadioButton *m_option2 = nullptr;
    QRadioButton *m_option1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLabel *m_label2 = nullptr;
    QCheckBox *m_check1 = nullptr;
};

} // namespace velorin::spots::manager
