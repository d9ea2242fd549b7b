/*
 * Lets tests run the commands without a radio, dialogs or a web site. The port types share one
 * pattern: the code under test calls a virtual method, which passes the call to the hook of the
 * same name in the member on, or falls back to a fixed answer when the test set none. A test
 * therefore sets just the hooks it watches or needs an answer from. The fallbacks differ, and some
 * decide how far a command gets, so look at them before leaving a hook out. The command checks
 * have no hooks and keep their marks in a map.
 */
#pragma once

#include "main/core/globals.h"
#include "main/core/tests/recordedrigrequests.h"
#include "main/logbook/logoperations.h"
#include "main/mainwindow/commands/commandrefresh.h"
#include "main/mainwindow/commands/logbookswitch.h"
#include "main/mainwindow/commands/logcommands.h"
#include "main/mainwindow/commands/manualbackup.h"
#include "main/mainwindow/commands/radiocommands.h"

#include <QMap>
#include <QMessageBox>
#include <functional>

namespace velorin::testing {

// Calls a test's hook when it set one.
template <class F, class... A> void CallIfSet(const F &f, A &&...a)
{
    // Calling an empty std::function throws std::bad_function_call, so it is skipped. Whatever the
    // hook returns is dropped, so this serves only methods without a result; the others choose
    // their own fallback.
    if (f)
        f(std::forward<A>(a)...);
}

// The radio commands' ports as a test sets them; an unset one does nothing
// and answers as no radio server would.
struct TestRadioCommandPorts final : RadioCommandPorts
{
    // The hooks sit in a member of their own because a class cannot have a field and a method of
    // the same name.
    struct
    {
        std::function<void()> applyPending;
        std::function<void(const QString &letter)> radioSelect;
        std::function<void(const QString &letter)> assignCurrentRig;
        std::function<void()> setUpRig;
        std::function<void(const QString &letter)> updateRigToolbar;
        std::function<void(bool transmit)> setPTT;
        std::function<bool()> pttOn;
        std::function<void(qint16 keyCode, qint16 shift)> handleMessageKey;
        std::function<bool()> voiceMessageUnderway;
        std::function<void(qint16 rotor, qint16 degrees)> turnRotorTo;
        std::function<void(qint16 rotor)> setRotorStop;
        std::function<void()> clearMapRotorTurn;
        std::function<void(bool sliceB)> smartSdrUseTx;
        // No value is an answer of its own, apart from false: the radio did not tell which slice
        // is in use.
        std::function<std::optional<bool>()> smartSdrUsingSliceB;
        std::function<bool(const QString &commandLine)> programFileExists;
        std::function<bool(const QString &path)> fileExists;
        std::function<bool(const QString &commandLine)> startProgram;
        std::function<QString(const char *key, const QString &def)> setting;
        std::function<void(const QString &text)> trace;
        std::function<void(const QString &text)> warn;
        // A lambda set here has to name its return type, as in "-> RigRequests &"; otherwise it
        // would return by value and not the test's own object. That object has to outlive the
        // ports' use of it.
        std::function<RigRequests &()> rigRequests;
    } on;
    // Kept as a member because rigRequests returns a reference into it, which has to stay valid
    // after the call.
    UnreadRigRequests unread;

