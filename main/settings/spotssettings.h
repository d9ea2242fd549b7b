#pragma once

#include "main/settings/boundcontrols.h"
#include "main/settings/settingspagetree.h"
#include "main/spots/cluster/telnetnodes.h"

#include <QDialog>
#include <array>
#include <memory>

class QButtonGroup;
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
class TncServerAccess
{
public:
    virtual ~TncServerAccess() = default;
    virtual int size() = 0;
    virtual QString data(int row, int field) = 0;
    virtual int number(const QString &model) = 0;
    virtual int initializePort(const QString &port, const QString &baud, const QString &parity,
                               const QString &data, const QString &stop) = 0;
    virtual int setType(const QString &model) = 0;
};

class SpotsSettingsServices : public SettingsDialogHost
{
public:
    virtual TncServerAccess &tnc() = 0;
    // The serial ports that the radio server lists.
    virtual QStringList serialPorts() = 0;
    // The main window's alert pop-up.
    virtual void popMessage(const QString &stations) = 0;
    // The full save of every global setting.
    virtual void saveAll() = 0;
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
    SpotsSettingsDialog(Globals &g, std::unique_ptr<SpotsSettingsServices> services,
                        QWidget *parent = nullptr);

    // The TNC's line, edited by "TNC Port Advanced Settings".
    QString sTNCBaud, sTNCStop, sTNCData, sTNCParity;
    QString sTNCPort, sTNCModel;

    SettingsPageTree *pages() const { return m_pages; }
    cluster::TelnetNodeTable nodesOnPage() const;

    void accept() override;
    void done(int result) override;

private:
    // "Advanced...": the dialog, shown modally.
    void showAdvanced();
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
    const std::unique_ptr<SpotsSettingsServices> m_s;
    SettingsPageTree *m_pages = nullptr;
    BoundControls m_bound;
    bool bLoading = true;
    bool m_closed = false;
    QString sSavedPopupInfo;
    // The node list as the load showed it (the own call filled in where a
    // node names none): OK keeps the stored list while the page shows it.
    cluster::TelnetNodeTable m_loadedNodes;
    std::array<std::array<QLineEdit *, 7>, 4> m_nodeBoxes{};
    std::array<QCheckBox *, 4> m_echo{};
    QRadioButton *m_classic = nullptr, *m_echoStyle = nullptr;
    QCheckBox *m_addLocalSpot = nullptr, *m_arrow = nullptr, *m_county = nullptr,
              *m_singleClick = nullptr, *m_hideUnderlines = nullptr, *m_fade = nullptr;
    QRadioButton *m_solid = nullptr, *m_outline = nullptr;
    QLineEdit *m_note = nullptr, *m_maxHours = nullptr, *m_releaseTime = nullptr,
              *m_myIsp = nullptr, *m_packetNode = nullptr;
    QComboBox *m_interval = nullptr, *m_port = nullptr, *m_model = nullptr, *m_style = nullptr,
              *m_hLines = nullptr;
    QButtonGroup *m_continent = nullptr; // ids: the continent numbers
    QRadioButton *m_allSpots = nullptr, *m_liveSpots = nullptr, *m_ctlc = nullptr, *m_esc = nullptr;
    std::array<QCheckBox *, 7> m_destination{};
    QSlider *m_transparency = nullptr, *m_timeout = nullptr;
};

} // namespace velorin::settings
