#pragma once

#include "main/logbookwindows/logfiles/logfiledialog.h"

class QLineEdit;
class QListWidget;

namespace velorin {

// The New Log window: a new named log in the logbook with a comment and the
// style picked from the stored log styles, made the current log. Controls:
// List1 (existing logs), List2 (log styles), Text1 (name), Text2 (comment),
// Command1 (OK), Command2 (Cancel), StatusBar1.
class Form24 : public LogFileDialog
{
    Q_OBJECT

public:
    // `layoutFile` holds the log styles' grid layouts, one per style.
    Form24(Globals &g, LogFileServices &services, const QString &layoutFile,
           QWidget *parent = nullptr);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void logSelected();
    void logClicked();
    void okClicked();

    QListWidget *m_logs = nullptr;
    QListWidget *m_styles = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_comment = nullptr;
    QString m_typedComment;
    QString m_logAtOpening;
    // The style of a picked log that the style list does not hold.
    QString m_pickedStyle;
};

} // namespace velorin
