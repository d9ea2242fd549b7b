#pragma once

#include "main/canvas/canvasobject.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace velorin::canvas {

// The canvas document ("script"): the DX tracker's .sca files and the object
// part of .qtt and .lbt templates. UTF-8 text, lines ended by CR LF:
//
//   'VelorinCanvas 1
//   <kind> "<name>" <left> <top> <width> <height> "<text>" "<attributes>"
//
// one object line per object in drawing order. Inside quotes a backslash
// escapes: \\ \" \n \r \t and \u{hex} for any other control character; every
// other character stands as it is. Lines starting with "'" are comments
// (templates keep their header there), blank lines are skipped, and fields
// after the eighth are ignored so a later version may add some. Pictures are
// named by path, never embedded.

inline constexpr char kScriptVersionLine[] = "'VelorinCanvas 1";

QByteArray WriteCanvasScript(const QList<CanvasObject> &objects,
                             const QStringList &commentLines = {});

struct ScriptReadResult
{
    bool ok = false;
    QList<CanvasObject> objects;
    QString error;          // first fault, with its line number, when !ok
    int skippedObjects = 0; // lines of kinds this version does not know
};

// The text of a document: UTF-8, or for files of older programs a one-byte
// code page, read as Latin-1. Templates read their comment lines the same way.
QString CanvasScriptText(const QByteArray &content);

// Parses a whole document; a single damaged line fails the whole read so a
// caller never replaces its objects by half a file.
ScriptReadResult ReadCanvasScript(const QByteArray &content);

// Reads and parses a file (bounded in size); never touches anything else.
ScriptReadResult ReadCanvasScriptFile(const QString &path);

// Writes beside `path` and renames over it, so a failure leaves the old file.
bool WriteFileAtomically(const QString &path, const QByteArray &content, QString *error);

} // namespace velorin::canvas
