#pragma once

#include "main/logbook/import/messagebox.h"

#include <QByteArray>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QIODevice;

class QLineEdit;
class QPushButton;

namespace velorin {

struct Globals;

// The calls of a downloaded LoTW user list (one call a line, or the CSV
// the service publishes: call, date, time), upper case. A first line that
// is no call is the list's header. False, with the reason, when the text is
// not a list of calls (an error page, say).
bool ParseLotwUserList(const QByteArray &body, QStringList *calls, QString *error);
// The same, read line by line from a file or other device.
bool ParseLotwUserList(QIODevice &list, QStringList *calls, QString *error);

// Replaces the user list's rows with the calls, in one transaction; the
// database is made when missing. False with the reason. `added`, when
// given, counts the calls written so far (another thread may read it);
// `abort`, when set meanwhile, rolls back and keeps the stored list.
bool ReplaceLotwUsers(const QString &databasePath, const QStringList &calls, QString *error,
                      std::atomic<qint64> *added = nullptr,
                      const std::atomic<bool> *abort = nullptr);

QString LotwUsersPath(const QString &dataPath);

// The Import LoTW Users window: downloads the list, replaces the local copy
// and shows whether a call is on it (green) or not (red).
class Form105 : public QWidget
{
    Q_OBJECT

public:
    // The service's list has a line for each of hundreds of thousands of
    // users: it goes to a file, never above this size.
    static constexpr qint64 kMaxListBytes = qint64(256) << 20;

    Form105(Globals &g, QString listAddress, QWidget *parent = nullptr);
    ~Form105() override;

    // "Y" when the call uses LoTW (the callsign control's GetIsLoTW).
    std::function<QString(const QString &call)> isLotw;
    AskFunction messageBox;
    qint64 maxListBytes = kMaxListBytes;

    void checkCall();
    void startImport();
    bool isBusy() const { return m_busy; }

signals:
    void importEnded();

protected:
    bool event(QEvent *event) override;

private:
    struct Download;
    // Clears the active flag when another window of the program is in front.
    void noteActiveWindow();
    void downloaded(const QStringList &calls, const QString &error, const QString &date);
    void stored(int count, const QString &failure, const QString &date);

    Globals &m_g;
    QString m_address;
    std::shared_ptr<std::atomic<bool>> m_abort;
    bool m_busy = false;
    QString m_lastShown;
    bool m_active = false;
    QLineEdit *FlatEdit1;
    QLabel *Label1, *Label2;
    QPushButton *b1, *PushButton3, *PushButton1;
    QTimer *Timer1;
    // While the calls go in: how many are in, shown by m_storing.
    std::shared_ptr<std::atomic<qint64>> m_added;
    QTimer *m_storing = nullptr;
};

} // namespace velorin
