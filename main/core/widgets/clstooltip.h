#pragma once

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPointer>

class QLabel;
class QTimer;
class QWidget;

namespace velorin {

// A window's tool-tip object: the tips of its controls, shown in a tip
// window of its own with its colours, margins and show time, wrapped at its
// maximum tip width, each text given after a header behind that header. The
// tips show also while the window is not the active one when the window
// allows it (Qt::WA_AlwaysShowToolTips).
class clsTooltip : public QObject
{
    Q_OBJECT

public:
    // The tip window lives as long as `form`.
    explicit clsTooltip(QWidget *form);

    // The width in pixels at which tip texts wrap; 0 or less: no limit.
    void setMaxTipWidth(int pixels) { m_maxTipWidth = pixels > 0 ? pixels : -1; }
    int maxTipWidth() const { return m_maxTipWidth; }
    // How long a tip stays shown, in milliseconds.
    void setShowTime(int ms) { m_showTime = ms; }
    // One margin of the tip: side 0 left, 1 top, 2 right, 3 bottom.
    void setMargin(int side, int pixels);
    void setForeColor(const QColor &color);
    void setBackColor(const QColor &color);
    // Put in front of the texts given afterwards, with a line break.
    void setToolTipHeader(const QString &header) { m_header = header; }

    // Adds a tip for the control; false when it has one already.
    bool AddTool(QWidget *control, const QString &text);

    QLabel *tipWindow() const { return m_tip; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTip(QWidget *control, const QPoint &globalPos);
    void hideTip();

    QLabel *m_tip = nullptr;
    QTimer *m_hide = nullptr;
    QPointer<QWidget> m_shownFor;
    QList<QPointer<QWidget>> m_tools;
    QString m_header;
    int m_maxTipWidth = -1;
    int m_showTime = 5000;
};

} // namespace velorin
