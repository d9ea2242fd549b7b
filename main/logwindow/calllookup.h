#pragma once

#include "calldata/entity/geometry.h"
#include "main/logwindow/logwindowservices.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace velorin {

struct Globals;
class EntryForm;
class RigReports;

// What the look-ups of a typed call need of the window besides its boxes.
class CallLookupHost
{
public:
    // The call the window's grid and look-ups are for.
    virtual QString filterCall() const = 0;
    virtual void setFilterCall(const QString &call) = 0;
    // A look-up of `call` started: the window notes it and the focus call.
    virtual void markLookedUp(const QString &call) = 0;
    // The grid shows the contacts of the looked-up call.
    virtual void showCallContacts() = 0;
    virtual void ShowCallComments(const QString &call) = 0;
    // The entity boxes filled from the prefix while the call was typed, as
    // far as they still show that, are emptied.
    virtual void dropQuickEntity() = 0;
    // The heading and, with the station's position, the distance to `dx`.
    virtual void showHeading(int heading, std::optional<calldata::GeoPoint> dx) = 0;
    // The county list follows the state box.
    virtual void validateState() = 0;

protected:
    ~CallLookupHost() = default;
};

// The log window's look-ups of the typed call: the entity, zones and
// callbook boxes, and the style's defaults.
class CallLookup : public QObject
{
    Q_OBJECT

public:
    CallLookup(Globals &g, EntryForm &entry, CallLookupHost &host, LogWindowServices &services,
               const RigReports &reports);

    // The look-up of the typed call: entity boxes, callbook boxes, comments.
    void LookupCall();
    void LogLookup();
    void FillEntityBoxes(const QString &call);
    // Fills the callbook boxes of the typed call; with `lookup` the callbook
    // is asked, without waiting when it is on the web. `then` runs once the
    // boxes are filled (or the answer was dropped because the call changed).
    void FillContactRecord(bool lookup, std::function<void()> then = {});
    void FillEditDefaults();
    // The style's defaults of the fields whose boxes a new call emptied: the
    // boxes show what the contact will be stored with, also while it is timed.
    void FillClearedDefaults(const QStringList &emptiedBoxes);

signals:
    // A callbook look-up asks whether the web is there.
    void internetCheckWanted();
    // The log style's defaults were read: the field its contest serial goes
    // to, with the serial's template.
    void serialDefaultRead(const QString &field, const QString &stored);

private:
    QString callText() const;
    void fillZones(const QString &call);
    void fillFromCallbook(const QString &call, const QString &temp, CallbookRecord rec,
                          std::function<void()> then);
    // The manager from the QSL manager list, then the QSL address block.
    void fillManagerAndAddress(const QString &temp, const QString &street, const QString &country,
                               std::function<void()> then);

    Globals &m_g;
    EntryForm &m_entry;
    CallLookupHost &m_host;
    LogWindowServices &m_s;
    const RigReports &m_reports;
};

} // namespace velorin
