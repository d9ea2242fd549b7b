#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace velorin::calldata {

// Degrees-to-radians factor the distances and bearings have always used.
inline constexpr double GeometryPi = 3.1415;
inline constexpr double MilesPerDegree = 69.041;

// The leading decimal number of a text (point as separator); 0 when the text
// begins with none. "40.5N" gives 40.5.
double ReadLeadingNumber(const QString &text);

// A whole number text of a variant, or its leading number.
double VariantNumber(const QVariant &value);

// True when the whole text (blanks around it aside) is one decimal number.
bool ReadWholeNumber(const QString &text, double *value);

// A number as the control answers it: one blank where a minus sign would
// stand, point as separator, up to 15 significant digits (" 3535.65245000462").
QString NumberText(double value);

// The shortest text of a number without the leading blank ("19.5333333333333").
QString PlainNumberText(double value);

// Statute miles from point 1 to point 2; 0 for equal points and below one mile.
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);

// Initial bearing in degrees from point 1 to point 2; 0 (or 180 when point 2
// lies south of the equator) for the meridian and pole cases.
double GreatCircleBearing(double lat1, double lon1, double lat2, double lon2);

// Four-character Maidenhead locator (field and square) of a position.
QString GridLocator(double longitude, double latitude);

struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;
};

// The centre of a Maidenhead locator of 2, 4, 6 or 8 characters ("JO",
// "JO62", "JO62qm", "JO62qm45", any letter case); nullopt for anything else.
std::optional<GeoPoint> GridSquareCentre(const QString &locator);

} // namespace velorin::calldata
