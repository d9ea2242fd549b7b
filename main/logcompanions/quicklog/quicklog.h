#pragma once

#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/windowswitchfocus.h"
#include "main/logcompanions/quicklog/quicklogrow.h"
#include "main/logcompanions/quicklog/quicklogservices.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace velorin {

struct Globals;

namespace quicklog {

// The Quick Log: logs one contact at a time from seven boxes while it
// follows the clock, the radio's band and mode and the focus call. One
// widget for the child window (Form65) and its outside twin (Form81); what
// differs follows the host it is shown in.
class Form65 : public QWidget, private WindowKeys
{
    Q_OBJECT

public:
    Form65(Globals &g, std::unique_ptr<QuickLogServices> services, QWidget *parent = nullptr);
    ~Form65() override;

    // 1 vertical with labels, 2 vertical, 3 horizontal with labels, 4 horizontal.
    qint16 LayoutStyle = 0;
    // The call box changed since the start time was last taken.
    bool CallEdited = false;
    QString ShownFocusCall, ShownMode, ShownBand, ShownTime, ShownDate;
    // The start of the contact taken when the call box was left, as MainLog
    // keeps times (UTC); never cleared.
    QString StartTimeText;
    QString LastSavedCall;

    // Shown outside the main window (the twin).
    bool outsideTwin() const;
    QWidget *hostWindow() const;
    QString caption() const { return windowTitle(); }

    void Timer1_Timer();
    void showFocusCall(const QString &call);
    void Command1_Click();
    enum class SaveResult { Stored, Cancelled, Failed };
    SaveResult SaveQuickLogEntry(const std::optional<CallbookRecord> &callbook);
    void finishSave(const std::optional<CallbookRecord> &callbook);
    void finishPendingSave(const std::optional<CallbookRecord> &callbook);
    void ArrangeQuickLog();
    void ApplyDefaultRst();
    void CaptureStartTime();
    // A tool of the layout menu clicked, by its name.
    void layoutToolClicked(const QString &tool);

    QMenu *puFormat() const { return m_format; }
    QTimer *Timer1() const { return m_timer; }
    // The call box shows a call just logged (not the white of an edit).
    bool callLogged() const { return m_callLogged; }
    qint64 lastSavedId() const { return m_lastSavedId; }

signals:
    void contactSaved(qint64 id);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;

private:
    void buildControls();
    // Pixels of a design size or place in twips, grown with this desktop's font.
    QSize px(const QSize &twips) const;
    QPoint px(const QPoint &twips) const;
    void Form_Load();
    void Form_Activate();
    void FillModeList();
    void placeHost();
    void applyTabOrder();
    void setCaption(const QString &text);
    int message(const QString &text, int icon, int buttons);
    void Calltext_Change();
    void callSpaceReleased();
    void setCallLogged(bool logged);
    bool keyDown(qint16 code, qint16 shift);
    bool keyUp(qint16 code, qint16 shift);
    QDateTime startOfContact();
    std::optional<qint16> bearingTo(const QString &call);
    QuickLogEntity resolveEntity(const QString &call, QString *prefixCountry);
    void addLocalSpot();
    void countForBackup();

    Globals &m_g;
    const std::unique_ptr<QuickLogServices> m_s;
    QLineEdit *m_call = nullptr;
    // The call box keeps the focus while another window is active.
    WindowSwitchFocus m_switchFocus;
    QLineEdit *m_time = nullptr;
    QLineEdit *m_date = nullptr;
    QComboBox *m_band = nullptr;
    QComboBox *m_mode = nullptr;
    QLineEdit *m_hisRst = nullptr;
    QLineEdit *m_myRst = nullptr;
    QPushButton *m_save = nullptr;
    QHash<QString, QWidget *> m_controls;
    QMenu *m_format = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_sinceSave;
    // The design's twips were measured for a smaller font: lengths and places
    // grow by these, across and down, so that each caption and box shows whole.
    double m_scaleX = 1.0, m_scaleY = 1.0;
    bool m_loaded = false;
    bool m_closed = false;
    bool m_callLogged = false;
    bool m_savePending = false;              // a save waits for its look-up
    std::optional<QString> m_focusAfterSave; // a spot's call handed over meanwhile
    qint64 m_lastSavedId = -1;
};

} // namespace quicklog
} // namespace velorin
