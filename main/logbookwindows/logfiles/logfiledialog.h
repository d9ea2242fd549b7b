#pragma once

#include "main/core/widgets/windowhelpers.h"
#include "main/logbookwindows/logfiles/logfileservices.h"

#include <QDialog>
#include <QPushButton>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStatusBar;

namespace velorin {

struct Globals;

// Where a log dialog stood and how large it was when it last closed in this
// run (all 0 until then).
struct RememberedPlace
{
    qint32 &left;
    qint32 &top;
    qint32 &width;
    qint32 &height;
};

// What the three log dialogs share: the OK and Cancel pair whose default
// follows the boxes, the message boxes, the size remembered for the run and
// the caption refreshed when the dialog closes.
class LogFileDialog : public QDialog
{
    Q_OBJECT

public:
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    LogFileDialog(Globals &g, LogFileServices &services, RememberedPlace remembered,
                  QWidget *parent);

    // OK enabled and default, or disabled with Cancel the default.
    void setOkReady(bool ready);
    int message(const QString &text, int icon, int buttons = 0x00000400 /* Ok */,
                const QString &title = QStringLiteral("Velorin")) const;
    // A name the check refused when the focus left its box: the box keeps
    // the focus with the text selected, and the click that took the focus
    // away does not act on it.
    // A key pressed in that box afterwards is the operator's next act and
    // lifts the refusal: Enter there runs OK.
    void refuseName(QLineEdit *box, const QString &text, const QString &title);
    bool m_nameRefused = false;
    QLabel *addLabel(const char *name, const QString &text);
    QPlainTextEdit *addCommentBox(const char *name);
    // The name row, the comment label, the comment box with OK over Cancel
    // beside it, and the status bar below everything.
    void finishLayout(QBoxLayout *main, const char *nameLabel, const QString &nameText,
                      QLineEdit *name, const char *commentLabel, QWidget *comment);
    // The three tooltips, when the operator wants them.
    void setTips(QWidget *list, QWidget *name, const QString &nameTip, QWidget *comment);
    // The log names of LogList, sorted or in stored order; a logbook that
    // cannot be read is told.
    void addLogNames(QListWidget *list, bool sorted);
    // Size and place from the remembered ones, else the design size in
    // pixels over the owner.
    void restoreSize(int designWidth, int designHeight, int minimumHeight = 0);

    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Globals &m_g;
    LogFileServices &m_s;

private:
    RememberedPlace m_place;
    QLineEdit *m_refusedBox = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QStatusBar *m_status = nullptr;
};

// Trims a box's text in place (the boxes trim when they lose the focus).
QString TrimBox(QPlainTextEdit *box);
QString TrimBox(QLineEdit *box);

// Whether the list holds the text exactly, letter case and blanks included.
bool ListHolds(const QListWidget *list, const QString &text);

} // namespace velorin
