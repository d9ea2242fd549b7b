#pragma once

#include "main/spots/notifyrules/rulelist.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velorin::spots::notifyrules {

// The profile text file is Windows-1252. Characters it cannot carry (and
// the five bytes it leaves undefined) make `ok` false.
QByteArray EncodeWindows1252(const QString &text, bool *ok);
QString DecodeWindows1252(const QByteArray &bytes, bool *ok);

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

struct ArchiveEntry
{
    QString name; // bare file name
    QByteArray data;
};

// Writes the entries into a new archive beside `archivePath`, then puts it
// in place of any old one. False with `error` (the old archive untouched).
bool WriteArchive(const QString &archivePath, const QList<ArchiveEntry> &entries, QString *error);

struct ExtractedArchive
{
    bool opened = false;
    QString error;
    QList<ArchiveEntry> entries; // bare-name entries, in archive order
    QStringList refused;         // entries with folders, "..", absolute names
};
// Reads an archive; only bare-name entries are taken.
ExtractedArchive ReadArchive(const QString &archivePath);

// Writes the entries into `folder` under their names (each replaced whole).
bool WriteEntries(const QString &folder, const QList<ArchiveEntry> &entries, QString *error);

// The import of one profile text into `response`: the new profile name for
// each line, folders made for moves and copies, audio files named in
// `audioFolder`. Everything in one transaction. `audioMissing` lists audio
// names the rules name that are not in `audioFolder` (stored empty).
struct ProfileImport
{
    bool ok = false;
    QString error;
    int rules = 0;
    QString profile; // the name of the last line stored
    QStringList audioMissing;
};
ProfileImport ImportProfileText(QSqlDatabase db, const QString &text,
                                const QStringList &existingProfiles, const QString &audioFolder);

} // namespace velorin::spots::notifyrules
