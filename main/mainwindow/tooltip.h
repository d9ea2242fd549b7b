#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velorin {

// The tips of one form's controls, with an optional header line in front of
// each new text, and the look of the tip window.
class clsTooltip
{
public:
    clsTooltip() = default;
    ~clsTooltip();
    clsTooltip(const clsTooltip &) = delete;
    clsTooltip &operator=(const clsTooltip &) = delete;

    bool Create(QWidget *form);
    QWidget *hWnd() const { return m_form; }
    QWidget *ToolTipHandle() const { return m_form; }

    bool AddTool(QWidget *control, const QString &text);
    bool RemoveTool(QWidget *control);
    bool HasToolTip(QWidget *control) const;
    static bool fIsWindow(const QWidget *control) { return control != nullptr; }
    qint32 ToolCount() const;

    QString ToolText(QWidget *control) const;
    void setToolText(QWidget *control, const QString &text);

    QColor BackColor() const;
    void setBackColor(const QColor &c);
    QColor ForeColor() const;
    void setForeColor(const QColor &c);

    // kind modulo 4: 0 automatic, 1 reshow, 2 auto-pop, 3 initial.
    qint32 DelayTime(qint32 kind) const;
    void setDelayTime(qint32 kind, qint32 ms);

    // side 0 left, 1 top, 2 right, 3 bottom.
    qint32 Margin(qint32 side) const;
    void setMargin(qint32 side, qint32 pixels);

    // 65535 means no limit.
    qint32 MaxTipWidth() const;
    void setMaxTipWidth(qint32 pixels);

    QString ToolTipHeader() const { return m_header; }
    void setToolTipHeader(const QString &header);
    bool ToolTipHeaderShow() const { return m_headerShow; }
    void setToolTipHeaderShow(bool show) { m_headerShow = show; }

private:
    struct Tool
    {
        QPointer<QWidget> control;
        QString text;
    };
    int find(const QWidget *control) const;
    QString withHeader(const QString &text) const;
    void applyStyle();
    bool exists() const { return !m_form.isNull(); }

    QPointer<QWidget> m_form;
    QList<Tool> m_tools;
    QString m_header;
    bool m_headerShow = false;
    QColor m_back, m_fore;
    qint32 m_delays[4] = {500, 100, 5000, 500};
    qint32 m_margins[4] = {0, 0, 0, 0};
    qint32 m_maxWidth = 65535;
};

} // namespace velorin
