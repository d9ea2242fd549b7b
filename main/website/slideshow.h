#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace velorin::website {

// A photo of the album (a row of table "slideshow").
struct SlideRow
{
    QString imageUrl, description, transition;
    int photoOrder = 0;
};

// A photo still on the operator's disk (a local path: "C:\..." or "/...").
bool IsLocalPhoto(const QString &imageUrl);
// Where the slideshow finds the photo on the site: "photos/" + the file
// name for a local photo, the stored site path otherwise.
QString PhotoPlace(const QString &imageUrl);

// The album file pix.xml for the rows in album order: the intro slide for
// none. A row without a transition gets "dissolve" (in `rows` too). Nothing,
// and "Description must be entered." in `error`, for a row without one;
// then no row changes.
std::optional<QByteArray> SlideshowXml(QList<SlideRow> &rows, bool autoStart,
                                       QString *error = nullptr);

// The photos of a downloaded pix.xml in document order (photoOrder 0, 1,
// ...), transitions with blanks for "_" ("Dissolve" when missing). Nothing
// for a text that does not parse or holds no photo, so the album is
// replaced only by one that was read. At most 1,000 children of slides are
// visited; a slide's photo is its last. `walk`, when given, hears how many
// were visited and, for nothing, why.
struct SlideshowWalk
{
    int visits = 0;
    QString error;
};
std::optional<QList<SlideRow>> ReadSlideshow(const QString &xml, SlideshowWalk *walk = nullptr);

} // namespace velorin::website
