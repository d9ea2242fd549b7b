/*
 * Keeps a growing list of file icons and hands them out by key, as icons, pixmaps, painted images
 * or a strip. Two parallel lists hold the icons and the names they are found by, so they must grow
 * and be cleared together. Pictures, drawing and strips all go through ItemIndex, which may add an
 * entry, and then iconAt, which answers a bad index with a null icon. Create has to come before
 * keys other than numbers can be resolved.
 */
#include "main/mainwindow/sysimagelist.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace velorin {

qint32 cVBALSysImageList::SystemColourDepth()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 0;
}

bool cVBALSysImageList::Create()
{
    // Emptying the lists first puts the general file icon at index 0; indexes handed out earlier
    // no longer hold.
    Destroy();
    m_icons.append(QFileIconProvider().icon(QFileIconProvider::File));
    m_names.append(QStringLiteral(".txt"));
    m_created = true;
    return true;
}

void cVBALSysImageList::Destroy()
{
    m_icons.clear();
    m_names.clear();
    m_created = false;
}

qint32 cVBALSysImageList::ItemIndex(const QString &key, bool loadFromDisk)
{
    bool number = false;
    // A key that reads as a number is the index itself, returned without a range check: "3" gives
    // 3 even in a shorter list.
    const qint32 n = key.toInt(&number);
    if (number)
        return n;
    if (!m_created)
        return 0;
    QIcon icon;
    QString name;
    if (loadFromDisk && QFileInfo::exists(key)) {
        icon = QFileIconProvider().icon(QFileInfo(key));
        name = key;
    } else {
        // A key without a dot is taken whole, since lastIndexOf gives -1 and the cut starts at 0:
        // "txt" and "a.txt" both give "txt".
        const QString suffix = QFileInfo(key).suffix().isEmpty()
                                   ? key.mid(key.lastIndexOf(QLatin1Char('.')) + 1)
                                   : QFileInfo(key).suffix();
        const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + suffix,
                                                               QMimeDatabase::MatchExtension);
        // Falls back from the type's own theme icon to its generic one, then to the general file
        // icon.
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (icon.isNull())
            icon = QFileIconProvider().icon(QFileIconProvider::File);
        name = type.name();
    }
    // Entries made by type are shared by all suffixes of that type, while a file loaded from disk
    // is entered under its path.
    const qint32 at = qint32(m_names.indexOf(name));
    if (at >= 0)
        return at;
    m_names.append(name);
    m_icons.append(icon);
    return qint32(m_icons.size() - 1);
}

QIcon cVBALSysImageList::iconAt(qint32 index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons[index] : QIcon();
}

QPixmap cVBALSysImageList::ItemPicture(const QString &key)
{
    const QIcon icon = ItemCopyOfIcon(key);
    return icon.isNull() ? QPixmap() : icon.pixmap(m_sizeX, m_sizeY);
}

QIcon cVBALSysImageList::ItemCopyOfIcon(const QString &key)
{
    const qint32 i = ItemIndex(key);
    return i >= 0 ? iconAt(i) : QIcon();
}

void cVBALSysImageList::DrawImage(const QString &key, QPainter &painter, qint16 x, qint16 y,
                                  bool selected, bool cut, bool disabled, const QColor &cutColour)
{
    const qint32 i = ItemIndex(key);
    if (i < 0)
        return;
    const QIcon icon = iconAt(i);
    // Cut outranks disabled: an image that is both is drawn in the selected mode and then tinted.
    const QIcon::Mode mode = disabled && !cut    ? QIcon::Disabled
                             : (selected || cut) ? QIcon::Selected
                                                 : QIcon::Normal;
    QPixmap pm = icon.pixmap(m_sizeX, m_sizeY, mode);
    if (cut) {
        QPainter p(&pm);
        // SourceAtop confines the half-transparent tint to the pixels the icon covers, leaving its
        // surroundings clear.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor c = TranslateColor(cutColour);
        if (!c.isValid())
            c = QGuiApplication::palette().color(QPalette::Base);
        c.setAlpha(128);
        p.fillRect(pm.rect(), c);
    }
    painter.drawPixmap(x, y, pm);
}

QPixmap cVBALSysImageList::ImagePictureStrip(const QStringList &keys, const QColor &backColour,
                                             bool loadFromDisk)
{
    if (!m_created || keys.isEmpty())
        return {};
    QPixmap strip(int(keys.size()) * m_sizeX, m_sizeY);
    strip.fill(TranslateColor(backColour).isValid() ? backColour : QColor(Qt::white));
    QPainter p(&strip);
    for (int k = 0; k < keys.size(); ++k) {
        const QIcon icon = iconAt(ItemIndex(keys[k], loadFromDisk));
        // Each key has its own cell, in order: at a width of 16, three keys make a strip of 48
        // with the last at 32. A null icon leaves its cell in the background colour.
        p.drawPixmap(k * m_sizeX, 0, icon.pixmap(m_sizeX, m_sizeY));
    }
    return strip;
}

} // namespace velorin
