#pragma once

#include "main/logwindow/logwindowservices.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace velorin::calldata {
class PellumControl;
}

namespace velorin::quicklog {

// The Quick Log's reach into the rest of the program, implemented by the
// program.
class QuickLogServices
{
public:
    virtual ~QuickLogServices() = default;
    virtual calldata::PellumControl *pellum() = 0;
    // The Select Entity dialog over the candidates of `call`; the index
    // picked.
    virtual int chooseEntity(const QString &call, const QList<EntityCandidate> &candidates) = 0;
    // The callbook's answer for a call, handed to `answer` once known: the
    // callsign control's, which may be on the web.
    virtual void callbook(const QString &call,
                          std::function<void(std::optional<CallbookRecord>)> answer);
    // An own spot of the focus call to `destinations` (bits of
    // "SpotDestination"; frequency in 100 Hz units, 0: the radio's).
    virtual void sendSpot(bool takeFocus, qint32 frequency100Hz, qint16 destinations) = 0;
    // The periodic backup offer (it sets the contact count back to 0).
    virtual void offerBackup() = 0;
    // The main window's list of the newest contacts.
    virtual void refreshLatestContacts() = 0;
    // The keys shared by every window; 0 when the key was used.
    virtual qint16 handleSplitKey(qint16 key, qint16 shift) = 0;
    virtual qint16 handleFunctionKey(qint16 &key, qint16 shift) = 0;
    virtual qint16 handleGlobalKey(qint16 &key, qint16 shift) = 0;
    // Message boxes (title "Velorin") over `parent`; tests answer them.
    virtual int messageBox(QWidget *parent, const QString &text, int icon, int buttons);
};

// A Quick Log without the rest of the program: no radio, spots or backups;
// the first candidate of an ambiguous prefix.
class DefaultQuickLogServices : public QuickLogServices
{
public:
    explicit DefaultQuickLogServices(calldata::PellumControl *pellum = nullptr) : m_pellum(pellum)
    {}
    calldata::PellumControl *pellum() override { return m_pellum; }
    int chooseEntity(const QString &, const QList<EntityCandidate> &) override { return 0; }
    void sendSpot(bool, qint32, qint16) override {}
    void offerBackup() override {}
    void refreshLatestContacts() override {}
    qint16 handleSplitKey(qint16, qint16) override { return 1; }
    qint16 handleFunctionKey(qint16 &, qint16) override { return 1; }
    qint16 handleGlobalKey(qint16 &, qint16) override { return 1; }

private:
    calldata::PellumControl *m_pellum = nullptr;
};

} // namespace velorin::quicklog