    void applyPending() override { CallIfSet(on.applyPending); }
    void radioSelect(const QString &letter) override { CallIfSet(on.radioSelect, letter); }
    void assignCurrentRig(const QString &letter) override
    {
        CallIfSet(on.assignCurrentRig, letter);
    }
    void setUpRig() override { CallIfSet(on.setUpRig); }
    void updateRigToolbar(const QString &letter) override
    {
        CallIfSet(on.updateRigToolbar, letter);
    }
    void setPTT(bool transmit) override { CallIfSet(on.setPTT, transmit); }
    // The && stops at an unset hook, so the answer is false and the empty function is not called.
    // The other yes-or-no methods written this way work alike.
    bool pttOn() override { return on.pttOn && on.pttOn(); }
    void handleMessageKey(qint16 keyCode, qint16 shift) override
    {
        CallIfSet(on.handleMessageKey, keyCode, shift);
    }
    bool voiceMessageUnderway() override
    {
        return on.voiceMessageUnderway && on.voiceMessageUnderway();
    }
    void turnRotorTo(qint16 rotor, qint16 degrees) override
    {
        CallIfSet(on.turnRotorTo, rotor, degrees);
    }
    void setRotorStop(qint16 rotor) override { CallIfSet(on.setRotorStop, rotor); }
    void clearMapRotorTurn() override { CallIfSet(on.clearMapRotorTurn); }
    void smartSdrUseTx(bool sliceB) override { CallIfSet(on.smartSdrUseTx, sliceB); }
    std::optional<bool> smartSdrUsingSliceB() override
    {
        // An unset hook gives no value rather than false, so commands that tell the two apart take
        // the path for a radio without an answer.
        return on.smartSdrUsingSliceB ? on.smartSdrUsingSliceB() : std::nullopt;
    }
    // Without a hook each program counts as missing. A test that expects an outside program to
    // start has to set this hook as well as the one for startProgram.
    bool programFileExists(const QString &commandLine) override
    {
        return on.programFileExists && on.programFileExists(commandLine);
    }
    bool fileExists(const QString &path) override { return on.fileExists && on.fileExists(path); }
    bool startProgram(const QString &commandLine) override
    {
        return on.startProgram && on.startProgram(commandLine);
    }
    QString setting(const char *key, const QString &def) override
    {
        // Hands back the caller's own default, so a command runs as with settings that were never
        // stored.
        return on.setting ? on.setting(key, def) : def;
    }
    void trace(const QString &text) override { CallIfSet(on.trace, text); }
    void warn(const QString &text) override { CallIfSet(on.warn, text); }
    RigRequests &rigRequests() override
    {
        // Both branches name existing objects, so the result refers to one of them and nothing is
        // copied.
        return on.rigRequests ? on.rigRequests() : unread.requests;
    }
};

// The log commands' ports as a test sets them; an unset box answers
// Cancel, the site has an account and gives no answer.
struct TestLogCommandPorts final : LogCommandPorts
{
    struct
    {
        // The answer is a QMessageBox button as an int, for example int(QMessageBox::Yes).
        std::function<int(const QString &text, int icon, int buttons, const QString &title)> ask;
        std::function<void(const QString &text, bool escapeToClose, bool okToAccept)> speakDialog;
        std::function<void()> rebuildSpotListQuery;
        // The hook receives done and decides when to call it, at once or later; done(3) reports
        // three contacts.
        std::function<void(const QString &changeType, std::function<void(int contacts)> done)>
            getSyncLog;
        std::function<bool()> siteAccountSet;
        std::function<void()> disconnectModem;
        std::function<void(bool online)> setWebConnectionStatus;
        std::function<void()> showOffline;
        std::function<void()> registerVoIP;
        std::function<void(int line, bool mute)> applyVoIPMute;
        std::function<void()> voipCallRemote;
        std::function<void()> voipHangUp;
        std::function<bool()> voipLineUp;
        std::function<void(bool busy)> busyCursor;
        std::function<void(const QString &caption)> setCaption;
    } on;

