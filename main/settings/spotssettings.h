#pragma once

#include "main/settings/boundcontrols.h"
#include "main/spots/cluster/telnetnodes.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace velorin {
struct Globals;
}

namespace velorin::settings {

class SettingsPageTree;

// The packet-node server's TNC table and port, as the dialog reaches it.
struct TncServerAccess
{
    std::function<int()> size;
    std::function<QString(int row, int field)> data;
    std::function<int(const QString &model)> number;
    std::function<int(const QString &port, const QString &baud, const QString &parity,
                      const QString &data, const QString &stop)>
        initializePort;
    std::function<int(const QString &model)> setType;
};

struct SpotsSettingsServices
{
    TncServerAccess tnc;
    // The serial ports that the radio server lists.
    std::function<QStringList()> serialPorts;
    // The main window's alert pop-up.
    std::function<void(const QString &stations)> popMessage;
    // The full save of every global setting.
    std::function<void()> saveAll;
    // Message boxes (title "Velorin"); tests answer them.
    std::function<void(const QString &text, bool exclamation)> message;
    // The main window's help for the page in view.
    std::function<void()> showHelp;
};

// A port text without its ":" and " used" marks, for comparing ports.
QString BarePortName(const QString &port);
// The radio (0..3 for A..D) whose port is `port`, or -1.
int RadioHoldingPort(const Globals &g, const QString &port);

// "Spots Settings": the spot sources, the spot manager's look and the
// alert pop-up. OK stores the page values and saves every setting.
class SpotsSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    SpotsSettingsDialog(Globals &g, SpotsSettingsServices services, QWidget *parent = nullptr);

    // The TNC's line, edited by "TNC Port Advanced Settings".
    QString sTNCBaud, sTNCStop, sTNCData, sTNCParity;
    QString sTNCPort, sTNCModel;

    SettingsPageTree *pages() const { return m_pages; }
    cluster::TelnetNodeTable nodesOnPage() const;

    void accept() override;
    void done(int result) override;

    // "Advanced...": the dialog, shown modally; overridable by tests.
    std::function<void()> showAdvanced;

private:
    void buildPages();
    void setToolTips();
    void load();
    void fillPortList();
    void fillModelList();
    void setModelDefaults(const QString &model);
    void testPopup();
    QString popupInfoFromPage() const;
    void message(const QString &text, bool exclamation) const;

    Globals &m_g;
    SpotsSettingsServices m_s;
    SettingsPageTree *m_pages = nullptr;
    BoundControls m_bound;
    bool bLoading = true;
    bool m_closed = false;
    QString sSavedPopupInfo;
    std::array<std::array<QLineEdit *, 7>, 4> m_nodeBoxes{};
    std::array<QCheckBox *, 4> m_echo{};
    QRadioButton *m_classic = nullptr, *m_echoStyle = nullptr;
    QCheckBox *m_addLocalSpot = nullptr, *m_arrow = nullptr, *m_county = nullptr,
              *m_singleClick = nullptr, *m_hideUnderlines = nullptr, *m_fade = nullptr;
    QRadioButton *m_solid = nullptr, *m_outline = nullptr;
    QLineEdit *m_note = nullptr, *m_maxHours = nullptr, *m_releaseTime = nullptr,
              *m_myIsp = nullptr, *m_packetNode = nullptr;
    QComboBox *m_interval = nullptr, *m_port = nullptr, *m_model = nullptr, *m_style = nullptr,
              *m_hLines = nullptr, *m_continent = nullptr;
    QRadioButton *m_allSpots = nullptr, *m_liveSpots = nullptr, *m_ctlc = nullptr, *m_esc = nullptr;
    std::array<QCheckBox *, 7> m_destination{};
    QSlider *m_transparency = nullptr, *m_timeout = nullptr;
};

} // namespace velorin::settings
