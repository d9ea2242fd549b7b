/*
 * Keeps a 24-bit bitmap in one byte array and carries pictures in and out of it. Create sets the
 * size and the zeroed memory together, LoadPictureBlt turns the rows over and swaps red with blue
 * on the way in, and toImage turns the rows back. The JPEG functions encode what toImage returns.
 */
#include "main/mainwindow/dibsection.h"

#include <QImageWriter>
#include <QMessageBox>
#include <limits>

namespace velorin {

qint32 cDIBSection::BytesPerScanLine(qint32 width)
{
    // A width of 5 gives (15 + 3) & ~3 = 16; the 64-bit sum lets an oversized width be noticed
    // instead of wrapping.
    const qint64 bytes = (qint64(width) * 3 + 3) & ~qint64(3);
    if (bytes > std::numeric_limits<qint32>::max())
        return -1;
    return qint32(bytes);
}

bool cDIBSection::Create(qint32 width, qint32 height)
{
    // Clearing first means a refused size leaves an empty bitmap, not the previous picture.
    ClearUp();
    if (width <= 0 || height <= 0)
        return false;
    const qint32 line = BytesPerScanLine(width);
    // The whole bitmap, not just one row, has to fit in a signed 32-bit byte count.
    if (line < 0 || qint64(line) * height > std::numeric_limits<qint32>::max())
        return false;
    m_bits = QByteArray(qsizetype(line) * height, '\0');
    m_width = width;
    m_height = height;
    return true;
}

void cDIBSection::ClearUp()
{
    m_bits.clear();
    m_width = m_height = 0;
}

void cDIBSection::CreateFromPicture(const QImage &picture)
{
    if (picture.isNull() || !Create(picture.width(), picture.height()))
        return;
    LoadPictureBlt(picture, 0, 0, -1, -1);
}

void cDIBSection::LoadPictureBlt(const QImage &source, qint32 left, qint32 top, qint32 width,
                                 qint32 height)
{
    if (isEmpty() || source.isNull())
        return;
    if (width < 0)
        width = m_width;
    if (height < 0)
        height = m_height;
    const QImage src = source.convertToFormat(QImage::Format_RGB888);
    const qint32 line = BytesPerScanLine();
    for (qint32 y = 0; y < qMin(height, m_height); ++y) {
        // Rows and columns outside the source are skipped, so those bitmap pixels keep what they
        // had.
        const qint32 sy = top + y;
        if (sy < 0 || sy >= src.height())
            continue;
        const uchar *in = src.constScanLine(sy);
        // In a bitmap 4 rows high, row 0 is written to memory row 3.
        uchar *out = DIBSectionBitsPtr() + qsizetype(m_height - 1 - y) * line;
        for (qint32 x = 0; x < qMin(width, m_width); ++x) {
            const qint32 sx = left + x;
            if (sx < 0 || sx >= src.width())
                continue;
            out[x * 3] = in[sx * 3 + 2];
            out[x * 3 + 1] = in[sx * 3 + 1];
            out[x * 3 + 2] = in[sx * 3];
        }
    }
}

QImage cDIBSection::toImage() const
{
    if (isEmpty())
        return {};
    // BGR888 rows, bottom-up: wrap, then flip.
    const QImage wrapped(DIBSectionBitsPtr(), m_width, m_height, BytesPerScanLine(),
                         QImage::Format_BGR888);
    // The wrapped image borrows m_bits without copying, so the bitmap must stay unchanged until
    // the flip is done.
    return wrapped.mirrored(false, true);
}

bool WriteDIBAsJpeg(const cDIBSection &bitmap, const QString &fileName, qint32 quality,
                    QString *errorText)
{
    QImageWriter writer(fileName, "jpg");
    writer.setQuality(quality);
    if (bitmap.isEmpty() || !writer.write(bitmap.toImage())) {
        if (errorText)
            *errorText = QStringLiteral("Failed to save to JPG");
        return false;
    }
    return true;
}

bool SaveDIBAsJpeg(const cDIBSection &bitmap, const QString &fileName, qint32 quality,
                   QWidget *parent)
{
    QString error;
    if (WriteDIBAsJpeg(bitmap, fileName, quality, &error))
        return true;
    // The box is modal, so the call returns once the operator has closed it.
    QMessageBox::warning(parent, QStringLiteral("Velorin"), error);
    return false;
}

} // namespace velorin