    int ask(const QString &text, int icon, int buttons, const QString &title) override
    {
        // Cancel, so a question the test did not foresee ends as if the operator had backed out.
        return on.ask ? on.ask(text, icon, buttons, title) : int(QMessageBox::Cancel);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        CallIfSet(on.speakDialog, text, escapeToClose, okToAccept);
    }
    void rebuildSpotListQuery() override { CallIfSet(on.rebuildSpotListQuery); }
    void getSyncLog(const QString &changeType, std::function<void(int contacts)> done) override
    {
        // With no hook done is dropped without being called, and whatever waits for it does not
        // run. A test of what comes after the sync has to set the hook and call done itself.
        CallIfSet(on.getSyncLog, changeType, std::move(done));
    }
    // The test is turned round here: an unset hook means true, unlike the other yes-or-no methods
    // of this struct. A test of the case without an account has to set a hook that returns false.
    bool siteAccountSet() override { return !on.siteAccountSet || on.siteAccountSet(); }
    void disconnectModem() override { CallIfSet(on.disconnectModem); }
    void setWebConnectionStatus(bool online) override
    {
        CallIfSet(on.setWebConnectionStatus, online);
    }
    void showOffline() override { CallIfSet(on.showOffline); }
    void registerVoIP() override { CallIfSet(on.registerVoIP); }
    void applyVoIPMute(int line, bool mute) override { CallIfSet(on.applyVoIPMute, line, mute); }
    void voipCallRemote() override { CallIfSet(on.voipCallRemote); }
    void voipHangUp() override { CallIfSet(on.voipHangUp); }
    bool voipLineUp() override { return on.voipLineUp && on.voipLineUp(); }
    void busyCursor(bool busy) override { CallIfSet(on.busyCursor, busy); }
    void setCaption(const QString &caption) override { CallIfSet(on.setCaption, caption); }
};

// The logbook switch's ports as a test sets them; an unset one does nothing,
// answers "No", keeps the own call and checks the file as the logbook does.
struct TestLogbookSwitchPorts final : LogbookSwitchPorts
{
    // Only the reference is kept, so the Globals have to outlive these ports. The fallbacks for
    // the startup call and the integrity check read them.
    explicit TestLogbookSwitchPorts(Globals &g) : g(g) {}
    Globals &g;
    struct
    {
        std::function<QString(const QString &title, const QString &startFolder, bool forNew)>
            chooseFile;
        std::function<int(const QString &text, int icon, int buttons)> ask;
        std::function<QString()> startupCall;
        std::function<void()> saveOpenWindows;
        std::function<void()> closeOtherWindows;
        std::function<void(bool savedList)> reopenWindows;
        std::function<void(const QString &call)> setMyCall;
        std::function<void()> updateCaption;
        std::function<QString(const QString &name, const QString &logbookPath)> createShortcut;
        std::function<bool(const QString &logbookPath)> checkLogIntegrity;
    } on;
    QString chooseFile(const QString &title, const QString &startFolder, bool forNew) override
    {
        // An empty path is also what Qt's file dialogs return when they are cancelled.
        return on.chooseFile ? on.chooseFile(title, startFolder, forNew) : QString();
    }
    int ask(const QString &text, int icon, int buttons) override
    {
        // No, where the log commands' and the backup's ports answer Cancel, so a test that relies
        // on the fallback cannot be moved between them unchanged.
        return on.ask ? on.ask(text, icon, buttons) : int(QMessageBox::No);
    }
    // Read at the moment of the call, so a change the test makes to MyCall beforehand is seen.
    QString startupCall() override { return on.startupCall ? on.startupCall() : g.MyCall; }
    void saveOpenWindows() override { CallIfSet(on.saveOpenWindows); }
    void closeOtherWindows() override { CallIfSet(on.closeOtherWindows); }
    void reopenWindows(bool savedList) override { CallIfSet(on.reopenWindows, savedList); }
    void setMyCall(const QString &call) override { CallIfSet(on.setMyCall, call); }
    void updateCaption() override { CallIfSet(on.updateCaption); }
    QString createShortcut(const QString &name, const QString &logbookPath) override
    {
        // Without a hook nothing is created; the caller just gets this text.
        return on.createShortcut ? on.createShortcut(name, logbookPath)
                                 : QStringLiteral("no desktop in this test");
    }
    bool checkLogIntegrity(const QString &logbookPath) override
    {
        // This fallback does real work: it runs the logbook's own check on the path. A test with a
        // made-up path sets a hook instead, for example one that returns true.
        return on.checkLogIntegrity ? on.checkLogIntegrity(logbookPath)
                                    : CheckLogIntegrity(logbookPath, g);
    }
};

// The state refresh's questions as a test answers them; an unset one
// answers no slice B, a stopped player and nothing active.
struct TestCommandStateLinks final : CommandStateLinks
{
    struct
    {
        std::function<std::optional<bool>()> usingSliceB;
        std::function<QString()> playerState;
        std::function<bool()> ptt;
        std::function<bool()> voipLineUp;
        std::function<bool()> dxAtlasReady;
        std::function<QString()> activeForm;
        std::function<QString()> activeCaption;
        std::function<bool()> iconsToArrange;
        std::function<bool()> subWindowsShown;
        std::function<RigRequests &()> rigRequests;
    } on;
    // Separate from the one in the radio commands' ports, so a test that uses both types and wants
    // them to share requests has to set both hooks to the same object.
    UnreadRigRequests unread;
    std::optional<bool> usingSliceB() override
    {
        return on.usingSliceB ? on.usingSliceB() : std::nullopt;
    }
    QString playerState() override
    {
        // A word, not an empty string, so code that compares the state finds a stopped player.
        return on.playerState ? on.playerState() : QStringLiteral("stop");
    }
    bool ptt() override { return on.ptt && on.ptt(); }
    bool voipLineUp() override { return on.voipLineUp && on.voipLineUp(); }
    bool dxAtlasReady() override { return on.dxAtlasReady && on.dxAtlasReady(); }
    // An empty name stands for no active window; the caption below does the same.
    QString activeForm() override { return on.activeForm ? on.activeForm() : QString(); }
    QString activeCaption() override { return on.activeCaption ? on.activeCaption() : QString(); }
    bool iconsToArrange() override { return on.iconsToArrange && on.iconsToArrange(); }
    bool subWindowsShown() override { return on.subWindowsShown && on.subWindowsShown(); }
    RigRequests &rigRequests() override
    {
        return on.rigRequests ? on.rigRequests() : unread.requests;
    }
};

// The manual backup's ports as a test sets them; an unset one does nothing,
// answers Cancel, picks no folder and writes no archive.
struct TestManualBackupPorts final : ManualBackupPorts
{
    struct
    {
        std::function<int(const QString &text, int icon, int buttons)> ask;
        std::function<void(const QString &text, bool escapeToClose, bool okToAccept)> speakDialog;
        // No value means that no folder was picked, which is not the same as a picked but empty
        // path.
        std::function<std::optional<QString>(const QString &preset)> chooseFolder;
        // A hook takes over the duty to call done. It can keep done and call it later, which lets
        // a test look at the state while a backup is still under way.
        std::function<void(const QString &archivePath, BackupDone done)> makeArchive;
        std::function<void(int done, int total, const QString &text)> showProgress;
        std::function<void()> stopProgress;
    } on;
    int ask(const QString &text, int icon, int buttons) override
    {
        return on.ask ? on.ask(text, icon, buttons) : int(QMessageBox::Cancel);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        CallIfSet(on.speakDialog, text, escapeToClose, okToAccept);
    }
    std::optional<QString> chooseFolder(const QString &preset) override
    {
        // The preset goes to the hook only; without one it is not taken as the choice.
        return on.chooseFolder ? on.chooseFolder(preset) : std::nullopt;
    }
    void makeArchive(const QString &archivePath, BackupDone done) override
    {
        // CallIfSet would not do here, because the backup has to hear of its end even without a
        // hook. Then done is called with an empty BackupEnd before this method returns, so the
        // caller must be ready for the answer during its own call.
        if (on.makeArchive)
            on.makeArchive(archivePath, std::move(done));
        else
            done(BackupEnd{});
    }
    void showProgress(int done, int total, const QString &text) override
    {
        CallIfSet(on.showProgress, done, total, text);
    }
    void stopProgress() override { CallIfSet(on.stopProgress); }
};

// The bars' marks as a test keeps them; none is checked at first.
struct MarkedCommandChecks final : CommandChecks
{
    // Open to the tests, which set marks before a command and read them after it.
    QMap<int, bool> marks;

    // value gives false for a number that was never set and adds no entry, so asking leaves the
    // map as it was.
    bool checked(int id) const override { return marks.value(id); }
    // Adds the entry if there is none. After setChecked(5, false) the map holds 5, though
    // checked(5) answers as before.
    void setChecked(int id, bool on) override { marks[id] = on; }
};

} // namespace velorin::testing
