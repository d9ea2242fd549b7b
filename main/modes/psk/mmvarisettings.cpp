/*
 * Builds the settings dialog from a target and two device lists, and hands the choices back on
 * request. The constructor only reads the target; apply() is where it is changed, so a caller that
 * skips apply() keeps its settings as they were. Each combo entry carries the device name as its
 * text and the device number as its data, which lets apply() recover both without seeing the lists
 * again.
 */
#include "main/modes/psk/mmvarisettings.h"

#include "main/core/tracelog.h"
#include "main/core/widgets/okcancelrow.h"
#include "main/modes/digital/modemframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin::modes::psk {

vlMVARI_Settings::vlMVARI_Settings(const MmvariSettingsTarget &target,
                                   const QList<SoundDevice> &inputs,
                                   const QList<SoundDevice> &outputs, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("vlMVARI_Settings"));
    setWindowTitle(QStringLiteral("MMVARI Settings"));
    auto *rtty = new QGroupBox(QStringLiteral("RTTY"), this);
    rtty->setObjectName(QStringLiteral("GroupBoxRTTY"));
    CheckBoxPTT = new QCheckBox(QStringLiteral("Use PTT for Transmit"), rtty);
    CheckBoxDiddle = new QCheckBox(QStringLiteral("Diddle LTRS/Break"), rtty);
    CheckBoxUOS = new QCheckBox(QStringLiteral("UOS"), rtty);
    CheckBoxPTT->setObjectName(QStringLiteral("CheckBoxPTT"));
    CheckBoxDiddle->setObjectName(QStringLiteral("CheckBoxDiddle"));
    CheckBoxUOS->setObjectName(QStringLiteral("CheckBoxUOS"));
    auto *checks = new QVBoxLayout(rtty);
    checks->addWidget(CheckBoxPTT);
    checks->addWidget(CheckBoxDiddle);
    checks->addWidget(CheckBoxUOS);
    auto *sound = new QGroupBox(QStringLiteral("Sound Card"), this);
    sound->setObjectName(QStringLiteral("GroupBoxSound"));
    Combo1 = new QComboBox(sound);
    Combo2 = new QComboBox(sound);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2->setObjectName(QStringLiteral("Combo2"));
    auto *lists = new QFormLayout(sound);
    lists->addRow(QStringLiteral("Input"), Combo1);
    lists->addRow(QStringLiteral("Output"), Combo2);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("PushButtonOK"));
    cancel->setObjectName(QStringLiteral("PushButtonCancel"));
    auto *buttons = OkCancelRow(this, ok, cancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(rtty);
    all->addWidget(sound);
    all->addLayout(buttons);

    // fldigi keeps its own sound devices and has no PSK diddle or UOS: the
    // choices are kept and stored, and greyed.
    MarkNotCarriedByFldigi(*CheckBoxDiddle, CheckBoxDiddle->text());
    MarkNotCarriedByFldigi(*CheckBoxUOS, CheckBoxUOS->text());
    MarkNotCarriedByFldigi(*Combo1, QStringLiteral("Sound input"));
    MarkNotCarriedByFldigi(*Combo2, QStringLiteral("Sound output"));
    // Only 1 ticks a box. A target holding 2 shows unticked, and apply() then writes it back as 0.
    CheckBoxUOS->setChecked(target.uos == 1);
    CheckBoxDiddle->setChecked(target.diddle == 1);
    // Entries go in list order, so a position in the device list is also the combo index; the
    // selection below depends on that.
    const auto fill = [](QComboBox *box, const QList<SoundDevice> &devices, const char *trace) {
        for (const SoundDevice &d : devices) {
            box->addItem(d.name, d.number);
            DebugTrace(QString::fromLatin1(trace) + d.name + QStringLiteral(" number: ") +
                       QString::number(d.number));
        }
    };
    fill(Combo1, inputs, "vlMVARI Device IN combo item: ");
    fill(Combo2, outputs, "vlMVARI Device OUT combo item: ");
    // Runs after the filling, since an index can only select an entry that is there. The empty
    // case is tested here because the index functions return 0 even for an empty list; -1 leaves
    // nothing selected.
    Combo1->setCurrentIndex(inputs.isEmpty() ? -1 : DialogInputIndex(inputs, target.nameIn));
    Combo2->setCurrentIndex(outputs.isEmpty() ? -1 : DialogOutputIndex(outputs, target.nameOut));
}

void vlMVARI_Settings::apply(MmvariSettingsTarget &target) const
{
    // With nothing selected the target keeps its earlier name and number; reading the combo anyway
    // would overwrite them with an empty name and 0, which is a valid device number. Input and
    // output are judged separately, so one can change while the other stays.
    if (Combo1->currentIndex() >= 0) {
        target.nameIn = Combo1->currentText();
        target.deviceIn = Combo1->currentData().toInt();
        DebugTrace(QStringLiteral("vlMVARI Device IN = ") + QString::number(target.deviceIn));
    }
    if (Combo2->currentIndex() >= 0) {
        target.nameOut = Combo2->currentText();
        target.deviceOut = Combo2->currentData().toInt();
        DebugTrace(QStringLiteral("vlMVARI Device OUT = ") + QString::number(target.deviceOut));
    }
    target.uos = CheckBoxUOS->isChecked() ? 1 : 0;
    target.diddle = CheckBoxDiddle->isChecked() ? 1 : 0;
}

} // namespace velorin::modes::psk
