/*
 * Turns a settings text into QSerialPort values through two lookup tables, and tells from a port's
 * error and its device path whether the device is gone. The CAT engine closes the port on that
 * verdict, then uses the same path to wait for the device to return before opening it again.
 */
#include "rigserver/cat/rigport.h"

#include <QFileInfo>

#include <utility>

namespace tavrix {

namespace {

constexpr std::pair<const char *, QSerialPort::Parity> ParityLetters[] = {
    {"N", QSerialPort::NoParity},   {"E", QSerialPort::EvenParity},  {"O", QSerialPort::OddParity},
    {"M", QSerialPort::MarkParity}, {"S", QSerialPort::SpaceParity},
};

constexpr std::pair<const char *, QSerialPort::StopBits> StopBitTexts[] = {
    {"1", QSerialPort::OneStop},
    {"2", QSerialPort::TwoStop},
    {"1.5", QSerialPort::OneAndHalfStop},
};

// The value the table gives `text`; none for a text it does not hold.
template <typename T, size_t N>
std::optional<T> textValue(const std::pair<const char *, T> (&table)[N], const QString &text)
{
    // The match is exact, so callers trim first, and upper-case the parity letter.
    for (const auto &[key, value] : table)
        if (text == QLatin1String(key))
            return value;
    return std::nullopt;
}

} // namespace

std::optional<PortSettings> parsePortSettings(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Empty parts count: "4800,N,8," passes here and fails at the stop bits, while "4800,N,8"
    // stops here.
    if (parts.size() != 4)
        return std::nullopt;
    PortSettings settings;
    bool ok = false;
    settings.baudRate = parts[0].trimmed().toInt(&ok);
    if (!ok || settings.baudRate <= 0)
        return std::nullopt;
    const auto parity = textValue(ParityLetters, parts[1].trimmed().toUpper());
    if (!parity)
        return std::nullopt;
    settings.parity = *parity;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return std::nullopt;
    // The DataBits values equal the bit counts, so the cast holds for the 5 to 8 let through
    // above.
    settings.dataBits = QSerialPort::DataBits(bits);
    const auto stop = textValue(StopBitTexts, parts[3].trimmed());
    if (!stop)
        return std::nullopt;
    settings.stopBits = *stop;
    return settings;
}

QString devicePathOf(const QSerialPort &port)
{
    const QString name = port.portName();
    // An empty name stays empty: "/dev/" alone is an existing folder and would pass for a present
    // device.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return name;
    return QStringLiteral("/dev/") + name;
}

bool portDeviceGone(const QSerialPort &port, QSerialPort::SerialPortError error)
{
    // A read error with the node still there does not count, so the port stays open.
    return error == QSerialPort::ResourceError ||
           (error == QSerialPort::ReadError && !QFileInfo::exists(devicePathOf(port)));
}

} // namespace tavrix
