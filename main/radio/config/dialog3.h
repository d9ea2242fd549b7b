#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QGroupBox;

namespace velorin {
struct RigSetup;
}

namespace velorin::radio::config {

// The parity shown for a stored letter ("n", "e", "o" in any case).
QString ParityShown(const QString &stored);
// The letter stored for a shown parity; empty when the text names none.
QString ParityStored(const QString &shown);

// "Advanced Port and Radio Settings": the serial parameters, CI-V address and
// filter preferences of one radio's record, written at OK only.
class Dialog3 : public QDialog
{
    Q_OBJECT

public:
    // `showAddress`: the address group is shown (Icom-style radios), with
    // `defaultAddress` as the normal address; `filtersEnabled`: false for
    // radios whose filters are fixed.
    Dialog3(RigSetup &record, bool showAddress, const QString &defaultAddress, bool filtersEnabled,
            QWidget *parent = nullptr);

private:
    void store();

    RigSetup &m_record;
    QComboBox *m_rate, *m_data, *m_stop, *m_parity;
    QCheckBox *m_dtr, *m_rts;
    QLineEdit *m_address;
    // Groups of three options: the four choices then the three defaults.
    std::array<std::array<QRadioButton *, 3>, 7> m_filters{};
};

} // namespace velorin::radio::config
