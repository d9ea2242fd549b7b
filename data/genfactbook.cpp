// Writes the entity pictures and the atlas pages shipped with the program:
// genfactbook <cty.csv> <entityflags.csv> <flag svg folder> <dcw-gmt.nc>
//             <dcw-countries.txt> <factbook folder> <atlas folder> <WorldFacts.db>
// The factbook folder gets "Flags/<abbreviation>-flag.jpg" and
// "Maps/<abbreviation>-map.jpg" (and "Maps/us-map.jpg", the mark that the
// pictures are there); the atlas folder the PDF pages; WorldFacts.db the
// Country rows telling which entity has pictures.
#include "data/bandplangen.h"
#include "data/factbook.h"
#include "data/toolarguments.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <map>

using namespace velorin::data;

namespace {

// The size the Flag field takes: the picture's own.
const QSize FlagSize(96, 72);
// In pixels; the height follows from the entity's frame and lies between 160 and 480.
const int MapWidth = 320;

// An unreadable file gives the same empty text as an empty one, so callers have to notice from
// what they parse out of it.
QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Creates the folder first, since QSaveFile does not. The target is replaced only when encoding
// and commit both succeed.
bool SaveJpeg(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "JPG", 90) && file.commit();
}

// The title takes the top fourteenth of the page and the map the rest. The return value comes from
// end(), which finishes the document.
bool WriteAtlasPage(const AtlasPage &page, const CountryOutlines &chart, const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setCreator(QStringLiteral("Velorin"));
    pdf.setTitle(page.title);
    // Resolution and layout are set before width and height are read, as both depend on them. A4
    // landscape with 10 mm margins at 150 dpi is about 1635 by 1122 units, so the title is 46 high
    // in a strip of 80.
    pdf.setResolution(150);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    const QRectF paint(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(paint.height() / 24));
    font.setBold(true);
    p.setFont(font);
    const QRectF title(paint.left(), paint.top(), paint.width(), paint.height() / 14);
    p.drawText(title, Qt::AlignCenter, page.title);
    DrawAtlasPage(p, paint.adjusted(0, title.height(), 0, 0), chart, page.frame, page.timeZones);
    return p.end();
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks the platform when it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!velorin::data::ArgumentCountIs(args, 9,
                                        "genfactbook <cty.csv> <entityflags.csv> <flag folder> "
                                        "<dcw-gmt.nc> <dcw-countries.txt> <factbook folder> "
                                        "<atlas folder> <WorldFacts.db>"))
        return 2;
    QStringList errors;
    const std::vector<CtyEntity> cty = ParseCtyCsv(ReadText(args.at(1)), &errors);
    const std::vector<EntityFlag> flags = ParseEntityFlags(ReadText(args.at(2)), &errors);
    for (const QString &e : errors)
        std::fprintf(stderr, "genfactbook: %s\n", qPrintable(e));
    // A single bad line in either table ends the run before anything is written.
    if (cty.empty() || flags.empty() || !errors.isEmpty())
        return 1;

    QStringList codes;
    // The country code is the second field once runs of blanks are collapsed: "EU  FR  France"
    // gives FR. Comment lines and lines whose second field is not two characters long are passed
    // over.
    for (const QString &line : ReadText(args.at(5)).split(QLatin1Char('\n'))) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (!line.startsWith(QLatin1Char('#')) && f.size() >= 2 && f.at(1).size() == 2)
            codes << f.at(1);
    }
    // Adds outlines the country list lacks, such as states. The check for duplicates matters,
    // because a code read twice would have its outlines appended twice.
    for (const EntityFlag &e : flags)
        if (!codes.contains(e.outline))
            codes << e.outline;
    CountryOutlines chart;
    QString error;
    if (!ReadCountryOutlines(args.at(4), codes, 0.01, &chart, &error)) {
        std::fprintf(stderr, "genfactbook: %s\n", qPrintable(error));
        return 1;
    }

    const QDir factbook(args.at(6));
    // Holds pointers into cty, which must not change while the map is in use. Entries marked
    // waeOnly stay out, so they cannot take the place of another entity with the same prefix.
    std::map<QString, const CtyEntity *> byPrefix;
    for (const CtyEntity &e : cty)
        if (!e.waeOnly)
            byPrefix[e.masterPrefix.toUpper()] = &e;

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    const QString dbPath = args.at(8);
    // The database is built under a temporary name and takes its final place when complete. A
    // leftover of an interrupted run is removed first, since its Country table would already
    // exist.
    const QString dbTemp = dbPath + QStringLiteral(".new");
    QFile::remove(dbTemp);
    db.setDatabaseName(dbTemp);
    if (!db.open()) {
        std::fprintf(stderr, "genfactbook: cannot write %s\n", qPrintable(dbPath));
        return 1;
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE Country (abbreviation TEXT, name TEXT, "
                          "flagsmall INTEGER DEFAULT 0, FlagLarge INTEGER DEFAULT 0, "
                          "Map INTEGER DEFAULT 0, MapReference TEXT)"));
    // One transaction for the inserts spares SQLite a disk sync per row.
    db.transaction();
    int flagCount = 0, mapCount = 0;
    for (const EntityFlag &e : flags) {
        const auto entity = byPrefix.find(e.prefix.toUpper());
        if (entity == byPrefix.end()) {
            std::fprintf(stderr, "genfactbook: %s is not an entity of cty.csv\n",
                         qPrintable(e.prefix));
            return 1;
        }
        // The band plan's abbreviation: the master prefix in capitals.
        const QString abbreviation = entity->second->masterPrefix;
        const QString svg = QDir(args.at(3)).filePath(e.flag + QStringLiteral(".svg"));
        // A missing or unreadable SVG is not an error: the picture stays null and the row records
        // that there is no flag.
        const QImage flag = QFile::exists(svg) ? RenderFlag(svg, FlagSize) : QImage();
        const bool hasFlag =
            !flag.isNull() &&
            SaveJpeg(flag, factbook.filePath(QStringLiteral("Flags/") + abbreviation +
                                             QStringLiteral("-flag.jpg")));
        // Null when the chart lacks the outline; the entity then gets a row without a map.
        const QRectF frame =
            EntityFrame(chart, e, entity->second->latitude, entity->second->longitude);
        bool hasMap = false;
        if (!frame.isNull()) {
            const QImage map =
                RenderEntityMap(chart, e.outline, frame, MapWidth,
                                QPointF(entity->second->longitude, entity->second->latitude));
            hasMap = SaveJpeg(map, factbook.filePath(QStringLiteral("Maps/") + abbreviation +
                                                     QStringLiteral("-map.jpg")));
            // The entity "K" has its map saved a second time, under the fixed name tested after
            // the loop.
            if (hasMap && e.prefix == QLatin1String("K"))
                SaveJpeg(map, factbook.filePath(QStringLiteral("Maps/us-map.jpg")));
        }
        flagCount += hasFlag;
        mapCount += hasMap;
        q.prepare(QStringLiteral("INSERT INTO Country (abbreviation, name, flagsmall, FlagLarge, "
                                 "Map, MapReference) VALUES (?,?,?,0,?,'')"));
        q.addBindValue(abbreviation);
        q.addBindValue(entity->second->country);
        q.addBindValue(hasFlag ? 1 : 0);
        q.addBindValue(hasMap ? 1 : 0);
        if (!q.exec()) {
            std::fprintf(stderr, "genfactbook: %s\n", qPrintable(q.lastError().text()));
            return 1;
        }
    }
    db.commit();
    // Closed before the rename, so the file is complete and no longer in use when it moves.
    db.close();
    // Tested before the old database is removed, so a failure here leaves that one in place.
    if (!QFile::exists(factbook.filePath(QStringLiteral("Maps/us-map.jpg")))) {
        std::fprintf(stderr, "genfactbook: no map of the United States\n");
        return 1;
    }
    // QFile::rename does not overwrite an existing file, so the old database has to go first.
    QFile::remove(dbPath);
    if (!QFile::rename(dbTemp, dbPath))
        return 1;

    // The atlas comes last: when a page fails, the pictures and the new database are already in
    // place.
    QDir().mkpath(args.at(7));
    for (const AtlasPage &page : AtlasPages()) {
        if (!WriteAtlasPage(page, chart, QDir(args.at(7)).filePath(page.fileName))) {
            std::fprintf(stderr, "genfactbook: cannot write %s\n", qPrintable(page.fileName));
            return 1;
        }
    }
    std::printf("genfactbook: %d flags, %d maps\n", flagCount, mapCount);
    return 0;
}
