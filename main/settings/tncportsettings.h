#pragma once

#include <QDialog>

class QComboBox;

namespace velorin::settings {

class SpotsSettingsDialog;

// "TNC Port Advanced Settings": the TNC line's rate, data bits, stop bits
// and parity, edited in the open Spots Settings dialog's values.
class TncPortSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    TncPortSettingsDialog(SpotsSettingsDialog &spots, QWidget *parent = nullptr);

    void accept() override;

private:
    SpotsSettingsDialog &m_spots;
    QComboBox *m_rate, *m_data, *m_stop, *m_parity;
};

// "N", "E", "O" in either case to "none", "even", "odd"; anything else "none".
QString ParityCaption(const QString &letter);
// "none", "even", "odd" exactly to the letter; anything else nothing.
QString ParityLetter(const QString &caption);

} // namespace velorin::settings
