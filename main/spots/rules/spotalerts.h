#pragma once

#include "main/core/globals.h"

#include <QString>

namespace velorin::spots {

struct UploadSpot;

// Announcement pieces: "14.025" for 1402500 (six or seven digits only) and
// the band number ("20", "1.25", ".7", "0" outside the bands).
QString AnnouncedFrequency(qint64 frequency);
QString AnnouncedBand(RadioFrequency frequency);

// What the station service is told of the spotter, looked up on the window
// thread.
struct SpotterFacts
{
    QString country, cqZone, ituZone, latitude, longitude, dxItuZone;
};

// "<spots><spot>...</spot></spots>" for the service's spot upload; every
// value escaped, "&" included.
QString SpotUploadXml(const UploadSpot &spot, const SpotterFacts &facts, const QString &myCall);
QString SpotUploadAddress(const QString &serviceHost, const QString &xml);

// The picture of a pushed spot: the call's photo, else its entity flag, else
// the service's default picture.
QString PhonePicture(const QString &photo, const QString &abbreviation, const QString &pictureHost,
                     const QString &serviceHost);

// The push request for an alert text of "|"-separated fields; empty when the
// text has fewer than four fields.
QString PhonePushAddress(const QString &alert, const QString &myCall, const QString &serviceHost,
                         const QString &picture);

// Mail of the alert queue: the subject piece before the first "on" (the
// service's mail request is station::AlertMailAddress).
QString AlertMailSubject(const QString &text);

} // namespace velorin::spots
