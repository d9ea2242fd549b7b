#include "main/mainwindow/commands/logbookswitch.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/logoperations.h"
#include "main/logbook/schemaupgrade.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>

namespace velorin {

namespace {

int ask(LogbookSwitchPorts &p, const QString &text, int icon, int buttons)
{
    return p.ask(text, icon, buttons);
}

bool check(LogbookSwitchPorts &p, const QString &path)
{
    if (!IsLogbookFile(path))
        return false;
    return p.checkLogIntegrity(path);
}

// What the check takes from the chosen file before it may still fail.
struct CheckedLogValues
{
    QString style;
    QString qslSent;
    QString qslReceived;
};

// Rejection: the old logbook stays in use, with its log's style and QSL
// defaults.
void reject(Globals &g, LogbookSwitchPorts &p, const QString &oldPath, const CheckedLogValues &old)
{
    g.Log.setChosenPath(oldPath);
    g.Log.setPath(oldPath);
    g.Log.setStyle(old.style);
    g.Log.setQslDefaults(old.qslSent, old.qslReceived);
    ask(p, QStringLiteral("Not a valid Velorin Logbook."), QMessageBox::Warning, QMessageBox::Ok);
}

// The chosen file becomes the logbook when it passes the check; otherwise
// the old one stays and the operator is told.
bool adopt(Globals &g, LogbookSwitchPorts &p, const QString &path)
{
    const QString oldPath = g.Log.path();
    const CheckedLogValues oldValues{g.Log.style(), g.Log.qslSent(), g.Log.qslReceived()};
    g.Log.setChosenPath(path);
    g.Log.setPath(path);
    if (check(p, path)) {
        // A read-only logbook can be looked at; the operator is told that
        // nothing will be stored in it.
        if (QString why; !DatabaseTakesWrites(path, &why))
            ask(p, UnwritableDatabaseMessage(path, why), QMessageBox::Warning, QMessageBox::Ok);
        return true;
    }
    reject(g, p, oldPath, oldValues);
    return false;
}

void offerReopen(LogbookSwitchPorts &p, bool savedList)
{
    if (ask(p, QStringLiteral("Reopen Velorin windows?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        p.reopenWindows(savedList);
}

struct FirstLog
{
    QString op;
    QString logName;
};

FirstLog readFirstLog(const QString &path)
{
    FirstLog f;
    ReadFirstRow(path,
                 QStringLiteral("SELECT Operator, Logname FROM LogList ORDER BY rowid LIMIT 1"), {},
                 [&](const QSqlQuery &q) {
                     f.op = q.value(0).toString();
                     f.logName = q.value(1).toString();
                 });
    return f;
}

QString allLogsSelection(const QString &path)
{
    QString out;
    ForEachRow(path, QStringLiteral("SELECT log_name, AllLogs FROM LogList ORDER BY rowid"), {},
               [&](const QSqlQuery &q) {
                   const QVariant all = q.value(1);
                   if (!all.isNull() && all.toInt() != 0)
                       out += q.value(0).toString() + QLatin1Char('|');
               });
    return out;
}

// The new file becomes the logbook of every window.
void switchTo(Globals &g, LogbookSwitchPorts &p, const QString &path, bool rebuildAllLogs)
{
    // An older logbook gets what the start would give it: without its
    // columns and tables the notes and award assignments are not stored.
    UpgradeLogbook(path);
    const FirstLog first = readFirstLog(path);
    g.MyCall = first.op.isEmpty() ? p.startupCall() : first.op;
    if (!first.logName.isEmpty())
        g.MyName = first.logName;
    if (rebuildAllLogs)
        if (const QString all = allLogsSelection(path); !all.isEmpty())
            g.Log.setAllLogSelected(all);
    g.Log.setLogName(QStringLiteral("Main"));
    p.updateCaption();
    // The log window refills its history tree from the switch; no contact
    // changed, so the backups kept for changes have nothing new to take.
    g.Log.tellLogSwitched();
}

} // namespace

QString LogbookShortcutName(const QString &logbookPath)
{
    const QString file = QFileInfo(logbookPath).fileName();
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}

void NewMasterLogbook(Globals &g, LogbookSwitchPorts &p)
{
    const QString path = p.chooseFile(QStringLiteral("New Master Logbook"),
                                      g.DataPath + QStringLiteral("/Databases"), true);
    if (path.isEmpty())
        return;
    if (path == g.Log.path())
        return;
    if (QFileInfo::exists(path)) {
        ask(p, QStringLiteral("Logbook already exists."), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The new logbook is a copy of the template the first start laid out; a
    // template that cannot be copied leaves a file the check turns down.
    const QString templatePath = g.DataPath + QStringLiteral("/Databases/VLLogTemplate.vll");
    if (QFile::copy(templatePath, path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner |
                                        QFileDevice::ReadOwner);
    else
        DebugTrace(QStringLiteral("New Master Logbook: the template ") + templatePath +
                   QStringLiteral(" was not copied"));
    if (!adopt(g, p, path))
        return;
    switchTo(g, p, path, false);
    p.closeOtherWindows();
    if (ask(p, QStringLiteral("Do you want to create a shortcut on your Desktop for this log?"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        if (const QString whyNot = p.createShortcut(LogbookShortcutName(path), path);
            !whyNot.isEmpty())
            ask(p,
                QStringLiteral("Velorin encountered a problem, shortcut not created.\n\n") + whyNot,
                QMessageBox::Information, QMessageBox::Ok);
    }
    offerReopen(p, true);
}

void OpenMasterLogbook(Globals &g, LogbookSwitchPorts &p)
{
    const QString path = p.chooseFile(QStringLiteral("Open Master Logbook"),
                                      g.DataPath + QStringLiteral("/Databases"), false);
    if (path.isEmpty() || path == g.Log.path())
        return;
    if (!adopt(g, p, path))
        return;
    switchTo(g, p, path, true);
    p.saveOpenWindows();
    p.closeOtherWindows();
    p.setMyCall(g.MyCall);
    offerReopen(p, false);
}

} // namespace velorin
