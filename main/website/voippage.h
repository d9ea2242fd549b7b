#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSlider;
class QWidget;

namespace velorin::website {

class LiveSettingsContext;

// A VoIP port as typed: a whole number 1 to 65535, else nothing.
std::optional<int> VoipPort(const QString &text);

// "Audio VoIP": VoIP on or off and each radio's call devices and levels,
// stored the moment they change; the VoIP port, stored at the close.
class VoipPage : public QObject
{
    Q_OBJECT
public:
    VoipPage(LiveSettingsContext &ctx, QWidget *page);

    // FillVoIPPage.
    void FillVoIPPage();
    // The load's port (the setting "VoIPPort").
    void loadPort();
    // The close: the port, when the load filled it or the operator typed it,
    // and it is a port.
    void storeOnClose() const;
    // GetOption on the radio options: the first chosen, 0 when none.
    int GetOption() const;

    void showRadio(int radio);

private:
    int shownRadio();
    void store(const char *key, int radio, int value) const;

    LiveSettingsContext &m_ctx;
    std::array<QRadioButton *, 4> m_radio{};
    QButtonGroup *m_radios;
    QComboBox *m_in, *m_out;
    QSlider *m_inLevel, *m_outLevel;
    QCheckBox *m_enable;
    QLineEdit *m_port;
    QString m_lastGoodPort;
    bool m_portLoaded = false;
};

} // namespace velorin::website
