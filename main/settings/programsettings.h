#pragma once

#include "main/settings/boundcontrols.h"
#include "main/settings/outsidewindows.h"
#include "main/settings/settingspagetree.h"

#include <QDialog>
#include <QUrl>
#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace velorin {
struct Globals;
class PhoneLinkState;
class WindowOpener;
} // namespace velorin

namespace velorin::settings {

class BackgroundPreview;

class SettingsPageTree;

// Program Settings' working copy of one window's font.
struct FontChoice
{
    QString name;
    qint16 size = 0;
    bool bold = false;
    bool italic = false;
    bool changed = false;
};

// "Font 10 Bold Italic" as the "Fonts" page describes a font.
QString FontDescription(const FontChoice &f);

// "SpeakControl" from the chosen announcement tokens: "|" then each token
// followed by "|".
QString SpeakControlText(const QStringList &tokens);

// "SMeterCalibrationMobile" with the S9 point (`s9`) or the S9+40 point
// replaced by `raw`.
QString WithSMeterPoint(const QString &calibration, qint32 raw, bool s9);

class ProgramSettingsServices : public SettingsDialogHost
{
public:
    // The phone link: starts its listener on the port (the main window's
    // startMobile hook).
    virtual void setMobile(qint32 port) = 0;
    // Whether that listener is up (null: no phone link); OK with "Auto
    // Connect" tries once more when it is not.
    virtual const PhoneLinkState *mobileState() = 0;
    // The web and cluster server's live status.
    virtual void setLiveStatus(bool live) = 0;
    virtual void applySkin(qint32 skinIndex) = 0;
    // A GET to the station site service; the body, empty on any failure.
    virtual QString httpGet(const QUrl &url) = 0;
    virtual QStringList audioInputs() = 0;
    // Starts an outside program's command line without a shell.
    virtual bool startProgram(const QString &commandLine) = 0;
    // The main window's background and command bars after OK.
    virtual void refreshMainWindow() = 0;
    // Moves open windows between the main frame and their twins (null: none).
    virtual WindowOpener *opener() = 0;
    // An existing file chosen by the operator over `parent`, empty after
    // Cancel: a file dialog unless overridden.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &filter,
                             const QString &folder);
    // "Specify Backup Folder" for the periodic (1) or exit (2) folder, now
    // `current`; nothing after Cancel. A folder dialog over `parent` unless
    // overridden.
    virtual std::optional<QString> chooseBackupFolder(QWidget *parent, qint32 request,
                                                      const QString &current);
    // Speaks a text at once ("Preview" of the greeting).
    virtual void speak(const QString &text) = 0;
    // Writes the MixW path into the logbook's first log row.
    virtual void storeMixWPath(const QString &path) = 0;
    // The radio server's copy of "No Rig Timeout", kept between set-ups.
    virtual void setNoRigTimeout(bool off) = 0;
};

// "Program Settings": the program-wide options on pages chosen from a tree.
// OK checks the outside programs first, then applies every page.
class ProgramSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    ProgramSettingsDialog(Globals &g, std::unique_ptr<ProgramSettingsServices> services,
                          const QString &showThisPanel = {}, QWidget *parent = nullptr);

    QString sBackupLogAutoPath, sBackupLogShutdownPath;
    // "https://" and the station site's host; tests point it elsewhere.
    QString siteBase;

    SettingsPageTree *pages() const { return m_pages; }
    FontChoice &font(int row) { return m_fonts[size_t(row)]; }

    void accept() override;

    void testPortForwarding();
    void applySkin();
    void updateSiteField(const QString &field, const QString &data);

private:
    void buildPages();
    void load(const QString &showThisPanel);
    void showFontDescriptions();
    void pickFont(int row);
    void testProgram(int program);
    void browseProgram(int row);
    void browsePicture();
    void showBackgroundPicture();
    void previewGreeting();
    QString chooseFile(const QString &title, const QString &filter, const QString &folder);
    QString programProblem() const;
    QString portProblem() const;
    void message(const QString &text, bool exclamation) const;
    QString httpGet(const QUrl &url) const;

    Globals &m_g;
    const std::unique_ptr<ProgramSettingsServices> m_s;
    SettingsPageTree *m_pages = nullptr;
    BoundControls m_bound;
    std::array<FontChoice, 6> m_fonts;
    std::array<QLineEdit *, 6> m_fontBoxes{};
    qint16 m_periodicMode = 1, m_exitMode = 1;
    std::array<QRadioButton *, 3> m_frequency{};
    QCheckBox *m_stereo = nullptr, *m_forceOrlimb = nullptr, *m_devel = nullptr,
              *m_velorinLive = nullptr, *m_displayImage = nullptr, *m_mobileEnabled = nullptr,
              *m_disconnectAlert = nullptr, *m_pwdProt = nullptr, *m_autoConnect = nullptr,
              *m_dxAtlasEnabled = nullptr;
    QComboBox *m_audio = nullptr, *m_skin = nullptr, *m_listenOn = nullptr;
    QListWidget *m_howOften = nullptr;
    QRadioButton *m_periodicInteractive = nullptr, *m_periodicSilent = nullptr,
                 *m_exitInteractive = nullptr, *m_exitSilent = nullptr, *m_scale = nullptr,
                 *m_actual = nullptr, *m_local = nullptr, *m_utc = nullptr, *m_s9 = nullptr,
                 *m_s940 = nullptr;
    QLineEdit *m_periodicPath = nullptr, *m_exitPath = nullptr, *m_picture = nullptr,
              *m_port = nullptr, *m_myIp = nullptr, *m_pairingCode = nullptr, *m_greeting = nullptr,
              *m_dxAtlas = nullptr, *m_mixw = nullptr;
    std::array<QLineEdit *, 3> m_programs{}, m_programTips{};
    std::array<QCheckBox *, 3> m_programEnabled{};
    QLabel *m_lanIp = nullptr;
    BackgroundPreview *m_preview = nullptr;
    QPlainTextEdit *m_report = nullptr;
    std::array<QCheckBox *, OutsideChoiceCount> m_outside{};
    QList<QPair<QCheckBox *, QString>> m_voice;
    // The phone-link keys as they stood at opening: Cancel puts them back.
};

} // namespace velorin::settings
