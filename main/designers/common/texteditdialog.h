#pragma once

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;

namespace velorin::designers {

// "Text Edit": the text of a canvas text object, shared by the QSL card
// and label designers. OK leaves the typed text, Cancel (or Esc) the empty
// text, the close box the starting text.
class Form29 : public QDialog
{
    Q_OBJECT

public:
    Form29(const QString &startText, bool toolTips, QWidget *parent = nullptr);

    QString text() const { return m_text; } // TextEditText as the dialog leaves it

    // Shows the dialog modally and returns its text.
    static QString Edit(QWidget *parent, const QString &startText, bool toolTips);

    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // Cancel
    QPushButton *Command2 = nullptr; // OK
    QFrame *Line1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_text;
};

} // namespace velorin::designers
