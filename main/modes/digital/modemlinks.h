#pragma once

#include "main/core/hookmembers.h"
#include "main/logbook/createlogrecord.h"

#include <QString>
#include <functional>

class QDialog;
class QKeyEvent;
class QWidget;

namespace velorin::modes {

// What a modem window asks of the rest of the program.
struct ModemLinks
{
    // fldigi's XML-RPC server.
    QString fldigiHost = QStringLiteral("127.0.0.1");
    int fldigiPort = 7362;
    // Starts fldigi unless it runs; `started` false when it could not.
    std::function<void(std::function<void(bool started)>)> startEngine;
    // A message the operator must see, without stopping the window.
    std::function<void(const QString &text)> message;
    // A yes/no question of the operator's own action (a second Log of the
    // same contact); none: no.
    std::function<bool(const QString &question)> confirm;
    // The radio control.
    std::function<void(qint32 frequency10Hz)> setFrequencyDirect;
    std::function<void(bool transmit)> setPTT;
    // The shared key handlers (function keys, global keys); true when used.
    std::function<bool(QKeyEvent &)> functionKey;
    std::function<bool(QKeyEvent &)> globalKey;
    // Stores a contact; answers the stage reached.
    std::function<qint32(LogRecordRequest &)> createLogRecord;
    // The callbook's first name and QTH of a call, later ("not found" when
    // the look-up fails).
    std::function<void(const QString &call,
                       std::function<void(const QString &name, const QString &qth)>)>
        lookUp;
    // The hours offset from UTC of a call's prefix.
    std::function<double(const QString &call)> prefixHoursOffset;
    // Station Settings (the RTTY window: at its page "Modes RTTY Options").
    std::function<void()> stationSettings;
    // The other modem window takes over (RTTY: UseMMTTY 2 and the main
    // window's request; PSK: "Switch to RTTY").
    std::function<void()> handOver;
    // The Send File choice; empty when cancelled.
    std::function<QString(QWidget *parent, const QString &folder)> chooseTextFile;
    // Shows a modal dialog (the macro editor, Colors and Fonts); tests
    // answer it themselves.
    std::function<void(QDialog &dialog)> showDialog;
    using Members =
        MemberList<&ModemLinks::fldigiHost, &ModemLinks::fldigiPort, &ModemLinks::startEngine,
                   &ModemLinks::message, &ModemLinks::confirm, &ModemLinks::setFrequencyDirect,
                   &ModemLinks::setPTT, &ModemLinks::functionKey, &ModemLinks::globalKey,
                   &ModemLinks::createLogRecord, &ModemLinks::lookUp,
                   &ModemLinks::prefixHoursOffset, &ModemLinks::stationSettings,
                   &ModemLinks::handOver, &ModemLinks::chooseTextFile, &ModemLinks::showDialog>;
    using Optional = MemberList<
        // Empty: exec(); tests answer the dialog.
        &ModemLinks::showDialog>;
};

} // namespace velorin::modes
