/*
 * Holds the spot manager's rules as functions over text and numbers that keep no state between
 * calls. Some read values out of notes, addresses and settings, others write captions, header
 * texts and settings back. NextClip and SpeechOfQueue read an announcement queue, a string whose
 * characters stand for letters, signs, bands or files: the first takes one item a call and gives
 * clip bounds, the second empties the queue into words to speak. Both eat the caller's string as
 * they go.
 */
#include "main/spots/manager/managerlogic.h"

#include "calldata/entity/geometry.h"
#include "data/clipbounds.h"
#include "main/core/speechtext.h"
#include "main/core/wholenumber.h"
#include "main/spots/neededspots.h"

#include <QFileInfo>
#include <cmath>

namespace velorin::spots::manager {

namespace {

const QString kPause = SpeechPause();

// Ties a band in metres to its place in the symbol clips, counted from 1, and to its spoken word,
// so clips and speech share one table.
struct BandWord
{
    int band;
    int clip;
    const char *word;
};
constexpr BandWord kBandWords[] = {
    {160, 20, "one sixty"}, {80, 21, "eighty"}, {40, 22, "forty"},
    {30, 23, "thirty"},     {20, 24, "twenty"}, {17, 25, "seventeen"},
    {15, 26, "fifteen"},    {12, 27, "twelve"}, {10, 28, "ten"}};

// The band number at the start of the queue, as a 16-bit whole number (0,
// no band, beyond it); the queue loses it up to its first blank and gets
// "+" in front.
int TakeBandNumber(QString &queue)
{
    const int n = RoundedWholeOf<qint16>(LeadingValue(queue)).value_or(0);
    const qsizetype blank = queue.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        queue.remove(0, blank + 1);
    // The "+" becomes the next item, spoken as "meters": "20 X" gives 20 and leaves "+X". Without
    // a blank nothing is cut, and "20" becomes "+20".
    queue.prepend(QLatin1Char('+'));
    return n;
}

// The text up to the next "*", taken off the queue with that "*".
QString TakeFileItem(QString &queue)
{
    const qsizetype star = queue.indexOf(QLatin1Char('*'));
    const QString file = star < 0 ? queue : queue.left(star);
    queue = star < 0 ? QString() : queue.mid(star + 1);
    return file;
}

} // namespace

qint16 RadioBandNumber(const QString &band)
{
    return qint16(std::nearbyint(LeadingValue(band)));
}

// Returns 0 with the number in hint when one is found. Any other result leaves hint alone: 1 for a
// missing word, else the word's position counted from 1. Each position from the word to the end is
// tried, so "up in 10" with "up" gives 10. Only values above 0 count.
int FindNumberAfterWord(const QString &text, const QString &word, double &hint)
{
    const qsizetype p = text.indexOf(word);
    if (p < 0)
        return 1;
    for (qsizetype i = p; i < text.size(); ++i) {
        QString s = text.mid(i);
        const qsizetype blank = s.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            s.truncate(blank);
        const double x = LeadingValue(s);
        if (x > 0) {
            hint = x;
            return 0;
        }
    }
    return int(p + 1);
}

SplitHint SplitFromNote(const QString &noteLower, RadioFrequency base)
{
    // The order decides: the first word with a number after it wins, and places 5 to 7, from
    // "down" on, mean a split downwards. A word added before them shifts the test on i below.
    static const char *const words[] = {"worked", "qsx", "wrk", "wk", "up", "down", "dwn", "dn"};
    SplitHint out;
    for (int i = 0; i < 8; ++i) {
        double v = 0;
        if (FindNumberAfterWord(noteLower, QLatin1String(words[i]), v) == 0) {
            out.value = v;
            out.down = i >= 5;
            break;
        }
    }
    if (out.value == 0)
        return out;
    // The size of the number tells how it is meant. With a base of 1402500, 5 up is an offset and
    // gives 1403000; 195 up replaces the part below the whole 100000s and gives 1419500; 14195 is
    // a full frequency and gives 1419500 too. Downwards, numbers up to 1000 are offsets.
    const double v = out.value;
    double s = 0;
    if (v >= -50 && v <= 50)
        s = out.down ? base - v * 100 : base + v * 100;
    else if (v >= -1000 && v <= 1000)
        s = out.down ? base - v * 100 : std::floor(base / 100000.0) * 100000.0 + v * 100;
    else
        s = v * 100;
    // Ties go to the even neighbour (the default rounding mode).
    const double rounded = std::nearbyint(s);
    out.frequency = rounded > 2147483647.0 || rounded < -2147483648.0 ? 0 : qint32(rounded);
    return out;
}

// Gives the column's first sort code, or its second when the first is already in force, so "dx
// call" goes from 1 to 10 and back to 1. An unknown caption gives 0.
int HeaderSortOrder(const QString &captionLower, int currentOrder)
{
    // The "pr" row starts at 90 and turns to 9, the other way round from the rest, whose second
    // code is ten times the first.
    static const struct
    {
        const char *caption;
        int first, second;
    } table[] = {{"dx call", 1, 10},
                 {"frequency", 2, 20},
                 {"note", 3, 30},
                 {"pr", 90, 9},
                 {"time", 4, 40},
                 {"date", 5, 50},
                 {"src", 6, 60},
                 {"from", 7, 70},
                 {"sticky", 8, 80},
                 {"day", 100, 1000},
                 {"spotter dist", 200, 2000},
                 {"entity", 300, 3000},
                 {"bearing", 400, 4000},
                 {"grid", 500, 5000},
                 {"continent", 600, 6000},
                 {"lotw", 700, 7000}};
    for (const auto &row : table)
        if (captionLower == QLatin1String(row.caption))
            return currentOrder == row.first ? row.second : row.first;
    return 0;
}

// In lower case these captions are the keys of HeaderSortOrder, and some stand in
// MergedColumnCaptions, so a caption has to change in each place together. "Mode" has no sort row
// and gets 0.
const std::array<GridColumn, 17> &GridColumns()
{
    static const std::array<GridColumn, 17> columns{{{"DX Call", "dx"},
                                                     {"Frequency", "freqstr"},
                                                     {"Note", "note"},
                                                     {"Time", "webtime"},
                                                     {"Date", "webdate"},
                                                     {"From", "from"},
                                                     {"Src", "source"},
                                                     {"Mode", "mode"},
                                                     {"Pr", "priority"},
                                                     {"Sticky", "keep"},
                                                     {"Day", "dow"},
                                                     {"Spotter Dist", "dxdistance"},
                                                     {"Entity", "dxcc"},
                                                     {"Bearing", "dxbearing"},
                                                     {"Grid", "dxgrid"},
                                                     {"Continent", "continent"},
                                                     {"LoTW", "lotwok"}}};
    return columns;
}

const QStringList &MergedColumnCaptions()
{
    static const QStringList captions = {
        QStringLiteral("continent"),    QStringLiteral("day"),    QStringLiteral("date"),
        QStringLiteral("entity"),       QStringLiteral("grid"),   QStringLiteral("bearing"),
        QStringLiteral("pr"),           QStringLiteral("sticky"), QStringLiteral("src"),
        QStringLiteral("spotter dist"), QStringLiteral("from")};
    return captions;
}

// A marker in the spotter's text outranks the source, and "-@" outranks "-#"; the words take the
// marker's place. A source that is not listed adds nothing.
QString HeaderSpotterText(const QString &spotter, const QString &source)
{
    QString s = spotter;
    if (s.contains(QLatin1String("-@")))
        return s.replace(QLatin1String("-@"), QLatin1String(" Web via Internet"));
    if (s.contains(QLatin1String("-#")))
        return s.replace(QLatin1String("-#"), QLatin1String(" via Skimmer"));
    const QString src = source.toLower();
    if (src == QLatin1String("l"))
        return s + QLatin1String(" from here");
    if (src == QLatin1String("packet"))
        return s + QLatin1String(" via Packet");
    if (src == QLatin1String("telnet"))
        return s + QLatin1String(" via Telnet");
    if (src == QLatin1String("dx summit"))
        return s + QLatin1String(" via Web");
    return s;
}

QString HeaderTimeText(const QString &webtime)
{
    return (QStringLiteral("00") + webtime.trimmed()).right(4);
}

QString HeaderEntityName(const QString &dxcc)
{
    QString name = dxcc.trimmed();
    name.replace(QLatin1Char('&'), QLatin1String("and"));
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.left(colon);
}

int ReciprocalBearing(int bearing)
{
    // For a bearing of 0 to 359 the result stays in that range: 200 gives 380 and so 20, and 180
    // gives 0.
    const int r = bearing + 180;
    return r > 359 ? r - 360 : r;
}

// The age is the time now less the spot's "HHMM" on a 24-hour clock. At 01:10 a spot of "2350" has
// 1 + 24 - 23 = 2 hours and -40 minutes, which borrows an hour and gives "1:20". Under an hour
// only the minutes are written. Text that is no number, or a negative one, gives an empty label.
QString SpotAgeLabel(int utcHour, int utcMinute, const QString &webtime)
{
    bool ok = false;
    const int w = webtime.trimmed().toInt(&ok);
    if (!ok || w < 0)
        return {};
    const int g = w / 100;
    int hours = utcHour >= g ? utcHour - g : utcHour + 24 - g;
    const int s = w % 100;
    int minutes = utcMinute - s;
    if (utcMinute < s) {
        minutes += 60;
        hours = hours <= 0 ? 24 : hours - 1;
    }
    if (hours <= 0)
        return QString::number(minutes);
    return QStringLiteral("%1:%2").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString CallFromHistoryCaption(const QString &caption)
{
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    return (blank < 0 ? caption : caption.mid(blank + 1)).trimmed();
}

QString SpotManagerCaption(const CaptionState &s)
{
    QString source;
    auto append = [&source](const QString &word) {
        source = source.isEmpty() ? word : source + QStringLiteral(" + ") + word;
    };
    // The address leads to a key and the key to a name, so an unknown page shows as "Custom". With
    // "range=2" in the address and telnet seen, the source reads "HF + Telnet".
    if (s.autoWebUpdate)
        append(GetWebSourceName(GetWebSourceKey(s.webClusterUrl)));
    if (s.autoServiceUpdate)
        append(QStringLiteral("Sendora"));
    if (s.telnetSeen)
        append(QStringLiteral("Telnet"));
    if (s.packetSeen)
        append(QStringLiteral("Packet"));
    if (source.isEmpty())
        source = QStringLiteral("Manual");
    if (s.ruleProfile.contains(QLatin1String("Notification Off")))
        return QStringLiteral("DX Spot Manager   (Rules: OFF   Spot Source: ") + source +
               QLatin1Char(')');
    // Before a profile is chosen no rule is in force, whatever the rules are
    // named: no profile is named, the folder still is.
    const QString rules = s.ruleProfile.isEmpty() ? QStringLiteral("Rules: OFF")
                                                  : QStringLiteral("Profile: ") + s.ruleProfile;
    const QString folder = FolderFromNodeText(s.folderNodeText);
    return QStringLiteral("DX Spot Manager   (") + rules + QStringLiteral("   Folder: ") + folder +
           QStringLiteral("   Spot Source: ") + source + QLatin1Char(')');
}

// The number after "range=" or "customRange=" in a path is what GetWebSourceKey looks up to get
// back to the key, so a change here needs the same change there.
const std::array<WebSource, 14> &WebSources()
{
    static const std::array<WebSource, 14> sources{
        {{1048, "puHFVHF", "HF/VHF", "/DxSpots.aspx?count=50&range=1"},
         {1049, "puHF", "HF", "/DxSpots.aspx?count=50&range=2"},
         {1050, "puHFCW", "HF/CW", "/DxSpots.aspx?count=50&range=500"},
         {1051, "puHFPhone", "HF/Phone", "/DxSpots.aspx?count=50&range=501"},
         {1052, "puVHF", "VHF", "/DxSpots.aspx?count=50&range=3"},
         {1053, "puVHFCW", "VHF/CW", "/DxSpots.aspx?count=50&range=502"},
         {1054, "puVHFPhone", "VHF/Phone", "/DxSpots.aspx?count=50&range=503"},
         {1055, "puDigital", "Digital", "/CustomFilter.aspx?customCount=50&customRange=505"},
         {1056, "puQRP", "QRP", "/CustomFilter.aspx?customCount=50&customRange=506"},
         {1057, "puSatellite", "Satellite", "/CustomFilter.aspx?customCount=50&customRange=507"},
         {1058, "puIOTA", "IOTA", "/CustomFilter.aspx?customCount=50&customRange=509"},
         {1059, "puMobile", "Mobile", "/CustomFilter.aspx?customCount=50&customRange=508"},
         {1060, "puBeacon", "Beacon", "/CustomFilter.aspx?customCount=50&customRange=504"},
         {1061, "puCustom", "Custom", ""}}};
    return sources;
}

QString WebSourceAddress(int id, const QString &host, const QString &customAddress)
{
    // The custom entry has an empty path in the table, so it is caught before the search, which
    // would give the bare host.
    if (id == 1061)
        return customAddress;
    for (const WebSource &s : WebSources())
        if (s.id == id)
            return host + QLatin1String(s.path);
    return {};
}

QString GetWebSourceKey(const QString &address)
{
    // "ange=" matches both "range=" and "customRange=", and the 5 below is its length. An address
    // with "customRange=505" gives 505 and so "puDigital".
    const qsizetype at = address.indexOf(QLatin1String("ange="));
    double number = 0;
    if (at >= 0) {
        QString digits;
        for (qsizetype i = at + 5;
             i < address.size() && address.at(i) >= u'0' && address.at(i) <= u'9'; ++i)
            digits += address.at(i);
        number = digits.toDouble();
    } else if (address.size() > 4 && address.at(4).isDigit() && address.at(4).unicode() < 128) {
        // From the fifth character, only when a digit stands there.
        number = LeadingValue(address.mid(4));
    }
    static const struct
    {
        int number;
        const char *key;
    } keys[] = {{1, "puHFVHF"},     {2, "puHF"},      {3, "puVHF"},         {500, "puHFCW"},
                {501, "puHFPhone"}, {502, "puVHFCW"}, {503, "puVHFPhone"},  {504, "puBeacon"},
                {505, "puDigital"}, {506, "puQRP"},   {507, "puSatellite"}, {508, "puMobile"},
                {509, "puIOTA"}};
    for (const auto &k : keys)
        if (number == k.number)
            return QLatin1String(k.key);
    // The old page is known by its path alone: its site is the operator's.
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    const qsizetype path = scheme > 0 ? address.indexOf(QLatin1Char('/'), scheme + 3) : -1;
    if (path > scheme + 3 && QStringView(address).mid(path) == QLatin1String("/dxs/hfdx25.html?"))
        return QStringLiteral("puOldPage");
    return QStringLiteral("puCustom");
}

QString GetWebSourceName(const QString &key)
{
    if (key == QLatin1String("puOldPage"))
        return QStringLiteral("Old DX Summit");
    for (const WebSource &s : WebSources())
        if (key == QLatin1String(s.key))
            return QLatin1String(s.name);
    return {};
}

// The index counts from 1, as NextClip makes it; which is 1 for the start and anything else for
// the end. An index outside the table gives 0.
qint32 GetLetterClipBounds(int index, int which)
{
    if (index < 1 || index > int(data::LetterClips.size()))
        return 0;
    return data::LetterClips[size_t(index - 1)][which == 1 ? 0 : 1];
}

qint32 GetSymbolClipBounds(int index, int which)
{
    if (index < 1 || index > int(data::SymbolClips.size()))
        return 0;
    return data::SymbolClips[size_t(index - 1)][which == 1 ? 0 : 1];
}

QString CollapseApostrophes(QString queue)
{
    // One pass halves a run, rounding up: five apostrophes become 3, then 2, then 1. Six passes
    // bring a run of up to 64 down to one.
    for (int i = 0; i < 6; ++i)
        queue.replace(QLatin1String("''"), QLatin1String("'"));
    return queue;
}

// Takes one item off the queue. The branches set either a letter or a symbol number, both counted
// from 1, and its bounds are looked up at the end; file markers and pauses return early. An empty
// queue gives the default step.
ClipStep NextClip(QString &queue)
{
    ClipStep step;
    if (queue.isEmpty())
        return step;
    const QChar ch = queue.at(0).toUpper();
    queue.remove(0, 1);
    const ushort c = ch.unicode();
    int letter = 0, word = 0;
    if (ch == QLatin1Char('*')) {
        step.start = 1;
        step.end = 1000;
        step.file = TakeClipFileMarker(queue);
        return step;
    }
    // The range runs six codes past "Z", so "A" is 1, "Z" is 26 and "[" is 27. The next range
    // likewise runs past "9": "0" is 1, "9" is 10 and ":" is 11.
    if (c >= 'A' && c <= 'Z' + 6) {
        letter = c - 64;
    } else if (c >= '0' && c <= '>') {
        word = c - 47;
    } else if (ch == QLatin1Char('!')) {
        const int n = TakeBandNumber(queue);
        // 33 stands when the band is not in the table. "!20 X" gives clip 24, and the "+" left in
        // front gives 29 on the next call.
        word = 33;
        for (const BandWord &b : kBandWords)
            if (b.band == n)
                word = b.clip;
    } else if (ch == QLatin1Char('\'')) {
        word = 15;
        // The later apostrophes go too, so they do not bring this clip again in the same queue;
        // "|" is treated alike below.
        queue.remove(QLatin1Char('\''));
    } else if (ch == QLatin1Char('|')) {
        word = 36;
        queue.remove(QLatin1Char('|'));
    } else if (ch == QLatin1Char('+')) {
        word = 29;
    } else if (ch == QLatin1Char('-')) {
        word = 18;
    } else if (ch == QLatin1Char('.')) {
        word = 12;
    } else if (ch == QLatin1Char('/')) {
        word = 11;
    } else if (ch == QLatin1Char('~')) {
        step.pause = true;
        return step;
    }
    if (letter > 0) {
        step.start = GetLetterClipBounds(letter, 1);
        step.end = GetLetterClipBounds(letter, 2);
    } else if (word > 0) {
        step.start = GetSymbolClipBounds(word, 1);
        step.end = GetSymbolClipBounds(word, 2);
    } else {
        // A character with no clip still gives a step, with bounds 1 to 2; it is off the queue
        // already, so a caller's loop moves on.
        step.start = 1;
        step.end = 2;
    }
    return step;
}

// Reads the whole queue into one text, each item with a blank before it, and lists the files
// apart. Unlike NextClip it leaves later apostrophes in place, so each one is spoken.
SpeechText SpeechOfQueue(QString &queue)
{
    SpeechText out;
    QString text;
    while (!queue.isEmpty()) {
        const QChar ch = queue.at(0).toUpper();
        queue.remove(0, 1);
        const ushort c = ch.unicode();
        QString piece;
        if (ch == QLatin1Char('*')) {
            const QString file = TakeFileItem(queue);
            if (!file.isEmpty() && QFileInfo::exists(file))
                out.files << file;
        } else if (c >= '0' && c <= 'z' && ch != QLatin1Char('[')) {
            piece = SpellCallPhonetically(QString(ch));
        } else if (ch == QLatin1Char('!')) {
            const int n = TakeBandNumber(queue);
            piece = kPause + QStringLiteral(" on ");
            for (const BandWord &b : kBandWords)
                if (b.band == n)
                    piece += QLatin1String(b.word);
        } else if (ch == QLatin1Char('\'')) {
            piece = kPause + QStringLiteral("new DX") + kPause;
        } else if (ch == QLatin1Char('+')) {
            piece = QStringLiteral("meters") + kPause;
        } else if (ch == QLatin1Char('-')) {
            piece = QStringLiteral("dash");
        } else if (ch == QLatin1Char('.')) {
            piece = QStringLiteral("point");
        } else if (ch == QLatin1Char('/')) {
            piece = QStringLiteral("portable");
        } else if (ch == QLatin1Char('[')) {
            piece = kPause + QStringLiteral(" on ");
        } else if (ch == QLatin1Char('|')) {
            piece = QStringLiteral("beep");
        } else if (ch == QLatin1Char('~')) {
            piece = kPause;
        }
        text += QLatin1Char(' ') + piece;
    }
    // "|-" has given " beep dash" by now and is left with " dash"; a "|" at the very end has no
    // blank after it and keeps its "beep".
    text.remove(QLatin1String("beep "));
    out.text = text;
    return out;
}

namespace {

// A character without a phonetic word (a small letter, a dash) is not read
// out as itself: only its blanks stand.
QString SpokenWordOf(QChar ch)
{
    const QString word = SpellCallPhonetically(QString(ch));
    return word == QString(ch) ? QString() : word;
}

} // namespace

QString SelectedSpotSpeech(const QString &call, const QString &frequencyText, const QString &note,
                           const QString &spotter, const QString &country, const QString &band)
{
    QString words;
    for (const QChar ch : call)
        words += SpokenWordOf(ch) + QStringLiteral("  ");
    QString where = country;
    // Case counts here, so "Russia" and "Australia" do not match "US".
    if (where.contains(QLatin1String("United States")) || where.contains(QLatin1String("US")))
        where = QStringLiteral("the United States");
    QString text = words + kPause + QStringLiteral("located in ") + where;
    if (!frequencyText.isEmpty()) {
        QString bandWords = band;
        // "20M" is read as "20 meters ". Band and note are spoken only when there is a frequency
        // text, which itself is not read out.
        bandWords.replace(QLatin1Char('M'), QLatin1String(" meters "));
        text += kPause + QStringLiteral(" on ") + bandWords + kPause + note;
    }
    QString by = spotter;
    by.remove(QLatin1String("-@")).remove(QLatin1String("-#"));
    if (!by.isEmpty()) {
        QString spotterWords;
        for (const QChar ch : by)
            spotterWords += SpokenWordOf(ch) + QLatin1Char(' ');
        text += kPause + QStringLiteral(" reported by ") + spotterWords;
    }
    return text;
}

RadioFrequency FrequencyOfKhzText(const QString &text)
{
    // Dropping the dots turns the decimals into units: "14025.00" gives 1402500, so the number of
    // decimals in the text sets the scale. A negative value, or one beyond 32 bits, gives 0.
    const double v = LeadingValue(QString(text).remove(QLatin1Char('.')));
    return v > 2147483647.0 || v < 0 ? 0 : RadioFrequency(v);
}

// Reads what FormatDXSMText writes: "50:80:50:N:Y" means shares of 50, 80 and 50, the status
// hidden and the incoming panes shown. A text whose first entry is "Y" or "N" has no share there
// and gets fixed ones.
PaneLayout ParseDXSMText(const QString &text)
{
    PaneLayout out;
    const QStringList e = text.split(QLatin1Char(':'));
    if (!e.isEmpty() && (e[0] == QLatin1String("Y") || e[0] == QLatin1String("N"))) {
        out.splits = {80, 50, 80};
    } else {
        for (int i = 0; i < 3 && i < e.size(); ++i) {
            bool ok = false;
            const double v = e[i].trimmed().toDouble(&ok);
            // A damaged entry keeps its default.
            if (ok && v >= 0 && v <= 100)
                out.splits[i] = int(std::lround(v));
        }
    }
    out.incomingShown = e.size() > 4 && e[4] != QLatin1String("N");
    // An "N" in fourth place does not hide the status by itself: "50:80:50:N" leaves it shown,
    // "50:80:50:N:Y" hides it.
    out.statusHidden = e.size() > 3 && e[3] == QLatin1String("N") &&
                       (text.contains(QLatin1String("N:N")) || text.contains(QLatin1String("N:Y")));
    out.statusShown = !out.statusHidden;
    return out;
}

QString FormatDXSMText(const std::array<int, 3> &splits, bool statusShown, bool incoming)
{
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(splits[0])
        .arg(splits[1])
        .arg(splits[2])
        .arg(statusShown ? QLatin1Char('Y') : QLatin1Char('N'))
        .arg(incoming ? QLatin1Char('Y') : QLatin1Char('N'));
}

// The form is telnet, ":", web, ";", packet, so "1800:2400;900" gives 1800, 2400 and 900. A pane
// whose separator is missing takes the first number, so "1800" sets all three.
PaneHeights ParseDXSMHeight(const QString &text)
{
    PaneHeights h;
    h.telnet = LeadingValue(text);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    h.web = colon < 0 ? LeadingValue(text) : LeadingValue(text.mid(colon + 1));
    const qsizetype semi = text.indexOf(QLatin1Char(';'));
    h.packet = semi < 0 ? LeadingValue(text) : LeadingValue(text.mid(semi + 1));
    return h;
}

QString FormatDXSMHeight(const PaneHeights &h)
{
    // Every digit read is written back: the default six would round a height.
    return calldata::PlainNumberText(h.telnet) + QLatin1Char(':') +
           calldata::PlainNumberText(h.web) + QLatin1Char(';') +
           calldata::PlainNumberText(h.packet);
}

QString ShortcutStatusText(const QList<int> &visibleIds)
{
    QString text = QStringLiteral("|");
    for (int id : visibleIds)
        text += QLatin1Char('|') + QString::number(id);
    return text;
}

bool ShortcutListed(const QString &status, int id)
{
    return status.contains(QString::number(id));
}

// Anything but the codes 48 to 58, the digits and ":", counts as a letter, blanks and dashes
// included; an empty name gives false.
bool FolderNameHasLetter(const QString &name)
{
    for (const QChar ch : name)
        if (ch.unicode() < 48 || ch.unicode() > 58)
            return true;
    return false;
}

} // namespace velorin::spots::manager
