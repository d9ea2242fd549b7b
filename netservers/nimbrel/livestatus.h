#pragma once

#include <QString>
#include <array>

namespace velorin::netservers {

// One of the last four contacts published with the live status.
struct LiveContact
{
    QString call, mode, date, band;
};

// The station's activity as the live-status record carries it.
struct LiveStatusRecord
{
    QString ownCall;
    qint32 rxFrequency = 0; // 10 Hz units
    qint32 txFrequency = 0;
    QString mode, dxCall;
    bool splitOn = false;
    QString dxBearing, rotorBearing, rotorEnabled;
    QString utcDate, utcTime, utcOffset;
    QString ownName, city, state;
    std::array<LiveContact, 4> contacts;
    QString antenna, rig, version, record;
    QString product;
};

// "14.025.00" for 1402500; empty for fewer than 5 or more than 9 digits.
QString FormatLiveFrequency(qint32 frequency);

// The record's fields joined by "|" (each followed by one), blanks as "_".
QString LiveStatusRecordText(const LiveStatusRecord &record);

// The Orlimb status: call, RX frequency, mode and product.
QString OrlimbRecordText(const LiveStatusRecord &record);

// The address a queued message is sent to.
QString PostAddress(const QString &address, const QString &message);

// `text` with the values of password-like query parameters masked, for logs.
QString RedactSecrets(const QString &text);

} // namespace velorin::netservers
