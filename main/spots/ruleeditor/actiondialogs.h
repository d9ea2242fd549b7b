#pragma once

#include "main/spots/ruleeditor/ruleeditstate.h"
#include "main/spots/ruleeditor/valuedialog.h"

#include <QColor>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QMediaPlayer;
class QAudioOutput;
class QTreeWidget;

namespace velorin::spots::ruleeditor {

// Colours are stored as 0x00BBGGRR (red in the low byte).
QColor ColorFromNumber(qint32 number);
qint32 NumberFromColor(const QColor &color);

// "Announce Style": background and text colour of the spot and its map pin,
// written into `state` on OK. A rule without colours gets a white
// background at once, kept even after Cancel.
class Form22 : public ValueDialog
{
    Q_OBJECT
public:
    Form22(RuleEditState &state, bool toolTips, QWidget *parent = nullptr);
    // The colour chooser: the colour picked, nothing when cancelled.
    std::function<std::optional<QColor>(const QColor &initial, const QString &title)> chooseColor;

private:
    void paintSample();

    qint32 m_back = 0, m_fore = 0;
    const qint32 m_openedBack, m_openedFore;
    QLineEdit *m_sample = nullptr;
    QFrame *m_square = nullptr;
    QFrame *m_round = nullptr;
};

// "Announce Options": what the voice announcement says and plays, written
// into `state` on OK.
class Dialog7 : public ValueDialog
{
    Q_OBJECT
public:
    Dialog7(RuleEditState &state, const QString &audioFolder, QWidget *parent = nullptr);
    // The file chooser: the chosen path, empty when cancelled.
    std::function<QString(const QString &folder)> chooseFile;
    // Plays a WAV file without waiting; the message boxes of Test.
    std::function<void(const QString &path)> play;
    std::function<void(const QString &text)> message;

    void browse();
    void test();

private:
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QLineEdit *m_path = nullptr;
    QString m_audioFolder;
};

// "Forward Spot": "1" Packet, "2" Web, "3" External Program, "4" Sendora on
// OK; "" on Cancel; the close box leaves the text received.
class Form38 : public ValueDialog
{
    Q_OBJECT
public:
    Form38(QString &dialogValueText, QWidget *parent = nullptr);
};

// "Select Folder": a spot folder for the move and copy actions. Opens on the
// folder the spot manager shows; Cancel leaves the text received.
class Form39 : public ValueDialog
{
    Q_OBJECT
public:
    Form39(QString &dialogValueText, const QString &spotListPath, const QString &shownFolder,
           QWidget *parent = nullptr);
    std::function<void(const QString &text)> message;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidget *m_tree = nullptr;
    QString m_shownFolder;
    bool m_activated = false;
    bool m_opening = false;
};

} // namespace velorin::spots::ruleeditor
