// Draws the splash window's picture: gensplash <Bmps folder>
// Qt writes the picture with its clear corners as PNG data under the name
// the program reads; the image readers go by the content.
#include "data/splashpicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gensplash <Bmps folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "gensplash: cannot make %s\n", argv[1]);
        return 1;
    }
    QSaveFile file(folder.filePath(QStringLiteral("splash4.jpg")));
    if (!file.open(QIODevice::WriteOnly) || !velorin::DrawSplashPicture().save(&file, "PNG") ||
        !file.commit()) {
        std::fprintf(stderr, "gensplash: cannot write %s/splash4.jpg\n", argv[1]);
        return 1;
    }
    return 0;
}
