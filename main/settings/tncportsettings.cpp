#include "main/settings/tncportsettings.h"

#include "main/core/widgets/labelclickfocus.h"
#include "main/core/widgets/okcancelrow.h"
#include "main/core/widgets/typedlist.h"
#include "main/settings/spotssettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace velorin::settings {

QString ParityCaption(const QString &letter)
{
    const QString l = letter.toLower();
    if (l == QLatin1String("e"))
        return QStringLiteral("even");
    if (l == QLatin1String("o"))
        return QStringLiteral("odd");
    return QStringLiteral("none");
}

QString ParityLetter(const QString &caption)
{
    if (caption == QLatin1String("none"))
        return QStringLiteral("N");
    if (caption == QLatin1String("even"))
        return QStringLiteral("E");
    if (caption == QLatin1String("odd"))
        return QStringLiteral("O");
    return QString();
}

TncPortSettingsDialog::TncPortSettingsDialog(SpotsSettingsDialog &spots, QWidget *parent)
    : QDialog(parent), m_spots(spots)
{
    setWindowTitle(QStringLiteral("TNC Port Advanced Settings"));
    auto *form = new QFormLayout(this);
    auto list = [this, form](const char *name, const char *label, const QStringList &items) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->addItems(items);
        KeepTypedText(box);
        auto *caption = new QLabel(QString::fromLatin1(label), this);
        caption->setBuddy(box);
        form->addRow(caption, box);
        return box;
    };
    m_rate = list("Combo3", "&Rate",
                  {"1200", "2400", "4800", "9600", "19200", "28800", "38400", "57600", "115200"});
    // Only the rate label takes the focus on a click, as designed.
    FocusBuddyOnClick(qobject_cast<QLabel *>(form->labelForField(m_rate)));
    m_data = list("Combo6", "&Data bits", {"7", "8"});
    m_stop = list("Combo4", "&Stop bits", {"1", "2"});
    m_parity = list("Combo5", "&Parity", {"none", "odd", "even"});
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    UseOwnButtonCaptions(*buttons);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);

    m_rate->setEditText(spots.sTNCBaud);
    m_stop->setEditText(spots.sTNCStop);
    m_data->setEditText(spots.sTNCData);
    m_parity->setEditText(ParityCaption(spots.sTNCParity));
    resize(4650 / 15, 3240 / 15);
}

void TncPortSettingsDialog::accept()
{
    m_spots.sTNCBaud = m_rate->currentText();
    m_spots.sTNCData = m_data->currentText();
    m_spots.sTNCStop = m_stop->currentText();
    if (const QString letter = ParityLetter(m_parity->currentText()); !letter.isEmpty())
        m_spots.sTNCParity = letter;
    QDialog::accept();
}

} // namespace velorin::settings
