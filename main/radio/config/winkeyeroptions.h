#pragma once

#include <QString>

namespace velorin::radio::config {

// The WinKeyer options text ("ON=1;MinWPM=10;Weight=50;...;Tone=800;") as values.
struct WinKeyerOptions
{
    QString minWpm = QStringLiteral("10");
    int weight = 10;
    int ratio = 33;
    QString mode = QStringLiteral("Iambic A");
    QString hang = QStringLiteral("1.0");
    bool swap = false;
    int output = 0;
    QString tone = QStringLiteral("800");
};

// Fills `o` from a keyer text; pairs that are missing or out of range keep
// the values `o` had.
void ReadWinKeyerText(const QString &text, WinKeyerOptions &o);

// The text this window writes: always "ON=1;" first; the minimum speed is
// the typed text's leading number.
QString WinKeyerText(const WinKeyerOptions &o);

} // namespace velorin::radio::config
