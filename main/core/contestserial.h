#pragma once

#include <QObject>

namespace velorin {

// The contest serial the next contact sends: the station settings set it,
// each stored contact advances it, and the Morse keyboard and the radio send
// it. A change is told with the new number.
//
// It sits in the program's Globals, which some code copies: a copy holds the
// same number and tells no one.
class ContestSerial : public QObject
{
    Q_OBJECT

public:
    explicit ContestSerial(QObject *parent = nullptr);
    ContestSerial(const ContestSerial &other);
    ContestSerial &operator=(const ContestSerial &other);
    ~ContestSerial() override;

    // 0: no serial runs.
    qint32 value() const { return m_value; }
    void set(qint32 value);
    // The next number; false when the count can go no higher.
    bool advance();

signals:
    void changed(qint32 value);

private:
    // The settings table reads and writes the stored number.
    friend struct ContestSerialSettingField;

    qint32 m_value = 0;
};

} // namespace velorin
