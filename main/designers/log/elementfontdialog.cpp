/*
 * Wraps Qt's font chooser, a colour button and an OK/Cancel row into one dialog and hands the
 * result back as a LogElementFont. The constructor turns the starting element into a QFont and a
 * colour number; afterwards the chooser holds the font while m_colour holds the colour. Nothing is
 * written back to the starting element: chosen() puts a new one together from both whenever it is
 * called.
 */
#include "main/designers/log/elementfontdialog.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/widgets/fontsizetenths.h"
#include "main/core/widgets/okcancelrow.h"
#include "main/designers/common/designerformat.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin::designers::log {

namespace {

// Red sits in the lowest byte: 255 gives pure red and 16711680 (255 x 65536) pure blue. Bits above
// the lowest 24 are ignored.
QColor ColourOf(qint32 number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

} // namespace

ElementFontDialog::ElementFontDialog(const LogElementFont &start, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Font"));
    // An empty name falls back to Arial and a size of zero or less to 10, as QFont accepts only
    // point sizes above zero.
    QFont f(start.sName.isEmpty() ? QStringLiteral("Arial") : start.sName);
    f.setPointSize(start.iSize > 0 ? start.iSize : 10);
    f.setBold(start.bBold);
    f.setItalic(start.bItalic);
    f.setStrikeOut(start.bStrike);
    // The underline is not taken over: the element's own starts unset.
    m_font = new QFontDialog(f, this);
    m_font->setObjectName(QStringLiteral("ElementFont"));
    // A native font dialog could not be embedded as a child, and the chooser's own buttons would
    // double the row below.
    m_font->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons |
                       QFontDialog::ScalableFonts);
    // Drops the window flag a dialog has by default, so the layout can place the chooser inside
    // this one.
    m_font->setWindowFlags(Qt::Widget);
    // The font choice is a dialog of its own: Escape would hide it inside
    // this one and Enter would stop there. Both answer this dialog instead,
    // as OK and Cancel.
    m_font->installEventFilter(this);
    // An element's size may be typed in tenths; it is stored at a whole size.
    m_size.emplace(*m_font);

    m_colourButton = new QPushButton(this);
    m_colourButton->setObjectName(QStringLiteral("ElementColour"));
    m_colourButton->setToolTip(QStringLiteral("The colour the text prints in"));
    connect(m_colourButton, &QPushButton::clicked, this, [this] { pickColour(); });
    auto *colourRow = new QHBoxLayout;
    auto *colourLabel = new QLabel(QStringLiteral("Text colour:"), this);
    colourLabel->setBuddy(m_colourButton);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    UseOwnButtonCaptions(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_font);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    // Comes last because it draws on the colour button, which must exist by then.
    setColour(start.lColor);
}

bool ElementFontDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the chooser; everything else goes on to the base class.
    if (watched == m_font && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->matches(QKeySequence::Cancel)) {
            reject();
            return true;
        }
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ElementFontDialog::setColour(qint32 colour)
{
    m_colour = colour;
    showColour();
}

void ElementFontDialog::showColour()
{
    QPixmap swatch(40, 14);
    swatch.fill(ColourOf(m_colour));
    m_colourButton->setIcon(QIcon(swatch));
    m_colourButton->setIconSize(swatch.size());
    m_colourButton->setText(QStringLiteral("Color..."));
}

void ElementFontDialog::pickColour()
{
    const QColor picked = QColorDialog::getColor(ColourOf(m_colour), this, QStringLiteral("Color"));
    // A cancelled colour dialog returns an invalid colour, and the current one then stays.
    if (picked.isValid())
        setColour(canvas::ColourNumber(picked));
}

LogElementFont ElementFontDialog::chosen() const
{
    const QFont f = m_font->currentFont();
    LogElementFont out;
    out.sName = f.family();
    // The size comes from m_size because it may carry tenths: 10.5 becomes 10 and 11.5 becomes 12.
    out.iSize = qint16(RoundEven(m_size->size(f)));
    out.bBold = f.bold();
    out.bItalic = f.italic();
    out.bStrike = f.strikeOut();
    out.bUnderline = f.underline();
    out.lColor = m_colour;
    return out;
}

} // namespace velorin::designers::log
