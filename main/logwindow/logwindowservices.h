#pragma once

#include "main/core/internetstate.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace velorin {

struct NetLogRecord;
struct PrintQueue;
struct MailSettings;
class vlExternalSidebar;

namespace calldata {
class PellumControl;
}

// One entity an ambiguous prefix may stand for.
struct EntityCandidate
{
    qint16 dxcc = 0;
    QString country;
    QString continent;
};

// What a callbook knows of a call (every field may be empty).
struct CallbookRecord
{
    QString firstName, fullName, city, state, county, email, url, gridSquare, iota;
    QString qslManager, address, country, bearing;
    QString postalQth; // the address on one line, as the callbook's QTH
};

// The log window's reach into other subsystems, implemented by the program.
// The members with a body here keep their own way when the program has none.
class LogWindowServices
{
public:
    virtual ~LogWindowServices() = default;
    virtual calldata::PellumControl *pellum() = 0;
    // The entity chosen among the candidates of `call` (the dialog is
    // modal); the index into the list.
    virtual int chooseEntity(const QString &call, const QList<EntityCandidate> &candidates) = 0;
    // The callbook answer for a call (nullopt when there is none), handed to
    // `answer` once known: the callsign control's, which may be on the web;
    // with the biography when the program shows biographies.
    virtual void callbook(const QString &call,
                          std::function<void(std::optional<CallbookRecord>)> answer);
    // The operator's "show biography" option.
    virtual bool showsBiography() = 0;
    // The QSL manager the operator picks from the QSL manager list for
    // `call` (its call and a blank); empty when the list has none.
    virtual QString goListManager(const QString &call);
    // An own spot to `destinations` (bits of "SpotDestination"): take the
    // focus call, frequency in 100 Hz units (0: the radio's).
    virtual void sendSpot(bool takeFocus, qint32 frequency100Hz, qint16 destinations) = 0;
    // The station-site web log of a stored contact.
    virtual void putNetLog(const NetLogRecord &record) = 0;
    // The eQSL upload of a stored contact, its reply's messages handed to
    // `answered`; false leaves it to the window's own upload.
    virtual bool submitEqsl(qint64 id, std::function<void(const QStringList &messages)> answered);
    // Tunes the current radio (10 Hz units).
    virtual void setFrequencyDirect(qint32 frequency) = 0;
    // Forgets the frequency held back while a contact ran, once the question
    // about the waiting call has been answered.
    virtual void dropParkedFrequency() = 0;
    // The main window's list of the newest contacts.
    virtual void refreshLatestContacts() = 0;
    // The social post of a stored contact.
    virtual void putTwitter(const QString &text) = 0;
    // The main window's periodic backup offer (it restarts the backup count).
    virtual void offerBackup() = 0;
    // Posts the station's live status (the start and end of a timed contact).
    virtual void sendFlash() = 0;
    // The program's internet state: a failed web request marks it offline,
    // a timed contact shows on the live site.
    virtual InternetState &internet() = 0;
    // The main window reopens the log window as MDI child or free window,
    // as the outside-window set now asks.
    virtual void reopenWindow() = 0;
    // Speech through the main window's voice; `purge` cuts off what is
    // being said.
    virtual void speak(const QString &text, bool purge) = 0;
    // The text of a message box handed to speech before the box shows.
    virtual void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) = 0;
    // Opens another window modally ("StationSettings", "RadioSettings",
    // "ProgramSettings" on a page; "OpenLog", "NewLog", "LogbookEditor",
    // "LogStyleEditor", "QSOEdit", "FindQSO"); false when it does not exist.
    virtual bool openWindow(const QString &window, const QString &page) = 0;
    // The e-mail of a contact list: recipient, subject, body; `done` gets
    // "ok" or why not once the transfer has ended, on `context`'s thread.
    // The SMTP client of the mail settings sends it.
    virtual void sendEmail(QObject *context, const MailSettings &settings, const QString &recipient,
                           const QString &subject, const QString &body,
                           std::function<void(const QString &result)> done);
    // Asks for a text (the e-mail recipient) in an input box over `parent`;
    // nullopt for Cancel.
    virtual std::optional<QString> askText(QWidget *parent, const QString &prompt,
                                           const QString &preset);
    // The keys shared by every window (function keys on the way down, the
    // global shortcuts on the way up); 0 when the key was used.
    virtual qint16 handleFunctionKey(qint16 &key, qint16 shift) = 0;
    virtual qint16 handleGlobalKey(qint16 &key, qint16 shift) = 0;
    // The side panels shared with the spot manager (the ID Timer, item 411,
    // and the Convert panel, item 410), without a close button of their own:
    // the window's panel frame has it. nullptr leaves the item's panel empty.
    virtual QWidget *makeSidePanel(int itemId) = 0;
    // Hands a contact's picture to the Photo Viewer: opens the viewer when
    // `open` is set, else refreshes it only when it is open.
    virtual void showPhoto(const QImage &picture, bool open) = 0;
    // The outside side bar (the panels' home while "LogSidebarAttached" is
    // off): shown modeless with the panels `panels` builds by name and given
    // back, nullptr when it did not come up; unloaded (its close runs;
    // `shown` is the bar given back, or nullptr).
    virtual vlExternalSidebar *
    showOutsideSidebar(std::function<QWidget *(const QString &panel)> panels) = 0;
    virtual void unloadOutsideSidebar(vlExternalSidebar *shown) = 0;
    // Message boxes (title "Velorin") over `parent`; tests answer them.
    virtual int messageBox(QWidget *parent, const QString &text, int icon, int buttons);
    // The print queues, answered later on `context`'s thread by the print
    // server.
    virtual void askPrintQueues(QObject *context,
                                std::function<void(const QList<PrintQueue> &)> answer);
};

