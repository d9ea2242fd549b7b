#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "main/core/globalsettings.h"

class QMdiArea;
class QMediaPlayer;
class QAudioOutput;

namespace velorin::platform {
class ScreenSaverInhibitor;
}

namespace velorin {

struct Globals;
class SettingsStore;

// The main window: an MDI frame that holds the program's child windows.
class MDIForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit MDIForm1(Globals &g, QWidget *parent = nullptr);
    ~MDIForm1() override;

    // The load: start values, settings, quick-filter flags, screen saver.
    void load();

    bool SaveGlobalSettings();
    MainWindowPlacement placement() const;

    // Stored message n (function key n): CW text in CW modes, the voice file
    // in phone modes.
    void SendStoredMessage(qint32 message);
    void SendStoredMessageF1(qint16 shift);

    // The radio control's CW sender; until a radio is set up nothing is sent.
    std::function<void(qint16 message, qint16 shift)> sendCwMacro;

    QMdiArea *mdiArea() const { return m_mdi; }
    bool isScreenSaverInhibited() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void sendStoredMessage(qint32 message, qint16 shift);
    void applyPlacement(const MainWindowPlacement &p);
    void prepareDatabases();
    void DisableScreenSaver();
    void EnableScreenSaver();

    Globals &m_g;
    QMdiArea *m_mdi = nullptr;
    QMediaPlayer *m_mp31 = nullptr;
    QAudioOutput *m_audioOut = nullptr;
    std::unique_ptr<platform::ScreenSaverInhibitor> m_screenSaver;
};

} // namespace velorin
