/*
 * Lets the operator edit the font size and bold flag held in the shared BandSpotterDrawing
 * settings. The constructor fills the controls from those settings, and nothing is written back
 * until OK runs apply(); Cancel just closes the dialog.
 */
#include "main/spots/tracker/bandspotterfonts.h"

#include "main/core/globals.h"
#include "main/core/widgets/namedchild.h"
#include "main/spots/tracker/bandspotterlogic.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velorin::radio::tracker {

Dialog30::Dialog30(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("Dialog30"));
    setWindowTitle(QStringLiteral("Band Spotter Fonts"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Size"), this), 0, 0);
    FlatEdit1 = new QLineEdit(QString::number(m_g.BandSpotterDrawing.fontSize()), this);
    FlatEdit1->setObjectName(QStringLiteral("FlatEdit1"));
    grid->addWidget(FlatEdit1, 0, 1);
    CheckBox1 = NamedChild<QCheckBox>("CheckBox1", "Bold   ", this);
    CheckBox1->setChecked(m_g.BandSpotterDrawing.fontBold());
    grid->addWidget(CheckBox1, 1, 1);
    okButton = NamedChild<QPushButton>("Command1", "OK", this);
    okButton->setDefault(true);
    cancelButton = NamedChild<QPushButton>("Command2", "Cancel", this);
    grid->addWidget(okButton, 2, 0);
    grid->addWidget(cancelButton, 2, 1);
    // The settings are stored before accept() ends the dialog, so code that waits for its result
    // already reads the new values.
    connect(okButton, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void Dialog30::apply()
{
    // An empty or unreadable size would make the labels vanish: keep the old one.
    if (const auto size = FontSizeFromText(FlatEdit1->text()))
        m_g.BandSpotterDrawing.setFontSize(*size);
    // Bold is stored even when the size was refused, and the dialog closes either way.
    m_g.BandSpotterDrawing.setFontBold(CheckBox1->isChecked());
}

} // namespace velorin::radio::tracker
