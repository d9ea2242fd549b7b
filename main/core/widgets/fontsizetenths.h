#pragma once

#include <QPointer>

class QFont;
class QFontDialog;
class QLineEdit;

namespace velorin {

// Qt's own font dialog takes whole point sizes only: a typed "10.5" reads
// 105. This lets its size box take tenths of a point and reads the size
// typed there; a platform dialog is left as it is.
class FontSizeInTenths
{
public:
    explicit FontSizeInTenths(QFontDialog &dialog);

    // The size typed in the size box when it has tenths, else that of `chosen`.
    double size(const QFont &chosen) const;

private:
    QPointer<QLineEdit> m_box;
};

} // namespace velorin
