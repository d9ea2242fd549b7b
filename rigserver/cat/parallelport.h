#pragma once

#include <QString>

namespace tavrix::cat {

// Writes one byte to the data register of a parallel port through ppdev.
// Only a device of the form /dev/parportN is written; false otherwise or when
// the port cannot be claimed.
bool writeParallelData(const QString &device, quint8 value);

} // namespace tavrix::cat
