/*
 * Stands in for the log window's services and sends each virtual call to the matching entry of one
 * struct of settings. The entries are read at the moment of the call, so a test can set or swap
 * them after the window has the object. Where an entry is empty, the call falls back to the base
 * class, does nothing, or returns a fixed value, depending on the method. Handlers often get fewer
 * arguments than the method, mostly without the parent or context.
 */
#pragma once

#include "main/logwindow/logwindowservices.h"

#include <QImage>
#include <functional>

namespace velorin::testing {

// The log window's services as a test sets them; an empty one does what a
// log window without the rest of the program does.
struct TestLogWindowServices final : DefaultLogWindowServices
{
    // A default-made object has no handler set. Calling an empty std::function throws, so the
    // overrides test an entry before they use it; a new entry needs the same test. What a handler
    // captures by reference must live as long as the window can still call it.
    struct
    {
        calldata::PellumControl *pellum = nullptr;
        bool showsBiography = false;
        InternetState *internet = nullptr; // none: the services' own
        std::function<int(const QList<EntityCandidate> &)> chooseEntity;
        std::function<std::optional<CallbookRecord>(const QString &call)> callbook;
        std::function<QString(const QString &call)> goListManager;
        std::function<void(bool takeFocus, qint32 frequency100Hz, qint16 destinations)> sendSpot;
        std::function<void(const NetLogRecord &)> putNetLog;
        std::function<void(qint64 id, std::function<void(const QStringList &messages)> answered)>
            submitEqsl;
        std::function<void(qint32 frequency)> setFrequencyDirect;
        std::function<void()> dropParkedFrequency;
        std::function<void()> refreshLatestContacts;
        std::function<void(const QString &text)> putTwitter;
        std::function<void()> offerBackup;
        std::function<void()> sendFlash;
        std::function<void()> reopenWindow;
        std::function<void(const QString &text, bool purge)> speak;
        std::function<void(const QString &text, bool escapeToClose, bool okToAccept)> speakDialog;
        std::function<bool(const QString &window, const QString &page)> openWindow;
        std::function<void(const QString &recipient, const QString &subject, const QString &body,
                           std::function<void(const QString &result)> done)>
            sendEmail;
        std::function<std::optional<QString>(const QString &prompt, const QString &preset)> askText;
        std::function<qint16(qint16 &key, qint16 shift)> handleFunctionKey;
        std::function<qint16(qint16 &key, qint16 shift)> handleGlobalKey;
        std::function<QWidget *(int itemId)> makeSidePanel;
        std::function<void(const QImage &picture, bool open)> showPhoto;
        std::function<vlExternalSidebar *(std::function<QWidget *(const QString &panel)> panels)>
            showOutsideSidebar;
        std::function<void()> unloadOutsideSidebar;
        std::function<int(const QString &text, int icon, int buttons)> messageBox;
        std::function<void(QObject *context, std::function<void(const QList<PrintQueue> &)> answer)>
            askPrintQueues;
    } on;

