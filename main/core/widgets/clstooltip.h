#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointer>

#include <array>

class QLabel;
class QTimer;
class QWidget;
class QWindow;

namespace velorin {

// A window's tool-tip object: the tips of its controls, shown in a tip
// window of its own (made by Create) with its colours, margins and delays,
// wrapped at its maximum tip width. A text given while the header flag is
// set stands behind the header and a line break. The tips show also while
// the window is not the active one. Before Create every property reads 0,
// writing one does nothing and every tool operation fails.
class clsTooltip : public QObject
{
    Q_OBJECT

public:
    explicit clsTooltip(QObject *parent = nullptr);
    // Takes the tip window and the controls' tips with it.
    ~clsTooltip() override;

    // Adds a tip for the control; false when it is no control, before
    // Create, or when it has a tip already. An empty text gives a tip that
    // shows nothing.
    bool AddTool(QWidget *control, const QString &text);
    // The tip's background; an invalid colour before Create.
    QColor BackColor() const;
    void setBackColor(const QColor &color);
    // Makes the tip window, owned by `form`; a second call keeps the first.
    bool Create(QWidget *form);
    // One delay in milliseconds, `kind` modulo 4: 0 automatic (writing it
    // sets the others in their usual proportions; reading it gives the
    // initial delay), 1 reshow, 2 auto-pop (how long a tip stays shown),
    // 3 initial (how long the pointer rests on a control before its tip
    // shows). A negative time restores the kind's default.
    int DelayTime(int kind) const;
    void setDelayTime(int kind, int ms);
    bool fIsWindow(const QWidget *control) const { return control != nullptr; }
    // The tip's text colour; an invalid colour before Create.
    QColor ForeColor() const;
    void setForeColor(const QColor &color);
    bool HasToolTip(const QWidget *control) const;
    // The tip window; null before Create.
    QWidget *hWnd() const;
    // One margin of the tip: side 0 left, 1 top, 2 right, 3 bottom; any
    // other side reads 0 and is not written.
    int Margin(int side) const;
    void setMargin(int side, int pixels);
    // The width in pixels at which tip texts wrap; 65535 for no limit.
    int MaxTipWidth() const;
    // 0 or less: no limit.
    void setMaxTipWidth(int pixels);
    bool RemoveTool(QWidget *control);
    int ToolCount() const;
    QString ToolText(const QWidget *control) const;
    // A text for a control that has a tip, behind the header as AddTool
    // puts it; an empty text removes the tip.
    void setToolText(QWidget *control, const QString &text);
    QWidget *ToolTipHandle() const { return hWnd(); }
    QString ToolTipHeader() const { return m_header; }
    // Sets the header flag too; tips given before keep their texts.
    void setToolTipHeader(const QString &header);
    bool ToolTipHeaderShow() const { return m_showHeader; }
    void setToolTipHeaderShow(bool on) { m_showHeader = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor tipColor(QPalette::ColorRole role) const;
    void setTipColor(QPalette::ColorRole role, const QColor &color);
    qsizetype toolIndex(const QWidget *control) const;
    QString withHeader(const QString &text) const;
    void pointerEntered(QWidget *control, const QPoint &globalPos);
    void pointerLeft();
    void watchWindow(QWindow *window);
    void showTip();
    void fitTip(const QString &text);
    void hideTip();

    QPointer<QLabel> m_tip;
    QTimer *m_initial = nullptr;
    QTimer *m_autoPop = nullptr;
    QList<QPointer<QWidget>> m_tools;
    // The control under the pointer, where it rests, and whether its tip
    // has had its turn since the pointer came.
    QPointer<QWidget> m_over;
    QPointer<QWindow> m_watched;
    QPoint m_at;
    bool m_overDone = false;
    QPointer<QWidget> m_shownFor;
    QString m_header;
    bool m_showHeader = false;
    int m_maxTipWidth = -1;
    // By kind: automatic (unused), reshow, auto-pop, initial.
    std::array<int, 4> m_delays{};
};

} // namespace velorin
