#pragma once

#include <QStringList>
#include <functional>

namespace velorin::radio::config {

// The serial ports a radio can use, each followed by ":". Ports given a COM
// name in the settings' [Ports] section come first under that name, when the
// device named there exists; then every port the system lists, by its stable
// /dev/serial/by-id name where one exists, so a re-plugged adapter keeps its
// place. `comDevice` answers the device set for "COMn" (empty when none).
QStringList SerialPortNames(const std::function<QString(const QString &comName)> &comDevice);

// "LPTn:" for every /dev/parportN that exists (n = N + 1).
QStringList ParallelPortNames();

} // namespace velorin::radio::config
