#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace velorin {

struct Globals;
class CallLookup;
class ContactTiming;
class Form23;
class SavedContactPosts;

// The log window's log command: the call's checks, the entry built into a
// new MainLog row and stored, what follows the save, and the next station.
class ContactSave
{
public:
    ContactSave(Globals &g, Form23 &window, CallLookup &lookup, ContactTiming &timing);
    ~ContactSave();

    // Checks the call, stores the contact and keeps or clears the entry.
    // True when the contact was stored.
    bool LogContact();
    bool ValidateCall();
    // Empties the entry for the next contact.
    void LogNextStation();
    qint64 lastSavedId() const { return m_lastSavedId; }

private:
    // Store the entry; `after` hears whether it was stored, which may come
    // later when the look-up on logging waits for the web. The return tells
    // whether it was stored at once.
    bool AddEntryToLog(std::function<void(bool stored)> after = {});
    bool MakeNewQSO(bool lookup, std::function<void(bool stored)> then = {});
    bool storeNewQSO(const QDateTime &started);
    // While a save waits for its look-up the entry boxes take no input.
    void setEntryHeld(bool held);
    bool SaveEditFields();
    void ResolveAmbiguousEntity(const QString &call);
    void AfterSave(qint64 id);
    void advanceSerial();

    Globals &m_g;
    Form23 &m_w;
    CallLookup &m_lookup;
    ContactTiming &m_timing;
    const std::unique_ptr<SavedContactPosts> m_posts;
    QList<QPointer<QWidget>> m_heldBoxes; // disabled while a save waits
    bool m_savePending = false;           // a save waits for its look-up
    qint64 m_lastSavedId = -1;
};

} // namespace velorin
