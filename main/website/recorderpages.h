#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTimer;
class QWidget;

namespace velorin::website {

class LiveSettingsContext;
class PageRecorder;

// "VoiceKeyerLabels" of nine captions, each followed by "|".
QString KeyerLabelsText(const QStringList &captions);

// "Audio Recorder" and "Audio Voice Keyer": the recording component `rec`
// with its card, line, format and level, the test recording temprec.mp3,
// and the voice messages F1 to F10 with the captions of F1 to F9. Timer1
// shows the input levels while a recording runs.
class RecorderPages : public QObject
{
    Q_OBJECT
public:
    RecorderPages(LiveSettingsContext &ctx, QWidget *recorderPage, QWidget *keyerPage);

    PageRecorder &rec() const { return *m_rec; }
    QTimer *Timer1() const { return m_timer; }

    // The load: cards, lines, level and file type; the keys and captions.
    void load();
    // The load's step for the formats of the MP3 file type.
    void loadFormats();
    // OK's copy of the recorder values and captions.
    void storeOptions() const;

    // The window's level display tick.
    void Timer1_Timer();
    // The player's events.
    void playbackEnded();
    void playerLevels(int a, int b);

    void record(bool keyer);
    // Ends a running recording; false, and the operator told, when the
    // recording was not kept.
    bool endRecording();
    void stopRecorder();
    void pauseRecorder();
    void playRecorder();
    void chooseCard();
    void chooseFileType();
    void chooseKey(int index);
    void stopKeyer();
    void playKeyer();
    void saveKeyer();
    void deleteKeyer();
    void EditKeyCaption(int index);

private:
    int selectedKey(int last) const;
    void colourKey(int index);
    void enableSave();
    bool report(const QString &line);
    void copyToKey();

    LiveSettingsContext &m_ctx;
    PageRecorder *m_rec;
    QTimer *m_timer;
    QComboBox *m_card, *m_line, *m_format, *m_fileType;
    QScrollBar *m_level;
    QProgressBar *m_left, *m_right, *m_keyerLeft, *m_keyerRight;
    QPushButton *m_record, *m_pause, *m_stop, *m_play;
    std::array<QPushButton *, 10> m_key{};
    std::array<QLabel *, 9> m_caption{};
    QPushButton *m_keyerRecord, *m_keyerStop, *m_keyerPlay, *m_keyerSave;
    // The format list shows the stored format or the operator chose in it.
    bool m_formatsLoaded = false;
};

} // namespace velorin::website
