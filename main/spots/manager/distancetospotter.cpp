/*
 * The dialog turns a condition string into a radio button and a number, and back again. The
 * constructor parses the value handed in and settles what Cancel will return; accept() checks the
 * number, settles the spotter look-up switch and only then stores the new string. Both read
 * numbers through LeadingValue, and message boxes pass through question().
 */
#include "main/spots/manager/distancetospotter.h"

#include "main/core/globals.h"
#include "main/core/widgets/programmessage.h"
#include "main/spots/manager/managerlogic.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velorin::spots::manager {

Form73::Form73(Globals &g, const QString &carry, QWidget *parent)
    : QDialog(parent), m_g(g), m_carry(carry)
{
    setObjectName(QStringLiteral("Form73"));
    setWindowTitle(QStringLiteral("Distance to Spotter"));
    auto *grid = new QGridLayout(this);
    m_option2 = new QRadioButton(QStringLiteral("Minimum distance to spotter  (>)"), this);
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_option1 = new QRadioButton(QStringLiteral("Maximum distance to spotter  (<)"), this);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_text1 = new QLineEdit(QStringLiteral("5000"), this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_check1 = new QCheckBox(QStringLiteral("Spotter Lookup On"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    grid->addWidget(m_option2, 0, 0, 1, 2);
    grid->addWidget(m_option1, 1, 0, 1, 2);
    grid->addWidget(m_text1, 2, 0);
    grid->addWidget(m_label2, 2, 1);
    grid->addWidget(m_check1, 3, 0, 1, 2);
    grid->addWidget(ok, 4, 0);
    grid->addWidget(cancel, 4, 1);
    connect(ok, &QPushButton::clicked, this, &Form73::accept);
    connect(cancel, &QPushButton::clicked, this, &Form73::reject);

    m_check1->setChecked(m_g.LookupSwitches.LookupSpotter());
    const QString v = carry;
    // The text is set only while tool tips are switched on, so the field otherwise stays without
    // one.
    const auto tip = [this](const char *text) {
        if (m_g.DisplayToolTips)
            m_text1->setToolTip(QLatin1String(text));
    };
    // Opened with a value: it shows, and Cancel hands nothing back.
    if (LeadingValue(v) > 0) {
        // A plain number is shown as a maximum, so opening with 5000 and pressing OK returns
        // "<5000".
        m_text1->setText(v);
        m_carry.clear();
        m_option1->setChecked(true);
        tip("Maximum distance to spotter (mi or km)");
    } else if (v.contains(QLatin1Char('>')) || v.contains(QLatin1Char('<'))) {
        // Only the presence of the sign is tested, and '>' wins if both occur; mid(1) then drops
        // the first character, so ">5000" shows 5000 with the minimum chosen. A value with neither
        // form leaves the default 5000, no option checked and m_carry untouched, so Cancel returns
        // it as it came.
        const bool min = v.contains(QLatin1Char('>'));
        // Every digit the value holds: the default six would turn 1234567
        // into 1.23457e+06 and 12.3456789 into 12.3457.
        m_text1->setText(QString::number(LeadingValue(v.mid(1)), 'g', 15));
        m_carry.clear();
        (min ? m_option2 : m_option1)->setChecked(true);
        tip(min ? "Minimum distance to spotter (mi or km)"
                : "Maximum distance to spotter (mi or km)");
    }
    m_label2->setText(m_g.KM ? QStringLiteral("km") : QStringLiteral("miles"));
}

QMessageBox::StandardButton Form73::question(const QString &text, QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons)
{
    // A handler that has been set replaces the box entirely, so nothing modal opens.
    if (ask)
        return ask(text, icon, buttons);
    return ShowProgramMessage(this, icon, text, buttons);
}

void Form73::accept()
{
    // Zero, negative and empty input keeps the dialog open with the cursor back in the field.
    if (LeadingValue(m_text1->text()) <= 0) {
        question(QStringLiteral("Invalid distance found. Enter number greater than 0."),
                 QMessageBox::Warning, QMessageBox::Ok);
        m_text1->setFocus();
        return;
    }
    // The typed text itself is carried on, not the parsed number. With neither option checked it
    // gets no sign: 5000 stays "5000", while the minimum makes it ">5000".
    QString value = m_text1->text().trimmed();
    if (m_option2->isChecked())
        value.prepend(QLatin1Char('>'));
    else if (m_option1->isChecked())
        value.prepend(QLatin1Char('<'));
    if (m_check1->isChecked()) {
        m_g.LookupSwitches.setLookupSpotter(true);
    } else {
        // An unchecked box is asked about once more: Yes turns the look-up on all the same, No
        // turns it off, and Cancel returns to the dialog before the switch or m_carry has changed.
        const QMessageBox::StandardButton b = question(
            QStringLiteral("Do you want to turn Spotter Distance Lookup on?"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (b == QMessageBox::Cancel)
            return;
        m_g.LookupSwitches.setLookupSpotter(b == QMessageBox::Yes);
    }
    // Stored last, so that an attempt broken off above leaves carry() as the constructor set it.
    m_carry = value;
    QDialog::accept();
}

} // namespace velorin::spots::manager
