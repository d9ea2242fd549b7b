#pragma once

#include "main/logbookwindows/logfiles/logfiledialog.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace velorin {

// The Open Log window: picks an existing log of the logbook, makes it the
// current log and stores the comment kept with it. Controls: List1 (the
// logs), Text1 (name), Text2 (comment), Command1 (OK), Command2 (Cancel),
// StatusBar1.
class Form25 : public LogFileDialog
{
    Q_OBJECT

public:
    Form25(Globals &g, LogFileServices &services, QWidget *parent = nullptr);

    // The open action of OK and of a double click in the list; false when the
    // logbook refused the change (the current log then stays as it was).
    bool OpenNamedLog();

public slots:

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickLog();
    void showComment(const QString &name);
    void okClicked();

    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    // The comment box's text as the operator left it; a name without a row
    // gets one only with such a comment.
    QString m_typedComment;
};

} // namespace velorin
