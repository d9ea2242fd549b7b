#pragma once

#include "main/core/globals.h"
#include "main/core/leadingnumber.h"

#include <QString>
#include <QStringList>
#include <array>

namespace velorin::spots::manager {

// --- Tuning to a spot ---

// The number a text starts with: spaces skipped, optional sign, digits, one
// point and an exponent; 0 when it starts with none.
inline double LeadingValue(const QString &text)
{
    return velorin::LeadingNumber(text,
                                  {.blanks = LeadingNumberRules::Blanks::Spaces, .exponent = true});
}

// The radio's band as a number, "20M" 20, ".7M" 1, "UNK" 0: rounded as the
// spot list's band condition rounds it, so the list follows every change.
qint16 RadioBandNumber(const QString &band);

// 0 when a positive number stands at or after `word` (kept in `hint`), 1 when
// the word is absent, else the word's 1-based position.
int FindNumberAfterWord(const QString &text, const QString &word, double &hint);

// The listening frequency a spot's note asks for, in 10 Hz units.
struct SplitHint
{
    double value = 0; // 0: no split hint
    bool down = false;
    qint32 frequency = 0; // meaningful when value != 0
};
// `noteLower` is the note in small letters; `base` the frequency the hint is
// counted from.
SplitHint SplitFromNote(const QString &noteLower, RadioFrequency base);

// --- Grid ---

// The order a click on a column header asks for (caption in small letters).
int HeaderSortOrder(const QString &captionLower, int currentOrder);

// The grid's columns: caption and spot field, in the order shown.
struct GridColumn
{
    const char *caption;
    const char *field;
};
const std::array<GridColumn, 17> &GridColumns();
// The columns whose equal neighbouring cells merge.
const QStringList &MergedColumnCaptions();

// --- Selected-spot header ---

QString HeaderSpotterText(const QString &spotter, const QString &source);
// The last four characters of "00" + the time text.
QString HeaderTimeText(const QString &webtime);
QString HeaderEntityName(const QString &dxcc);
int ReciprocalBearing(int bearing);
// The age of the selected spot for the header's `elapsed` label, from the
// UTC hour and minute now and the spot's "hhmm" time: minutes alone ("7")
// under an hour, else hours and two-digit minutes ("2:05"); a spot from
// the previous day counts round the clock.
QString SpotAgeLabel(int utcHour, int utcMinute, const QString &webtime);
// The text after the first blank of a tune-history caption, trimmed.
QString CallFromHistoryCaption(const QString &caption);

// --- Caption, sources ---

struct CaptionState
{
    bool autoWebUpdate = false;
    QString webClusterUrl;
    bool autoServiceUpdate = false;
    bool telnetSeen = false;
    bool packetSeen = false;
    QString ruleProfile;
    QString folderNodeText;
};
QString SpotManagerCaption(const CaptionState &s);

// The web cluster source of command 1048..1061; empty path for others.
struct WebSource
{
    int id;
    const char *key;
    const char *name;
    const char *path;
};
const std::array<WebSource, 14> &WebSources();
// The full address of a source command on the site ("http://host"); 1061
// gives the custom address.
QString WebSourceAddress(int id, const QString &site, const QString &customAddress);
// The key of a source address: its list number, the old HF spot page of
// another web-cluster site (path "/dxs/hfdx25.html?" on any site), else
// "puCustom".
QString GetWebSourceKey(const QString &address);
QString GetWebSourceName(const QString &key);

// --- Announcements ---

qint32 GetLetterClipBounds(int index, int which);
qint32 GetSymbolClipBounds(int index, int which);

// Runs of doubled apostrophes shrink to one (six passes).
QString CollapseApostrophes(QString queue);

// One item of the wave path: what the player plays next.
struct ClipStep
{
    QString file; // empty: the clip file
    qint32 start = 0;
    qint32 end = 0;
    bool pause = false; // "~": nothing plays, a pause of ticks follows
};
// Takes the next item off the queue.
ClipStep NextClip(QString &queue);

// The speech path: the whole queue as one text with pause marks; sound files
// named by "*" items are handed back to be played.
struct SpeechText
{
    QString text;
    QStringList files;
};
SpeechText SpeechOfQueue(QString &queue);

// The text a selected spot is read with.
QString SelectedSpotSpeech(const QString &call, const QString &frequencyText, const QString &note,
                           const QString &spotter, const QString &country, const QString &band);
// The frequency of a "14025.00" text in 10 Hz units.
RadioFrequency FrequencyOfKhzText(const QString &text);

// --- Stored layout of the window ---

struct PaneLayout
{
    std::array<int, 3> splits{50, 80, 50};
    bool statusShown = true;
    bool incomingShown = false;
    bool statusHidden = false; // the text holds "N:N" or "N:Y" with entry 3 "N"
};
PaneLayout ParseDXSMText(const QString &text);
QString FormatDXSMText(const std::array<int, 3> &splits, bool statusShown, bool incoming);

struct PaneHeights
{
    double telnet = 800, web = 800, packet = 800;
};
PaneHeights ParseDXSMHeight(const QString &text);
QString FormatDXSMHeight(const PaneHeights &h);

// The visible shortcut items as "|" + "|id" for each.
QString ShortcutStatusText(const QList<int> &visibleIds);
bool ShortcutListed(const QString &status, int id);

// --- Folders ---

// A folder name passes when any character is not a digit or colon.
bool FolderNameHasLetter(const QString &name);

} // namespace velorin::spots::manager
