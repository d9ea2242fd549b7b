/*
 * Ties named settings to typed members of Globals and converts between stored text and those
 * members. A Table row gives the section, default, value kind and a function returning the
 * member's address as void *; fieldOf casts it back by kind, so kind and member type must agree.
 * SetSettingField checks and parses text into the member, SettingFieldValue reads it out,
 * ClearSettingField zeroes it. SetSettingField does not run a row's afterRead repair: that is for
 * whoever walks the rows. Some defaults are computed from members that earlier rows fill, so row
 * order matters.
 */
#include "main/core/settingkeys.h"

#include "main/core/conversions.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/zipbackup.h"
#include "platform/datafolder.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstdint>

namespace velorin {

// The stored values of the open logbook the table fills and writes.
struct OpenLogbookSettingFields
{
    // The address leaves as void *, so its type is lost here. CurrentLogName, the row that uses
    // it, must say K::Text because fieldOf casts the pointer straight back to QString. The same
    // holds for the other void * accessors below: when a member changes its type, its row's kind
    // must change with it, and the compiler will not ask for it.
    static void *logName(OpenLogbook &log) { return &log.m_v.logName; }
    // Feeds the Logbook row, which is Staged while the log's name is not. The path and the name
    // are two separate rows; neither is worked out from the other here, so code that changes one
    // has to see to the other.
    static void *chosenPath(OpenLogbook &log) { return &log.m_v.chosenPath; }
    // Text, not a flag, whatever the name suggests: the AllLogSelected row is K::Text with an
    // empty default. Declaring that row K::Boolean would write one byte into a QString.
    static void *allLogSelected(OpenLogbook &log) { return &log.m_v.allLogSelected; }
};

// The stored contest serial.
struct ContestSerialSettingField
{
    // Serves the ContestCounter row as a qint32, with 1 as the default. A write through this
    // address goes past the methods of ContestSerial, so nothing they do on a change takes place
    // during a load.
    static void *value(ContestSerial &serial) { return &serial.m_value; }
};

// The stored keying speeds.
struct KeyingSpeedSettingFields
{
    // A qint16, with a row default of 20. CodeInterval is a separate row with its own member of
    // Globals and its own default of 67; loading the speed does not recompute that interval.
    static void *codeSpeed(KeyingSpeed &k) { return &k.m_codeSpeed; }
    // Paired with the slow interval below, both qint16. The row defaults are 40 for fast and 50
    // for slow; the two are read one by one and nothing here checks that fast stays the smaller.
    static void *fast(KeyingSpeed &k) { return &k.m_fastInterval; }
    static void *slow(KeyingSpeed &k) { return &k.m_slowInterval; }
};

// The stored address of the current radio.
struct RigLinkSettingFields
{
    // Besides filling the current radio's address, this value is what radioIp hands out as the
    // default for the rows RadioIPA to RadioIPD. Their defaults are right only once this member
    // has been loaded.
    static void *ip(RigLink &l) { return &l.m_radioIP; }
    // Text like the address, though it holds a port: a stored port that is no number is taken as
    // it stands. radioPort passes it on as the default for the ports of radios A to D.
    static void *port(RigLink &l) { return &l.m_radioPort; }
    // The keyer settings of the current radio in one string. The rows CWWinKeyerA to CWWinKeyerD
    // have their own members and an empty default, so unlike the address and port they do not
    // inherit this value.
    static void *winKeyer(RigLink &l) { return &l.m_cwWinKeyer; }
    // The one bool among these four accessors; its VoIPRemote row is K::Boolean and Staged, while
    // the three text rows beside it carry no role of their own.
    static void *remote(RigLink &l) { return &l.m_remote; }
};

// The stored port of the packet TNC.
struct TncPortSettingField
{
    // The TNCPort row writes a macro-free lambda around this, because g.TNCPort is an owner object
    // and not the text itself. F(QString, TNCPort) would not compile for it.
    static void *port(TncPortChoice &c) { return &c.m_port; }
};

// The stored digital mode engine.
struct DigitalEngineSettingField
{
    // Read as a qint32 although its key, UseMMTTY, sounds like a switch. A stored "True" is
    // therefore refused by SettingToWhole, which takes numbers and nothing else.
    static void *engine(DigitalEngineChoice &c) { return &c.m_engine; }
};

// The stored place and look of the Tuner window.
struct TunerSettingFields
{
    // Four types meet in this struct: the edges and the sizes are qint32, the size choice is
    // qint16, the toolbar status is QString and the switches are bool. Check the matching row
    // before copying one of these lines for a new field.
    static void *left(TunerWindowState &s) { return &s.m_left; }
    static void *top(TunerWindowState &s) { return &s.m_top; }
    // The only qint16 here. Its neighbours are wider, so a K::Int32 row on this member would write
    // two bytes past its end.
    static void *size(TunerWindowState &s) { return &s.m_size; }
    // A bool with its own row, TunerSizeSmall, apart from the TunerSize number above. Both are
    // loaded as stored; nothing in the table makes them agree with each other.
    static void *sizeSmall(TunerWindowState &s) { return &s.m_sizeSmall; }
    static void *meterOnly(TunerWindowState &s) { return &s.m_meterOnly; }
    // Width and height are kept apart for the large, small and meter looks, six qint32 values in
    // all, so a change of look need not lose the size of the others. Their rows default to 0.
    static void *largeWidth(TunerWindowState &s) { return &s.m_largeWidth; }
    static void *largeHeight(TunerWindowState &s) { return &s.m_largeHeight; }
    static void *smallWidth(TunerWindowState &s) { return &s.m_smallWidth; }
    static void *smallHeight(TunerWindowState &s) { return &s.m_smallHeight; }
    static void *meterWidth(TunerWindowState &s) { return &s.m_meterWidth; }
    static void *meterHeight(TunerWindowState &s) { return &s.m_meterHeight; }
    // Its row default has nine comma-separated numbers, whereas ToolbarStatus and the command bars
    // have five. A default copied from one of those would not have the same shape.
    static void *toolbarStatus(TunerWindowState &s) { return &s.m_toolbarStatus; }
    static void *showToolbars(TunerWindowState &s) { return &s.m_showToolbars; }
    // The stored key is Form4HamBands, not a name that begins with Tuner. Renaming the key to
    // match the member would orphan the value in existing settings files.
    static void *hamBands(TunerWindowState &s) { return &s.m_hamBands; }
};

// The stored switches of the focus call.
struct FocusCallSettingFields
{
    // Stored under IWPLookupNow. The row reaches it through g.focus(), a function call, and so has
    // a written-out lambda; the member macros take the name of a plain member.
    static void *webPageFollows(FocusCallState &focus) { return &focus.m_webPageFollows; }
};

// The stored spot folder choices the table fills and writes.
struct SpotFolderSettingFields
{
    // A qint16 folder number, 3 by default. The row stores what it reads without checking it
    // against the folders that exist, so a reader has to allow for a number out of range.
    static void *selected(SpotFolderChoice &folders) { return &folders.m_selected; }
    // The stored key is FolderCycleFilter. This one is text, so the two FolderField rows have
    // different kinds although they share a macro.
    static void *cycle(SpotFolderChoice &folders) { return &folders.m_cycle; }
};

// The stored map switches, scale and window state.
struct MapViewSettingFields
{
    // Of the eight map values, six are bools and two are qint16: the scale and the detail window's
    // state. The rows use the generic Owned macro and name the kind by hand.
    static void *drawNewMap(MapView &m) { return &m.m_drawNewMap; }
    // A number rather than a switch, default 0, stored as a qint16: text that rounds to something
    // outside -32768 to 32767 is refused and the old scale stays.
    static void *scale(MapView &m) { return &m.m_mapScale; }
    static void *showBeacons(MapView &m) { return &m.m_showBeacons; }
    static void *showSpots(MapView &m) { return &m.m_showSpots; }
    static void *trackRotor(MapView &m) { return &m.m_trackRotor; }
    static void *showGrayline(MapView &m) { return &m.m_showGrayline; }
    static void *showMapAngles(MapView &m) { return &m.m_showMapAngles; }
    // A qint16, not a bool, since a window state has more than two values to tell apart. Its row
    // default is 0.
    static void *detailWindowState(MapView &m) { return &m.m_detailWindowState; }
};

// The stored digits of the spot manager's quick filter.
struct QuickFilterDigitFields
{
    // A string with one digit for each switch. The row's default has 14 digits, the length that
    // widenOldBands extends by a "0", so a reader that wants the filter switch has to widen a
    // defaulted value just as it does an old stored one.
    static void *bands(QuickFilterDigits &d) { return &d.m_bands; }
    // Three digits by default, "111". The row is NoInit::Keep where the band digits are
    // NoInit::Default, so the two halves of the quick filter are not treated alike.
    static void *modes(QuickFilterDigits &d) { return &d.m_modes; }
};

// The stored sort order of the spot grid.
struct SpotGridQueryFields
{
    // The accessor is called order, the member m_gridIndex and the key GridIndex: three names for
    // one qint16. Search for all of them before changing it.
    static void *order(SpotGridQuery &q) { return &q.m_gridIndex; }
};

// The stored notification rule profile and switch.
struct RuleProfileFields
{
    // Empty text is a valid value here and means that no profile was chosen; forgetProfile leaves
    // the same state.
    static void *profile(RuleProfileChoice &r) { return &r.m_profile; }
    // RuleProfileChoice starts this at false, but the SpotNotify row has "True" as its default. A
    // freshly built object and one filled from an empty settings file therefore differ.
    static void *spotNotify(RuleProfileChoice &r) { return &r.m_spotNotify; }
};

// The band spotter's stored span and data switch.
struct BandSpotterLookFields
{
    // The number behind BandSpotterBW, a qint16 with 20 as its default; 0 or a negative number
    // would be stored as read, since the row has no check and no repair.
    static void *span(BandSpotterLook &l) { return &l.m_bandSpotterBW; }
    static void *extendedData(BandSpotterLook &l) { return &l.m_bandSpotterData; }
};

// The DX tracker's stored pane height.
struct DXTrackerFields
{
    // A qint16 height; the default of 0 stands for no stored place, and the row does nothing to
    // replace it.
    static void *splitter(DXTrackerState &d) { return &d.m_splitter; }
};

// The stored telnet node number.
struct TelnetNodeFields
{
    // An index kept as a qint16, default 0. The node list itself is the separate TelnetURL row,
    // read just before this one, and nothing here checks the index against the length of that
    // list.
    static void *current(TelnetNodeChoice &n) { return &n.m_current; }
};

// The stored report and designer settings the table fills and writes.
struct ReportSettingFields
{
    // Returns the whole private struct by reference instead of one address, and auto spares it
    // from naming the private type Fields. ReportField then picks a member by name. Values written
    // this way go past the setters: loading LogOrder does not set OrderByDate and OrderByCall as
    // setLogOrder does, which is why both flags have rows of their own.
    static auto &of(ReportSettings &reports) { return reports.m; }
};

// The stored analyzer input and gain the table fills and writes.
struct AnalyzerSettingFields
{
    // The device number is a qint32 and the gain below a qint16, so the SpectrumDevice and FFTGain
    // rows must keep different kinds even though they go through the same macro.
    static void *device(AnalyzerSettings &spectrum) { return &spectrum.m_device; }
    static void *gain(AnalyzerSettings &spectrum) { return &spectrum.m_gain; }
};

// The stored pop-up look the table fills and writes.
struct PopupSettingField
{
    // One string with fields parted by "|". It is stored whole; neither this accessor nor the row
    // looks at the number of fields, so the code that splits it has to cope with a short one.
    static void *info(PopupLook &popup) { return &popup.m_info; }
};

// The stored No Audio switch the table fills and writes.
struct SoundSettingFields
{
    // The NoAudio row is Staged, and its value reaches the member like any other bool. The setter
    // of the owner, if it tells listeners, is not involved.
    static void *noAudio(SoundSwitches &sound) { return &sound.m_noAudio; }
};

// The stored manual backup folders the table fills and writes.
struct BackupSettingFields
{
    // The manual folder for the log; the one for the spots follows. The automatic and the shutdown
    // folder are plain members of Globals and use F instead. All four rows take backupFolder as
    // their default.
    static void *logManualPath(BackupState &backups) { return &backups.m_logManualPath; }
    static void *spotsManualPath(BackupState &backups) { return &backups.m_spotsManualPath; }
};

// The award windows' stored looks.
struct AwardLayoutSettingFields
{
    // A QVariant, because the Form70Settings row is K::Variant. SetSettingField puts a QString
    // inside it, so a reader finds text there after a load whatever was saved before.
    static void *form70Settings(AwardWindowLayouts &l) { return &l.m_form70Settings; }
    // The entity status fields have two bools followed by two qint16 numbers. Auto is True by
    // default and All is False; size and width default to 0 and 3437.
    static void *entityStatusAll(AwardWindowLayouts &l) { return &l.m_entityStatusAll; }
    static void *entityStatusAuto(AwardWindowLayouts &l) { return &l.m_entityStatusAuto; }
    static void *entityStatusSize(AwardWindowLayouts &l) { return &l.m_entityStatusSize; }
    static void *entityStatusWidth(AwardWindowLayouts &l) { return &l.m_entityStatusWidth; }
    // Back to QString: the WASStatusParms row keeps all the choices of that window in one text,
    // empty until it has been used.
    static void *wasStatusParms(AwardWindowLayouts &l) { return &l.m_wasStatusParms; }
};

// The log companions' stored switches.
struct CompanionSettingFields
{
    // The first two of these are bools, the style after them is a qint16. The search switch
    // belongs to the same owner as the delete warning only for storage; they have nothing else in
    // common here.
    static void *searchAdvanced(CompanionSwitches &c) { return &c.m_searchAdvanced; }
    // The misspelling is part of the stored key, SupressDeleteWarning, as well as of the member. A
    // corrected key would no longer find the value that existing files hold.
    static void *supressDeleteWarning(CompanionSwitches &c) { return &c.m_supressDeleteWarning; }
    // A number of a look, 1 by default, not an on/off switch. The row takes any qint16, so a
    // reader needs a branch for numbers it does not know.
    static void *miniLogStyle(CompanionSwitches &c) { return &c.m_miniLogStyle; }
};

// The Notepad's stored place.
struct NotepadPlaceSettingField
{
    // The place and choices of the Notepad as one text, empty by default, so the reader must
    // handle the case with no fields at all.
    static void *parms(NotepadPlace &notepad) { return &notepad.m_notepadParms; }
};

// The stored date of the CTY file used last.
struct CtyFileSettingField
{
    // Kept as a QVariant and defaulted to the text "1000". After a load it holds a QString, so a
    // comparison with a date or a number depends on how the reader converts it.
    static void *date(CtyFileLastUsed &cty) { return &cty.m_ctyDateLastUsed; }
};

// The spot manager's stored choices.
struct SpotManagerSettingFields
{
    // The seven choices below have four types: bool, qint16, qint32 and QString. Only this one is
    // a bool.
    static void *autoTune(SpotManagerChoices &c) { return &c.m_autoTune; }
    // A qint16, although the name reads like a switch. Its row gives 0 as the default, and a
    // stored "True" would be refused, because the whole-number parser does not know that word.
    static void *altTooltips(SpotManagerChoices &c) { return &c.m_altTooltips; }
    // Stored as TDBGridShift, a signed qint16, so a shift may be negative.
    static void *gridShift(SpotManagerChoices &c) { return &c.m_gridShift; }
    static void *statusStyle(SpotManagerChoices &c) { return &c.m_statusStyle; }
    // The single qint32 here, stored as DXShortcut. Its row is Staged, as is ALShortcut's, which
    // lives in Globals itself.
    static void *shortcut(SpotManagerChoices &c) { return &c.m_shortcut; }
    static void *splitPosition(SpotManagerChoices &c) { return &c.m_splitPosition; }
    // The page address shown by default; its row computes the default through the webClusterUrl
    // function of the same name further down. The accessor locates the member, the function builds
    // the text.
    static void *webClusterUrl(SpotManagerChoices &c) { return &c.m_webClusterUrl; }
};

// The stored switches of the spot look-ups.
struct SpotLookupSettingFields
{
    // All three look-up switches are bools. Two default to True in the table and the county one to
    // False, so an empty settings file does not leave them alike.
    static void *lookupSpotter(SpotLookupSwitches &s) { return &s.m_lookupSpotter; }
    static void *spotterAuto(SpotLookupSwitches &s) { return &s.m_spotterAuto; }
    // Its key is SpotWASCountyLookup, and its row is LoaderOnly: the value is saved when Spots
    // Settings closes, as writtenBy says, so a change to the member alone is not what gets it
    // stored.
    static void *countyLookup(SpotLookupSwitches &s) { return &s.m_countyLookup; }
};

// The stored choices of the recorder, the S-meter upload, the live site's
// windows and the service's VoIP switch, and the recorder's auto switch.
struct RecorderSettingFields
{
    // The four numbers are qint32 and the captions are text. The members carry their old names,
    // SoundCardIdx and so on, while the keys end in IDX with a readKey that spells it Idx; both
    // spellings have to stay.
    static void *card(RecorderSettings &r) { return &r.SoundCardIdx; }
    // A load does not fit the line to the card: fitLineTo needs the card's line count and has to
    // be called once that is known. With 3 lines and a stored line of 5 it would then settle on 2.
    static void *line(RecorderSettings &r) { return &r.MixerIdx; }
    // The table's default is 50, while a fresh RecorderSettings has 0, so code that builds one
    // without the table starts with a silent level.
    static void *level(RecorderSettings &r) { return &r.AudioRecordLevel; }
    static void *format(RecorderSettings &r) { return &r.WaveFormatIdx; }
    static void *keyerLabels(RecorderSettings &r) { return &r.VoiceKeyerLabels; }
};
// One bool and one text. The calibration is a pair of numbers joined by "|", with "128|212" as the
// row default; the mobile calibration has the same shape but is a plain member of Globals.
struct SMeterUploadSettingFields
{
    static void *included(SMeterUpload &s) { return &s.IncludeSmeterData; }
    static void *calibration(SMeterUpload &s) { return &s.SMeterCalibration; }
};
// Two bools, two qint32 numbers and one text. The names of the accessors say what is stored, while
// the members behind them keep the stored keys' names, even vlLiveFocus with its small first
// letters.
struct LiveSiteSettingFields
{
    static void *fullSite(LiveSiteChoices &l) { return &l.FullLiveSite; }
    static void *panel(LiveSiteChoices &l) { return &l.LivePanel; }
    static void *staticPages(LiveSiteChoices &l) { return &l.LiveStatic; }
    // Feeds the vlLiveFocus row with a call sign as text. A saved empty text is a value too, so it
    // replaces the row's default and does not bring it back.
    static void *watchedCall(LiveSiteChoices &l) { return &l.vlLiveFocus; }
    static void *listAnnounce(LiveSiteChoices &l) { return &l.ListAnnounce; }
};
// Loaded from the table but saved elsewhere: the VoIPEnabled row is LoaderOnly, and its writtenBy
// note names the page that stores it when the switch changes.
struct LiveServiceSettingFields
{
    static void *voipEnabled(LiveService &s) { return &s.pVoIPEnabled; }
};
// The row reads the stored switch and then names autoRecordOff as its afterRead, so with the
// repair applied the clip modes begin with automatic recording off, whatever the file says.
struct ClipModeSettingFields
{
    static void *autoRecord(ClipModes &c) { return &c.AutoRecord; }
};

namespace {

// The public DX-cluster web sites behind the default web-cluster pages. The
// second one served the old WWV and announcement pages; a send-spot address
// that still names it is replaced.
const char FirstClusterSite[] = "http://www.dxsummit.fi";
// Still the host of two computed defaults, the old announcement page and the WWV page. The first
// does not survive repairAnnUrl; the second has no repair and stays.
const char SecondClusterSite[] = "http://oh2aq.kolumbus.com";
// Has to stay in capitals: repairSendSpotUrl turns the stored address to upper case and then
// searches for this text with case counted, so a small letter here would match nothing.
const char SecondClusterLabel[] = "OH2AQ";

// Joins the two parts with nothing between them, so path has to begin with "/" and host must not
// end with one. Both are read as Latin-1; a character beyond that would come out wrong.
QString site(const char *host, const char *path)
{
    return QLatin1String(host) + QLatin1String(path);
}

// Computed defaults.
QString photoFolder(const Globals &g)
{
    // Depends on g.DataPath, which has no row in the table and has to be set before the defaults
    // are asked for. With it empty the folder would be worked out from an empty base.
    return platform::SuiteQslFolder(g.DataPath);
}
QString goListPath(const Globals &g)
{
    // A data path of /home/op/Velorin gives /home/op/Velorin/golist. An empty DataPath would give
    // /golist at the root of the file system, so the data folder has to be chosen first.
    return g.DataPath + QStringLiteral("/golist");
}
QString backupFolder(const Globals &g)
{
    // Shared as the default by four rows: the manual log and spots folders and the automatic and
    // shutdown log folders. A change here moves all of them for users who never chose a folder,
    // and leaves stored choices alone.
    return ProgramBackupFolder(g.DataPath);
}
// The unnamed parameter is there because defaultFn has one signature for all rows. These addresses
// are fixed and need nothing from Globals.
QString webClusterUrl(const Globals &)
{
    return site(FirstClusterSite, "/text/dx25.html");
}
// Used twice: as the row's default and as the replacement in repairCustomUrl. It must not contain
// "text" in small letters, or that repair would replace it with itself at each load.
QString webClusterUrlCustom(const Globals &)
{
    return site(FirstClusterSite, "/DXSpots.aspx?count=50&range=2");
}
// Only the first answer for a missing value. Its path ends in "?" with nothing after it, so
// repairAnnUrl finds no "?a" and puts the page of webClusterUrlAnn in its place.
QString webClusterUrlAnnOld(const Globals &)
{
    return site(SecondClusterSite, "/dxs/ann25.html?");
}
// Takes no Globals because it is not a row's default; repairAnnUrl alone calls it. The query
// begins with "?a", which is the very mark that repair looks for, so a repaired address passes the
// next time.
QString webClusterUrlAnn()
{
    return site(FirstClusterSite, "/Announcements.aspx?announcementCount=25");
}
// Has no afterRead partner, so unlike the announcement address this default is what the program
// ends up using when nothing is stored.
QString webClusterUrlWwv(const Globals &)
{
    return site(SecondClusterSite, "/dxs/wwv25.html?");
}
// Serves both as the default and as the replacement in repairSendSpotUrl. It must not hold the
// second site's label, or the repair would never come to rest.
QString webClusterSendSpot(const Globals &)
{
    return site(FirstClusterSite, "/SendSpot.aspx?");
}
// Gives the site's address with a closing slash. qslTemplatesUrl appends its page name without
// adding one, so the slash must stay. Stored VelorinURL values are not touched when the host
// changes; only a missing value follows it.
QString velorinUrl(const Globals &g)
{
    // The fallback covers a Globals whose host row was not loaded yet. Without it the result would
    // be the scheme and a slash with no host between them.
    const QString host = g.StationSiteHost.isEmpty() ? DefaultStationSiteHost() : g.StationSiteHost;
    return QStringLiteral("https://") + host + QLatin1Char('/');
}
QString qslTemplatesUrl(const Globals &g)
{
    // Built on velorinUrl and not on the VelorinURL member, so a user's own VelorinURL does not
    // move this page; the station host does.
    return velorinUrl(g) + QStringLiteral("qsltemplates");
}
QString qslTemplatesMail(const Globals &g)
{
    // Repeats the fallback to the default host and does not call velorinUrl, since the scheme and
    // the closing slash have no place in a mail address.
    return QStringLiteral("qsltemplates@") +
           (g.StationSiteHost.isEmpty() ? DefaultStationSiteHost() : g.StationSiteHost);
}
QString eqslParms(const Globals &g)
{
    // The call sign followed by an empty second field: MyCall "N0CALL" gives "N0CALL|". MyCall
    // stands well above EQSLParms in the table; asked before it is loaded, the default would be a
    // bare "|".
    return g.MyCall + QLatin1Char('|');
}
QString radioIp(const Globals &g)
{
    // Lets a radio without an address of its own inherit the current radio's. The RadioIP row
    // comes just before RadioIPA to RadioIPD, and moving it below them would hand out whatever the
    // link held before the load.
    return g.Link.radioIP();
}
QString radioPort(const Globals &g)
{
    // The same inheritance for ports. With RadioPort stored as 5000 and nothing stored for
    // RadioPortC, radio C gets 5000; with neither stored, RadioPort's own default of 4999 has
    // already been set and is passed on.
    return g.Link.radioPort();
}
QString speakGreeting(const Globals &g)
{
    // Only an unset name welcomes; a name of blanks greets with nothing after.
    if (g.MyName.isEmpty())
        return QStringLiteral("Welcome to VELORIN");
    // Greets by the first word: "  Ann Lee" gives "Hello Ann". The name is trimmed before the
    // split because a leading blank would make the first section empty and lose the name.
    return QStringLiteral("Hello ") + g.MyName.trimmed().section(QLatin1Char(' '), 0, 0);
}
QString telnetUrl(const Globals &)
{
    // Adjacent literals become one string with nothing inserted between them, so the "^" after
    // each entry has to stand inside a literal. When editing, keep the closing one at the end of a
    // piece, or two entries run together.
    return QStringLiteral("dxc.nc7j.com|7300@NC7J^dxc.ve7cc.net|23@VE7CC^dx.k3lr.com|23@K3LR^"
                          "w3lpl.net|23@W3LPL^"
                          "{{login:#call:#Please enter your call:#Please enter your call:#"
                          "++password:~password:~password:~password:~"
                          "``%%%%");
}

// A host name, with a port when it has one: it goes into every site address.
bool siteHost(const QString &text)
{
    // Compiled once, at the first call. The name may have 1 to 253 characters (one, up to 251,
    // one), begins and ends with a letter or digit, and holds letters, digits, dots and hyphens
    // between. A scheme, a slash, a blank or an empty text is refused. The port needs one to five
    // digits; its size is not looked at.
    static const QRegularExpression host(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,251}[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    // A false answer makes SetSettingField leave StationSiteHost as it was, so a bad value in the
    // file cannot reach the addresses built from it.
    return host.match(text).hasMatch();
}
void siteHostRead(Globals &g)
{
    // SpotListUrl has no row of its own; it is derived from the host. Code that sets
    // StationSiteHost by another road than a load has to refresh it in the same way, or the list
    // address keeps the old host.
    g.SpotListUrl = SpotListUrlOf(g.StationSiteHost);
}
QString stationSiteHost(const Globals &)
{
    // A thin wrapper that gives DefaultStationSiteHost the signature defaultFn asks for. It is the
    // same text velorinUrl and qslTemplatesMail use when the host is empty, so both roads agree.
    return DefaultStationSiteHost();
}
// A station coordinate: any text but a number that is no place ("nan",
// "inf"), which every distance and heading would carry on.
bool noEndlessNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Accepts in two cases: the text is no number, or it is a finite one. "12.5" passes, an empty
    // text passes, "nan" and "inf" are refused and the coordinate keeps its earlier value.
    return !ok || std::isfinite(value);
}
// The phone link's listen choice: every address (empty), "loopback", or one
// address in its numeric form.
bool listenChoice(const QString &text)
{
    // Tests the shape alone. The first form is four groups of one to three digits parted by dots,
    // with no limit of 255 on a group; the second is hex digits, colons and dots with at least one
    // colon. A host name fits neither, so it is refused.
    static const QRegularExpression address(
        QStringLiteral("^([0-9]{1,3}(\\.[0-9]{1,3}){3}|[0-9A-Fa-f]*:[0-9A-Fa-f:.]*)$"));
    // The cheap tests come first, and the empty text has to be accepted by itself because neither
    // pattern matches it and it is the row's default. "LoopBack" passes too, as letter case does
    // not count. Blanks around an address are not removed and make it fail.
    return text.isEmpty() || text.compare(QLatin1String("loopback"), Qt::CaseInsensitive) == 0 ||
           address.match(text).hasMatch();
}

// Trace lines of the loader go to the log of the state being loaded.
void traceLine(const Globals &g, const QString &text)
{
    // The trace file belongs to the Globals given, and may not be there, for instance in a state
    // built without a log. The line is then dropped and loading goes on.
    if (g.TraceFile)
        g.TraceFile->writeLine(text);
}
void debugLine(const Globals &g, const QString &text)
{
    // Devel is itself a row of the table. It stands above Synchronize and EnableDualReceiver,
    // whose repairs call this, so in a load in table order the stored switch already counts for
    // them.
    if (!g.Devel)
        return;
    // The seconds since midnight with their fraction, as TraceTimeStamp is given them:
    // 01:00:05.250 is 3605250 ms and becomes 3605.25. The division is by 1000.0, since a
    // whole-number division would lose the milliseconds.
    const double seconds = QTime(0, 0).msecsTo(QTime::currentTime()) / 1000.0;
    traceLine(g, TraceTimeStamp(seconds) + QLatin1Char(' ') + text);
}
// One wording for the trace lines below, so that a search of the log for ON or OFF finds them all.
QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Repairs and overrides right after a key is read.
void upperCase(Globals &g)
{
    // Reading goes through Rig() and writing through WritableRig, because Globals hands out the
    // current radio for reading only. That is why this unit includes rigwrite.h and has to be
    // built with VELORIN_RIG_WRITER. A stored "b" becomes "B", as the radios' sections are named
    // by capital letters.
    WritableRig(g).sRadioLetter = g.Rig().sRadioLetter.toUpper();
}
void traceModeTracking(Globals &g)
{
    // Goes through traceLine and not debugLine, so it is written whether or not Devel is on, and
    // it carries the full date where the debug lines have a time stamp.
    traceLine(g, GeneralDateTimeText(QDateTime::currentDateTime()) +
                     QStringLiteral(" Mode tracking: ") + onOff(g.ModeTracking));
}
// Letter case counts, so an address with "Text" is kept. The replacement holds no "text", which
// makes a second run change nothing.
void repairCustomUrl(Globals &g)
{
    // An old text-format page moves to the spot page of the default site.
    if (g.WebClusterURLCustom.contains(QLatin1String("text")))
        g.WebClusterURLCustom = webClusterUrlCustom(g);
}
void repairAnnUrl(Globals &g)
{
    // Tests the stored address by its query: one with "?a", in either case, is an announcement
    // page of the present kind and stays. The row's default lacks that mark, so an empty settings
    // file also ends at webClusterUrlAnn. A user's address without "?a" is replaced as well.
    if (!g.WebClusterURLAnn.contains(QLatin1String("?a"), Qt::CaseInsensitive))
        g.WebClusterURLAnn = webClusterUrlAnn();
}
void repairSendSpotUrl(Globals &g)
{
    // An empty stored text is a proper value to SetSettingField and does not bring the default
    // back, so it has its own test here. The upper-casing lets the label match however the address
    // was written.
    if (g.WebClusterSendSpot.isEmpty() ||
        g.WebClusterSendSpot.toUpper().contains(QLatin1String(SecondClusterLabel)))
        g.WebClusterSendSpot = webClusterSendSpot(g);
}
// The stored values of these switches have no effect.
void pagerNumericOff(Globals &g)
{
    // Comes after the read, so it also overrides a True that was just taken from the file. The row
    // remains so that the key keeps being known.
    g.PagerNumeric = false;
}
void pagerEnabledOn(Globals &g)
{
    // The row's default is False and the result is still true: this assignment has the last word
    // over both the file and the default. Removing the repair would turn phone alerts off for an
    // empty settings file.
    g.PagerEnabled = true;
}
void autoRecordOff(Globals &g)
{
    // Goes through the owner's method here, unlike the load just before it, which wrote the
    // private member by its address.
    g.Clips.stopAutoRecord();
}
void resetSynchronize(Globals &g)
{
    // Set before the trace line below, which therefore reports OFF at each load and not the value
    // the file held.
    g.Synchronize = false;
    // Written only under Devel. The wording goes into the trace, so anyone who searches logs for
    // it depends on it.
    debugLine(g, QStringLiteral("Sync VFO's: ") + onOff(g.Synchronize));
}
void traceDualReceiver(Globals &g)
{
    // Records the loaded value and changes nothing; the dual receiver switch is one of the few
    // here whose afterRead is a report and not a repair.
    debugLine(g, QStringLiteral("Dual rx enable: ") + onOff(g.EnableDualReceiver));
}
void repairMaxDays(Globals &g)
{
    // Anything below 2 counts as unusable and becomes the default of 60 days, not the nearest
    // allowed number: 1, 0 and -5 all give 60, while 2 stays 2. There is no upper limit beyond
    // that of a qint16.
    if (g.MaxDaysRetain < 2)
        g.MaxDaysRetain = 60;
}
void repairAveryLabel(Globals &g)
{
    // Replaces 0 alone. A negative stock number is left in the member, but labelStock treats it as
    // none chosen and answers 5261 as well, so both places must keep the same number.
    if (g.Reports.AveryLabel() == 0)
        g.Reports.setAveryLabel(5261);
}
// Every run starts without a report filter.
void clearReportFilter(Globals &g)
{
    // Hung on the LogComplexOrder row, because LogQuery's own row is WriterOnly and carries no
    // afterRead. Whoever removes or reorders LogComplexOrder has to find another place for this.
    g.Reports.setLogQuery(QString());
}
// Brings the variant from text to a number where it can. A load leaves a QString in it, and after
// this it holds a qint32 for "True", "False" and whole numbers, or the unchanged text for the
// rest.
void normaliseAudioEditor(Globals &g)
{
    // Older versions stored a Boolean here (True is -1); the users compare
    // with 1 and 2, so a whole number written with a fraction ("2.0") is
    // kept as that number; any other text stays as read.
    const QString text = g.UseExternalAudioEditor.toString().trimmed();
    // SettingToWhole rounds, so its answer alone does not prove that the text was a whole number:
    // "1.6" gives 2. The comparison with the unrounded value further down is what tells the two
    // apart.
    const auto n = SettingToWhole(text, INT32_MIN, INT32_MAX);
    // The words are tried before the number, as SettingToWhole gives nothing for them. Traced:
    // "True" gives 1, "False" gives 0, "-1" gives 1 through the last line, "2.0" gives 2, and
    // "1.6" rounds to 2, differs from 1.6 and is left as it was read.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        g.UseExternalAudioEditor = 1;
    else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        g.UseExternalAudioEditor = 0;
    else if (n && double(*n) == text.toDouble())
        g.UseExternalAudioEditor = *n == -1 ? 1 : qint32(*n);
}
void defaultAudioEditorPath(Globals &g)
{
    // The row's default is empty, so a missing value and a stored empty one both end here with the
    // same path. The file is not looked for; a reader finds out when it starts the program.
    if (g.ExternalAudioEditorPath.isEmpty())
        g.ExternalAudioEditorPath = QStringLiteral("/usr/bin/audacity");
}

using K = SettingKind;
using Role = SettingRole;
using NoInit = NoInitRule;

// The static_cast is a check, not a conversion: F(bool, X) on a qint16 member does not compile. It
// guards T against the member but not against .kind, which is written separately in the row, so
// those two still have to be matched by eye. The m may be a longer path such as Rigs[0].RigName. A
// lambda without captures turns into the plain function pointer the row holds.
#define F(T, m) [](Globals &g) -> void * { return static_cast<T *>(&g.m); }
// Here m is the name of an accessor function, not of a member. The argument goes through as void
// *, so F's check of the type is missing and the row's kind is the sole statement of it.
#define LogField(m) [](Globals &g) -> void * { return OpenLogbookSettingFields::m(g.Log); }
// Takes no argument because there is a single text to locate. It points into the object outside()
// returns, so that object must outlive the use of the pointer.
#define Outside() [](Globals &g) -> void * { return &g.outside().storedText(); }
// Picks a window by its enumerator and an edge by a pointer to member, so one macro covers left,
// top, width and height. All the rows that use it are K::Int32, which the type of those edges has
// to match.
#define Place(w, e)                                                                                \
    [](Globals &g) -> void * { return &g.places().edge(PlacedWindow::w, &WindowPlace::e); }
// The one member macro of this group whose m is the field's own name, since
// ReportSettingFields::of gives back the whole struct. A misspelt name fails to compile; a wrong
// kind does not.
#define ReportField(m) [](Globals &g) -> void * { return &ReportSettingFields::of(g.Reports).m; }
// Names an accessor of SpotFolderSettingFields. Its two users differ in type, a qint16 and a text,
// so the macro cannot state the kind for them.
#define FolderField(m)                                                                             \
    [](Globals &g) -> void * { return SpotFolderSettingFields::m(g.SpotFolders); }
// A stored value an owner held in Globals keeps private.
#define Owned(fields, owner, m) [](Globals &g) -> void * { return fields::m(g.owner); }
// Short for the two manual folders. The two other backup folders look alike in the table but are
// members of Globals and use F.
#define BackupField(m) [](Globals &g) -> void * { return BackupSettingFields::m(g.Backups); }
// Used by rows that stand far apart, FFTGain and SpectrumDevice; both end at the same
// AnalyzerSettings object.
#define SpectrumField(m) [](Globals &g) -> void * { return AnalyzerSettingFields::m(g.Spectrum); }
// Also a plain call by accessor name. Its users cover bool, qint16, QString and QVariant, so this
// is the macro where copying a row without looking at its kind does the most harm.
#define AwardField(m)                                                                              \
    [](Globals &g) -> void * { return AwardLayoutSettingFields::m(g.AwardLayouts); }
// For the switches of the log companions. A new switch needs three things: the private member with
// its friend, an accessor in CompanionSettingFields and a row that uses this.
#define CompanionField(m)                                                                          \
    [](Globals &g) -> void * { return CompanionSettingFields::m(g.Companions); }
// Names the accessor, not the key: LinkField(ip) serves RadioIP and LinkField(winKeyer) serves
// CWWinKeyer.
#define LinkField(m) [](Globals &g) -> void * { return RigLinkSettingFields::m(g.Link); }
// The tuner rows are spread over the table, the toolbar choices near the top and the sizes among
// the window places, so the order in which its members are filled is not the order of the
// accessors.
#define TunerField(m) [](Globals &g) -> void * { return TunerSettingFields::m(g.Tuner); }
// Covers the speed and the two intervals kept by the KeyingSpeed object; CodeInterval, though next
// to them in the table, is not one of them and uses F.
#define KeyingField(m) [](Globals &g) -> void * { return KeyingSpeedSettingFields::m(g.Keying); }
// Its accessors return members of four types, so take the kind from SpotManagerChoices when adding
// a row.
#define ManagerField(m)                                                                            \
    [](Globals &g) -> void * { return SpotManagerSettingFields::m(g.SpotManager); }
// All three users are bools, but one of them is LoaderOnly; the macro only locates the member and
// says nothing about who saves it.
#define LookupField(m)                                                                             \
    [](Globals &g) -> void * { return SpotLookupSettingFields::m(g.LookupSwitches); }
#define Owned(fields, owner, m) [](Globals &g) -> void * { return fields::m(g.owner); }

// The current radio's letter is the one key of the radio's record: loaded at
// the start, saved at the exit.
void *RigLetterField(Globals &g)
{
    // A named function and not an F row, because g.m_rig is private and has to be fetched through
    // WritableRig. Being in the anonymous namespace it cannot be borrowed by other units as
    // another way to write the radio.
    return &WritableRig(g).sRadioLetter;
}

// clang-format off
const SettingKey Table[] = {
    // The station web site; read first, as the site addresses below default to it.
    {.position = 0, .key = "StationSiteHost", .kind = K::Text, .defaultText = nullptr, .field = F(QString, StationSiteHost), .role = Role::LoaderOnly, .defaultFn = stationSiteHost, .isValid = siteHost, .afterRead = siteHostRead, .writtenBy = "nothing: the site's host is set in the settings file by hand (a private site, the tests)"},
    // Main window, toolbars and general options
    {.position = 1, .key = "LogAllContacts", .kind = K::Boolean, .defaultText = "False", .field = F(bool, LogAllContacts)},
    {.position = 2, .key = "MainLeft", .kind = K::Float, .defaultText = "100", .field = nullptr, .role = Role::Placement, .noInit = NoInit::Keep},
    {.position = 3, .key = "MainTop", .kind = K::Float, .defaultText = "100", .field = nullptr, .role = Role::Placement, .noInit = NoInit::Keep},
    {.position = 4, .key = "MainWidth", .kind = K::Int32, .defaultText = "100", .field = nullptr, .role = Role::Placement, .noInit = NoInit::Keep},
    {.position = 5, .key = "VoIPRemote", .kind = K::Boolean, .defaultText = "False", .field = LinkField(remote), .role = Role::Staged},
    {.position = 6, .key = "MainHeight", .kind = K::Int16, .defaultText = "0", .field = nullptr, .role = Role::Placement, .noInit = NoInit::Keep},
    {.position = 7, .key = "ButtonText", .kind = K::Boolean, .defaultText = "True", .field = F(bool, ButtonText), .role = Role::Staged},
    {.position = 8, .key = "ToolbarStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,1", .field = F(QString, ToolbarStatus), .role = Role::Staged},
    {.position = 9, .key = "BandbarStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,10", .field = F(QString, BandbarStatus), .role = Role::Staged},
    {.position = 10, .key = "BandbarPlusStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,10", .field = F(QString, BandbarPlusStatus), .role = Role::Staged},
    {.position = 11, .key = "ModebarStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,10", .field = F(QString, ModebarStatus), .role = Role::Staged},
    {.position = 12, .key = "EditbarStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,10", .field = F(QString, EditbarStatus), .role = Role::Staged},
    {.position = 13, .key = "LogbarStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,10", .field = F(QString, LogbarStatus), .role = Role::Staged},
    {.position = 14, .key = "RigbarStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,10", .field = F(QString, RigbarStatus), .role = Role::Staged},
    {.position = 15, .key = "SplitbarStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,10", .field = F(QString, SplitbarStatus), .role = Role::Staged},
    {.position = 16, .key = "AudioStatus", .kind = K::Text, .defaultText = "1,-1,-1,0,10", .field = F(QString, AudioStatus), .role = Role::Staged},
    {.position = 17, .key = "LiveControlStatus", .kind = K::Text, .defaultText = "1,-1,-1,0,10", .field = F(QString, LiveControlStatus), .role = Role::Staged},
    {.position = 18, .key = "TunerToolbarStatus", .kind = K::Text, .defaultText = "1,-1,-1,1,-1,-1,1,-1,-1", .field = TunerField(toolbarStatus), .role = Role::Staged},
    {.position = 19, .key = "TunerShowToolbars", .kind = K::Boolean, .defaultText = "True", .field = TunerField(showToolbars), .role = Role::Staged},
    {.position = 20, .key = "TunerSize", .kind = K::Int16, .defaultText = "1", .field = TunerField(size), .role = Role::Staged},
    {.position = 21, .key = "ShowToolbar", .kind = K::Boolean, .defaultText = "True", .field = F(bool, ShowToolbar), .role = Role::Staged},
    {.position = 22, .key = "ShowBandbar", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowBandbar), .role = Role::Staged},
    {.position = 23, .key = "ShowBandPlusbar", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowBandPlusbar), .role = Role::Staged},
    {.position = 24, .key = "ShowModebar", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowModebar), .role = Role::Staged},
    {.position = 25, .key = "ShowAudio", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowAudio), .role = Role::Staged},
    {.position = 26, .key = "ShowLiveControl", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowLiveControl), .role = Role::Staged},
    {.position = 27, .key = "ShowEditbar", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowEditbar), .role = Role::Staged},
    {.position = 28, .key = "ShowLogbar", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowLogbar), .role = Role::Staged},
    {.position = 29, .key = "ShowRigbar", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowRigbar), .role = Role::Staged},
    {.position = 30, .key = "ShowSplitbar", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowSplitbar), .role = Role::Staged},
    {.position = 31, .key = "RotorPstRotatorIP", .kind = K::Text, .defaultText = "127.0.0.1", .field = F(QString, RotorPstRotatorIP)},
    {.position = 32, .key = "RotorPstRotatorPort", .kind = K::Int32, .defaultText = "12040", .field = F(qint32, RotorPstRotatorPort)},
    {.position = 33, .key = "RunInSystemTray", .kind = K::Boolean, .defaultText = "False", .field = F(bool, RunInSystemTray)},
    {.position = 34, .key = "RigNowOn", .kind = K::Text, .defaultText = "A", .field = RigLetterField, .noInit = NoInit::Default, .afterRead = upperCase},
    {.position = 35, .key = "DisplayToolTips", .kind = K::Boolean, .defaultText = "True", .field = F(bool, DisplayToolTips), .noInit = NoInit::Default},
    {.position = 36, .key = "PhotoFolder", .kind = K::Text, .defaultText = nullptr, .field = ReportField(PhotoFolder), .defaultFn = photoFolder},
    {.position = 37, .key = "ReportCredit", .kind = K::Boolean, .defaultText = "True", .field = ReportField(ReportCredit), .noInit = NoInit::Default},
    {.position = 38, .key = "ModeTracking", .kind = K::Boolean, .defaultText = "True", .field = F(bool, ModeTracking), .noInit = NoInit::Default, .afterRead = traceModeTracking},
    {.position = 39, .key = "DXSMSelector", .kind = K::Int16, .defaultText = "3", .field = F(qint16, DXSMSelector), .noInit = NoInit::Default},
    {.position = 40, .key = "DXSMHLines", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DXSMHLines), .noInit = NoInit::Keep},
    {.position = 41, .key = "DXSMSingleClick", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DXSMSingleClick), .noInit = NoInit::Keep},
    {.position = 42, .key = "DXSMHideUnderlines", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DXSMHideUnderlines), .noInit = NoInit::Keep},
    {.position = 43, .key = "SendoraSpotFilter", .kind = K::Int32, .defaultText = "0", .field = F(qint32, SendoraSpotFilter), .noInit = NoInit::Keep},
    {.position = 44, .key = "DXSMFore", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DXSMFore), .noInit = NoInit::Keep},
    {.position = 45, .key = "DXSMBack", .kind = K::Int32, .defaultText = "16777215", .field = F(qint32, DXSMBack), .noInit = NoInit::Keep},
    {.position = 46, .key = "ReportGridFormat", .kind = K::Int16, .defaultText = "1", .field = ReportField(ReportGridFormat), .noInit = NoInit::Default},
    {.position = 47, .key = "TenTecPath", .kind = K::Text, .defaultText = "c:\\pegasus", .field = F(QString, TenTecPath)},
    {.position = 48, .key = "RigNameA", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[0].RigName), .rig = 0},
    {.position = 49, .key = "CurrentRigA", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[0].CurrentRig), .rig = 0},
    {.position = 50, .key = "CurrentRigManufacturerA", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Rigs[0].CurrentRigManufacturer), .rig = 0},
    {.position = 51, .key = "CurrentAmplifierA", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[0].CurrentAmplifier), .rig = 0},
    {.position = 52, .key = "RigPowerA", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[0].RigPower), .rig = 0},
    {.position = 53, .key = "RigPortA", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[0].RigPort), .rig = 0},
    {.position = 54, .key = "RigBaudA", .kind = K::Text, .defaultText = "4800", .field = F(QString, Rigs[0].RigBaud), .rig = 0},
    {.position = 55, .key = "RigAddressA", .kind = K::Text, .defaultText = "01", .field = F(QString, Rigs[0].RigAddress), .rig = 0},
    {.position = 56, .key = "RigDataA", .kind = K::Text, .defaultText = "8", .field = F(QString, Rigs[0].RigData), .rig = 0},
    {.position = 57, .key = "RigParityA", .kind = K::Text, .defaultText = "N", .field = F(QString, Rigs[0].RigParity), .rig = 0},
    {.position = 58, .key = "RigStopA", .kind = K::Text, .defaultText = "2", .field = F(QString, Rigs[0].RigStop), .rig = 0},
    {.position = 59, .key = "RigHandshakingA", .kind = K::Text, .defaultText = "11", .field = F(QString, Rigs[0].RigHandshaking), .rig = 0},
    {.position = 60, .key = "SignalLevelMeterOnA", .kind = K::Boolean, .defaultText = "True", .field = F(bool, Rigs[0].SignalLevelMeterOn), .rig = 0},
    {.position = 61, .key = "CWSidebandA", .kind = K::Text, .defaultText = "cus", .field = F(QString, Rigs[0].CWSideband), .rig = 0},
    {.position = 62, .key = "BWFilterChoicesA", .kind = K::Text, .defaultText = "1212", .field = F(QString, Rigs[0].BWFilterChoices), .rig = 0},
    {.position = 63, .key = "BWFilterDefaultsA", .kind = K::Text, .defaultText = "122", .field = F(QString, Rigs[0].BWFilterDefaults), .rig = 0},
    {.position = 64, .key = "CWLineA", .kind = K::Text, .defaultText = "dtr", .field = F(QString, Rigs[0].CWLine), .rig = 0},
    {.position = 65, .key = "CWSameA", .kind = K::Boolean, .defaultText = "True", .field = F(bool, Rigs[0].CWSame), .rig = 0},
    {.position = 66, .key = "CWPortA", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[0].CWPort), .rig = 0},
    {.position = 67, .key = "CustomPTTCATA", .kind = K::Text, .defaultText = "TX1;", .field = F(QString, CustomPTTCATA), .rig = 0},
    {.position = 68, .key = "PTTControlA", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Rigs[0].PTTControl), .rig = 0},
    {.position = 69, .key = "PTTPortA", .kind = K::Text, .defaultText = "LPT1:", .field = F(QString, Rigs[0].PTTPort), .rig = 0},
    {.position = 70, .key = "PTTDTRPortA", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[0].PTTDTRPort), .rig = 0},
    {.position = 71, .key = "PTTDelayA", .kind = K::Int16, .defaultText = "50", .field = F(qint16, Rigs[0].PTTDelay), .rig = 0},
    {.position = 72, .key = "CWPassivePitchA", .kind = K::Int16, .defaultText = "600", .field = F(qint16, Rigs[0].CWPassivePitch), .rig = 0},
    {.position = 73, .key = "NoCWOnExitA", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Rigs[0].NoCWOnExit), .rig = 0},
    {.position = 74, .key = "RigNameB", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[1].RigName), .rig = 1},
    {.position = 75, .key = "CurrentRigB", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[1].CurrentRig), .rig = 1},
    {.position = 76, .key = "CurrentRigManufacturerB", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Rigs[1].CurrentRigManufacturer), .rig = 1},
    {.position = 77, .key = "CurrentAmplifierB", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[1].CurrentAmplifier), .rig = 1},
    {.position = 78, .key = "RigPowerB", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[1].RigPower), .rig = 1},
    {.position = 79, .key = "RigPortB", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[1].RigPort), .rig = 1},
    {.position = 80, .key = "RigBaudB", .kind = K::Text, .defaultText = "4800", .field = F(QString, Rigs[1].RigBaud), .rig = 1},
    {.position = 81, .key = "RigAddressB", .kind = K::Text, .defaultText = "01", .field = F(QString, Rigs[1].RigAddress), .rig = 1},
    {.position = 82, .key = "RigDataB", .kind = K::Text, .defaultText = "8", .field = F(QString, Rigs[1].RigData), .rig = 1},
    {.position = 83, .key = "RigParityB", .kind = K::Text, .defaultText = "N", .field = F(QString, Rigs[1].RigParity), .rig = 1},
    {.position = 84, .key = "RigStopB", .kind = K::Text, .defaultText = "2", .field = F(QString, Rigs[1].RigStop), .rig = 1},
    {.position = 85, .key = "RigHandshakingB", .kind = K::Text, .defaultText = "11", .field = F(QString, Rigs[1].RigHandshaking), .rig = 1},
    {.position = 86, .key = "SignalLevelMeterOnB", .kind = K::Boolean, .defaultText = "True", .field = F(bool, Rigs[1].SignalLevelMeterOn), .rig = 1},
    {.position = 87, .key = "CWSidebandB", .kind = K::Text, .defaultText = "cus", .field = F(QString, Rigs[1].CWSideband), .rig = 1},
    {.position = 88, .key = "BWFilterChoicesB", .kind = K::Text, .defaultText = "1212", .field = F(QString, Rigs[1].BWFilterChoices), .rig = 1},
    {.position = 89, .key = "BWFilterDefaultsB", .kind = K::Text, .defaultText = "122", .field = F(QString, Rigs[1].BWFilterDefaults), .rig = 1},
    {.position = 90, .key = "CWLineB", .kind = K::Text, .defaultText = "dtr", .field = F(QString, Rigs[1].CWLine), .rig = 1},
    {.position = 91, .key = "CWSameB", .kind = K::Boolean, .defaultText = "True", .field = F(bool, Rigs[1].CWSame), .rig = 1},
    {.position = 92, .key = "CWPortB", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[1].CWPort), .rig = 1},
    {.position = 93, .key = "PTTControlB", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Rigs[1].PTTControl), .rig = 1},
    {.position = 94, .key = "PTTPortB", .kind = K::Text, .defaultText = "LPT1:", .field = F(QString, Rigs[1].PTTPort), .rig = 1},
    {.position = 95, .key = "PTTDTRPortB", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[1].PTTDTRPort), .rig = 1},
    {.position = 96, .key = "PTTDelayB", .kind = K::Int16, .defaultText = "50", .field = F(qint16, Rigs[1].PTTDelay), .rig = 1},
    {.position = 97, .key = "CWPassivePitchB", .kind = K::Int16, .defaultText = "600", .field = F(qint16, Rigs[1].CWPassivePitch), .rig = 1},
    {.position = 98, .key = "NoCWOnExitB", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Rigs[1].NoCWOnExit), .rig = 1},
    {.position = 99, .key = "RigNameC", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[2].RigName), .rig = 2},
    {.position = 100, .key = "CurrentRigC", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[2].CurrentRig), .rig = 2},
    {.position = 101, .key = "CurrentRigManufacturerC", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Rigs[2].CurrentRigManufacturer), .rig = 2},
    {.position = 102, .key = "CurrentAmplifierC", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[2].CurrentAmplifier), .rig = 2},
    {.position = 103, .key = "RigPowerC", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[2].RigPower), .rig = 2},
    {.position = 104, .key = "RigPortC", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[2].RigPort), .rig = 2},
    {.position = 105, .key = "RigBaudC", .kind = K::Text, .defaultText = "4800", .field = F(QString, Rigs[2].RigBaud), .rig = 2},
    {.position = 106, .key = "RigAddressC", .kind = K::Text, .defaultText = "01", .field = F(QString, Rigs[2].RigAddress), .rig = 2},
    {.position = 107, .key = "RigDataC", .kind = K::Text, .defaultText = "8", .field = F(QString, Rigs[2].RigData), .rig = 2},
    {.position = 108, .key = "RigParityC", .kind = K::Text, .defaultText = "N", .field = F(QString, Rigs[2].RigParity), .rig = 2},
    {.position = 109, .key = "RigStopC", .kind = K::Text, .defaultText = "2", .field = F(QString, Rigs[2].RigStop), .rig = 2},
    {.position = 110, .key = "RigHandshakingC", .kind = K::Text, .defaultText = "11", .field = F(QString, Rigs[2].RigHandshaking), .rig = 2},
    {.position = 111, .key = "SignalLevelMeterOnC", .kind = K::Boolean, .defaultText = "True", .field = F(bool, Rigs[2].SignalLevelMeterOn), .rig = 2},
    {.position = 112, .key = "CWSidebandC", .kind = K::Text, .defaultText = "cus", .field = F(QString, Rigs[2].CWSideband), .rig = 2},
    {.position = 113, .key = "BWFilterChoicesC", .kind = K::Text, .defaultText = "1212", .field = F(QString, Rigs[2].BWFilterChoices), .rig = 2},
    {.position = 114, .key = "BWFilterDefaultsC", .kind = K::Text, .defaultText = "122", .field = F(QString, Rigs[2].BWFilterDefaults), .rig = 2},
    {.position = 115, .key = "CWLineC", .kind = K::Text, .defaultText = "dtr", .field = F(QString, Rigs[2].CWLine), .rig = 2},
    {.position = 116, .key = "CWSameC", .kind = K::Boolean, .defaultText = "True", .field = F(bool, Rigs[2].CWSame), .rig = 2},
    {.position = 117, .key = "CWPortC", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[2].CWPort), .rig = 2},
    {.position = 118, .key = "PTTControlC", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Rigs[2].PTTControl), .rig = 2},
    {.position = 119, .key = "PTTDTRPortC", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[2].PTTDTRPort), .rig = 2},
    {.position = 120, .key = "PTTPortC", .kind = K::Text, .defaultText = "LPT1:", .field = F(QString, Rigs[2].PTTPort), .rig = 2},
    {.position = 121, .key = "PTTDelayC", .kind = K::Int16, .defaultText = "50", .field = F(qint16, Rigs[2].PTTDelay), .rig = 2},
    {.position = 122, .key = "CWPassivePitchC", .kind = K::Int16, .defaultText = "600", .field = F(qint16, Rigs[2].CWPassivePitch), .rig = 2},
    {.position = 123, .key = "NoCWOnExitC", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Rigs[2].NoCWOnExit), .rig = 2},
    {.position = 124, .key = "RigNameD", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[3].RigName), .rig = 3},
    {.position = 125, .key = "CurrentRigD", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[3].CurrentRig), .rig = 3},
    {.position = 126, .key = "CurrentRigManufacturerD", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Rigs[3].CurrentRigManufacturer), .rig = 3},
    {.position = 127, .key = "CurrentAmplifierD", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[3].CurrentAmplifier), .rig = 3},
    {.position = 128, .key = "RigPowerD", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[3].RigPower), .rig = 3},
    {.position = 129, .key = "RigPortD", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[3].RigPort), .rig = 3},
    {.position = 130, .key = "RigBaudD", .kind = K::Text, .defaultText = "4800", .field = F(QString, Rigs[3].RigBaud), .rig = 3},
    {.position = 131, .key = "RigAddressD", .kind = K::Text, .defaultText = "01", .field = F(QString, Rigs[3].RigAddress), .rig = 3},
    {.position = 132, .key = "RigDataD", .kind = K::Text, .defaultText = "8", .field = F(QString, Rigs[3].RigData), .rig = 3},
    {.position = 133, .key = "RigParityD", .kind = K::Text, .defaultText = "N", .field = F(QString, Rigs[3].RigParity), .rig = 3},
    {.position = 134, .key = "RigStopD", .kind = K::Text, .defaultText = "2", .field = F(QString, Rigs[3].RigStop), .rig = 3},
    {.position = 135, .key = "RigHandshakingD", .kind = K::Text, .defaultText = "11", .field = F(QString, Rigs[3].RigHandshaking), .rig = 3},
    {.position = 136, .key = "SignalLevelMeterOnD", .kind = K::Boolean, .defaultText = "True", .field = F(bool, Rigs[3].SignalLevelMeterOn), .rig = 3},
    {.position = 137, .key = "CWSidebandD", .kind = K::Text, .defaultText = "cus", .field = F(QString, Rigs[3].CWSideband), .rig = 3},
    {.position = 138, .key = "BWFilterChoicesD", .kind = K::Text, .defaultText = "1212", .field = F(QString, Rigs[3].BWFilterChoices), .rig = 3},
    {.position = 139, .key = "BWFilterDefaultsD", .kind = K::Text, .defaultText = "122", .field = F(QString, Rigs[3].BWFilterDefaults), .rig = 3},
    {.position = 140, .key = "CWLineD", .kind = K::Text, .defaultText = "dtr", .field = F(QString, Rigs[3].CWLine), .rig = 3},
    {.position = 141, .key = "CWSameD", .kind = K::Boolean, .defaultText = "True", .field = F(bool, Rigs[3].CWSame), .rig = 3},
    {.position = 142, .key = "CWPortD", .kind = K::Text, .defaultText = "", .field = F(QString, Rigs[3].CWPort), .rig = 3},
    {.position = 143, .key = "PTTControlD", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Rigs[3].PTTControl), .rig = 3},
    {.position = 144, .key = "PTTPortD", .kind = K::Text, .defaultText = "LPT1:", .field = F(QString, Rigs[3].PTTPort), .rig = 3},
    {.position = 145, .key = "PTTDTRPortD", .kind = K::Text, .defaultText = "none", .field = F(QString, Rigs[3].PTTDTRPort), .rig = 3},
    {.position = 146, .key = "PTTDelayD", .kind = K::Int16, .defaultText = "50", .field = F(qint16, Rigs[3].PTTDelay), .rig = 3},
    {.position = 147, .key = "CWPassivePitchD", .kind = K::Int16, .defaultText = "600", .field = F(qint16, Rigs[3].CWPassivePitch), .rig = 3},
    {.position = 148, .key = "NoCWOnExitD", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Rigs[3].NoCWOnExit), .rig = 3},
    // Spot manager, RTTY, Entity Status, TNC and station identity
    {.position = 149, .key = "AltTooltips", .kind = K::Int16, .defaultText = "0", .field = ManagerField(altTooltips)},
    {.position = 150, .key = "RTTYMode", .kind = K::Text, .defaultText = "RTTY", .field = F(QString, RTTYMode)},
    {.position = 151, .key = "RTTYLogMode", .kind = K::Text, .defaultText = "RTTY", .field = F(QString, RTTYLogMode)},
    {.position = 152, .key = "RTTYOffset", .kind = K::Int32, .defaultText = "0", .field = F(qint32, RTTYOffset)},
    {.position = 153, .key = "EntityStatusAuto", .kind = K::Boolean, .defaultText = "True", .field = AwardField(entityStatusAuto), .noInit = NoInit::Keep},
    {.position = 154, .key = "EntityStatusSize", .kind = K::Int16, .defaultText = "0", .field = AwardField(entityStatusSize), .noInit = NoInit::Zero},
    {.position = 155, .key = "EntityStatusWidth", .kind = K::Int16, .defaultText = "3437", .field = AwardField(entityStatusWidth), .noInit = NoInit::Keep},
    {.position = 156, .key = "ModemPort", .kind = K::Text, .defaultText = "", .field = F(QString, ModemPort)},
    {.position = 157, .key = "LogUseFocusCall", .kind = K::Int16, .defaultText = "0", .field = F(qint16, LogUseFocusCall)},
    {.position = 158, .key = "RemoteDataLookupOnLog", .kind = K::Boolean, .defaultText = "False", .field = F(bool, RemoteDataLookupOnLog)},
    {.position = 159, .key = "DXCall", .kind = K::Text, .defaultText = "", .field = nullptr, .role = Role::FocusCall},
    {.position = 160, .key = "LookUpBearingsInCallbook", .kind = K::Boolean, .defaultText = "True", .field = F(bool, LookUpBearingsInCallbook)},
    {.position = 161, .key = "DXSMBFilter", .kind = K::Text, .defaultText = "10000000000000", .field = Owned(QuickFilterDigitFields, QuickFilterStored, bands), .noInit = NoInit::Default},
    {.position = 162, .key = "DXSMMFilter", .kind = K::Text, .defaultText = "111", .field = Owned(QuickFilterDigitFields, QuickFilterStored, modes), .noInit = NoInit::Keep},
    {.position = 163, .key = "DXSMStatusStyle", .kind = K::Int16, .defaultText = "1", .field = ManagerField(statusStyle), .noInit = NoInit::Default},
    {.position = 164, .key = "RestoreDXCall", .kind = K::Boolean, .defaultText = "True", .field = F(bool, RestoreDXCall)},
    {.position = 165, .key = "TNCModel", .kind = K::Text, .defaultText = "none", .field = F(QString, TNCModel)},
    {.position = 166, .key = "TNCPort", .kind = K::Text, .defaultText = "none", .field = [](Globals &g) -> void * { return TncPortSettingField::port(g.TNCPort); }},
    {.position = 167, .key = "TNCBaud", .kind = K::Text, .defaultText = "9600", .field = F(QString, TNCBaud)},
    {.position = 168, .key = "TNCData", .kind = K::Text, .defaultText = "8", .field = F(QString, TNCData)},
    {.position = 169, .key = "TNCParity", .kind = K::Text, .defaultText = "N", .field = F(QString, TNCParity)},
    {.position = 170, .key = "TNCStop", .kind = K::Text, .defaultText = "2", .field = F(QString, TNCStop)},
    // Station identity, location and e-mail
    {.position = 171, .key = "MyCall", .kind = K::Text, .defaultText = "", .field = F(QString, MyCall)},
    {.position = 172, .key = "MailMyName", .kind = K::Text, .defaultText = "", .field = F(QString, MailMyName)},
    {.position = 173, .key = "MailTo", .kind = K::Text, .defaultText = "", .field = F(QString, MailTo)},
    {.position = 174, .key = "MyName", .kind = K::Text, .defaultText = "", .field = F(QString, MyName)},
    {.position = 175, .key = "MyAddress1", .kind = K::Text, .defaultText = "", .field = F(QString, MyAddress1)},
    {.position = 176, .key = "MyAddress2", .kind = K::Text, .defaultText = "", .field = F(QString, MyAddress2)},
    {.position = 177, .key = "MyState", .kind = K::Text, .defaultText = "", .field = F(QString, MyState)},
    {.position = 178, .key = "MyZip", .kind = K::Text, .defaultText = "", .field = F(QString, MyZip)},
    {.position = 179, .key = "MyCity", .kind = K::Text, .defaultText = "", .field = F(QString, MyCity)},
    {.position = 180, .key = "MyContinent", .kind = K::Text, .defaultText = "", .field = F(QString, MyContinent)},
    {.position = 181, .key = "MyGridSquare", .kind = K::Text, .defaultText = "", .field = F(QString, MyGridSquare)},
    {.position = 182, .key = "MyCQZone", .kind = K::Text, .defaultText = "", .field = F(QString, MyCQZone)},
    {.position = 183, .key = "MyITUZone", .kind = K::Text, .defaultText = "", .field = F(QString, MyITUZone)},
    {.position = 184, .key = "MyCountry", .kind = K::Text, .defaultText = "", .field = F(QString, MyCountry)},
    {.position = 185, .key = "MyCounty", .kind = K::Text, .defaultText = "", .field = F(QString, MyCounty)},
    {.position = 186, .key = "UseLocalTime", .kind = K::Boolean, .defaultText = "False", .field = F(bool, UseLocalTime)},
    {.position = 187, .key = "LicenseClass", .kind = K::Int32, .defaultText = "3", .field = F(qint32, LicenseClass)},
    {.position = 188, .key = "MyLongitude", .kind = K::Variant, .defaultText = "0", .field = F(QVariant, MyLongitude), .isValid = noEndlessNumber},
    {.position = 189, .key = "MyLatitude", .kind = K::Variant, .defaultText = "0", .field = F(QVariant, MyLatitude), .isValid = noEndlessNumber},
    // Tuning dial, telnet cluster and CW
    {.position = 190, .key = "Form4HamBands", .kind = K::Boolean, .defaultText = "True", .field = TunerField(hamBands)},
    {.position = 191, .key = "TelnetAutoStart", .kind = K::Boolean, .defaultText = "True", .field = F(bool, TelnetAutoStart)},
    {.position = 192, .key = "TelnetAutoSend", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TelnetAutoSend)},
    {.position = 193, .key = "TelnetNeverDisconnect", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TelnetNeverDisconnect)},
    {.position = 194, .key = "CWMessageHK1", .kind = K::Text, .defaultText = "cq cq cq de '* k", .field = F(QString, CWMessageHK1)},
    {.position = 195, .key = "CWMessageHK2", .kind = K::Text, .defaultText = ">5nn< tu", .field = F(QString, CWMessageHK2)},
    {.position = 196, .key = "CWMessage1", .kind = K::Text, .defaultText = "qsl de '*", .field = F(QString, CWMessage1)},
    {.position = 197, .key = "CWMessage2", .kind = K::Text, .defaultText = "'*", .field = F(QString, CWMessage2)},
    {.position = 198, .key = "CWMessage3", .kind = K::Text, .defaultText = "'x", .field = F(QString, CWMessage3)},
    {.position = 199, .key = "CWMessage4", .kind = K::Text, .defaultText = "cl?", .field = F(QString, CWMessage4)},
    {.position = 200, .key = "CWMessage5", .kind = K::Text, .defaultText = "?", .field = F(QString, CWMessage5)},
    {.position = 201, .key = "CWStep", .kind = K::Int16, .defaultText = "10", .field = F(qint16, CWStep)},
    {.position = 202, .key = "CWMessage6", .kind = K::Text, .defaultText = "qrz", .field = F(QString, CWMessage6)},
    {.position = 203, .key = "CWMessage7", .kind = K::Text, .defaultText = "qrl?", .field = F(QString, CWMessage7)},
    {.position = 204, .key = "CWMessage8", .kind = K::Text, .defaultText = "73 de '*", .field = F(QString, CWMessage8)},
    {.position = 205, .key = "FahrnsworthOn", .kind = K::Boolean, .defaultText = "True", .field = F(bool, FahrnsworthOn)},
    {.position = 206, .key = "ContestCounter", .kind = K::Int32, .defaultText = "1", .field = [](Globals &g) -> void * { return ContestSerialSettingField::value(g.contestSerial()); }},
    {.position = 207, .key = "CWWinKeyer", .kind = K::Text, .defaultText = "ON=0;MinWPM=10;Weight=50;Ratio=50;Mode=0;Hang=1.0;Swap=0;Output=0;Tone=800;", .field = LinkField(winKeyer)},
    {.position = 208, .key = "CWWinKeyerA", .kind = K::Text, .defaultText = "", .field = F(QString, CWWinKeyerA)},
    {.position = 209, .key = "CWWinKeyerB", .kind = K::Text, .defaultText = "", .field = F(QString, CWWinKeyerB)},
    {.position = 210, .key = "CWWinKeyerC", .kind = K::Text, .defaultText = "", .field = F(QString, CWWinKeyerC)},
    {.position = 211, .key = "CWWinKeyerD", .kind = K::Text, .defaultText = "", .field = F(QString, CWWinKeyerD)},
    {.position = 212, .key = "Send0AsT", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Send0AsT)},
    {.position = 213, .key = "SerialLength", .kind = K::Int16, .defaultText = "3", .field = F(qint16, SerialLength)},
    // Start-up, web clusters, mail and pager
    {.position = 214, .key = "HideProperties", .kind = K::Boolean, .defaultText = "False", .field = F(bool, HideProperties), .noInit = NoInit::Zero},
    {.position = 215, .key = "OpenWindowsOnStart", .kind = K::Boolean, .defaultText = "True", .field = F(bool, OpenWindowsOnStart), .noInit = NoInit::Zero},
    {.position = 216, .key = "MyURL", .kind = K::Text, .defaultText = "", .field = F(QString, MyURL)},
    {.position = 217, .key = "PingHost", .kind = K::Text, .defaultText = "", .field = F(QString, PingHost)},
    {.position = 218, .key = "GridIndex", .kind = K::Int16, .defaultText = "0", .field = Owned(SpotGridQueryFields, SpotGrid, order)},
    {.position = 219, .key = "AllowPings", .kind = K::Boolean, .defaultText = "False", .field = F(bool, AllowPings)},
    {.position = 220, .key = "WebClusterURL", .kind = K::Text, .defaultText = nullptr, .field = ManagerField(webClusterUrl), .defaultFn = webClusterUrl},
    {.position = 221, .key = "WebClusterURLCustom", .kind = K::Text, .defaultText = nullptr, .field = F(QString, WebClusterURLCustom), .defaultFn = webClusterUrlCustom, .afterRead = repairCustomUrl},
    {.position = 222, .key = "WebClusterURLAnn", .kind = K::Text, .defaultText = nullptr, .field = F(QString, WebClusterURLAnn), .defaultFn = webClusterUrlAnnOld, .afterRead = repairAnnUrl},
    {.position = 223, .key = "WebClusterURLWWV", .kind = K::Text, .defaultText = nullptr, .field = F(QString, WebClusterURLWWV), .defaultFn = webClusterUrlWwv},
    {.position = 224, .key = "WebClusterUpdateIntervalMins", .kind = K::Int16, .defaultText = "7", .field = F(qint16, WebClusterUpdateIntervalMins)},
    {.position = 225, .key = "WebClusterSendSpot", .kind = K::Text, .defaultText = nullptr, .field = F(QString, WebClusterSendSpot), .defaultFn = webClusterSendSpot, .afterRead = repairSendSpotUrl},
    {.position = 226, .key = "MailMyName", .kind = K::Text, .defaultText = "", .field = F(QString, MailMyName)},
    {.position = 227, .key = "VelorinURL", .kind = K::Text, .defaultText = nullptr, .field = F(QString, VelorinURL), .defaultFn = velorinUrl},
    {.position = 228, .key = "MailHost", .kind = K::Text, .defaultText = "", .field = F(QString, MailHost)},
    {.position = 229, .key = "MailMyAddress", .kind = K::Text, .defaultText = "", .field = F(QString, MailMyAddress)},
    {.position = 230, .key = "PagerHost", .kind = K::Text, .defaultText = "", .field = F(QString, PagerHost)},
    {.position = 231, .key = "PagerPIN", .kind = K::Text, .defaultText = "", .field = F(QString, PagerPin), .readKey = "PagerPin"},
    {.position = 232, .key = "PagerNumeric", .kind = K::Boolean, .defaultText = "False", .field = F(bool, PagerNumeric), .afterRead = pagerNumericOff},
    {.position = 233, .key = "PagerAccessNumber", .kind = K::Text, .defaultText = "", .field = F(QString, PagerAccessNumber)},
    {.position = 234, .key = "PagerBeeperNumber", .kind = K::Text, .defaultText = "", .field = F(QString, PagerBeeperNumber)},
    {.position = 235, .key = "PagerMaxCharsPerBlock", .kind = K::Text, .defaultText = "", .field = F(QString, PagerMaxCharsPerBlock)},
    {.position = 236, .key = "PagerBeeperWaitTime", .kind = K::Text, .defaultText = "15", .field = F(QString, PagerBeeperWaitTime)},
    {.position = 237, .key = "PagerMinTime", .kind = K::Int16, .defaultText = "10", .field = F(qint16, PagerMinTime)},
    {.position = 238, .key = "PagerPort", .kind = K::Text, .defaultText = "COM3:", .field = F(QString, PagerPort)},
    {.position = 239, .key = "PagerBaud", .kind = K::Text, .defaultText = "1200", .field = F(QString, PagerBaud)},
    {.position = 240, .key = "PagerMailTo", .kind = K::Text, .defaultText = "", .field = F(QString, PagerMailTo)},
    {.position = 241, .key = "PagerSendEmailInLieu", .kind = K::Boolean, .defaultText = "True", .field = F(bool, PagerSendEmailinLieu), .readKey = "PagerSendEmailinLieu"},
    {.position = 242, .key = "PagerAsEmail", .kind = K::Boolean, .defaultText = "False", .field = F(bool, PagerAsEmail)},
    {.position = 243, .key = "FastSystem", .kind = K::Boolean, .defaultText = "True", .field = F(bool, FastSystem)},
    {.position = 244, .key = "NoRigTimeout", .kind = K::Boolean, .defaultText = "False", .field = F(bool, NoRigTimeout)},
    // Packet cluster, own spots and telnet options
    {.position = 245, .key = "PacketNode", .kind = K::Text, .defaultText = "", .field = F(QString, PacketNode)},
    {.position = 246, .key = "PacketNotes", .kind = K::Text, .defaultText = "", .field = F(QString, PacketNotes)},
    {.position = 247, .key = "PacketConnect", .kind = K::Text, .defaultText = "Connect", .field = F(QString, PacketConnect)},
    {.position = 248, .key = "PacketDisconnect", .kind = K::Text, .defaultText = "Bye", .field = F(QString, PacketDisconnect)},
    {.position = 249, .key = "PacketGetDX", .kind = K::Text, .defaultText = "SH/DX", .field = F(QString, PacketGetDX)},
    {.position = 250, .key = "PacketGetWWV", .kind = K::Text, .defaultText = "SH/WWV", .field = F(QString, PacketGetWWV)},
    {.position = 251, .key = "PacketShowUsers", .kind = K::Text, .defaultText = "SH/U", .field = F(QString, PacketShowUsers)},
    {.position = 252, .key = "CommandCtlc", .kind = K::Boolean, .defaultText = "True", .field = F(bool, CommandCtlc)},
    {.position = 253, .key = "CommandEsc", .kind = K::Boolean, .defaultText = "False", .field = F(bool, CommandEsc)},
    {.position = 254, .key = "PagerSendPacketMessage", .kind = K::Boolean, .defaultText = "False", .field = F(bool, PagerSendPacketMessage)},
    {.position = 255, .key = "SpotDestination", .kind = K::Int16, .defaultText = "8", .field = F(qint16, SpotDestination)},
    {.position = 256, .key = "TelnetKeepAlive", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TelnetKeepAlive)},
    {.position = 257, .key = "TelnetKeepAlive", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TelnetKeepAlive)},
    {.position = 258, .key = "TelnetKeepAlive", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TelnetKeepAlive)},
    {.position = 259, .key = "Echo1", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Echo1)},
    {.position = 260, .key = "Echo2", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Echo2)},
    {.position = 261, .key = "Echo3", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Echo3)},
    {.position = 262, .key = "Echo4", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Echo4)},
    // Station web site, instant web page and side panels
    {.position = 263, .key = "IncludeLatestLogged", .kind = K::Boolean, .defaultText = "False", .field = F(bool, IncludeLatestLogged)},
    {.position = 264, .key = "IncludeSmeterData", .kind = K::Boolean, .defaultText = "False", .field = Owned(SMeterUploadSettingFields, SMeter, included)},
    {.position = 265, .key = "AutoRecord", .kind = K::Boolean, .defaultText = "False", .field = Owned(ClipModeSettingFields, Clips, autoRecord), .afterRead = autoRecordOff},
    {.position = 266, .key = "ShowGoogleMap", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowGoogleMap)},
    {.position = 267, .key = "IWPHeader", .kind = K::Boolean, .defaultText = "True", .field = F(bool, IWPHeader)},
    {.position = 268, .key = "ShowBio", .kind = K::Boolean, .defaultText = "True", .field = F(bool, ShowBio)},
    {.position = 269, .key = "ShowWeather", .kind = K::Boolean, .defaultText = "True", .field = F(bool, ShowWeather)},
    {.position = 270, .key = "NoAudio", .kind = K::Boolean, .defaultText = "False", .field = [](Globals &g) -> void * { return SoundSettingFields::noAudio(g.Sound); }, .role = Role::Staged},
    {.position = 271, .key = "DXShortcut", .kind = K::Int32, .defaultText = "0", .field = ManagerField(shortcut), .role = Role::Staged},
    {.position = 272, .key = "ALShortcut", .kind = K::Int32, .defaultText = "0", .field = F(qint32, ALShortcut), .role = Role::Staged},
    {.position = 273, .key = "LPTControlParms", .kind = K::Text, .defaultText = "OFF|1|LPT1:", .field = F(QString, LPTControlParms)},
    // Window placement and view choices
    {.position = 274, .key = "TunerLeft", .kind = K::Int32, .defaultText = "0", .field = TunerField(left), .noInit = NoInit::Zero},
    {.position = 275, .key = "TunerTop", .kind = K::Int32, .defaultText = "0", .field = TunerField(top), .noInit = NoInit::Zero},
    {.position = 276, .key = "TunerLargeHeight", .kind = K::Int32, .defaultText = "0", .field = TunerField(largeHeight), .noInit = NoInit::Keep},
    {.position = 277, .key = "TunerLargeWidth", .kind = K::Int32, .defaultText = "0", .field = TunerField(largeWidth), .noInit = NoInit::Keep},
    {.position = 278, .key = "TunerMeterHeight", .kind = K::Int32, .defaultText = "0", .field = TunerField(meterHeight), .noInit = NoInit::Keep},
    {.position = 279, .key = "TunerMeterWidth", .kind = K::Int32, .defaultText = "0", .field = TunerField(meterWidth), .noInit = NoInit::Keep},
    {.position = 280, .key = "TunerSmallHeight", .kind = K::Int32, .defaultText = "0", .field = TunerField(smallHeight), .noInit = NoInit::Keep},
    {.position = 281, .key = "TunerSmallWidth", .kind = K::Int32, .defaultText = "0", .field = TunerField(smallWidth), .noInit = NoInit::Keep},
    {.position = 282, .key = "MapLeft", .kind = K::Int32, .defaultText = "0", .field = F(qint32, MapLeft), .noInit = NoInit::Zero},
    {.position = 283, .key = "MapTop", .kind = K::Int32, .defaultText = "0", .field = F(qint32, MapTop), .noInit = NoInit::Zero},
    {.position = 284, .key = "MapWidth", .kind = K::Int32, .defaultText = "0", .field = F(qint32, MapWidth), .noInit = NoInit::Zero},
    {.position = 285, .key = "MapHeight", .kind = K::Int32, .defaultText = "0", .field = F(qint32, MapHeight), .noInit = NoInit::Zero},
    {.position = 286, .key = "MapScale", .kind = K::Int16, .defaultText = "0", .field = Owned(MapViewSettingFields, Map, scale), .noInit = NoInit::Zero},
    {.position = 287, .key = "TunerSizeSmall", .kind = K::Boolean, .defaultText = "False", .field = TunerField(sizeSmall), .noInit = NoInit::Zero},
    {.position = 288, .key = "TunerMeterOnly", .kind = K::Boolean, .defaultText = "False", .field = TunerField(meterOnly), .noInit = NoInit::Zero},
    {.position = 289, .key = "LogAddLocalSpot", .kind = K::Text, .defaultText = "NWorked and logged", .field = F(QString, LogAddLocalSpot), .noInit = NoInit::Default},
    {.position = 290, .key = "EQSLParms", .kind = K::Text, .defaultText = nullptr, .field = F(QString, EQSLParms), .defaultFn = eqslParms},
    {.position = 291, .key = "SetLogTime", .kind = K::Boolean, .defaultText = "False", .field = F(bool, SetLogTime)},
    {.position = 292, .key = "LogPreferred", .kind = K::Int16, .defaultText = "1", .field = F(qint16, LogPreferred), .noInit = NoInit::Zero},
    {.position = 293, .key = "MiniLogLeft", .kind = K::Int32, .defaultText = "0", .field = Place(MiniLog, left), .noInit = NoInit::Zero},
    {.position = 294, .key = "MiniLogStyle", .kind = K::Int16, .defaultText = "1", .field = CompanionField(miniLogStyle), .noInit = NoInit::Default},
    {.position = 295, .key = "MiniLogTop", .kind = K::Int32, .defaultText = "0", .field = Place(MiniLog, top), .noInit = NoInit::Zero},
    {.position = 296, .key = "DetailMapWindowState", .kind = K::Int16, .defaultText = "0", .field = Owned(MapViewSettingFields, Map, detailWindowState), .noInit = NoInit::Zero},
    {.position = 297, .key = "DetailMapLeft", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DetailMapLeft), .noInit = NoInit::Zero},
    {.position = 298, .key = "DetailMapTop", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DetailMapTop), .noInit = NoInit::Zero},
    {.position = 299, .key = "DetailMapWidth", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DetailMapWidth), .noInit = NoInit::Zero},
    {.position = 300, .key = "DetailMapHeight", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DetailMapHeight), .noInit = NoInit::Zero},
    {.position = 301, .key = "QSLDesignerLeft", .kind = K::Int32, .defaultText = "0", .field = F(qint32, QSLDesignerLeft), .noInit = NoInit::Zero},
    {.position = 302, .key = "QSLDesignerTop", .kind = K::Int32, .defaultText = "0", .field = F(qint32, QSLDesignerTop), .noInit = NoInit::Zero},
    {.position = 303, .key = "LabelDesignerLeft", .kind = K::Int32, .defaultText = "0", .field = F(qint32, LabelDesignerLeft), .noInit = NoInit::Zero},
    {.position = 304, .key = "LabelDesignerTop", .kind = K::Int32, .defaultText = "0", .field = F(qint32, LabelDesignerTop), .noInit = NoInit::Zero},
    {.position = 305, .key = "LabelSheetSize", .kind = K::Int16, .defaultText = "0", .field = ReportField(LabelSheetSize), .noInit = NoInit::Zero},
    {.position = 306, .key = "AwardWACLeft", .kind = K::Int32, .defaultText = "0", .field = F(qint32, AwardWACLeft), .noInit = NoInit::Zero},
    {.position = 307, .key = "AwardWACTop", .kind = K::Int32, .defaultText = "0", .field = F(qint32, AwardWACTop), .noInit = NoInit::Zero},
    {.position = 308, .key = "AwardWASLeft", .kind = K::Int32, .defaultText = "0", .field = F(qint32, AwardWASLeft), .noInit = NoInit::Zero},
    {.position = 309, .key = "AwardWASTop", .kind = K::Int32, .defaultText = "0", .field = F(qint32, AwardWASTop), .noInit = NoInit::Zero},
    {.position = 310, .key = "AwardDXCCLeft", .kind = K::Int32, .defaultText = "0", .field = Place(AwardDxcc, left), .noInit = NoInit::Zero},
    {.position = 311, .key = "AwardDXCCTop", .kind = K::Int32, .defaultText = "0", .field = Place(AwardDxcc, top), .noInit = NoInit::Zero},
    {.position = 312, .key = "AwardDXCCSumLeft", .kind = K::Int32, .defaultText = "0", .field = Place(AwardDxccSummary, left), .noInit = NoInit::Zero},
    {.position = 313, .key = "AwardDXCCSumTop", .kind = K::Int32, .defaultText = "0", .field = Place(AwardDxccSummary, top), .noInit = NoInit::Zero},
    {.position = 314, .key = "AwardDXCCSumOpen", .kind = K::Boolean, .defaultText = "False", .field = F(bool, AwardDXCCSumOpen), .noInit = NoInit::Keep},
    {.position = 315, .key = "LogLookupFullName", .kind = K::Boolean, .defaultText = "False", .field = F(bool, LogLookupFullName), .noInit = NoInit::Zero},
    {.position = 316, .key = "LogLookupAuto", .kind = K::Boolean, .defaultText = "True", .field = F(bool, LogLookupAuto), .noInit = NoInit::Default},
    {.position = 317, .key = "LogSidebarAttached", .kind = K::Boolean, .defaultText = "True", .field = F(bool, LogSidebarAttached), .noInit = NoInit::Keep},
    {.position = 318, .key = "CurrentLogName", .kind = K::Text, .defaultText = "Main", .field = LogField(logName), .noInit = NoInit::Default},
    {.position = 319, .key = "Logbook", .kind = K::Text, .defaultText = "", .field = LogField(chosenPath), .role = Role::Staged},
    {.position = 320, .key = "DXTrackerSplitter", .kind = K::Int16, .defaultText = "0", .field = Owned(DXTrackerFields, DXTracker, splitter), .noInit = NoInit::Zero},
    {.position = 321, .key = "DXTrackerTop", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DXTrackerTop), .noInit = NoInit::Zero},
    {.position = 322, .key = "DXTrackerLeft", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DXTrackerLeft), .noInit = NoInit::Zero},
    {.position = 323, .key = "DXTrackerHeight", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DXTrackerHeight), .noInit = NoInit::Zero},
    {.position = 324, .key = "DXTrackerWidth", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DXTrackerWidth), .noInit = NoInit::Zero},
    {.position = 325, .key = "BandSpotterData", .kind = K::Boolean, .defaultText = "False", .field = Owned(BandSpotterLookFields, BandSpotterDrawing, extendedData), .noInit = NoInit::Zero},
    {.position = 326, .key = "BandSpotterBW", .kind = K::Int16, .defaultText = "20", .field = Owned(BandSpotterLookFields, BandSpotterDrawing, span), .noInit = NoInit::Default},
    {.position = 327, .key = "BandSpotterTop", .kind = K::Int32, .defaultText = "0", .field = F(qint32, BandSpotterTop), .noInit = NoInit::Zero},
    {.position = 328, .key = "BandSpotterLeft", .kind = K::Int32, .defaultText = "0", .field = F(qint32, BandSpotterLeft), .noInit = NoInit::Zero},
    {.position = 329, .key = "BandSpotterHeight", .kind = K::Int32, .defaultText = "0", .field = F(qint32, BandSpotterHeight), .noInit = NoInit::Zero},
    {.position = 330, .key = "BandSpotterWidth", .kind = K::Int32, .defaultText = "0", .field = F(qint32, BandSpotterWidth), .noInit = NoInit::Zero},
    {.position = 331, .key = "SearchTop", .kind = K::Int32, .defaultText = "0", .field = Place(Search, top), .noInit = NoInit::Zero},
    {.position = 332, .key = "SearchLeft", .kind = K::Int32, .defaultText = "0", .field = Place(Search, left), .noInit = NoInit::Zero},
    {.position = 333, .key = "SearchAdvanced", .kind = K::Boolean, .defaultText = "False", .field = CompanionField(searchAdvanced), .noInit = NoInit::Zero},
    {.position = 334, .key = "EditQSOTop", .kind = K::Int32, .defaultText = "0", .field = Place(EditQso, top), .noInit = NoInit::Zero},
    {.position = 335, .key = "EditQSOLeft", .kind = K::Int32, .defaultText = "0", .field = Place(EditQso, left), .noInit = NoInit::Zero},
    {.position = 336, .key = "EditQSOHeight", .kind = K::Int32, .defaultText = "0", .field = Place(EditQso, height), .noInit = NoInit::Zero},
    {.position = 337, .key = "EditQSOWidth", .kind = K::Int32, .defaultText = "0", .field = Place(EditQso, width), .noInit = NoInit::Zero},
    {.position = 338, .key = "LogDefaultsTop", .kind = K::Int32, .defaultText = "0", .field = Place(LogDefaults, top), .noInit = NoInit::Zero},
    {.position = 339, .key = "LogDefaultsLeft", .kind = K::Int32, .defaultText = "0", .field = Place(LogDefaults, left), .noInit = NoInit::Zero},
    {.position = 340, .key = "LogDefaultsHeight", .kind = K::Int32, .defaultText = "0", .field = Place(LogDefaults, height), .noInit = NoInit::Zero},
    {.position = 341, .key = "LogDefaultsWidth", .kind = K::Int32, .defaultText = "0", .field = Place(LogDefaults, width), .noInit = NoInit::Zero},
    // Log options, background picture and diagnostics
    {.position = 342, .key = "SupressDeleteWarning", .kind = K::Boolean, .defaultText = "False", .field = CompanionField(supressDeleteWarning)},
    {.position = 343, .key = "TNCForceCmd", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TNCForceCmd)},
    {.position = 344, .key = "LogEventModel", .kind = K::Boolean, .defaultText = "False", .field = F(bool, LogEventModel)},
    {.position = 345, .key = "DisplayBackgroundPicture", .kind = K::Boolean, .defaultText = "False", .field = F(bool, DisplayBackgroundPicture)},
    {.position = 346, .key = "DisplayPicturePath", .kind = K::Text, .defaultText = "", .field = F(QString, DisplayPicturePath)},
    {.position = 347, .key = "DisplayPictureScale", .kind = K::Int16, .defaultText = "1", .field = F(qint16, DisplayPictureScale)},
    {.position = 348, .key = "DisplayPicturePosition", .kind = K::Text, .defaultText = "0x0y", .field = F(QString, DisplayPicturePosition)},
    {.position = 349, .key = "Devel", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Devel)},
    {.position = 350, .key = "LogTavrix", .kind = K::Boolean, .defaultText = "False", .field = F(bool, LogTavrix)},
    {.position = 351, .key = "EntityStatusAll", .kind = K::Boolean, .defaultText = "False", .field = AwardField(entityStatusAll)},
    {.position = 352, .key = "LeaveQSOData", .kind = K::Int16, .defaultText = "1", .field = F(qint16, LeaveQSOData)},
    // CW keying speeds
    {.position = 353, .key = "CodeInterval", .kind = K::Int16, .defaultText = "67", .field = F(qint16, CodeInterval)},
    {.position = 354, .key = "CodeSpeed", .kind = K::Int16, .defaultText = "20", .field = KeyingField(codeSpeed)},
    {.position = 355, .key = "FKeyCodeFastInterval", .kind = K::Int16, .defaultText = "40", .field = KeyingField(fast)},
    {.position = 356, .key = "FKeyCodeSlowInterval", .kind = K::Int16, .defaultText = "50", .field = KeyingField(slow)},
    // Spot sources, spot retention and maps
    {.position = 357, .key = "AutoTune", .kind = K::Boolean, .defaultText = "False", .field = ManagerField(autoTune)},
    {.position = 358, .key = "AutoWebUpdate", .kind = K::Boolean, .defaultText = "False", .field = F(bool, AutoWebUpdate)},
    {.position = 359, .key = "WebClusterEnable", .kind = K::Boolean, .defaultText = "False", .field = F(bool, WebClusterEnable)},
    {.position = 360, .key = "AutoSendoraUpdate", .kind = K::Boolean, .defaultText = "False", .field = F(bool, AutoSendoraUpdate)},
    {.position = 361, .key = "SendoraSpotEnable", .kind = K::Boolean, .defaultText = "False", .field = F(bool, SendoraSpotEnable)},
    {.position = 362, .key = "UseInterval", .kind = K::Boolean, .defaultText = "False", .field = F(bool, UseInterval)},
    {.position = 363, .key = "NumberMapPins", .kind = K::Int16, .defaultText = "25", .field = F(qint16, NumberMapPins)},
    {.position = 364, .key = "MaxDaysRetain", .kind = K::Int16, .defaultText = "60", .field = F(qint16, MaxDaysRetain), .afterRead = repairMaxDays},
    {.position = 365, .key = "MinSpotsRetain", .kind = K::Int16, .defaultText = "25", .field = F(qint16, MinSpotsRetain)},
    {.position = 366, .key = "SelectLatest", .kind = K::Boolean, .defaultText = "True", .field = F(bool, SelectLatest)},
    {.position = 367, .key = "RigAntChoice", .kind = K::Text, .defaultText = "000000000", .field = F(QString, RigAntChoice)},
    {.position = 368, .key = "ShowGrayline", .kind = K::Boolean, .defaultText = "True", .field = Owned(MapViewSettingFields, Map, showGrayline), .noInit = NoInit::Zero},
    {.position = 369, .key = "ShowSunriseSunset", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ShowSunriseSunset), .noInit = NoInit::Keep},
    {.position = 370, .key = "ShowMapAngles", .kind = K::Boolean, .defaultText = "True", .field = Owned(MapViewSettingFields, Map, showMapAngles)},
    // Callbook sources and designers
    {.position = 371, .key = "CDSource", .kind = K::Text, .defaultText = "fcc via internet", .field = F(QString, CDSource)},
    {.position = 372, .key = "CDDXDrive", .kind = K::Text, .defaultText = "", .field = F(QString, CDDXDrive)},
    {.position = 373, .key = "CDDXSource", .kind = K::Text, .defaultText = "none", .field = F(QString, CDDXSource)},
    {.position = 374, .key = "CDDrive", .kind = K::Text, .defaultText = "", .field = F(QString, CDDrive)},
    {.position = 375, .key = "SplitPosition", .kind = K::Int16, .defaultText = "0", .field = ManagerField(splitPosition)},
    {.position = 376, .key = "SpotSelectedFolder", .kind = K::Int16, .defaultText = "3", .field = FolderField(selected)},
    {.position = 377, .key = "QSLPortrait", .kind = K::Boolean, .defaultText = "False", .field = ReportField(QSLPortrait)},
    {.position = 378, .key = "QSLDefaultScript", .kind = K::Text, .defaultText = "", .field = ReportField(QSLDefaultScript)},
    {.position = 379, .key = "QSLCardPaper", .kind = K::Int16, .defaultText = "0", .field = ReportField(QSLCardPaper)},
    {.position = 380, .key = "LogDefaultScript", .kind = K::Text, .defaultText = "", .field = ReportField(LogDefaultScript)},
    {.position = 381, .key = "LabelDefaultScript", .kind = K::Text, .defaultText = "", .field = ReportField(LabelDefaultScript)},
    {.position = 382, .key = "GoListPath", .kind = K::Text, .defaultText = nullptr, .field = F(QString, GoListPath), .defaultFn = goListPath},
    {.position = 383, .key = "GoListUse", .kind = K::Boolean, .defaultText = "False", .field = F(bool, GoListUse)},
    {.position = 384, .key = "GoListQuiet", .kind = K::Boolean, .defaultText = "True", .field = F(bool, GoListQuiet)},
    {.position = 385, .key = "QRZPassword", .kind = K::Text, .defaultText = "", .field = F(QString, QRZPassword)},
    {.position = 386, .key = "TimeAtBeacon", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TimeAtBeacon)},
    {.position = 387, .key = "TimeatInterval", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TimeAtInterval), .readKey = "TimeAtInterval"},
    {.position = 388, .key = "MapShowSpots", .kind = K::Boolean, .defaultText = "True", .field = Owned(MapViewSettingFields, Map, showSpots), .noInit = NoInit::Zero},
    {.position = 389, .key = "MapShowBeacons", .kind = K::Boolean, .defaultText = "False", .field = Owned(MapViewSettingFields, Map, showBeacons), .noInit = NoInit::Zero},
    {.position = 390, .key = "MapTrackRotor", .kind = K::Boolean, .defaultText = "False", .field = Owned(MapViewSettingFields, Map, trackRotor), .noInit = NoInit::Keep},
    {.position = 391, .key = "FFTGain", .kind = K::Int16, .defaultText = "3", .field = SpectrumField(gain)},
    {.position = 392, .key = "Form70Settings", .kind = K::Variant, .defaultText = "", .field = AwardField(form70Settings)},
    // Fonts, notify rules and spotters
    {.position = 393, .key = "LogFontName", .kind = K::Text, .defaultText = "Arial", .field = F(QString, LogFontName)},
    {.position = 394, .key = "LogFontSize", .kind = K::Int16, .defaultText = "8", .field = F(qint16, LogFontSize)},
    {.position = 395, .key = "LogFontBold", .kind = K::Boolean, .defaultText = "False", .field = F(bool, LogFontBold)},
    {.position = 396, .key = "LogFontItalic", .kind = K::Boolean, .defaultText = "False", .field = F(bool, LogFontItalic)},
    {.position = 397, .key = "WebClusterFontName", .kind = K::Text, .defaultText = "Courier New", .field = F(QString, WebClusterFontName)},
    {.position = 398, .key = "WebClusterFontSize", .kind = K::Int16, .defaultText = "8", .field = F(qint16, WebClusterFontSize)},
    {.position = 399, .key = "WebClusterFontBold", .kind = K::Boolean, .defaultText = "False", .field = F(bool, WebClusterFontBold)},
    {.position = 400, .key = "WebClusterFontItalic", .kind = K::Boolean, .defaultText = "False", .field = F(bool, WebClusterFontItalic)},
    {.position = 401, .key = "ModeUseSpotHint", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ModeUseSpotHint)},
    {.position = 402, .key = "SpotNotify", .kind = K::Boolean, .defaultText = "True", .field = Owned(RuleProfileFields, NotifyRules, spotNotify)},
    {.position = 403, .key = "CurrentRuleProfile", .kind = K::Text, .defaultText = "", .field = Owned(RuleProfileFields, NotifyRules, profile)},
    {.position = 404, .key = "LookupSpotter", .kind = K::Boolean, .defaultText = "True", .field = LookupField(lookupSpotter)},
    {.position = 405, .key = "SpotterAuto", .kind = K::Boolean, .defaultText = "True", .field = LookupField(spotterAuto)},
    // Report settings and printing
    {.position = 406, .key = "AveryLabel", .kind = K::Int16, .defaultText = "5261", .field = ReportField(AveryLabel), .afterRead = repairAveryLabel},
    {.position = 407, .key = "ConvertPtoYQSL", .kind = K::Boolean, .defaultText = "True", .field = ReportField(ConvertPtoYQSL)},
    {.position = 408, .key = "ConvertPtoYLabel", .kind = K::Boolean, .defaultText = "True", .field = ReportField(ConvertPtoYLabel)},
    {.position = 409, .key = "QSLNotPrinted", .kind = K::Boolean, .defaultText = "True", .field = ReportField(QSLNotPrinted)},
    {.position = 410, .key = "QSLNotSent", .kind = K::Boolean, .defaultText = "False", .field = ReportField(QSLNotSent)},
    {.position = 411, .key = "QSLNotReceived", .kind = K::Boolean, .defaultText = "False", .field = ReportField(QSLNotReceived)},
    {.position = 412, .key = "QSLMessage", .kind = K::Text, .defaultText = "73 es gud dx!", .field = F(QString, QSLMessage)},
    {.position = 413, .key = "LogOrder", .kind = K::Int16, .defaultText = "3", .field = ReportField(LogOrder)},
    {.position = 414, .key = "LogComplexOrder", .kind = K::Text, .defaultText = "", .field = F(QString, LogComplexOrder), .afterRead = clearReportFilter},
    {.position = 415, .key = "OrderByCall", .kind = K::Boolean, .defaultText = "False", .field = ReportField(OrderByCall)},
    {.position = 416, .key = "OrderByDate", .kind = K::Boolean, .defaultText = "False", .field = ReportField(OrderByDate)},
    {.position = 417, .key = "LogQuery", .kind = K::Text, .defaultText = "", .field = ReportField(LogQuery), .role = Role::WriterOnly},
    {.position = 418, .key = "QSLIndexCardH", .kind = K::Int16, .defaultText = "500", .field = ReportField(QSLIndexCardH)},
    {.position = 419, .key = "QSLIndexCardV", .kind = K::Int16, .defaultText = "100", .field = ReportField(QSLIndexCardV)},
    {.position = 420, .key = "WASStatusParms", .kind = K::Text, .defaultText = "", .field = AwardField(wasStatusParms), .noInit = NoInit::Keep},
    {.position = 421, .key = "AllLogSelected", .kind = K::Text, .defaultText = "", .field = LogField(allLogSelected)},
    {.position = 422, .key = "TelnetURL", .kind = K::Text, .defaultText = nullptr, .field = F(QString, TelnetURL), .defaultFn = telnetUrl},
    {.position = 423, .key = "TelnetCurrentURL", .kind = K::Int16, .defaultText = "0", .field = Owned(TelnetNodeFields, TelnetNode, current)},
    {.position = 424, .key = "TimeAtStartup", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TimeAtStartup)},
    {.position = 425, .key = "DrawNewMap", .kind = K::Boolean, .defaultText = "True", .field = Owned(MapViewSettingFields, Map, drawNewMap)},
    // Program-wide options and backups
    {.position = 426, .key = "HelpIsF1", .kind = K::Boolean, .defaultText = "True", .field = F(bool, HelpIsF1)},
    {.position = 427, .key = "ExpressSetupOff", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ExpressSetupOff), .noInit = NoInit::Zero},
    {.position = 428, .key = "ConnectOnStart", .kind = K::Boolean, .defaultText = "True", .field = F(bool, ConnectOnStart)},
    {.position = 429, .key = "IgnoreInternetErrors", .kind = K::Boolean, .defaultText = "False", .field = F(bool, IgnoreInternetErrors)},
    {.position = 430, .key = "BackupWhenChanges", .kind = K::Boolean, .defaultText = "False", .field = F(bool, BackupWhenChanges)},
    {.position = 431, .key = "BackupOnShutdown", .kind = K::Boolean, .defaultText = "False", .field = F(bool, BackupOnShutdown)},
    {.position = 432, .key = "BackupLogManualPath", .kind = K::Text, .defaultText = nullptr, .field = BackupField(logManualPath), .defaultFn = backupFolder},
    {.position = 433, .key = "BackupSpotsManualPath", .kind = K::Text, .defaultText = nullptr, .field = BackupField(spotsManualPath), .defaultFn = backupFolder},
    {.position = 434, .key = "BackupLogAutoPath", .kind = K::Text, .defaultText = nullptr, .field = F(QString, BackupLogAutoPath), .defaultFn = backupFolder},
    {.position = 435, .key = "BackupLogShutdownPath", .kind = K::Text, .defaultText = nullptr, .field = F(QString, BackupLogShutdownPath), .defaultFn = backupFolder},
    {.position = 436, .key = "BackupLogAutoPrompt", .kind = K::Int16, .defaultText = "1", .field = F(qint16, BackupLogAutoPrompt)},
    {.position = 437, .key = "BackupLogShutdownPrompt", .kind = K::Int16, .defaultText = "1", .field = F(qint16, BackupLogShutdownPrompt)},
    {.position = 438, .key = "BackupAutoType", .kind = K::Int16, .defaultText = "0", .field = F(qint16, BackupAutoType)},
    {.position = 439, .key = "CTYDateLastUsed", .kind = K::Variant, .defaultText = "1000", .field = [](Globals &g) -> void * { return CtyFileSettingField::date(g.CtyLastUsed); }},
    {.position = 440, .key = "KM", .kind = K::Boolean, .defaultText = "False", .field = F(bool, KM)},
    {.position = 441, .key = "ToneOn", .kind = K::Boolean, .defaultText = "True", .field = F(bool, ToneOn)},
    {.position = 442, .key = "Sidetone", .kind = K::Int16, .defaultText = "0", .field = F(qint16, Sidetone)},
    {.position = 443, .key = "IWPLookupNow", .kind = K::Boolean, .defaultText = "False", .field = [](Globals &g) -> void * { return FocusCallSettingFields::webPageFollows(g.focus()); }},
    {.position = 444, .key = "LogDupeAlert", .kind = K::Boolean, .defaultText = "False", .field = F(bool, LogDupeAlert)},
    {.position = 445, .key = "LogLookupType", .kind = K::Int32, .defaultText = "1", .field = F(qint32, LogLookupType)},
    {.position = 446, .key = "LogStartTimeType", .kind = K::Int32, .defaultText = "2", .field = F(qint32, LogStartTimeType)},
    {.position = 447, .key = "NotepadParms", .kind = K::Text, .defaultText = "", .field = [](Globals &g) -> void * { return NotepadPlaceSettingField::parms(g.Notepad); }},
    // Outside programs
    {.position = 448, .key = "MixWParms", .kind = K::Text, .defaultText = "", .field = F(QString, MixWParms)},
    {.position = 449, .key = "ExtParms", .kind = K::Text, .defaultText = "", .field = F(QString, ExtParms)},
    {.position = 450, .key = "ExtParmsTip", .kind = K::Text, .defaultText = "Program 1", .field = F(QString, ExtParmsTip)},
    {.position = 451, .key = "Ext1Parms", .kind = K::Text, .defaultText = "", .field = F(QString, Ext1Parms)},
    {.position = 452, .key = "Ext1ParmsTip", .kind = K::Text, .defaultText = "Program 2", .field = F(QString, Ext1ParmsTip)},
    {.position = 453, .key = "Ext2Parms", .kind = K::Text, .defaultText = "", .field = F(QString, Ext2Parms)},
    {.position = 454, .key = "Ext2ParmsTip", .kind = K::Text, .defaultText = "Program 3", .field = F(QString, Ext2ParmsTip)},
    {.position = 455, .key = "MixWEnabled", .kind = K::Boolean, .defaultText = "False", .field = F(bool, MixWEnabled)},
    {.position = 456, .key = "ExtEnabled", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ExtEnabled)},
    {.position = 457, .key = "Ext1Enabled", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Ext1Enabled)},
    {.position = 458, .key = "VLVPCloseOnExit", .kind = K::Boolean, .defaultText = "False", .field = F(bool, VLVPCloseOnExit)},
    {.position = 459, .key = "Ext2Enabled", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Ext2Enabled)},
    {.position = 460, .key = "MixWAlwaysOnTop", .kind = K::Boolean, .defaultText = "True", .field = F(bool, MixWAlwaysOnTop)},
    {.position = 461, .key = "HamCapAlwaysOnTop", .kind = K::Boolean, .defaultText = "False", .field = F(bool, HamCapAlwaysOnTop)},
    {.position = 462, .key = "CATAutoSwitch", .kind = K::Boolean, .defaultText = "True", .field = F(bool, CATAutoSwitch)},
    {.position = 463, .key = "CATAutoSwitch1", .kind = K::Boolean, .defaultText = "True", .field = F(bool, CATAutoSwitch1)},
    {.position = 464, .key = "CATAutoSwitch2", .kind = K::Boolean, .defaultText = "True", .field = F(bool, CATAutoSwitch2)},
    {.position = 465, .key = "CATAutoSwitch3", .kind = K::Boolean, .defaultText = "True", .field = F(bool, CATAutoSwitch3)},
    {.position = 466, .key = "MoveOutside", .kind = K::Text, .defaultText = "||", .field = Outside()},
    {.position = 467, .key = "FolderCycleFilter", .kind = K::Text, .defaultText = "", .field = FolderField(cycle)},
    {.position = 468, .key = "DXAtlasParms", .kind = K::Text, .defaultText = "|N|Y||", .field = F(QString, DXAtlasParms)},
    {.position = 469, .key = "SpeakControl", .kind = K::Text, .defaultText = "|", .field = F(QString, SpeakControl)},
    {.position = 470, .key = "SpeakGreeting", .kind = K::Text, .defaultText = nullptr, .field = F(QString, SpeakGreeting), .defaultFn = speakGreeting},
    // Radio server and network radios
    {.position = 471, .key = "RemoteParms", .kind = K::Text, .defaultText = "192.168.1.100|23|", .field = F(QString, RemoteParms)},
    {.position = 472, .key = "RemoteEnabled", .kind = K::Boolean, .defaultText = "False", .field = F(bool, RemoteEnabled)},
    {.position = 473, .key = "CWTimeoutDelay", .kind = K::Int32, .defaultText = "1", .field = F(qint32, CWTimeoutDelay)},
    {.position = 474, .key = "RigRefreshFactor", .kind = K::Text, .defaultText = "1.0", .field = F(QString, RigRefreshFactor)},
    {.position = 475, .key = "RigEventsOK", .kind = K::Boolean, .defaultText = "False", .field = F(bool, RigEventsOK)},
    {.position = 476, .key = "Synchronize", .kind = K::Boolean, .defaultText = "False", .field = F(bool, Synchronize), .afterRead = resetSynchronize},
    {.position = 477, .key = "EnableDualReceiver", .kind = K::Boolean, .defaultText = "True", .field = F(bool, EnableDualReceiver), .afterRead = traceDualReceiver},
    {.position = 478, .key = "RadioIP", .kind = K::Text, .defaultText = "169.254.1.1", .field = LinkField(ip)},
    {.position = 479, .key = "RadioIPA", .kind = K::Text, .defaultText = nullptr, .field = F(QString, RadioIPA), .defaultFn = radioIp},
    {.position = 480, .key = "RadioIPB", .kind = K::Text, .defaultText = nullptr, .field = F(QString, RadioIPB), .defaultFn = radioIp},
    {.position = 481, .key = "RadioIPC", .kind = K::Text, .defaultText = nullptr, .field = F(QString, RadioIPC), .defaultFn = radioIp},
    {.position = 482, .key = "RadioIPD", .kind = K::Text, .defaultText = nullptr, .field = F(QString, RadioIPD), .defaultFn = radioIp},
    {.position = 483, .key = "RadioPort", .kind = K::Text, .defaultText = "4999", .field = LinkField(port)},
    {.position = 484, .key = "RadioPortA", .kind = K::Text, .defaultText = nullptr, .field = F(QString, RadioPortA), .defaultFn = radioPort},
    {.position = 485, .key = "RadioPortB", .kind = K::Text, .defaultText = nullptr, .field = F(QString, RadioPortB), .defaultFn = radioPort},
    {.position = 486, .key = "RadioPortC", .kind = K::Text, .defaultText = nullptr, .field = F(QString, RadioPortC), .defaultFn = radioPort},
    {.position = 487, .key = "RadioPortD", .kind = K::Text, .defaultText = nullptr, .field = F(QString, RadioPortD), .defaultFn = radioPort},
    {.position = 488, .key = "QSLDymoLabel", .kind = K::Text, .defaultText = "", .field = ReportField(QSLDymoLabel)},
    {.position = 489, .key = "TDBGridShift", .kind = K::Int16, .defaultText = "0", .field = ManagerField(gridShift)},
    // Station web site, audio and display formats
    {.position = 490, .key = "VelorinLive", .kind = K::Boolean, .defaultText = "False", .field = F(bool, VelorinLive)},
    {.position = 491, .key = "VelorinLiveEmail", .kind = K::Boolean, .defaultText = "False", .field = F(bool, VelorinLiveEmail)},
    {.position = 492, .key = "LiveStatic", .kind = K::Boolean, .defaultText = "False", .field = Owned(LiveSiteSettingFields, LiveSite, staticPages)},
    {.position = 493, .key = "ListAnnounce", .kind = K::Int32, .defaultText = "0", .field = Owned(LiveSiteSettingFields, LiveSite, listAnnounce)},
    {.position = 494, .key = "FullLiveSite", .kind = K::Boolean, .defaultText = "False", .field = Owned(LiveSiteSettingFields, LiveSite, fullSite)},
    {.position = 495, .key = "LivePanel", .kind = K::Int32, .defaultText = "1", .field = Owned(LiveSiteSettingFields, LiveSite, panel)},
    {.position = 496, .key = "UseExternalAudioEditor", .kind = K::Variant, .defaultText = "0", .field = F(QVariant, UseExternalAudioEditor), .afterRead = normaliseAudioEditor},
    {.position = 497, .key = "ExternalAudioEditorPath", .kind = K::Text, .defaultText = "", .field = F(QString, ExternalAudioEditorPath), .afterRead = defaultAudioEditorPath},
    {.position = 498, .key = "AskToUploadLogbook", .kind = K::Boolean, .defaultText = "False", .field = F(bool, AskToUploadLogbook)},
    {.position = 499, .key = "MirrorLog", .kind = K::Boolean, .defaultText = "False", .field = F(bool, MirrorLog)},
    {.position = 500, .key = "SMeterCalibration", .kind = K::Text, .defaultText = "128|212", .field = Owned(SMeterUploadSettingFields, SMeter, calibration)},
    {.position = 501, .key = "SMeterCalibrationMobile", .kind = K::Text, .defaultText = "128|212", .field = F(QString, SMeterCalibrationMobile)},
    {.position = 502, .key = "FrequencyFormat", .kind = K::Int32, .defaultText = "2", .field = F(qint32, FrequencyFormat)},
    {.position = 503, .key = "DateFormat", .kind = K::Int32, .defaultText = "0", .field = F(qint32, DateFormat)},
    {.position = 504, .key = "AudioUpload", .kind = K::Boolean, .defaultText = "False", .field = F(bool, AudioUpload)},
    {.position = 505, .key = "SpectrumDevice", .kind = K::Int32, .defaultText = "0", .field = SpectrumField(device)},
    {.position = 506, .key = "SpectrumMono", .kind = K::Boolean, .defaultText = "True", .field = F(bool, SpectrumMono)},
    {.position = 507, .key = "AudioSpectrum", .kind = K::Boolean, .defaultText = "False", .field = F(bool, AudioSpectrum)},
    {.position = 508, .key = "vlLiveFocus", .kind = K::Text, .defaultText = "W1AW", .field = Owned(LiveSiteSettingFields, LiveSite, watchedCall)},
    {.position = 509, .key = "GmailAddress", .kind = K::Text, .defaultText = "", .field = F(QString, GmailAddress)},
    {.position = 510, .key = "CalendarEnabled", .kind = K::Boolean, .defaultText = "False", .field = F(bool, CalendarEnabled)},
    {.position = 511, .key = "WaveFormatIDX", .kind = K::Int32, .defaultText = "0", .field = Owned(RecorderSettingFields, Recorder, format), .readKey = "WaveFormatIdx"},
    {.position = 512, .key = "MixerIDX", .kind = K::Int32, .defaultText = "0", .field = Owned(RecorderSettingFields, Recorder, line), .readKey = "MixerIdx"},
    {.position = 513, .key = "AudioRecordLevel", .kind = K::Int32, .defaultText = "50", .field = Owned(RecorderSettingFields, Recorder, level)},
    {.position = 514, .key = "SoundCardIDX", .kind = K::Int32, .defaultText = "0", .field = Owned(RecorderSettingFields, Recorder, card), .readKey = "SoundCardIdx"},
    {.position = 515, .key = "VoiceKeyerLabels", .kind = K::Text, .defaultText = "A|B|C|D|E|F|G|H|I|", .field = Owned(RecorderSettingFields, Recorder, keyerLabels)},
    {.position = 516, .key = "PopupInfo", .kind = K::Text, .defaultText = "||black|255|Y|5|", .field = [](Globals &g) -> void * { return PopupSettingField::info(g.Popup); }, .noInit = NoInit::Keep},
    {.position = 517, .key = "TwitterEnable", .kind = K::Boolean, .defaultText = "False", .field = F(bool, TwitterEnable)},
    // Digital-mode programs
    {.position = 518, .key = "UseMMTTY", .kind = K::Int32, .defaultText = "0", .field = [](Globals &g) -> void * { return DigitalEngineSettingField::engine(g.UseMMTTY); }, .role = Role::Staged},
    {.position = 519, .key = "MMTTYPath", .kind = K::Text, .defaultText = "C:\\Program Files (x86)\\MMTTY\\MMTTY.exe", .field = F(QString, MMTTYPath)},
    {.position = 520, .key = "FldigiPath", .kind = K::Text, .defaultText = "/usr/bin/fldigi", .field = F(QString, FldigiPath)},
    {.position = 521, .key = "MMVARIPath", .kind = K::Text, .defaultText = "C:\\Program Files (x86)\\MMVARI\\MMVARI.exe", .field = F(QString, MMVARIPath)},
    {.position = 522, .key = "MMTTYThrottle", .kind = K::Int32, .defaultText = "0", .field = F(qint32, MMTTYThrottle)},
    {.position = 523, .key = "MMTTYSendMode", .kind = K::Int32, .defaultText = "0", .field = F(qint32, MMTTYSendMode)},
    {.position = 524, .key = "FldigiPort", .kind = K::Int32, .defaultText = "7362", .field = F(qint32, FldigiPort)},
    // Read at start-up, written elsewhere
    {.position = 0, .key = "VoIPInDeviceA", .kind = K::Int32, .defaultText = "0", .field = F(qint32, pVoIPInA), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPOutDeviceA", .kind = K::Int32, .defaultText = "0", .field = F(qint32, pVoIPOutA), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPInDeviceB", .kind = K::Int32, .defaultText = "0", .field = F(qint32, pVoIPInB), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPOutDeviceB", .kind = K::Int32, .defaultText = "0", .field = F(qint32, pVoIPOutB), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPInDeviceC", .kind = K::Int32, .defaultText = "0", .field = F(qint32, pVoIPInC), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPOutDeviceC", .kind = K::Int32, .defaultText = "0", .field = F(qint32, pVoIPOutC), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPInDeviceD", .kind = K::Int32, .defaultText = "0", .field = F(qint32, pVoIPInD), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPOutDeviceD", .kind = K::Int32, .defaultText = "0", .field = F(qint32, pVoIPOutD), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPInLevelA", .kind = K::Int32, .defaultText = "127", .field = F(qint32, VoIPInLevelA), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPOutLevelA", .kind = K::Int32, .defaultText = "127", .field = F(qint32, VoIPOutLevelA), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPInLevelB", .kind = K::Int32, .defaultText = "127", .field = F(qint32, VoIPInLevelB), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPOutLevelB", .kind = K::Int32, .defaultText = "127", .field = F(qint32, VoIPOutLevelB), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPInLevelC", .kind = K::Int32, .defaultText = "127", .field = F(qint32, VoIPInLevelC), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPOutLevelC", .kind = K::Int32, .defaultText = "127", .field = F(qint32, VoIPOutLevelC), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPInLevelD", .kind = K::Int32, .defaultText = "127", .field = F(qint32, VoIPInLevelD), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "VoIPOutLevelD", .kind = K::Int32, .defaultText = "127", .field = F(qint32, VoIPOutLevelD), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, at each change"},
    {.position = 0, .key = "MobileListenAddress", .kind = K::Text, .defaultText = "", .field = F(QString, MobileListenAddress), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .isValid = listenChoice, .writtenBy = "Program Settings' Mobile Ports page, at OK"},
    {.position = 0, .key = "VoIPEnabled", .kind = K::Boolean, .defaultText = "False", .field = Owned(LiveServiceSettingFields, Live, voipEnabled), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "Live Settings' VoIP page, when its switch changes"},
    {.position = 0, .key = "MMTTYOpenOnStart", .kind = K::Boolean, .defaultText = "False", .field = F(bool, MMTTYOpenOnStart), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "the exit's record of the windows open at the close"},
    {.position = 0, .key = "ClockOpenOnStart", .kind = K::Boolean, .defaultText = "False", .field = F(bool, ClockOpenOnStart), .role = Role::LoaderOnly, .noInit = NoInit::Keep, .writtenBy = "the exit's record of the windows open at the close"},
    {.position = 0, .key = "PagerEnabled", .kind = K::Boolean, .defaultText = "False", .field = F(bool, PagerEnabled), .role = Role::LoaderOnly, .afterRead = pagerEnabledOn, .writtenBy = "nothing: phone alerts are always on after loading, the stored value only shows the last file's"},
    {.position = 0, .key = "TimeUpdateInterval", .kind = K::Int16, .defaultText = "60", .field = F(qint16, TimeUpdateInterval), .role = Role::LoaderOnly, .writtenBy = "nothing: no window offers it, the stored value is kept for older files"},
    {.position = 0, .key = "SpotFontName", .kind = K::Text, .defaultText = "Arial", .field = F(QString, SpotFontName), .role = Role::LoaderOnly, .writtenBy = "Program Settings' font page, on OK"},
    {.position = 0, .key = "SpotFontSize", .kind = K::Int16, .defaultText = "8", .field = F(qint16, SpotFontSize), .role = Role::LoaderOnly, .writtenBy = "Program Settings' font page, on OK"},
    {.position = 0, .key = "SpotFontBold", .kind = K::Boolean, .defaultText = "False", .field = F(bool, SpotFontBold), .role = Role::LoaderOnly, .writtenBy = "Program Settings' font page, on OK"},
    {.position = 0, .key = "SpotFontItalic", .kind = K::Boolean, .defaultText = "False", .field = F(bool, SpotFontItalic), .role = Role::LoaderOnly, .writtenBy = "Program Settings' font page, on OK"},
    {.position = 0, .key = "SpotWASCountyLookup", .kind = K::Boolean, .defaultText = "False", .field = LookupField(countyLookup), .role = Role::LoaderOnly, .writtenBy = "Spots Settings, when it closes"},
    {.position = 0, .key = "QSLTemplatesURL", .kind = K::Text, .defaultText = nullptr, .field = F(QString, QSLTemplatesURL), .role = Role::LoaderOnly, .defaultFn = qslTemplatesUrl, .writtenBy = "nothing: the maker's page, changed in the settings file by hand only"},
    {.position = 0, .key = "QSLTemplatesMail", .kind = K::Text, .defaultText = nullptr, .field = F(QString, QSLTemplatesMail), .role = Role::LoaderOnly, .defaultFn = qslTemplatesMail, .writtenBy = "nothing: the maker's address, changed in the settings file by hand only"},
    {.position = 0, .key = "TQSLPath", .kind = K::Text, .defaultText = "", .field = F(QString, TQSLPath), .role = Role::LoaderOnly, .writtenBy = "Station Settings' eQSL/Club Log page, on OK"},
    {.position = 0, .key = "SkinIndex", .kind = K::Int32, .defaultText = "0", .field = F(qint32, SkinIndex), .role = Role::LoaderOnly, .writtenBy = "Program Settings, on OK"},};
