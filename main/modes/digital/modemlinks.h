#pragma once

#include "main/logbook/createlogrecord.h"

#include <QString>
#include <functional>

class QDialog;
class QKeyEvent;
class QWidget;

namespace velorin::modes {

// What a modem window asks of the rest of the program.
class ModemLinks
{
public:
    virtual ~ModemLinks() = default;
    // fldigi's XML-RPC server (127.0.0.1:7362 unless overridden).
    virtual QString fldigiHost();
    virtual int fldigiPort();
    // Starts fldigi unless it runs; `started` false when it could not.
    virtual void startEngine(std::function<void(bool started)> done) = 0;
    // A message the operator must see, without stopping the window.
    virtual void message(const QString &text) = 0;
    // A yes/no question of the operator's own action (a second Log of the
    // same contact).
    virtual bool confirm(const QString &question) = 0;
    // The radio control.
    virtual void setFrequencyDirect(qint32 frequency10Hz) = 0;
    virtual void setPTT(bool transmit) = 0;
    // The shared key handlers (function keys, global keys); true when used.
    virtual bool functionKey(QKeyEvent &event) = 0;
    virtual bool globalKey(QKeyEvent &event) = 0;
    // Stores a contact; answers the stage reached.
    virtual qint32 createLogRecord(LogRecordRequest &request) = 0;
    // The callbook's first name and QTH of a call, later ("not found" when
    // the look-up fails).
    virtual void lookUp(const QString &call,
                        std::function<void(const QString &name, const QString &qth)> done) = 0;
    // The hours offset from UTC of a call's prefix.
    virtual double prefixHoursOffset(const QString &call) = 0;
    // Station Settings (the RTTY window: at its page "Modes RTTY Options").
    virtual void stationSettings() = 0;
    // The other modem window takes over (RTTY: UseMMTTY 2 and the main
    // window's request; PSK: "Switch to RTTY").
    virtual void handOver() = 0;
    // The Send File choice; empty when cancelled.
    virtual QString chooseTextFile(QWidget *parent, const QString &folder) = 0;
    // Shows a modal dialog (the macro editor, Colors and Fonts); tests
    // answer it themselves.
    virtual void showDialog(QDialog &dialog);
};

} // namespace velorin::modes
