#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QStringList>

namespace velorin {

// The desktop's icons for file types: the icon of a file name or extension,
// drawn normal, selected, cut or disabled, and strips of several icons.
class cVBALSysImageList
{
public:
    static qint32 SystemColourDepth();

    bool Create();
    void Destroy();
    void Clear() { Create(); }
    bool isCreated() const { return m_created; }

    qint32 IconSizeX() const { return m_sizeX; }
    void setIconSizeX(qint32 v) { m_sizeX = v; }
    qint32 IconSizeY() const { return m_sizeY; }
    void setIconSizeY(qint32 v) { m_sizeY = v; }

    // A key that reads as a number is the index itself; otherwise the icon of
    // the name's type. With loadFromDisk the file itself is asked.
    qint32 ItemIndex(const QString &key, bool loadFromDisk = false);
    QPixmap ItemPicture(const QString &key);
    QIcon ItemCopyOfIcon(const QString &key);

    void DrawImage(const QString &key, QPainter &painter, qint16 x, qint16 y, bool selected,
                   bool cut, bool disabled, const QColor &cutColour = QColor());

    // The items side by side on the back colour; null without a list or keys.
    QPixmap ImagePictureStrip(const QStringList &keys, const QColor &backColour,
                              bool loadFromDisk = false);

    static QColor TranslateColor(const QColor &c) { return c.isValid() ? c : QColor(); }

private:
    QIcon iconAt(qint32 index) const;

    bool m_created = false;
    qint32 m_sizeX = 16;
    qint32 m_sizeY = 16;
    QList<QIcon> m_icons;
    QStringList m_names;
};

} // namespace velorin
