#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <optional>

#include "main/logbook/stationrules.h"
#include "main/settings/station/modecopy.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;

namespace velorin {
struct Globals;
class RefusedLeavePress;
} // namespace velorin

namespace velorin::station {

// What OK tells the radio server, in the order it is told.
struct RadioStationSettings
{
    QString myCall;
    qint16 sidetone = 0;
    qint16 cwInterval = 0;
    qint16 fastCwInterval = 0;
    bool farnsworth = false;
    QString serialNumber;
    bool send0AsT = false; // the CW page's choice, kept by the server between set-ups
};

// How the dialog reaches the rest of the program and the operator. The
// operator's boxes are dialogs over the given parent unless overridden.
class StationSettingsLinks
{
public:
    virtual ~StationSettingsLinks() = default;
    // The callsign control.
    virtual QString gridLocator(const QVariant &longitude, const QVariant &latitude) = 0;
    virtual QString cqZone(const QString &call) = 0;
    virtual QString ituZone(const QString &call) = 0;
    virtual void setEqslParms(const QString &user, const QString &password) = 0;
    virtual void initPellum() = 0;
    // The radio server's six calls.
    virtual void tellRadio(const RadioStationSettings &settings) = 0;
    // Writes every global setting; false when that failed.
    virtual bool saveGlobalSettings() = 0;
    // Pane 7 of the main window's status bar shows the settings changed.
    virtual void markClockPane() = 0;
    // Hands a request to the station web site service (the web server's
    // queue); it can only while the web server is running.
    virtual bool canPostToService() = 0;
    virtual void postToService(const QString &address) = 0;
    // Opens a help topic of the program's help file.
    virtual void showHelp(const QString &topic) = 0;
    // The open RTTY and PSK windows, in window order; each carries the
    // property "bUnloadMe" (RTTY) or "bMMVARIExit" (PSK).
    virtual QList<QObject *> digitalWindows() = 0;

    // The operator's side: message boxes (title given), text input, file
    // picker.
    virtual QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon,
                                                const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons);
    virtual std::optional<QString> askText(QWidget *parent, const QString &prompt,
                                           const QString &preset);
    virtual QString openFile(QWidget *parent, const QString &title, const QString &folder,
                             const QString &filter);
    // The "QRZ Password" prompt over the dialog: what was typed on OK,
    // nothing on Cancel.
    virtual std::optional<QString> askQrzPassword(const QString &current, QWidget *parent) = 0;
};

// The Station Settings dialog: a tree of pages on the left, one page shown
// at a time. Each opening reads the current settings afresh; OK applies and
// stores them, Cancel and the close box store nothing.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    // `showThisPanel`: the page to start on, empty for the usual choice.
    frmOptions(Globals &g, std::unique_ptr<StationSettingsLinks> links,
               const QString &showThisPanel = {}, QWidget *parent = nullptr);
    ~frmOptions() override;

    // The page shown and the tree's selected key.
    QString currentPageKey() const;
    void ShowSettingsPage(const QString &key);

    // Leave checks of the call, latitude and longitude boxes: true when the
    // focus must stay.
    bool Text1_Validate();
    bool Text7_Validate();
    bool Text6_Validate();

    // Set by Cancel, cleared when the mouse crosses the dialog's background;
    // the opener hands it from one opening to the next.
    bool bCancelMe = false;
    // The password the QRZ password prompt handed back; the callbook pages'
    // password boxes take it and OK stores it.
    QString sPassword;
    void askQrzPassword();
    bool macrosChanged() const { return bMacrosChanged; }
    qint16 fastInterval() const { return m_fastInterval; }
    qint16 slowInterval() const { return m_slowInterval; }
    const ModeCopy &modeCopy() const { return m_modes; }
    bool emailTestRunning() const { return m_mailRunning; }

    // The page actions.
    void ComputeFromZip();
    void UpdateComputed();
    void SendTestEmail();
    void AddMode();
    void DeleteMode();
    // OK: checks, applies and stores, then closes; false when refused.
    bool Apply();
    // OK, Cancel and the close box: while the test e-mail is out the dialog
    // closes only after its answer has been shown.
    void done(int result) override;

signals:
    // The test e-mail's outcome: 0 sent, 1 not sent.
    void emailTestFinished(int result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPages();
    void load(const QString &showThisPanel);
    void loadModes();
    void loadAllLogs();
    void fillComputed();
    void applyCallbookControls(bool us);
    void ShowEnginePathControls();
    void engineClicked(int engine);
    void pickEnginePath();
    void pickMmvariPath();
    void pickTqslPath();
    void pickGoListPath();
    void speedBoxChanged(QLineEdit *box, QSpinBox *spin, qint16 &interval);
    void spinnerChanged(QLineEdit *box, int value, qint16 &interval);
    void modeSelected();
    void modeBoxEdited(ModeCopy::Field field, const QString &text);
    void fillModeBoxes(int row);
    bool refuse(const std::optional<Refusal> &r);
    // The key of the page that holds `control`; empty when none does.
    QString pageKeyOf(const QWidget *control) const;
    // The tree's selection moved to `key` without showing a page.
    void selectTreeNode(const QString &key);
    void tellDigitalWindows(int engine);
    bool writeLogList(const QStringList &selected, bool *tableFound);
    void setStored(const QString &key, const QVariant &value);
    QString stored(const QString &key, const QVariant &def) const;
    QMessageBox::StandardButton say(QMessageBox::Icon icon, const QString &title,
                                    const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    int engineChoice() const;
    // The e-mail page into the globals and the account into the store.
    void takeMailPage();
    void storeMailAccount(const QString &sslTrace);
    std::optional<QString> ask(const QString &prompt, const QString &preset);

    Globals &m_g;
    const std::unique_ptr<StationSettingsLinks> m_links;
    bool bLoading = true;
    bool bMacrosChanged = false;
    bool m_fillingModes = false;
    bool m_checking = false;
    RefusedLeavePress *m_refusedPress = nullptr;
    bool m_mailRunning = false;
    std::optional<int> m_closeAfterMail; // a close asked for while the test e-mail is out
    qint16 m_cwStep = 0;
    qint16 m_fastInterval = 0;
    qint16 m_slowInterval = 0;
    ModeCopy m_modes;
    int m_modeRow = -1;

    QTreeWidget *TreeV = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_emptyPage = nullptr;
    QHash<QString, QWidget *> m_frames;
    QHash<QString, QWidget *> m_controls;
    // Controls as the load left them: the checked boxes, and those whose
    // stored value OK keeps while they still show it.
    QHash<QString, QString> m_loadedTexts;
    QStringList m_loadedLogs; // the All Logs choice as loaded
    QString shownText(const char *name) const;
    bool asLoaded(const char *name) const;

    template <typename T> T *c(const char *name) const
    {
        return static_cast<T *>(m_controls.value(QLatin1String(name)));
    }
};

} // namespace velorin::station
