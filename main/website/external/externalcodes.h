#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

#include "main/core/fieldtext.h"

namespace velorin::external {

// The status codes outside programs get from External's members; 0 is
// success. 1 (a taken tuning request) is no status code.
enum ExternalErrorCode : qint32 {
    NoError = 0,
    InvalidCall = 1000,
    RigAlreadyOn = 1001,
    RigAlreadyOff = 1002,
    InvalidTimeDate = 1003,
    InvalidWindowState = 1004,
    QsoIndexOutOfRange = 1005,
    FieldIndexOutOfRange = 1006,
    FieldIndexZero = 1007,
    FieldTypeNotSupported = 1008,
    SpotPriorityOutOfRange = 1009,
    SpotUndefinedError = 1010,
    LogNameNotFound = 1011,
    ModeNotFound = 1012,
    NoRecordsFound = 1013,
    TncNotConnected = 1014,
    SpeechNotSupported = 1015,
};

// The text of a status code; "Undefined error." for any other number.
QString ExternalErrorDescription(qint32 code);

// A frequency argument in hertz as text to the program's 10 Hz units: the
// leading number, divided by 10 and rounded down ("14025009" gives
// 1402500, "" and "abc" 0). None when the value does not fit 32 bits.
std::optional<qint32> HzArgumentToUnits(const QString &hz);

// Whether a frequency argument names a frequency: a leading number above 0
// ("14025000", "14025000 Hz"; not "", "abc" or "-14025000").
bool IsFrequencyArgument(const QString &hz);

// A frequency in 10 Hz units as the events carry it: its digits and a "0"
// (1402500 gives "14025000").
QString UnitsToHzText(qint32 units);

// A frequency answer of GetFrequencyA/B: one blank before a value of 0 or
// more (" 1402500").
QString FrequencyAnswer(qint32 units);

// The CW element time for a speed in words per minute (1200 / WPM,
// halves to the even neighbour: 16 WPM gives 75); none outside 10 to 50.
std::optional<qint16> CwElementMsForWpm(qint32 wpm);

// What SetRadioState does for its text (compared in lower case): switch-on
// words first, then switch-off words, then a radio letter.
enum class RadioStateAction { SwitchOn, SwitchOff, SelectRadio, Nothing };
RadioStateAction ParseRadioState(const QString &text);

// A date and time an outside program gives, date and time in either order
// ("2024-01-02 12:00", "12:00 1/2/2024", "2 Jan 2024", the stored ISO form),
// as UTC; a date alone is its midnight. Invalid when it is no date or one
// the log cannot write (a year outside 1..9999).
QDateTime ParseOutsideDateTime(const QString &text, const QLocale &locale = QLocale());

// A stored date and time as the answers give it: the date in the locale's
// short form with the whole year, and the time with seconds unless it is
// midnight.
QString GeneralDateText(const QDateTime &when, const QLocale &locale = QLocale());

// The UTC time answer "HH:MM" from the program's four-digit clock text.
QString UtcTimeAnswer(const QString &hhmm);

} // namespace velorin::external
