#pragma once

#include "main/core/globals.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

// The band spotter's view, spot labels, tabs and wheel, without a window.
namespace velorin::radio::tracker {

// The frequencies a band spotter keeps and its Hold and Lock switches.
struct SpotterView
{
    bool hold = false;
    bool lock = false;
    bool lockOverride = false; // a forced redraw shows the followed frequency
    RadioFrequency holdFrequency = 0;
    RadioFrequency lockFrequency = 0;
    RadioFrequency followFrequency = 0;
};

// The frequency in the middle of the view.
RadioFrequency DisplayCentre(const SpotterView &v);

// Row of frequency f on a canvas `height` pixels high showing the centre
// +/- `spanKHz`: the top row is centre + span.
double SpotterRow(RadioFrequency f, RadioFrequency centre, int spanKHz, double height);

// The frequency at row y of such a canvas, rounded half to even.
RadioFrequency FrequencyAtSpotterRow(int y, RadioFrequency base, int spanKHz, double height);

// Rows (top, bottom) of the part of the canvas between two frequencies,
// limited as the canvas takes them; nothing when the range is out of view.
std::optional<std::pair<double, double>> RangeRows(RadioFrequency low, RadioFrequency high,
                                                   RadioFrequency centre, int spanKHz,
                                                   double height);

// A scale label: the first six characters of the display text, without a
// trailing point ("14025", "14.025", "7025.0").
QString ScaleFrequencyText(RadioFrequency f, int style);
// Red outside every band, yellow on a band's edge, else green.
QColor ScaleFrequencyColour(RadioFrequency f);

// One row of table `spots` as the band spotter reads it.
struct SpotterSpot
{
    QString dx;
    QString note;
    QString webtime;
    QString folder;
    RadioFrequency frequency = 0;
    qint32 foreColor = 0;
    qint32 color = 0;
    bool useColor = false;
};

// A label to draw: the call, its text, the frequency a click tunes to and
// the row of its spot in pixels (rounded down).
struct SpotterLabel
{
    QString call;
    QString text;
    RadioFrequency frequency = 0;
    int row = 0;
    qint32 foreColor = 0;
    qint32 color = 0;
    bool useColor = false;
};

// The centre rows of labels `height` pixels tall, drawn in the order given
// (the spots from the bottom of the view up). Stacked, a label that would
// cover the one drawn before sits one label above it, however tall the view;
// a stack that runs over the top of the view comes down again until its top
// label is whole, the labels below keeping their distance.
QList<double> StackedLabelRows(const QList<double> &rows, double height, bool stack);

// The labels of the spots (ordered by frequency) in a view: Inbox and Band
// Edges folders only (`folderShown`), a station spotted again within 300 Hz
// once, none while the centre lies at or below 1 MHz. The label texts are
// written only when `withText` (they show with the extended data).
QList<SpotterLabel> SpotterLabels(const QList<SpotterSpot> &spots, RadioFrequency centre,
                                  int spanKHz, int heightPixels, int style,
                                  const std::function<bool(const QString &folder)> &folderShown,
                                  bool withText = true);

// The query of the spots in view: the spot list's own filter (with its
// values) and the range, all bound.
struct SpotterQuery
{
    QString sql;
    QVariantList binds;
};
SpotterQuery BandSpotterQuery(const QString &filter, const QVariantList &filterBinds,
                              RadioFrequency low, RadioFrequency high);

// Reports after the window's own tuning: up to three that differ from the
// frequency tuned to are echoes of the old one.
struct EchoFilter
{
    bool ownTune = false;
    int count = 0;
    // True when the report is to be ignored.
    bool ignores(RadioFrequency reported, RadioFrequency followed);
    void tuned() { ownTune = true; }
};

// 10 Hz units of one wheel step: 100 Hz plain, 1 kHz with Shift (1), 10 Hz
// with Ctrl (2), nothing otherwise.
RadioFrequency WheelStepSize(int modifier);
// The modifier of a wheel message's key state: 4 alone Shift, 8 alone Ctrl.
int WheelModifier(int keyState);

// Band tabs ("160" .. "2") and mode tabs ("CW" .. "RTTY").
const QStringList &BandTabCaptions();
const QStringList &ModeTabCaptions();
// The tab of a band name ("20M"); -1 for others ("60M", "UNK").
int BandTabOfBand(const QString &band);
// The tab of a radio mode ("CWR" is 1); -1 for others.
int ModeTabOfMode(const QString &mode);
// The mode a mode tab asks for ("cwr"); empty for others.
QString ModeOfTab(int tab);
// Where a band tab goes: the band's last frequency, else its default.
RadioFrequency BandTabTarget(const QString &caption,
                             const std::array<RadioFrequency, 28> &lastFrequencies);

// A label row of the table drawn: top row in pixels and what it stands for.
struct DrawnLabel
{
    double top = 0;
    RadioFrequency frequency = 0;
    QString call;
    qint32 foreColor = 0;
    qint32 backColor = 0;
};
// The latest label under (x, y); -1 for none.
int HitLabel(const QList<DrawnLabel> &labels, int x, int y, int labelLeft, int labelHeight);

// A font size typed in the fonts dialog; nothing for empty, non-numeric or
// unusable text.
std::optional<qint32> FontSizeFromText(const QString &text);

} // namespace velorin::radio::tracker