    // A plain value with no fallback: the base class is not asked, so an unset entry gives null.
    calldata::PellumControl *pellum() override { return on.pellum; }
    bool showsBiography() override { return on.showsBiography; }
    QString goListManager(const QString &call) override
    {
        return on.goListManager ? on.goListManager(call) : QString();
    }
    InternetState &internet() override
    {
        // The pointer is borrowed. The test's InternetState must outlive every use of the
        // reference handed out here.
        return on.internet ? *on.internet : DefaultLogWindowServices::internet();
    }
    int chooseEntity(const QString &call, const QList<EntityCandidate> &candidates) override
    {
        // The handler sees only the candidates; the call sign goes no further than the base class.
        return on.chooseEntity ? on.chooseEntity(candidates)
                               : DefaultLogWindowServices::chooseEntity(call, candidates);
    }
    void callbook(const QString &call,
                  std::function<void(std::optional<CallbookRecord>)> answer) override
    {
        // With a handler the answer arrives before this method returns, so a caller under test
        // must be ready for it at once. A nullopt from the handler is passed on as the answer.
        if (on.callbook)
            return answer(on.callbook(call));
        DefaultLogWindowServices::callbook(call, std::move(answer));
    }
    void sendSpot(bool takeFocus, qint32 frequency100Hz, qint16 destinations) override
    {
        if (on.sendSpot)
            return on.sendSpot(takeFocus, frequency100Hz, destinations);
        DefaultLogWindowServices::sendSpot(takeFocus, frequency100Hz, destinations);
    }
    void putNetLog(const NetLogRecord &record) override
    {
        if (on.putNetLog)
            return on.putNetLog(record);
        DefaultLogWindowServices::putNetLog(record);
    }
    bool submitEqsl(qint64 id, std::function<void(const QStringList &messages)> answered) override
    {
        // False means that nothing was submitted, and answered is dropped without being called.
        // With a handler the result is true whatever it does, and the handler holds answered: it
        // can call it at once, keep it for later to play a slow reply, or never call it.
        if (!on.submitEqsl)
            return false;
        on.submitEqsl(id, std::move(answered));
        return true;
    }
    void setFrequencyDirect(qint32 frequency) override
    {
        // With no handler the call ends here, and the base class is not reached. The other
        // overrides that have only an if behave the same way.
        if (on.setFrequencyDirect)
            on.setFrequencyDirect(frequency);
    }
    void dropParkedFrequency() override
    {
        if (on.dropParkedFrequency)
            on.dropParkedFrequency();
    }
    void refreshLatestContacts() override
    {
        if (on.refreshLatestContacts)
            on.refreshLatestContacts();
    }
    void putTwitter(const QString &text) override
    {
        if (on.putTwitter)
            return on.putTwitter(text);
        DefaultLogWindowServices::putTwitter(text);
    }
    void offerBackup() override
    {
        if (on.offerBackup)
            on.offerBackup();
    }
    void sendFlash() override
    {
        if (on.sendFlash)
            on.sendFlash();
    }
    void reopenWindow() override
    {
        if (on.reopenWindow)
            on.reopenWindow();
    }
    void speak(const QString &text, bool purge) override
    {
        if (on.speak)
            on.speak(text, purge);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        if (on.speakDialog)
            on.speakDialog(text, escapeToClose, okToAccept);
    }
    bool openWindow(const QString &window, const QString &page) override
    {
        return on.openWindow ? on.openWindow(window, page) : false;
    }
    void sendEmail(QObject *context, const MailSettings &settings, const QString &recipient,
                   const QString &subject, const QString &body,
                   std::function<void(const QString &result)> done) override
    {
        // The handler gets neither the context nor the mail settings. It decides when done runs,
        // and nothing here ties done to the life of the context, so a test that keeps it must not
        // call it after the window has gone.
        if (on.sendEmail)
            return on.sendEmail(recipient, subject, body, std::move(done));
        DefaultLogWindowServices::sendEmail(context, settings, recipient, subject, body,
                                            std::move(done));
    }
    std::optional<QString> askText(QWidget *parent, const QString &prompt,
                                   const QString &preset) override
    {
        // A handler can return nullopt or an empty text, and the two reach the caller as different
        // answers.
        return on.askText ? on.askText(prompt, preset)
                          : DefaultLogWindowServices::askText(parent, prompt, preset);
    }
    qint16 handleFunctionKey(qint16 &key, qint16 shift) override
    {
        // The key goes on by reference, so a handler can change it for the caller as well as
        // choose the result. Without a handler the key stays as it was and the result is 1.
        return on.handleFunctionKey ? on.handleFunctionKey(key, shift) : qint16(1);
    }
    qint16 handleGlobalKey(qint16 &key, qint16 shift) override
    {
        return on.handleGlobalKey ? on.handleGlobalKey(key, shift) : qint16(1);
    }
    QWidget *makeSidePanel(int itemId) override
    {
        // The widget goes to the caller as the handler made it; this class keeps no pointer to it
        // and never deletes it.
        return on.makeSidePanel ? on.makeSidePanel(itemId) : nullptr;
    }
    void showPhoto(const QImage &picture, bool open) override
    {
        if (on.showPhoto)
            on.showPhoto(picture, open);
    }
    vlExternalSidebar *
    showOutsideSidebar(std::function<QWidget *(const QString &panel)> panels) override
    {
        // The panel maker is moved into the handler, which can keep it and ask for panels later.
        // With no handler it is dropped and the caller gets null.
        return on.showOutsideSidebar ? on.showOutsideSidebar(std::move(panels)) : nullptr;
    }
    void unloadOutsideSidebar(vlExternalSidebar *shown) override
    {
        // The handler is not told which sidebar was shown; a test that needs it must remember what
        // its showOutsideSidebar handler returned.
        if (on.unloadOutsideSidebar)
            return on.unloadOutsideSidebar();
        DefaultLogWindowServices::unloadOutsideSidebar(shown);
    }
    int messageBox(QWidget *parent, const QString &text, int icon, int buttons) override
    {
        return on.messageBox ? on.messageBox(text, icon, buttons)
                             : DefaultLogWindowServices::messageBox(parent, text, icon, buttons);
    }
    void askPrintQueues(QObject *context,
                        std::function<void(const QList<PrintQueue> &)> answer) override
    {
        // Here the handler does get the context, so it can answer later and still bind the answer
        // to that object's life.
        if (on.askPrintQueues)
            return on.askPrintQueues(context, std::move(answer));
        DefaultLogWindowServices::askPrintQueues(context, std::move(answer));
    }
};

} // namespace velorin::testing
