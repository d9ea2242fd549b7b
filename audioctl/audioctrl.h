#pragma once

#include "audioctl/viewdrawing.h"

#include <QAudioDevice>
#include <QWidget>
#include <functional>

namespace velorin::audio {

class CFft;

// The audio control: captures receiver audio and draws it as a waterfall,
// oscilloscope, amplitude line or step cascade. Its settings are shared by
// every instance in the process; only the control painted first draws blocks.
class CAudioCtrl : public QWidget
{
    Q_OBJECT
    // Colour components are write-only: reading gives 0.
    Q_PROPERTY(short LineR READ LineR WRITE setLineR)
    Q_PROPERTY(short LineG READ LineG WRITE setLineG)
    Q_PROPERTY(short LineB READ LineB WRITE setLineB)
    Q_PROPERTY(short MarkerR READ MarkerR WRITE setMarkerR)
    Q_PROPERTY(short MarkerG READ MarkerG WRITE setMarkerG)
    Q_PROPERTY(short MarkerB READ MarkerB WRITE setMarkerB)
    Q_PROPERTY(short Device READ Device WRITE setDevice)

public:
    explicit CAudioCtrl(QWidget *parent = nullptr);
    ~CAudioCtrl() override;

    short LineR() const { return 0; }
    short LineG() const { return 0; }
    short LineB() const { return 0; }
    short MarkerR() const { return 0; }
    short MarkerG() const { return 0; }
    short MarkerB() const { return 0; }
    short Device() const;
    void setLineR(short value);
    void setLineG(short value);
    void setLineB(short value);
    void setMarkerR(short value);
    void setMarkerG(short value);
    void setMarkerB(short value);
    void setDevice(short value);

    Q_INVOKABLE void Stop();
    Q_INVOKABLE void Start();
    Q_INVOKABLE void Mode(short Number);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void DrawLine(short where);
    Q_INVOKABLE void Freeze();
    Q_INVOKABLE void Thaw();
    Q_INVOKABLE void DrawMarker(short where);
    Q_INVOKABLE void SetChannel(short LeftRight);
    Q_INVOKABLE void QuickReset();
    Q_INVOKABLE void SetScanDirection(short Right0Left1);
    // A divisor of 0 is ignored: the previous one stays.
    Q_INVOKABLE short SetGain(short Setting);
    Q_INVOKABLE void AboutBox() {}

    // True while this control has been modified through a colour property.
    bool isModified() const { return m_modified; }
    // True while a recorder exists (capture was started and not stopped).
    static bool hasRecorder();
    // The last failure reported to the operator, empty if none.
    static QString lastMessage();

    // Where Start looks for input devices; the system's list by default.
    using InputLister = std::function<QList<QAudioDevice>()>;
    static void setInputLister(InputLister lister);
    // The input devices Start chooses among, in the order Device counts.
    static QList<QAudioDevice> inputDevices();

signals:
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt;
    // x, y in pixels of the client area.
    void MouseDown(short Button, short Shift, int x, int y);
    void MouseMove(short Button, short Shift, int x, int y);
    void MouseUp(short Button, short Shift, int x, int y);
    void Click();
    void DblClick();
    // A failure shown to the operator in a message box.
    void messageShown(const QString &title, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend void ShowBlock(CFft &analyser);

    ControlTrace m_trace; // guarded by the drawing lock
    QSize m_clientSize;   // guarded by the drawing lock
    bool m_modified = false;
    short m_doubleClicked = 0; // button bits whose last press was a double-click's second
};

// Draws the analysed block in the current view on the bound control, then
// moves the chosen channel into the analyser for the next block. Runs on the
// capture thread; tests call it directly.
void ShowBlock(CFft &analyser);

} // namespace velorin::audio
