#pragma once

#include "main/logbookwindows/logfiles/logfiledialog.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace velorin {

// The Save Log As window: a new log under a new name holding copies of the
// current log's contacts, of a combination of logs, or of the contacts
// selected in the log window. Controls: Frame1 with Option1 (current log),
// Option2 (combination), Option3 (selected contacts); List1 (logs, each
// click selects or deselects one), Text1 (new name), Text2 (comment),
// Command1 (OK), Command2 (Cancel), StatusBar1.
class Form69 : public LogFileDialog
{
    Q_OBJECT

public:
    Form69(Globals &g, LogFileServices &services, QWidget *parent = nullptr);

    // The OK action; true when the new log was saved.
    bool SaveLogAs();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okClicked();
    bool refuse(const QString &text, int icon, bool focusName);

    QRadioButton *m_currentLog = nullptr;
    QRadioButton *m_combination = nullptr;
    QRadioButton *m_selection = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QString m_styleAtOpening;
};

} // namespace velorin
