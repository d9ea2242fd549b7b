#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace velorin {

// A 24-bit bitmap whose pixel memory can be reached directly: three bytes per
// pixel in blue, green, red order, rows padded to four bytes, stored
// bottom-up (the last image row first).
class cDIBSection
{
public:
    // width × 3 rounded up to a multiple of 4; -1 when that overflows.
    static qint32 BytesPerScanLine(qint32 width);
    qint32 BytesPerScanLine() const { return BytesPerScanLine(m_width); }
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    bool isEmpty() const { return m_bits.isEmpty(); }

    // A new, black bitmap; false (and empty) for a zero or negative size.
    bool Create(qint32 width, qint32 height);
    void ClearUp();

    // Copies a picture into a bitmap of its size; stays empty for a null one.
    void CreateFromPicture(const QImage &picture);

    // Copies from a source into the bitmap's top-left corner; a negative
    // width or height stands for the bitmap's own.
    void LoadPictureBlt(const QImage &source, qint32 left, qint32 top, qint32 width, qint32 height);

    uchar *DIBSectionBitsPtr()
    {
        return m_bits.isEmpty() ? nullptr : reinterpret_cast<uchar *>(m_bits.data());
    }
    const uchar *DIBSectionBitsPtr() const
    {
        return m_bits.isEmpty() ? nullptr : reinterpret_cast<const uchar *>(m_bits.constData());
    }

    // The bitmap as an image the right way up.
    QImage toImage() const;

private:
    qint32 m_width = 0;
    qint32 m_height = 0;
    QByteArray m_bits;
};

// Writes the bitmap to a JPEG file; on failure the error text says why
// ("Failed to save to JPG").
bool WriteDIBAsJpeg(const cDIBSection &bitmap, const QString &fileName, qint32 quality,
                    QString *errorText = nullptr);

// The same, telling the operator in a message box when it fails.
bool SaveDIBAsJpeg(const cDIBSection &bitmap, const QString &fileName, qint32 quality,
                   QWidget *parent = nullptr);

} // namespace velorin
