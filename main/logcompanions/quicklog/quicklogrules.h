#pragma once

#include <QDateTime>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace velorin {

struct Globals;

namespace quicklog {

// The Quick Log's boxes in order, with their caption labels.
struct QuickLogControl
{
    const char *box;
    const char *label;
    const char *caption;
    QSize boxTwips;
    int labelWidthTwips;
    const char *sample; // the widest text the box must show whole
};
inline constexpr int LabelHeightTwips = 195;
const QList<QuickLogControl> &QuickLogControls();
inline constexpr QSize SaveButtonTwips{615, 375};

// One of the four arrangements: 1 vertical with labels, 2 vertical without,
// 3 horizontal with labels, 4 horizontal without.
struct QuickLogArrangement
{
    int widthTwips = 0;
    int baseHeightTwips = 0;
    bool labels = false;
    // Top left of every control that moves, by object name, in twips;
    // hidden labels keep where they were.
    QHash<QString, QPoint> places;
};
// Nothing for a layout outside 1 to 4.
std::optional<QuickLogArrangement> ArrangementFor(qint16 layoutStyle);

// The check marks of the layout menu.
struct LayoutMarks
{
    bool horizontal = false;
    bool labels = false;
    bool vertical = false;
};
std::optional<LayoutMarks> MarksFor(qint16 layoutStyle);
// The layout after a tool of the menu: Vertical and Horizontal keep the
// labels choice, Labels (its mark already flipped) keeps the direction.
qint16 LayoutAfterTool(qint16 layoutStyle, const QString &tool, bool labelsChecked);

// The band list of the child window, or of its outside twin.
QStringList QuickLogBands(bool outsideTwin);

// A typed band and mode as the log window stores them ("20" is "20M", a mode
// by its log form); empty with `problem` set when the band plan knows no
// such band, or the mode list no such mode ("UNK" is known to both).
QString QuickLogStoredBand(const QString &typed, QString *problem);
QString QuickLogStoredMode(const QString &typed, const QStringList &knownModes,
                           const std::function<QString(const QString &)> &logForm,
                           QString *problem);

// The default reports of a mode: sent, received. Modes other than the
// phone ones and RTTY take the CW pair.
std::pair<QString, QString> QuickLogDefaultReports(const Globals &g, const QString &mode);

// The four digits of the clock's hours x 100 + minutes: 905 gives "0905".
QString ClockDigits(qint32 utcTimeNumber);
// The UTC minute of the main clock's date text and time number; invalid
// when the date text cannot be read.
QDateTime ClockMinute(const QString &utcDateText, qint32 utcTimeNumber);

// What the time and date boxes show: "0905 UTC" and the clock's date, or
// the local time "hhmm LOC" and "dd MMM yyyy" when times are local.
struct ClockFace
{
    QString time;
    QString date;
};
ClockFace ClockFaceFor(const QString &utcDateText, qint32 utcTimeNumber, bool useLocalTime,
                       double utcOffsetHours);

// The number a text begins with, its sign included ("-33.5S" gives -33.5);
// 0 without one.
double SignedLeadingNumber(const QString &text);

} // namespace quicklog
} // namespace velorin
