/*
 * Puts the clipboard picture on the canvas in a fixed order: find a free name, paste into a bitmap
 * of that name, make the folder, write the file, and add the object last. A failure on the way
 * returns before AddObject, so no object is added for a file that was not written.
 */
#include "main/canvas/pastepicture.h"

#include "main/canvas/canvascontrol.h"
#include "main/canvas/objectnames.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>

namespace velorin::canvas {

PastedPicture PastePictureObject(Pic &pic, const QString &folder, const QTime &now)
{
    const auto fileOf = [&folder](const QString &name) {
        return QDir(folder).filePath(name + QStringLiteral(".bmp"));
    };
    // A name counts as taken if an object, a bitmap or a file holds it, so an existing picture is
    // not overwritten: bmp47109 at 13:05:09 may become bmp47109_2.
    const QString name = UniqueName(TimedName(QStringLiteral("bmp"), now), [&](const QString &n) {
        return pic.ObjectIndex(n) > 0 || pic.BitmapExists(n) || QFileInfo::exists(fileOf(n));
    });
    // The bitmap is made only when the clipboard holds a picture.
    if (!pic.PasteBitmap(name))
        return {};
    const auto fail = [](const QString &why) { return PastedPicture{QString(), why}; };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("The folder %1 could not be created: the picture was not "
                                   "pasted.")
                        .arg(QDir::toNativeSeparators(folder)));
    const QString file = fileOf(name);
    if (!pic.SaveBitmap(file, name))
        return fail(QStringLiteral("The picture could not be written to %1: it was not pasted.")
                        .arg(QDir::toNativeSeparators(file)));
    const QSize size = pic.bitmap(name).size();
    pic.AddObject(name, 7, 2, 2, size.width(), size.height(), file, QString());
    pic.Redraw();
    return {name, QString()};
}

} // namespace velorin::canvas
