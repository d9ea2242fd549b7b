// Draws the pictures of the Instant Web Page: genwebpictures <html folder>
// The navigation bars "Images/nav2.gif" to "Images/nav6.gif" (one tab lit
// each, where the pages' image map has its areas), the banner
// "images/stzw.gif", the icons and the link logos, the live chat's icon and
// calendar picture, and the tool cursors. Qt writes no GIF: the files hold
// PNG data under the names the pages use; browsers go by the content. The
// cursors are Windows cursor files.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>
#include <cstdio>
#include <functional>

namespace {

// The format is named explicitly because the path's extension would ask for another one. The
// folder is made first, and the target is replaced only once the whole picture is encoded.
bool Save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

// A new QImage has undefined pixels, so it must be filled before anything is painted over it.
QImage Canvas(int w, int h, QColor fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Sizes are in pixels, not points, so that the text fits its picture whatever the screen's
// resolution.
QFont Font(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The tabs of the image map: Personal, Weather, Country, Maps, Links.
struct Tab
{
    const char *caption;
    // The tab's edges in pixels from the left of the bar. They must stay in step with the areas of
    // the pages' image map, or clicks miss the drawn tabs.
    int left, right;
};
const Tab Tabs[] = {{"Personal", 4, 57},
                    {"Weather", 68, 121},
                    {"Country", 130, 182},
                    {"Maps", 194, 244},
                    {"Links", 252, 307}};

// `lit` is an index into Tabs, 0 to 4; with any other value no tab would be lit.
QImage NavigationBar(int lit)
{
    QImage image = Canvas(590, 40, QColor(0xeb, 0xea, 0xe0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The strip along the bottom has the lit tab's colour, so that tab runs into it. It is painted
    // first because the tabs reach over it.
    p.fillRect(0, 34, 590, 6, QColor(0x00, 0x66, 0x99));
    for (int i = 0; i < 5; ++i) {
        const Tab &t = Tabs[i];
        const QRectF r(t.left, 8, t.right - t.left, 26);
        QPainterPath path;
        // The shape goes 6 pixels below r, to the bottom edge of the picture, so the rounded lower
        // corners lie down in the strip. The caption is centred in r itself and stays above the
        // strip.
        path.addRoundedRect(r.adjusted(0, 0, 0, 6), 5, 5);
        p.setPen(QPen(QColor(0x00, 0x4c, 0x73), 1));
        p.setBrush(i == lit ? QColor(0x00, 0x66, 0x99) : QColor(0xd9, 0xd9, 0xd9));
        p.drawPath(path);
        p.setPen(i == lit ? Qt::white : QColor(0x00, 0x33, 0x4d));
        p.setFont(Font(10));
        p.drawText(r, Qt::AlignCenter, QLatin1String(t.caption));
    }
    return image;
}

QImage Banner()
{
    QImage image = Canvas(590, 90);
    QPainter p(&image);
    QLinearGradient g(0, 0, 590, 0);
    g.setColorAt(0, QColor(0xd9, 0xd9, 0xd9));
    g.setColorAt(1, QColor(0xb8, 0xd0, 0xe0));
    p.fillRect(image.rect(), g);
    // Faint meridians and parallels on the right, behind no text.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    p.setBrush(Qt::NoBrush);
    const QPointF c(520, 45);
    p.drawEllipse(c, 40, 40);
    // Ellipses of full height with half widths of 10, 20 and 30 pixels inside the circle of 40
    // look like meridians.
    for (int k = 1; k < 4; ++k)
        p.drawEllipse(c, 40.0 * k / 4, 40);
    // Three parallels, at y = 25, 45 and 65.
    for (int k = -1; k <= 1; ++k)
        p.drawLine(QPointF(480, 45 + 20 * k), QPointF(560, 45 + 20 * k));
    return image;
}

// A round icon with a symbol drawn by `draw` in its 32 x 32 square.
QImage Icon(int w, int h, QColor colour, const std::function<void(QPainter &, QRectF)> &draw)
{
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so that the outline is not cut off at the picture's edge.
    const QRectF r(1, 1, w - 2, h - 2);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawRoundedRect(r, 6, 6);
    // `draw` starts with a white pen and no fill, so shapes come out as outlines unless it sets a
    // brush itself.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    // The symbol's rectangle follows the icon's size: for 53 x 59 the frame is 51 x 57, and a
    // fifth off each side leaves about 30 x 33. Symbols should therefore be placed relative to the
    // rectangle they get, not at fixed points.
    draw(p, r.adjusted(w / 5.0, h / 5.0, -w / 5.0, -h / 5.0));
    return image;
}

QImage TextIcon(int w, int h, QColor colour, const QString &text)
{
    // Capturing by reference is fine, as Icon calls the function before it returns and does not
    // keep it.
    return Icon(w, h, colour, [&](QPainter &p, QRectF r) {
        // The size is the smaller of 80% of the height and what the width allows at 0.8 of the
        // size per character. "QSL" in a 32 x 32 icon has about 17 x 17 pixels: the height would
        // allow 13, the width 17.2 / 2.4, so it is drawn at 7.
        p.setFont(Font(int(std::min(r.height() * 0.8, r.width() / (text.size() * 0.8)))));
        p.drawText(r, Qt::AlignCenter, text);
    });
}

QImage Logo(int w, int h, QColor colour, const QString &text)
{
    QImage image = Canvas(w, h, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    // With a pen 2 pixels wide, a rectangle one pixel in makes a border that just fills the outer
    // two pixels.
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    p.setPen(colour);
    // The split only serves to measure the text; drawText breaks the lines at the newlines itself.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int longest = 1;
    for (const QString &l : lines)
        longest = std::max(longest, int(l.size()));
    // The smaller of what the line count and the longest line allow, within a margin of 4 pixels.
    // "Contest\nCalendar" in 155 x 65 gives 57 / 2 * 0.8 = 22.8 by height and 147 / 5.2 = 28.3 by
    // width, so 22 pixels.
    p.setFont(Font(int(std::min(double(h - 8) / lines.size() * 0.8, (w - 8) / (longest * 0.65)))));
    p.drawText(QRectF(4, 4, w - 8, h - 8), Qt::AlignCenter, text);
    return image;
}

} // namespace

// A cursor: black outline on white, its tip at the lower left corner where
// the program puts the hot spot.
QImage Cursor(const std::function<void(QPainter &)> &draw)
{
    QImage image = Canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    // Cursor symbols are drawn in the canvas's own 32 x 32 pixel coordinates, unlike those of
    // Icon.
    draw(p);
    return image;
}

// Makes no folder, unlike Save; main writes the pictures first, which creates the html folder.
bool SaveCursor(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    QImageWriter writer(&file, "cur");
    return file.open(QIODevice::WriteOnly) && writer.write(image) && file.commit();
}

int main(int argc, char **argv)
{
    // The platform plugin is chosen when the application object is made, so this must be set
    // before it. Drawing text needs that object, even without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: genwebpictures <html folder>\n");
        return 2;
    }
    const QDir html(QString::fromLocal8Bit(argv[1]));
    const QColor blue(0x00, 0x66, 0x99), green(0x2e, 0x7d, 0x32), red(0xb7, 0x1c, 0x1c);
    // An outer ellipse, a narrower one of half its width and the equator, all scaled to r, so that
    // two tiles can share it.
    const auto globe = [](QPainter &p, QRectF r) {
        p.drawEllipse(r);
        p.drawEllipse(r.adjusted(r.width() / 4, 0, -r.width() / 4, 0));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    };
    struct Picture
    {
        const char *name;
        QImage image;
    };
    std::vector<Picture> pictures = {
        {"images/stzw.gif", Banner()},
        // The map page's tiles.
        {"Images/country.gif", TextIcon(53, 59, green, QStringLiteral("Map"))},
        {"Images/flag.gif", Icon(53, 59, red,
                                 [](QPainter &p, QRectF r) {
                                     // The pole runs down the left side, the cloth fills the upper
                                     // half.
                                     p.drawLine(r.topLeft(), r.bottomLeft());
                                     p.drawRect(
                                         QRectF(r.left(), r.top(), r.width(), r.height() / 2));
                                 })},
        {"Images/world.gif", Icon(53, 59, blue, globe)},
        {"Images/political.gif", Icon(53, 59, QColor(0x6a, 0x1b, 0x9a), globe)},
        {"Images/time.gif", Icon(53, 59, QColor(0xef, 0x6c, 0x00),
                                 [](QPainter &p, QRectF r) {
                                     p.drawEllipse(r);
                                     // The long hand points up and the short one right: three
                                     // o'clock.
                                     p.drawLine(r.center(),
                                                r.center() - QPointF(0, r.height() / 3));
                                     p.drawLine(r.center(), r.center() + QPointF(r.width() / 4, 0));
                                 })},
        {"Images/prefix.gif", TextIcon(53, 59, QColor(0x45, 0x5a, 0x64), QStringLiteral("DX"))},
        // The personal page's icons.
        {"Images/mail.gif", Icon(32, 24, blue,
                                 [](QPainter &p, QRectF r) {
                                     p.drawRect(r);
                                     p.drawLine(r.topLeft(), r.center());
                                     p.drawLine(r.topRight(), r.center());
                                 })},
        {"images/audiofile.gif", TextIcon(32, 32, green, QStringLiteral("\u266A"))},
        {"images/home.gif", Icon(32, 32, blue,
                                 [](QPainter &p, QRectF r) {
                                     QPolygonF house;
                                     house << QPointF(r.left(), r.center().y())
                                           << QPointF(r.center().x(), r.top())
                                           << QPointF(r.right(), r.center().y())
                                           << QPointF(r.right(), r.bottom())
                                           << QPointF(r.left(), r.bottom());
                                     p.drawPolygon(house);
                                 })},
        {"images/photo.gif", Icon(32, 32, QColor(0x45, 0x5a, 0x64),
                                  [](QPainter &p, QRectF r) {
                                      p.drawRect(r.adjusted(0, r.height() / 5, 0, 0));
                                      // The body leaves the top fifth free, which puts its middle
                                      // a tenth of the height below the centre of r; the lens is
                                      // moved there.
                                      p.drawEllipse(r.center() + QPointF(0, r.height() / 10),
                                                    r.width() / 5, r.width() / 5);
                                  })},
        {"images/book.gif", TextIcon(32, 32, red, QStringLiteral("i"))},
        {"images/qsl.gif", TextIcon(32, 32, QColor(0xef, 0x6c, 0x00), QStringLiteral("QSL"))},
        // The links page's logos, at the sizes the page gives them.
        {"velorin.gif", Logo(77, 60, blue, QStringLiteral("Velorin"))},
        {"arrl.gif", Logo(64, 131, red, QStringLiteral("A\nR\nR\nL"))},
        {"qrz.gif", Logo(240, 60, QColor(0x1a, 0x23, 0x7e), QStringLiteral("QRZ.com"))},
        {"contesting_logo.gif", Logo(155, 65, green, QStringLiteral("Contest\nCalendar"))},
        {"eqsl.gif", Logo(324, 41, QColor(0x6a, 0x1b, 0x9a), QStringLiteral("eQSL.cc"))},
        // The live window's chat link and calendar link.
        {"chaticon.gif", TextIcon(32, 32, blue, QStringLiteral("Chat"))},
        {"cal.jpg", Icon(32, 32, red,
                         [](QPainter &p, QRectF r) {
                             p.drawRect(r.adjusted(2, 4, -2, -2));
                             p.drawLine(QPointF(r.left() + 2, r.top() + 10),
                                        QPointF(r.right() - 2, r.top() + 10));
                         })},
    };
    // The bars carry no name; the loop below numbers them in the order they are added here. The
    // first lights tab 0 and becomes nav2, the last lights tab 4 and becomes nav6, so the order
    // must not change.
    for (int kind = 1; kind <= 5; ++kind)
        pictures.push_back({nullptr, NavigationBar(kind - 1)});
    int nav = 2;
    for (const Picture &picture : pictures) {
        // The counter moves on only for a picture without a name, so named pictures can be added
        // without shifting the bars.
        const QString name = picture.name ? QLatin1String(picture.name)
                                          : QStringLiteral("Images/nav%1.gif").arg(nav++);
        if (!Save(picture.image, html.filePath(name))) {
            std::fprintf(stderr, "genwebpictures: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    const std::pair<const char *, QImage> cursors[] = {
        // The live window's list hand.
        {"hand.cur", Cursor([](QPainter &p) {
             p.drawRoundedRect(QRectF(8, 12, 16, 16), 4, 4);
             p.drawRect(QRectF(10, 2, 5, 12));
         })},
        // The designers' fill and colour picker tools.
        {"paint.cur", Cursor([](QPainter &p) {
             // The first corner, (1, 30), is the tip at the lower left.
             p.drawPolygon(
                 QPolygonF({QPointF(1, 30), QPointF(12, 14), QPointF(24, 22), QPointF(13, 31)}));
             p.drawLine(QPointF(18, 18), QPointF(26, 4));
         })},
        {"picker.cur", Cursor([](QPainter &p) {
             // The shaft starts at the same tip and ends in the bulb at the upper right.
             p.drawLine(QPointF(1, 30), QPointF(20, 11));
             p.drawEllipse(QRectF(18, 3, 10, 10));
         })},
    };
    for (const auto &[name, image] : cursors)
        if (!SaveCursor(image, html.filePath(QLatin1String(name)))) {
            std::fprintf(stderr, "genwebpictures: cannot write %s\n", name);
            return 1;
        }
    return 0;
}
