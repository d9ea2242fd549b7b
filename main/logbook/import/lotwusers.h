#pragma once

#include "main/logbook/import/messagebox.h"

#include <QByteArray>
#include <QDateTime>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace velorin {

struct Globals;

namespace platform {
class HttpClient;
}

// The calls of a downloaded LoTW user list (one call a line, or the CSV
// the service publishes: call, date, time), upper case. A first line that
// is no call is the list's header. False, with the reason, when the text is
// not a list of calls (an error page, say).
bool ParseLotwUserList(const QByteArray &body, QStringList *calls, QString *error);

// Replaces the user list's rows with the calls, in one transaction; the
// database is made when missing. False with the reason.
bool ReplaceLotwUsers(const QString &databasePath, const QStringList &calls, QString *error);

QString LotwUsersPath(const QString &dataPath);

// The Import LoTW Users window: downloads the list, replaces the local copy
// and shows whether a call is on it (green) or not (red).
class Form105 : public QWidget
{
    Q_OBJECT

public:
    Form105(Globals &g, QString listAddress, QWidget *parent = nullptr);
    ~Form105() override;

    // "Y" when the call uses LoTW (the callsign control's GetIsLoTW).
    std::function<QString(const QString &call)> isLotw;
    AskFunction messageBox;

    void checkCall();
    void startImport();

signals:
    void importEnded();

protected:
    void changeEvent(QEvent *event) override;

private:
    void downloaded(const QByteArray &body, const QString &error, const QDateTime &listDate);

    Globals &m_g;
    QString m_address;
    platform::HttpClient *m_http;
    QString m_lastShown;
    bool m_active = false;
    QLineEdit *FlatEdit1;
    QLabel *Label1, *Label2;
    QPushButton *b1, *PushButton3, *PushButton1;
    QTimer *Timer1;
};

} // namespace velorin
