#pragma once

#include <QString>

namespace velorin {

// What the station web site gets of the S-meter: whether readings go up at
// all, and the calibration that scales a raw reading, "S9|S9+40" in raw
// units. Both are settings; the S-meter pages and
// Program Settings change them, the phone link and the radio's events read
// them.
class SMeterUpload
{
public:
    bool included() const { return IncludeSmeterData; }
    void include(bool on) { IncludeSmeterData = on; }

    const QString &calibration() const { return SMeterCalibration; }
    void calibrate(const QString &points) { SMeterCalibration = points; }
    void resetCalibration() { SMeterCalibration = QStringLiteral("128|212"); }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct SMeterUploadSettingFields;

    bool IncludeSmeterData = false;
    QString SMeterCalibration;
};

} // namespace velorin
