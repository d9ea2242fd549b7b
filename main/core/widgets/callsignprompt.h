#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velorin {

struct Globals;

// "Enter Callsign": sets the focus call from a typed call sign.
class Form9 : public QDialog
{
    Q_OBJECT

public:
    explicit Form9(Globals &g, QWidget *parent = nullptr);

    QLineEdit *text1() const { return m_text1; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void upperCase(const QString &text);
    void accept() override;

    Globals &m_g;
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
};

} // namespace velorin