// The least that keeps a contact whole, for a log window without the rest
// of the program: no radio, spots, speech or other windows; the first
// candidate of an ambiguous prefix.
class DefaultLogWindowServices : public LogWindowServices
{
public:
    explicit DefaultLogWindowServices(calldata::PellumControl *pellum = nullptr) : m_pellum(pellum)
    {}
    calldata::PellumControl *pellum() override { return m_pellum; }
    bool showsBiography() override { return false; }
    int chooseEntity(const QString &call, const QList<EntityCandidate> &candidates) override;
    void sendSpot(bool takeFocus, qint32 frequency100Hz, qint16 destinations) override;
    void putNetLog(const NetLogRecord &record) override;
    void setFrequencyDirect(qint32) override {}
    void dropParkedFrequency() override {}
    void refreshLatestContacts() override {}
    void putTwitter(const QString &text) override;
    void offerBackup() override {}
    void sendFlash() override {}
    InternetState &internet() override { return *m_internet; }
    void reopenWindow() override {}
    void speak(const QString &, bool) override {}
    void speakDialog(const QString &, bool, bool) override {}
    bool openWindow(const QString &, const QString &) override { return false; }
    qint16 handleFunctionKey(qint16 &, qint16) override { return 1; }
    qint16 handleGlobalKey(qint16 &, qint16) override { return 1; }
    QWidget *makeSidePanel(int) override { return nullptr; }
    void showPhoto(const QImage &, bool) override {}
    vlExternalSidebar *showOutsideSidebar(std::function<QWidget *(const QString &)>) override
    {
        return nullptr;
    }
    void unloadOutsideSidebar(vlExternalSidebar *shown) override;

private:
    calldata::PellumControl *m_pellum = nullptr;
    // A record of its own, shared by the copies of these services.
    std::shared_ptr<InternetState> m_internet = std::make_shared<InternetState>();
};

class SettingsStore;

// A message box over `parent`, its text handed to speech first: Escape
// closes every box, a question is also accepted with Enter.
int SpokenMessage(LogWindowServices &services, QWidget *parent, const QString &text, int icon,
                  int buttons = 0x400);

// A "Settings" flag of the program's settings ("True", "1" or "-1").
bool SettingsFlag(const SettingsStore *settings, const char *key);

struct PrefixFacts;

// What the callsign control answers for a call's prefix, asked afresh.
PrefixFacts PellumPrefixFacts(calldata::PellumControl &pellum, const QString &call);

// The callbook answer of the callsign control for a call, handed to `answer`
// once known (the callbook may be on the web); nullopt without a control.
void LookUpPellumCallbook(calldata::PellumControl *pellum, const QString &call, bool withBiography,
                          std::function<void(std::optional<CallbookRecord>)> answer);

// The callbook answer that the callsign control holds for a call, read
// through its getters; "not found" answers count as empty.
std::optional<CallbookRecord> PellumCallbook(calldata::PellumControl &pellum, const QString &call);

} // namespace velorin
