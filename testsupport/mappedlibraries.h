#pragma once

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace velorin::testing {

// The file names of the shared libraries mapped into a process ("self" for
// this one), each once.
inline QStringList MappedLibraries(const QString &pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList names;
    if (!maps.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int path = line.indexOf('/');
        if (path < 0)
            continue;
        const QString name = QFileInfo(QString::fromUtf8(line.mid(path))).fileName();
        if (name.contains(QLatin1String(".so")) && !names.contains(name))
            names << name;
    }
    return names;
}

// Those of `mapped` that belong to the web engine or to a GL driver (Mesa's
// software renderer included). The small GL dispatchers (libGLX, libEGL,
// libOpenGL, libGLdispatch) come with QtGui itself and load no driver.
inline QStringList WebEngineAndGlLibraries(const QStringList &mapped)
{
    static const QRegularExpression heavy(
        QStringLiteral("^(libQt6WebEngine|libQt6Quick|libQt6OpenGL|libGLX_|libEGL_|libGL\\.|"
                       "libglapi|libgallium|libLLVM|.*_dri\\.so|libgbm|libvulkan)"));
    QStringList found;
    for (const QString &name : mapped)
        if (heavy.match(name).hasMatch())
            found << name;
    return found;
}

} // namespace velorin::testing
