#pragma once

#include "main/logbook/export/dupes/dupefinder.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;

namespace velorin {

struct Globals;

// "Delete Duplicate Log Records": finds the contacts of the current log
// logged twice (same call, band, mode and start minute), lists every
// candidate in Logs/vldupes.txt, keeps one contact of each group and, unless
// Report Only, deletes the others in one transaction after a confirmation.
// The search runs off the window thread; Cancel stops it.
class vlDupes : public QDialog
{
    Q_OBJECT

public:
    explicit vlDupes(Globals &g, QWidget *parent = nullptr);
    ~vlDupes() override;

    // Message boxes (title "Velorin"): when set, answered at once (tests).
    std::function<int(const QString &text, int icon, int buttons)> messageBox;
    std::function<void(const QString &path)> viewFile;

    bool bStopCheck = false;
    QString reportPath() const;
    bool isChecking() const { return m_worker != nullptr; }

    void startClicked();
    void cancelClicked();

signals:
    void checkEnded();

private:
    void checkFound();
    void deleteStage();
    void closeCheck();
    // The Start button's steps after a check, however it ended.
    void checkReturned();
    bool writeReport();
    void ask(const QString &text, int icon, int buttons, std::function<void(int)> then);

    Globals &m_g;
    QPushButton *Button1, *Button2, *Button3;
    QRadioButton *Option1, *Option2;
    QCheckBox *Check1;
    QLabel *Label3, *Label4, *Label5;
    QProgressBar *ProgressBar1;

    QThread *m_worker = nullptr;
    QStringList m_report;
    bool m_reportOnly = false;
    // Start was clicked while a stopped check was still reading: the new
    // check runs once the stopped one has closed.
    bool m_startAfterStop = false;
    // Filled by the worker, read once it has finished.
    std::shared_ptr<struct DupeSearch> m_search;
};

} // namespace velorin
