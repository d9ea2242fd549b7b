#pragma once

#include <QDialog>
#include <QGroupBox>
#include <array>
#include <functional>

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

// The labels of the "Port Parameters" group differ from dialog to dialog:
// their names, the rate's mnemonic and which of them a click focuses.
enum class PortLabels {
    Advanced, // the rate label alone focuses its box
    Elecraft, // clicks do nothing
    Yaesu,    // every label focuses its box
};

// The "Port Parameters" group shared by the advanced dialogs.
class PortParameters : public QGroupBox
{
    Q_OBJECT

public:
    PortParameters(QWidget *parent, PortLabels labels);
    void load(const RigSetup &record);
    void store(RigSetup &record) const;

private:
    QComboBox *m_rate, *m_data, *m_stop, *m_parity;
    QCheckBox *m_dtr, *m_rts;
};

// "Yaesu Advanced Rig Settings": port parameters and the CW sideband.
// `applyToCurrent` gets the sideband at OK, whichever radio is being set.
class Dialog13 : public QDialog
{
    Q_OBJECT

public:
    Dialog13(RigSetup &record, std::function<void(const QString &)> applyToCurrent,
             QWidget *parent = nullptr);

private:
    RigSetup &m_record;
    PortParameters *m_port;
    QRadioButton *m_usb, *m_lsb;
};

// "Elecraft Advanced Rig Settings": port parameters, K2 filters and CW
// sideband. `applyToCurrent` gets the filter choices and the sideband at
// OK, whichever radio is being set.
class Dialog12 : public QDialog
{
    Q_OBJECT

public:
    Dialog12(RigSetup &record, bool k3,
             std::function<void(const QString &filters, const QString &sideband)> applyToCurrent,
             QWidget *parent = nullptr);

private:
    RigSetup &m_record;
    PortParameters *m_port;
    std::array<std::array<QRadioButton *, 4>, 4> m_filters{};
    std::array<QRadioButton *, 3> m_sideband{};
};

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
    PortParameters *m_port;
    QLineEdit *m_address;
    // Groups of three options: the four choices then the three defaults.
    std::array<std::array<QRadioButton *, 3>, 7> m_filters{};
};

} // namespace velorin::radio::config
