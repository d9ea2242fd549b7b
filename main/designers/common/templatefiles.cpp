/*
 * Handles the steps around a designer's template file: choosing its path, asking before a file is
 * replaced, reading its script and wording its header lines. Once a template's objects are on the
 * canvas, other functions here put current texts into them. Station and contact rows are first
 * built from the settings and samples, then applied to the objects that exist. Nothing is kept
 * between calls; remembered paths, flags and lists belong to the caller and are changed through
 * references.
 */
#include "main/designers/common/templatefiles.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/designers/common/designerform.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/filedialogs.h"
#include "main/designers/common/ownertexts.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>

namespace velorin::designers {

// The date follows the application's default locale, so the same day can be worded differently on
// another computer.
QStringList TemplateHeaderLines(const QString &kind, const QDate &created, const QString &myCall,
                                const QString &makerUrl)
{
    return {QStringLiteral("Velorin ") + kind + QStringLiteral(" Data"),
            QStringLiteral("Created ") + QLocale().toString(created, QLocale::ShortFormat) +
                QStringLiteral(" by ") + myCall,
            QStringLiteral("For more info, ") + makerUrl};
}

void AddPictureLines(QStringList &lines, const QStringList &externalFiles, qint32 background)
{
    for (const QString &file : externalFiles)
        lines << QStringLiteral("External file: ") + file;
    // Zero and negative values write no background line.
    if (background > 0)
        lines << QStringLiteral("Background:") + QString::number(background);
}

QString FileNameOf(const QString &path)
{
    // The later of the two separators wins, so "a\b/c.txt" gives "c.txt". With neither, both
    // searches return -1 and the cut at 0 keeps the whole string.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString FreeNumberedName(const QString &folder, const QString &base, const QString &extension)
{
    const QDir dir(folder);
    QString name = base + QLatin1Char('.') + extension;
    // With "map.png" and "map1.png" present the result is "map2.png". The name is only looked up,
    // not reserved, so the file should be written before another name is asked for.
    for (int k = 1; dir.exists(name); ++k)
        name = base + QString::number(k) + QLatin1Char('.') + extension;
    return name;
}

bool AskReplace(DesignerForm &w, const QString &path)
{
    // A new file needs no question. For an existing one, any reply but Yes, including a closed
    // box, means it must not be written.
    if (!QFile::exists(path))
        return true;
    return w.ask(ReplaceQuestion(path), QMessageBox::Question,
                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool AskReplacePicture(DesignerForm &w, const QString &path)
{
    if (!QFile::exists(path))
        return true;
    return w.askTitled(QStringLiteral("File Exists"), ReplaceQuestion(path), QMessageBox::NoIcon,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The path chosen is returned but not stored in remembered; that is left to the caller. The filter
// starts at 1 either way, so a remembered file always comes with type 1.
QString TemplateToOpen(QString &remembered, bool &ask, int &filter,
                       const std::function<QString(int *)> &choose)
{
    if (!remembered.isEmpty() && !QFile::exists(remembered))
        remembered.clear();
    filter = 1;
    if (!remembered.isEmpty() && !ask)
        return remembered;
    // The flag is cleared before the dialog runs, so cancelling it uses the request up as well.
    ask = false;
    return choose(&filter);
}

std::optional<TemplateScript> ReadTemplateScript(const QString &path, const QString &what,
                                                 QString &error)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    // Exactly 16,777,216 bytes is still accepted. Both refusals give the same message.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024) {
        error = QStringLiteral("The ") + what + QStringLiteral(" template ") + FileNameOf(path) +
                QStringLiteral(" could not be read.");
        return std::nullopt;
    }
    TemplateScript script;
    script.content = file.readAll();
    // The raw bytes stay beside the parsed result, so a caller can also look at lines that are not
    // objects. On success the error text is left untouched.
    script.read = canvas::ReadCanvasScript(script.content);
    if (!script.read.ok) {
        // The design shown stays as it was.
        error = QStringLiteral("The ") + what + QStringLiteral(" template ") + FileNameOf(path) +
                QStringLiteral(" is damaged: ") + script.read.error;
        return std::nullopt;
    }
    return script;
}

void ShowContactSamples(DesignerForm &w, const ContactSamples &s)
{
    canvas::Pic &pic = *w.Pic1;
    for (int i = 1; i <= pic.ObjectCount(); ++i) {
        const QString name = pic.ObjectName(i);
        // Three letters, in any case, tell which field an object is. The sample then goes to the
        // field's fixed name, while each "rep" object is emptied under its own name.
        const QString prefix = name.left(3).toLower();
        if (prefix == QLatin1String("mgr"))
            pic.SetObjectText(QStringLiteral("Mgr"), s.manager);
        else if (prefix == QLatin1String("msg"))
            pic.SetObjectText(QStringLiteral("Msg"), s.message);
        else if (prefix == QLatin1String("rig"))
            pic.SetObjectText(QStringLiteral("Rig"), QStringLiteral("Rig: ") + s.rig);
        else if (prefix == QLatin1String("pwr"))
            pic.SetObjectText(QStringLiteral("Pwr"), QStringLiteral("Power: ") + s.power);
        else if (prefix == QLatin1String("ant"))
            pic.SetObjectText(QStringLiteral("Ant"), QStringLiteral("Antenna: ") + s.antenna);
        else if (prefix == QLatin1String("amp"))
            pic.SetObjectText(QStringLiteral("Amp"), QStringLiteral("Amplifier: ") + s.amplifier);
        else if (prefix == QLatin1String("rep"))
            pic.SetObjectText(name, QString());
    }
}

// Whether a row is unset is judged from the bare setting and not from the text, since "URL: " and
// "Email: " would make an empty setting look filled.
QList<StationText> StationTexts(const DesignerForm &w)
{
    const Globals &g = w.globals();
    return {
        {"Name", g.MyName.isEmpty(), g.MyName},
        {"Adr1", g.MyAddress1.isEmpty(), g.MyAddress1},
        {"Adr2", g.MyAddress2.isEmpty(), g.MyAddress2},
        // The line a new design shows: a zip code alone is still a line to print.
        {"Csz", g.MyCity.isEmpty() && g.MyState.isEmpty() && g.MyZip.isEmpty(),
         FieldSampleText(QStringLiteral("Csz"), OwnerTextsOf(g), {}).value_or(QString())},
        {"Country", g.MyCountry.isEmpty(), g.MyCountry},
        {"URL", g.MyURL.isEmpty(), QStringLiteral("URL: ") + g.MyURL},
        {"Email", g.MailMyAddress.isEmpty(), QStringLiteral("Email: ") + g.MailMyAddress},
    };
}

QList<StationText> ContactFieldTexts(const DesignerForm &w, const ContactSamples &s)
{
    const Globals &g = w.globals();
    // A model of "none" in any letter case counts as no radio, just like an empty one. It blanks
    // both "Rig" and "RigPwr", while "Pwr" depends on the power setting alone.
    const bool noRig = g.Rig().sRigModel.isEmpty() ||
                       g.Rig().sRigModel.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
    const QString rig = QStringLiteral("Rig: ") + s.rig;
    return {
        {"Pwr", g.Rig().sRigPower.isEmpty(), QStringLiteral("Power: ") + s.power},
        {"Amp", false, QStringLiteral("Amplifier: ") + s.amplifier},
        // The antenna keeps its sample text: nothing names the station's
        // antenna.
        {"Ant", false, QStringLiteral("Antenna: ") + s.antenna},
        {"Rig", noRig, rig},
        {"RigPwr", noRig, rig},
        {"Mgr", false, QStringLiteral("QSL Manager")},
    };
}

void ApplyStationTexts(DesignerForm &w, const QList<StationText> &rows,
                       const std::function<void(const QString &, const QString &)> &setText)
{
    canvas::Pic &pic = *w.Pic1;
    for (const StationText &row : rows) {
        const QString name = QString::fromLatin1(row.object);
        const int i = pic.ObjectIndex(name);
        // Indexes start at 1, so anything lower means the design lacks this field; none is added.
        if (i < 1)
            continue;
        // An unset field is emptied directly on the canvas. The callback runs only for a text that
        // differs, so a field already showing the right words is not set again.
        if (row.unset)
            pic.SetObjectText(name, QString());
        else if (pic.ObjectText(i) != row.text)
            setText(name, row.text);
    }
}

bool IsPictureObject(const QString &name)
{
    // The flag prefix is cut to three letters like the others: "Flag2" is compared as "fla".
    const QString prefix = name.left(3).toLower();
    return prefix == QLatin1String("bmp") || prefix == QLatin1String("map") ||
           prefix == QLatin1String("fla") || prefix == QLatin1String("jpg");
}

void StandInForPicture(DesignerForm &w, int i, const QString &stem, QStringList &gone)
{
    canvas::Pic &pic = *w.Pic1;
    const QString name = pic.ObjectName(i);
    const QString missing =
        UniqueName(stem, [&pic](const QString &n) { return pic.ObjectIndex(n) > 0; });
    pic.AddObject(missing, 7, pic.ObjectLeft(i), pic.ObjectTop(i), pic.ObjectWidth(i),
                  pic.ObjectHeight(i), pic.ObjectText(i), QString());
    // The old object is not removed here. Its name is collected, so the caller can finish walking
    // the canvas by index before acting on the list.
    gone << name;
    w.bDesignChanged = true;
}

} // namespace velorin::designers
