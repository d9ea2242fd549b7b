#pragma once

#include "main/modes/psk/psklogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace velorin::modes::psk {

// The PSK window's variables the dialog edits.
struct MmvariSettingsTarget
{
    int deviceIn = 0, deviceOut = 0;
    QString nameIn, nameOut;
    int uos = 1, diddle = 1;
};

// "MMVARI Settings": the PSK engine's sound devices, UOS and diddle. It
// stores nothing and talks to no engine: the window applies the choice.
class vlMVARI_Settings : public QDialog
{
    Q_OBJECT
public:
    vlMVARI_Settings(const MmvariSettingsTarget &target, const QList<SoundDevice> &inputs,
                     const QList<SoundDevice> &outputs, QWidget *parent = nullptr);

    // The choices written into the target (OK).
    void apply(MmvariSettingsTarget &target) const;

    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QCheckBox *CheckBoxPTT = nullptr, *CheckBoxDiddle = nullptr, *CheckBoxUOS = nullptr;
};

} // namespace velorin::modes::psk
