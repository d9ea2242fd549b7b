#pragma once

#include "main/canvas/canvasscript.h"
#include "main/designers/common/ownertexts.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velorin::designers {

class DesignerForm;

// The steps both designers' template files take.

// A template's first comment lines: its kind ("QSL", "Label"), when and
// by whom it was made, where to read more.
QStringList TemplateHeaderLines(const QString &kind, const QDate &created, const QString &myCall,
                                const QString &makerUrl);
// The lines of the pictures that travel with it and of its background (0: none).
void AddPictureLines(QStringList &lines, const QStringList &externalFiles, qint32 background);

// The file's name without its folder (either separator).
QString FileNameOf(const QString &path);
// A name no file in `folder` has: base.extension, else base1.extension,
// base2.extension and so on, so that a picture written there replaces none.
QString FreeNumberedName(const QString &folder, const QString &base, const QString &extension);
// Whether `path` may be written: a new file, or the operator agrees to
// replace it.
bool AskReplace(DesignerForm &w, const QString &path);
// The same for a picture of the label: titled "File Exists", no icon.
bool AskReplacePicture(DesignerForm &w, const QString &path);

// The template to open: the remembered file (forgotten when it is gone)
// unless `ask`, else the one `choose` gives (`ask` is then used up), with
// the file type chosen in `filter`; empty when there is none.
QString TemplateToOpen(QString &remembered, bool &ask, int &filter,
                       const std::function<QString(int *filter)> &choose);

// A template file's text and its objects, or `error` says why not
// ("The `what` template NAME could not be read." or "... is damaged: ...").
struct TemplateScript
{
    QByteArray content;
    canvas::ScriptReadResult read;
};
std::optional<TemplateScript> ReadTemplateScript(const QString &path, const QString &what,
                                                 QString &error);

void ShowContactSamples(DesignerForm &w, const ContactSamples &samples);

// The station's own fields as the settings have them. A field whose
// setting is empty stays in the design, without a text, so that the design
// keeps it for when the setting is filled in.
struct StationText
{
    const char *object;
    bool unset;
    QString text;
};
QList<StationText> StationTexts(const DesignerForm &w);
// The per-contact fields of an opened template: each shows its sample, and
// the rig and power fields stay blank while the current radio names no rig
// (or no power); the manager's placeholder is worded in capitals.
QList<StationText> ContactFieldTexts(const DesignerForm &w, const ContactSamples &samples);
void ApplyStationTexts(
    DesignerForm &w, const QList<StationText> &rows,
    const std::function<void(const QString &name, const QString &text)> &setText);

// A picture object (bmp, map, flag, jpg by its name in any letter case).
bool IsPictureObject(const QString &name);
// A picture object whose file is gone: a stand-in named `stem` (made
// unique) shows where it was and the object is listed in `gone`.
void StandInForPicture(DesignerForm &w, int index, const QString &stem, QStringList &gone);

} // namespace velorin::designers
