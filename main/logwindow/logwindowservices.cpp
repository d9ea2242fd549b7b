/*
 * Gives the log window's services their fallback behaviour. The base class bodies pass callbook,
 * mail, print queue and message box requests on to shared helpers, or answer that nothing was
 * found or taken. The default class stands in where there is no rest of the program: it picks the
 * first entity and writes unsent spots and posts to the trace. Callbook answers travel through
 * callbacks, which may run before the request returns or later from the event loop.
 */
#include "main/logwindow/logwindowservices.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/mailclient.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/sendemail.h"
#include "main/logbook/netlogrecord.h"
#include "main/logwindow/grid/labelqueue.h"
#include "main/mainwindow/sidebar/outsidesidebar.h"

#include <QMessageBox>
#include <QPointer>

namespace velorin {

void LogWindowServices::callbook(const QString &call,
                                 std::function<void(std::optional<CallbookRecord>)> answer)
{
    LookUpPellumCallbook(pellum(), call, showsBiography(), std::move(answer));
}

// An empty string tells the caller that no manager was picked.
QString LogWindowServices::goListManager(const QString &)
{
    return QString();
}

void LookUpPellumCallbook(calldata::PellumControl *pellum, const QString &call, bool withBiography,
                          std::function<void(std::optional<CallbookRecord>)> answer)
{
    // Without a control the answer runs at once, before this function returns, so callers must be
    // ready for it by then.
    if (!pellum)
        return answer(std::nullopt);
    // The window goes on while the callbook answers.
    QPointer<calldata::PellumControl> guarded(pellum);
    // The control may be destroyed before the callback runs; the guarded pointer is then null and
    // the answer is nullopt, so the caller still hears back.
    pellum->LookupLater(call, !withBiography, [guarded, call, answer = std::move(answer)] {
        answer(guarded ? PellumCallbook(*guarded, call) : std::nullopt);
    });
}

int SpokenMessage(LogWindowServices &services, QWidget *parent, const QString &text, int icon,
                  int buttons)
{
    // A lone OK button (0x400, the default) is no question, so the last argument is false; Yes
    // with No (0x14000) makes it true.
    services.speakDialog(text, true, buttons != QMessageBox::Ok);
    return services.messageBox(parent, text, icon, buttons);
}

bool SettingsFlag(const SettingsStore *settings, const char *key)
{
    // Without a settings store every flag reads as off.
    if (!settings)
        return false;
    // Read as the start-up reads it: "2" and "1.0" are on as well.
    return StoredFlag(*settings, QString::fromLatin1(key), false);
}

bool LogWindowServices::submitEqsl(qint64, std::function<void(const QStringList &)>)
{
    // The callback is dropped uncalled, since false hands the upload back to the window.
    return false;
}

void LogWindowServices::sendEmail(QObject *context, const MailSettings &settings,
                                  const QString &recipient, const QString &subject,
                                  const QString &body,
                                  std::function<void(const QString &result)> done)
{
    SendEmail(recipient, subject, body, QString(), settings, context,
              [done = std::move(done)](const MailOutcome &o) { done(o.result); });
}

std::optional<QString> LogWindowServices::askText(QWidget *parent, const QString &prompt,
                                                  const QString &preset)
{
    return AskProgramText(parent, prompt, preset);
}

int LogWindowServices::messageBox(QWidget *parent, const QString &text, int icon, int buttons)
{
    return ShowProgramMessage(parent, QMessageBox::Icon(icon), text,
                              QMessageBox::StandardButtons(buttons));
}

void LogWindowServices::askPrintQueues(QObject *context,
                                       std::function<void(const QList<PrintQueue> &)> answer)
{
    AskPrintQueues(context, std::move(answer));
}

// The list must hold at least one candidate, because the trace reads the first.
int DefaultLogWindowServices::chooseEntity(const QString &call,
                                           const QList<EntityCandidate> &candidates)
{
    DebugTrace(QStringLiteral("AL entity: ") + call + QStringLiteral(" counted for ") +
               candidates.first().country + QStringLiteral(", the first candidate"));
    return 0;
}

// Without a spot list, a web log or a social account the trace tells what
// was not sent.
void DefaultLogWindowServices::sendSpot(bool, qint32 frequency100Hz, qint16)
{
    // The number is in 100 Hz units: 140740 stands for 14.074 MHz.
    DebugTrace(QStringLiteral("AL own spot not sent: %1").arg(frequency100Hz));
}

void DefaultLogWindowServices::putNetLog(const NetLogRecord &record)
{
    DebugTrace(QStringLiteral("AL net log waits: ") + record.call);
}

void DefaultLogWindowServices::putTwitter(const QString &text)
{
    DebugTrace(QStringLiteral("AL post: ") + text);
}

void DefaultLogWindowServices::unloadOutsideSidebar(vlExternalSidebar *shown)
{
    // Null is normal here, as this class's own showOutsideSidebar gives none back.
    if (shown)
        shown->close();
}

} // namespace velorin