// clang-format on

#undef F
#undef LogField
#undef Place
#undef Outside
#undef Owned
#undef ReportField
#undef KeyingField
#undef LinkField
#undef TunerField
#undef ManagerField
#undef LookupField
#undef Owned

// The one place where the untyped address gets its type back. The caller picks T from key.kind and
// must have made sure that key.field is set.
template <typename T> T &fieldOf(const SettingKey &key, Globals &g)
{
    // Nothing is verified here: a null key.field would be called, and a T other than the member's
    // type is undefined behaviour. The three public functions below guard the first by returning
    // early and rely on the table for the second.
    return *static_cast<T *>(key.field(g));
}

// The shared parser for numbers, giving a finite double or nothing. SettingToBool, SettingToWhole
// and the K::Float case build on it, so they agree on what counts as a number.
std::optional<double> toNumber(const QString &text)
{
    // Blanks at the ends are dropped before anything else, so "  42 " is 42 and a text of blanks
    // counts as empty.
    const QString t = text.trimmed();
    // An empty text is no number and must not pass for 0: a caller can then tell an empty setting
    // from a stored zero.
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale goes first so that text with a decimal point means the same on each machine,
    // whatever language the user has set.
    double value = QLocale::c().toDouble(t, &ok);
    // The second try is for files that hold numbers in the user's own notation: "0,5" fails above
    // and gives 0.5 where the comma is the decimal sign. With the order turned round, a point
    // could be taken for a thousands mark in such a locale.
    if (!ok)
        value = QLocale().toDouble(t, &ok);
    // "nan" and "inf" may parse, so they are turned away here. The rounding and range tests of the
    // callers depend on it: a NaN would slip through both comparisons in SettingToWhole, as each
    // is false for it.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QString SettingKey::section() const
{
    // A negative rig marks a setting of the whole program; 0 to 3 name the radios.
    if (rig < 0)
        return QStringLiteral("Settings");
    // Counts on from the letter A: rig 0 gives "RigA" and rig 3 gives "RigD". The section follows
    // the rig number and not the place of the member, so CustomPTTCATA, a plain member of Globals,
    // is kept in "RigA". The rig also has to match the index in the row's Rigs[...] field, which
    // nothing checks.
    return QStringLiteral("Rig") + QChar(u'A' + rig);
}

// Hands out the table in its written order, which matters to a loader because of the computed
// defaults. The span stays valid for the whole run, as Table is a constant at namespace scope.
// Some names appear in more than one row, MailMyName and TelnetKeepAlive among them, so a walk
// meets those again.
std::span<const SettingKey> SettingKeys()
{
    return Table;
}

// Finds a setting by name for callers that want its member. The answer points into Table and must
// not be deleted; it is null when there is no match.
const SettingKey *GlobalSettingKey(const QString &name)
{
    // A plain scan from the top, so with a repeated name the first row wins. Rows of a radio and
    // rows without a field are passed over: "mycall" finds MyCall, while "RigNameA" and "MainLeft"
    // give null. The name compared is name(), not loaderName().
    for (const SettingKey &k : Table)
        if (k.rig < 0 && k.field && k.name().compare(name, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

QString SettingSection(const QString &name)
{
    // Built at the first call and kept; C++ makes sure that one thread builds it while others
    // wait. It is safe to keep, because Table does not change.
    static const QHash<QString, QString> sections = [] {
        // Keys are in lower case, which is how the look-up can ignore letter case: a hash compares
        // exactly, so both the filling and the search have to fold the name.
        QHash<QString, QString> byName;
        // Takes in all rows, also those without a field or with a role that keeps them out of the
        // load, since their sections are needed by anyone who reads or saves them by name.
        for (const SettingKey &k : Table) {
            // Inserting a name again replaces the entry. The repeated names in the table belong to
            // the same section each time, so the result is the same.
            byName.insert(k.name().toLower(), k.section());
            // Lets a value be found by the spelling the loader uses too. The readKey texts in the
            // table differ from their keys in letter case alone, as PagerPin does from PagerPIN,
            // so after the folding both fall on one entry; a readKey with a really different name
            // would get its own.
            byName.insert(k.loaderName().toLower(), k.section());
        }
        return byName;
    }();
    // "rigportb" gives "RigB" and "MyCall" gives "Settings". A name that has no row also gives
    // "Settings", without any notice, so a misspelt radio key reads and writes in the wrong
    // section instead of failing.
    return sections.value(name.toLower(), QStringLiteral("Settings"));
}

// Reads the store directly and leaves Globals alone. The default is the caller's def; the default
// in the table is not consulted, so a caller that wants that one has to pass SettingDefault.
QString StoredSetting(const SettingsStore &store, const QString &name, const QVariant &def)
{
    // The name goes to the store in the caller's spelling; only the section comes from the table.
    return store.get(SettingSection(name), name, def);
}

bool StoreSetting(SettingsStore &store, const QString &name, const QVariant &value)
{
    // Changes the store and not the member in Globals, so a caller that wants both in step has to
    // set the member too. No isValid check is made on this road. The result is what the store's
    // save reports, and a caller that ignores it will not notice a failed save.
    return store.save(SettingSection(name), name, value);
}

// Gives a whole number or nothing. Nothing means that a text is there but is no number in the
// range of a qint32; def does not stand in for it, so the caller has to decide. StoredFlag below
// behaves differently on that point.
std::optional<qint32> StoredWhole(const SettingsStore &store, const QString &name, qint32 def)
{
    // The default travels through the store as text and is parsed like a stored value; any qint32
    // survives that. A stored "12.5" gives 12 and "abc" gives nothing, as does 3000000000, which
    // is beyond INT32_MAX.
    const auto v = SettingToWhole(StoredSetting(store, name, def), INT32_MIN, INT32_MAX);
    // The cast cannot cut anything off, since the range was checked just before.
    return v ? std::optional<qint32>(qint32(*v)) : std::nullopt;
}

bool StoredFlag(const SettingsStore &store, const QString &name, bool def)
{
    // Here def serves twice, for a missing value and for a text that is neither True, False nor a
    // number. A stored "maybe" with def true therefore gives true, and the caller cannot tell it
    // from a stored True.
    return SettingToBool(StoredSetting(store, name, def)).value_or(def);
}

bool HasStoredSetting(const SettingsStore &store, const QString &name)
{
    // Answers for the stored file and not for the table: a known setting that was not saved yet
    // gives false. Use it where "not stored" has to be told from "stored with the default's
    // value".
    return store.contains(SettingSection(name), name);
}

QString GetSetting(const QString &name, const QVariant &def)
{
    // For callers without a SettingsStore at hand: the program's own settings are named by
    // applicationName and the section again comes from the table. Code that was given a store
    // should use StoredSetting, or it may read another file than the one it writes.
    return GetSettingValue(SettingsStore::applicationName(), SettingSection(name), name, def);
}

bool SaveSetting(const QString &name, const QVariant &value)
{
    // The counterpart of GetSetting, with the same section look-up, so what is saved by a name is
    // found again by it. As with StoreSetting, the member in Globals keeps its old value.
    return SaveSettingValue(SettingsStore::applicationName(), SettingSection(name), name, value);
}

QString SettingDefault(const SettingKey &key, const Globals &g)
{
    // The function wins over the text. Its answer depends on the state of g at this moment:
    // EQSLParms asked before MyCall is known gives "|", afterwards the call sign and "|". It
    // should therefore be called when the row is reached, not for all rows in advance.
    if (key.defaultFn)
        return key.defaultFn(g);
    // Reached by rows with a literal default. The rows whose defaultText is null all name a
    // defaultFn and have left above; a new row needs one of the two. The result is text even for
    // numbers and switches, ready for SetSettingField.
    return QLatin1String(key.defaultText);
}

std::optional<bool> SettingToBool(const QString &text)
{
    // Trimmed once here for the two word tests; toNumber trims again for its own callers.
    const QString t = text.trimmed();
    // Only the English words are known, in any letter case, whatever the user's language. Words
    // such as "yes" or "on" end at the bottom as no answer.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // For switches stored as numbers: "0" and "0.0" are false, and "1" and "-1" are true. Nothing
    // is rounded, so "0.4" is true as well, though SettingToWhole would make 0 of it.
    if (const auto number = toNumber(t))
        return *number != 0;
    // No answer, and not false: SetSettingField then leaves the member as it is, and StoredFlag
    // takes its default.
    return std::nullopt;
}

// Both ends of the range are allowed. The callers here pass 16-bit and 32-bit limits, which a
// double holds exactly, so the comparisons below are exact for them.
std::optional<qint64> SettingToWhole(const QString &text, qint64 min, qint64 max)
{
    const auto number = toNumber(text);
    // Covers empty text, words, "nan" and "inf"; none of these may come out as 0.
    if (!number)
        return std::nullopt;
    // With the usual rounding mode 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. std::round would
    // move halves away from zero and read 2.5 as 3.
    const double rounded = std::nearbyint(*number); // half to even
    // The range is tested after the rounding, since that is the number to be stored. For a qint16,
    // "32767.4" rounds to 32767 and fits, while "32767.5" rounds to 32768 and is refused. Values
    // out of range are not pulled to the nearest limit.
    if (rounded < double(min) || rounded > double(max))
        return std::nullopt;
    // Has to come after the test: converting a double that does not fit the integer type is
    // undefined behaviour in C++.
    return qint64(rounded);
}

// The way from the member to a value that can be saved. The QVariant holds the member's own type,
// so a bool comes out as a bool and not as the text "True".
QVariant SettingFieldValue(const SettingKey &key, const Globals &g)
{
    // Placement rows and the DXCall row have no member. They give an invalid QVariant, which a
    // saver has to recognise and must not write as an empty value.
    if (!key.field)
        return {};
    // The row has one accessor for reading and writing, and it asks for a Globals that can be
    // changed. Each case below copies the value out and writes nothing, so g stays as it was.
    Globals &state = const_cast<Globals &>(g); // the accessor only locates the member
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a kind is added. The same goes for the switches in SetSettingField and
    // ClearSettingField; all three need the new case.
    switch (key.kind) {
    case K::Boolean:
        return QVariant(fieldOf<bool>(key, state));
    // Built with fromValue because QVariant has no constructor for a short; the plain form would
    // not keep the 16-bit type.
    case K::Int16:
        return QVariant::fromValue(fieldOf<qint16>(key, state));
    case K::Int32:
        return QVariant(fieldOf<qint32>(key, state));
    // The value stays a float in the variant. Turned into a double it may show digits that the
    // stored text did not have.
    case K::Float:
        return QVariant(fieldOf<float>(key, state));
    case K::Text:
        return QVariant(fieldOf<QString>(key, state));
    // The member is a variant itself, so its content decides the type that comes out: text after a
    // load, perhaps a number after a repair such as normaliseAudioEditor.
    case K::Variant: {
        const QVariant &value = fieldOf<QVariant>(key, state);
        // A variant that was never filled comes out as empty text. The caller can then keep the
        // invalid QVariant for its one meaning, a row without a member.
        return value.isValid() ? value : QVariant(QString());
    }
    }
    // Reached when kind holds no known enumerator; the answer is then the same as for a row
    // without a field.
    return {};
}

// The way from stored text into the member. True means stored; on false the member still has its
// old value, so the caller can fall back on SettingDefault. The row's afterRead is not called
// here, and a caller that loads a file has to do that itself after a value is in.
bool SetSettingField(const SettingKey &key, Globals &g, const QString &text)
{
    // The check sees the raw text, blanks and all, before anything is parsed. It comes before the
    // switch because the text and variant kinds accept anything, so for them it is the only
    // barrier: "nan" for MyLatitude stops here.
    if (!key.field || (key.isValid && !key.isValid(text)))
        return false;
    switch (key.kind) {
    // "True", "false", "0" and "-1" are stored; an empty text or "on" is refused, and the switch
    // keeps its value and does not turn off.
    case K::Boolean:
        if (const auto value = SettingToBool(text)) {
            // Writes exactly one bool. Should the row's member be something wider, the rest of it
            // would keep its old bytes.
            fieldOf<bool>(key, g) = *value;
            return true;
        }
        return false;
    // The limits are those of a qint16. "40000" is refused and not wrapped to a negative number,
    // which the cast alone would have done.
    case K::Int16:
        if (const auto value = SettingToWhole(text, -32768, 32767)) {
            // Stored through a reference into Globals or one of its owners, so no setter runs and
            // no signal is sent.
            fieldOf<qint16>(key, g) = qint16(*value);
            return true;
        }
        return false;
    // Colours and ports are of this kind too: the default white of the spot manager, "16777215",
    // is far beyond a qint16. A row moved to K::Int16 would lose such values.
    case K::Int32:
        if (const auto value = SettingToWhole(text, INT32_MIN, INT32_MAX)) {
            fieldOf<qint32>(key, g) = qint32(*value);
            return true;
        }
        return false;
    // Parsed as a double, so the text has to be a finite number; it is then narrowed and keeps
    // about seven digits.
    case K::Float:
        if (const auto value = toNumber(text)) {
            fieldOf<float>(key, g) = float(*value);
            return true;
        }
        return false;
    // Stored as it stands: no trimming, and an empty text is a value like any other. This is why
    // repairs such as defaultAudioEditorPath have to look for an empty member themselves.
    case K::Text:
        fieldOf<QString>(key, g) = text;
        return true;
    // Wraps the text and does not guess a type: "0" is stored as the string "0". Readers convert
    // it, or an afterRead does so once for all.
    case K::Variant:
        fieldOf<QVariant>(key, g) = QVariant(text);
        return true;
    }
    // For a kind outside the enumerators; nothing was written, so the answer is the one for a
    // refused value.
    return false;
}

// Empties a member without looking at the store or at the row's default. For ModeTracking, whose
// default is True, this gives false. A caller that wants the default has to pass SettingDefault to
// SetSettingField instead.
void ClearSettingField(const SettingKey &key, Globals &g)
{
    // A row without a member has nothing to clear; fieldOf would otherwise call a null pointer.
    if (!key.field)
        return;
    // The same pairing of kind and type as in the two functions above. No isValid check and no
    // afterRead runs, so the result can be a value the row would refuse from a file:
    // StationSiteHost becomes empty here, though siteHost turns an empty text away.
    switch (key.kind) {
    case K::Boolean:
        fieldOf<bool>(key, g) = false;
        break;
    // Gives 0 even where a repair would not leave it: MaxDaysRetain cleared this way stays 0 until
    // repairMaxDays runs.
    case K::Int16:
        fieldOf<qint16>(key, g) = 0;
        break;
    case K::Int32:
        fieldOf<qint32>(key, g) = 0;
        break;
    // Position rows of this kind without a member have already left above, so this is for float
    // members alone.
    case K::Float:
        fieldOf<float>(key, g) = 0;
        break;
    // Leaves a null QString, which is also empty; tests with isEmpty see no difference from a
    // stored empty text.
    case K::Text:
        fieldOf<QString>(key, g).clear();
        break;
    // Sets an empty string and not an invalid variant, the same form SettingFieldValue gives for
    // an unfilled one, so a cleared value and an unfilled one look alike to whoever saves them.
    case K::Variant:
        fieldOf<QVariant>(key, g) = QVariant(QString());
        break;
    }
}

} // namespace velorin
