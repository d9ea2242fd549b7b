#pragma once

#include "main/logwindow/contactrow.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace velorin {

struct Globals;
class EntryForm;
class LogWindowServices;
class TypedFrequencies;

// What the save of an entry needs of the window besides its boxes.
class ContactSaveHost
{
public:
    // A message box over the window; the button pressed.
    virtual int message(const QString &text, int icon, int buttons = 0x400) = 0;
    virtual void focusCallBox() = 0;
    // Every entry box's text by control name.
    virtual EntrySnapshot snapshot() const = 0;
    // The start of the contact being timed (invalid when none).
    virtual QDateTime startStamp() const = 0;

protected:
    ~ContactSaveHost() = default;
};

// The save of the entry as a new MainLog row: the call's checks, the chosen
// entity of an ambiguous prefix, frequency, band and mode from the typed
// boxes without a radio, and the row built and stored. A problem is told and
// its box takes the focus.
class ContactSave
{
public:
    ContactSave(Globals &g, EntryForm &entry, ContactSaveHost &host, LogWindowServices &services,
                TypedFrequencies &typed)
        : m_g(g), m_entry(entry), m_host(host), m_s(services), m_typed(typed)
    {}

    // The stored contact's id; nullopt when nothing was stored.
    std::optional<qint64> SaveEditFields();
    // The box the last refused save gave the focus to; empty when none.
    const QString &refusedBox() const { return m_refusedBox; }

private:
    void ResolveAmbiguousEntity(const QString &call);
    // Tells the problem and puts the focus into its box.
    void refuse(const QString &text, const QString &box = {});

    Globals &m_g;
    EntryForm &m_entry;
    ContactSaveHost &m_host;
    LogWindowServices &m_s;
    TypedFrequencies &m_typed;
    QString m_refusedBox;
};

} // namespace velorin
