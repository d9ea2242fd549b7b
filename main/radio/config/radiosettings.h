#pragma once

#include <QDialog>
#include <QMessageBox>
#include <array>
#include <memory>

#include "main/radio/config/configserver.h"
#include "main/radio/config/radioconfigrules.h"

class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;
class QListWidget;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QSpinBox;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace velorin {
class RefusedLeavePress;
struct Globals;
} // namespace velorin

namespace velorin::radio::config {

class AntennaGrids;

// What the window needs of the main window.
class Form61Hooks
{
public:
    virtual ~Form61Hooks() = default;
    virtual void assignCurrentRig(const QString &letter) = 0;
    virtual int setUpRig() = 0;
    virtual bool saveSettings() = 0;
    virtual void clearRigFault() = 0;
    virtual void reapplyKeying() = 0; // the current radio's keying, at close
    virtual void resetRotorPorts() = 0;
    virtual QString myCall() = 0; // sent by the WinKeyer test ("V" when empty)
    // Shows a message over `parent`; answers the button pressed. A message
    // box unless overridden.
    virtual QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::Icon icon);
    // The antenna database (empty: the grids stay empty).
    virtual QString antennasPath() = 0;
    // Opens the help at a topic (the Help button).
    virtual void showHelp(const QString &topic) = 0;
    // The serial ports there are now: asked at every rebuild of the port
    // lists, so an adapter plugged in meanwhile shows.
    virtual QStringList serialPorts() = 0;
};

// The "Radio and Antenna Settings" window: a tree of pages for radios A to D,
// the options for all radios, antennas and rotors, WinKeyer and band relay.
// The pages reach the radio set-up records only at OK.
class Form61 : public QDialog
{
    Q_OBJECT

public:
    Form61(Globals &g, ConfigServer &server, QStringList parallelPorts,
           std::unique_ptr<Form61Hooks> hooks, QWidget *parent = nullptr);
    ~Form61() override;

    // The page the window opens on ("Radio A Radio" when empty).
    static QString &sShowThisPanel();

    QString sRigBeingSet;
    QString sRigNameBeingSet;

    void ShowPanel(const QString &key);
    // Selects the first entry equal to `value`, ignoring case.
    static void SelectComboText(QComboBox *combo, const QString &value);
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The serial values a model choice proposes, kept until OK.
    struct SerialValues
    {
        QString baud, parity, bits, stop;
        bool pending = false;
    };
    const SerialValues &pendingSerial(int radio) const { return m_radio[radio].serial; }

private:
    struct Radio
    {
        QListWidget *manufacturer = nullptr, *model = nullptr;
        QComboBox *port = nullptr;
        QLineEdit *ip = nullptr, *ipPort = nullptr;
        QLabel *ipLabel = nullptr, *ipPortLabel = nullptr, *portLabel = nullptr;
        QPushButton *advanced = nullptr;
        QLineEdit *name = nullptr;
        QComboBox *keyer = nullptr, *keyPort = nullptr;
        QRadioButton *dtr = nullptr, *rts = nullptr;
        QPushButton *test = nullptr;
        QLineEdit *pitch = nullptr;
        QSpinBox *pitchSpin = nullptr;
        QCheckBox *cwOff = nullptr, *sMeter = nullptr;
        QLineEdit *amplifier = nullptr, *power = nullptr;
        std::array<QRadioButton *, 6> ptt{};
        QComboBox *pttPort = nullptr, *pttSerial = nullptr;
        QLabel *pttPortLabel = nullptr, *pttDelayLabel = nullptr;
        QLineEdit *pttDelay = nullptr;
        QSpinBox *pttSpin = nullptr;
        QLineEdit *customPtt = nullptr;
        QString currentPort;
        // The keying and PTT ports as the load showed them.
        QString shownKeyPort, shownPttPort;
        SerialValues serial;
        std::array<QGroupBox *, 5> dependentPages{};
    };

    void buildTree();
    QGroupBox *addPage(const QString &key);
    void buildRadioPages(int r);
    void buildAllRadiosPages();
    void buildLptPage();
    void buildAntennaGrids();
    QStringList rotorPortChoices() const;
    void buildPstRotatorPage();
    void storePstRotator();
    void buildWinKeyerPages();
    void fillWinKeyerPages(const QString &text);
    QString winKeyerText() const;
    void testWinKeyer();
    void testBandRelay();
    void load();
    void fillPortLists();
    void arrangeRadioPanels();
    void manufacturerClicked(int r);
    void modelClicked(int r);
    void portVisibility(int r);
    // The radio's port as its list shows it now, and every list rebuilt
    // so their " used" marks follow.
    void takePortChoice(int r);
    void keyerChosen(int r);
    void keyPortChosen(int r);
    void pttChosen(int r);
    // The PTT page's parallel-port list, delay box and spinner with their labels.
    static QList<QWidget *> pttParallelControls(const Radio &x);
    void advancedClicked(int r);
    void setUpCWKeying(const QString &letter);
    void okClicked();
    void helpClicked();
    QString selectedKey() const;
    QMessageBox::StandardButton say(const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    Globals &m_g;
    ConfigServer &m_server;
    QStringList m_serialPorts, m_parallelPorts;
    const std::unique_ptr<Form61Hooks> m_hooks;
    bool m_loading = true;
    QTreeWidget *m_tree = nullptr;
    QVBoxLayout *m_pageArea = nullptr;
    QList<QGroupBox *> m_pages;
    std::array<Radio, 4> m_radio;
    QCheckBox *m_dualRx = nullptr, *m_cwr = nullptr;
    QLineEdit *m_refresh = nullptr;
    QRadioButton *m_relayNone = nullptr, *m_relayTopTen = nullptr;
    QComboBox *m_relayPort = nullptr;
    QListWidget *m_relayBands = nullptr;
    std::array<QLineEdit *, 6> m_pstBoxes{};
    // Each box's text as loaded, and whether its key was stored then.
    std::array<QString, 6> m_pstShown{};
    std::array<bool, 6> m_pstStored{};
    AntennaGrids *m_antennaGrids = nullptr;
    RefusedLeavePress *m_refusedPress = nullptr;
    bool m_rotorsEdited = false; // the rotor grid changed a row
    struct WinKeyerControls
    {
        QLineEdit *minWpm = nullptr;
        QSlider *weight = nullptr, *ratio = nullptr;
        QComboBox *mode = nullptr, *hang = nullptr, *tone = nullptr;
        QCheckBox *swap = nullptr;
        std::array<QRadioButton *, 6> output{};
    } m_wk;
};

} // namespace velorin::radio::config
