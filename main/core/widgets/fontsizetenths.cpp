#include "main/core/widgets/fontsizetenths.h"

#include <QDoubleValidator>
#include <QFont>
#include <QFontDialog>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

namespace velorin {

FontSizeInTenths::FontSizeInTenths(QFontDialog &dialog)
{
    // The size box is the one box that takes whole numbers.
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (qobject_cast<const QIntValidator *>(edit->validator())) {
            m_box = edit;
            edit->setValidator(new QDoubleValidator(1, 512, 1, edit));
        }
}

double FontSizeInTenths::size(const QFont &chosen) const
{
    // Only a size with tenths is the box's own: a whole one is the font's
    // too, and a platform dialog leaves the hidden box at its start.
    bool typed = false;
    const double size = m_box ? QLocale().toDouble(m_box->text(), &typed) : 0;
    return typed && size > 0 && size != std::floor(size) ? size : chosen.pointSizeF();
}

} // namespace velorin
