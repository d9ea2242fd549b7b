#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QTextEdit;

namespace velorin {

// The Add Mode window: adds one row to the band plan's mode table. The
// opener hands in the proposed mode and reads back the added mode, or empty
// text when nothing was added.
class Form46 : public QDialog
{
    Q_OBJECT
public:
    Form46(const QString &bandPlanPath, const QString &proposedMode, QWidget *parent = nullptr);

    QString sTransfer() const { return m_transfer; }

    // Where the window's messages go; a message box by default.
    void setMessageSink(std::function<void(const QString &)> sink) { m_message = std::move(sink); }

private:
    void acceptMode();
    void cancel();
    void message(const QString &text);

    QString m_bandPlanPath;
    QString m_transfer;
    QLineEdit *m_newMode = nullptr;
    QLineEdit *m_longName = nullptr;
    QLineEdit *m_adifName = nullptr;
    QLineEdit *m_awardName = nullptr;
    QTextEdit *m_notes = nullptr;
    QListWidget *m_modes = nullptr;
    std::function<void(const QString &)> m_message;
};

} // namespace velorin
