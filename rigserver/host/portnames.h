#pragma once

#include <QString>
#include <functional>

namespace tavrix {

// A rig or keyer port name as the client gives it ("COM3", "COM3:",
// "/dev/ttyUSB0", "/dev/ttyUSB0:", "ttyUSB0") turned into a device path. "COMn" maps through
// `configured` (the device set for that name, empty when none) and otherwise
// to /dev/ttyS(n-1). Empty when the name cannot name a device.
QString devicePathForPort(const QString &name,
                          const std::function<QString(const QString &comName)> &configured);

// The device configured for "COMn" in section "Ports" of the settings file
// (key compared without regard to case); empty when not set.
QString configuredComDevice(const QString &settingsFile, const QString &comName);

// The settings file shared with the main program.
QString defaultSettingsFile();

// The number of a "COMn" or "COMn:" name; 0 when the name has another form.
int comPortNumber(const QString &name);

} // namespace tavrix
