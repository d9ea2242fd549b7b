#pragma once

#include "main/core/filearchive.h"
#include "main/core/textencoders.h"
#include "main/spots/notifyrules/rulelist.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace velorin::spots::notifyrules {

// The profile text file is Windows-1252.
using velorin::DecodeWindows1252;
using velorin::EncodeWindows1252;

// One line of the profile text file: the values at positions 0..70, each
// followed by TAB, then CR LF. Booleans "True"/"False", Null empty; a TAB,
// CR or LF inside a value is written as a blank.
QString ProfileTextLine(const RuleRow &rule);

// The lines of the file cut at CR LF (a last piece without one counts),
// with stray CR and LF removed.
QStringList ProfileTextLines(const QString &text);

// Reads one line into a rule row (positions 1..70; the key is dropped).
// False with `why` for a line of the wrong length or a value its column
// refuses. Expansion4 holds the name written in the file.
bool ParseProfileLine(const QString &line, RuleRow &rule, QString *why);

// The profile name an import of `name` gets, from the names stored before:
// "Import name", then "Import(2) name", "Import(3) name" ...
QString ImportProfileName(const QStringList &existing, const QString &name);

// The archive for a chosen path: the path without its file name's extension + ".zip".
QString ArchiveBase(const QString &chosenPath);

using velorin::ArchiveEntry;
using velorin::WriteArchive;

// What a profile archive may hold: one profile text and the few sounds its
// rules name. An archive beyond these is refused before anything is read.
struct ProfileArchiveLimits : ArchiveLimits
{
    qint64 textBytes = qint64(16) << 20;
    qint64 soundBytes = qint64(64) << 20;
};

// A sound file an archive may bring: a bare, visible name ending in .wav,
// .mp3 or .ogg.
bool IsSoundFileName(const QString &name);

// An opened profile archive, with the limits of one profile and its sounds.
class ProfileArchive : public FileArchive
{
public:
    explicit ProfileArchive(const QString &path, ProfileArchiveLimits limits = {});
    const ProfileArchiveLimits &limits() const { return m_limits; }

private:
    ProfileArchiveLimits m_limits;
};

// The parsed profile text, checked before anything is written: a rule row
// for each line with its new profile name, the folders moves and copies
// need, and the bare names of the sound files the rules name (once each).
// The rows keep the audio path as written until they are stored.
struct ParsedProfile
{
    bool ok = false;
    QString error;
    QVector<RuleRow> rows;
    QStringList folders;
    QStringList sounds;
    QString profile; // the name of the last line
};
ParsedProfile ParseProfileText(const QString &text, const QStringList &existingProfiles);

// Puts the sounds the rules name from the archive into `soundFolder`. A
// file there with other content is replaced only when `replace` says so.
struct SoundTake
{
    QStringList taken;   // written into the folder
    QStringList present; // the folder held the same sound already
    QStringList kept;    // the folder's own, different file stays
    QStringList refused; // named, but no plain sound file name
    QStringList failed;  // "name: why"
};
SoundTake TakeSounds(const ProfileArchive &archive, const QStringList &sounds,
                     const QString &soundFolder,
                     const std::function<bool(const QString &name)> &replace);

// Stores a parsed profile into `response`: folders made for moves and
// copies, each audio file named by its bare name in `audioFolder` when it is
// a sound file there. Everything in one transaction. `audioMissing` lists
// the audio names the rules name that are not there (stored empty).
struct ProfileImport
{
    bool ok = false;
    QString error;
    int rules = 0;
    QString profile; // the name of the last line stored
    QStringList audioMissing;
};
ProfileImport StoreProfile(QSqlDatabase db, const ParsedProfile &parsed,
                           const QString &audioFolder);

} // namespace velorin::spots::notifyrules
