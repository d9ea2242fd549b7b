/*
 * Keeps the tip texts of one form's controls, hands them to Qt through each control's setToolTip,
 * and turns colours, margins and width into a style sheet on the form. Create has to come first:
 * without a living form the queries return empty values and the changes do nothing, apart from the
 * header settings. Form and controls are held by guarded pointers, so either may be destroyed
 * before this object. A text gets its header when it is set, so a later header change leaves
 * existing tips as they are.
 */
#include "main/mainwindow/tooltip.h"

namespace velorin {

clsTooltip::~clsTooltip()
{
    // Controls that outlive this object lose their tips; those already destroyed read as null and
    // are skipped.
    for (const Tool &t : std::as_const(m_tools))
        if (t.control)
            t.control->setToolTip(QString());
}

bool clsTooltip::Create(QWidget *form)
{
    // While the first form lives, a call with another form keeps the first and still returns true.
    // A null form gives false.
    if (exists())
        return true;
    m_form = form;
    return exists();
}

int clsTooltip::find(const QWidget *control) const
{
    // The null test comes first so that a null argument can't match an entry whose control has
    // been destroyed.
    for (int i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].control && m_tools[i].control == control)
            return i;
    return -1;
}

QString clsTooltip::withHeader(const QString &text) const
{
    // An empty text stays empty, so a header never shows alone. Header "Radio" with text "Tune"
    // gives "Radio", a line break, then "Tune".
    if (!text.isEmpty() && m_headerShow && !m_header.isEmpty())
        return m_header + QStringLiteral("\r\n") + text;
    return text;
}

bool clsTooltip::AddTool(QWidget *control, const QString &text)
{
    // A control can be added once; a second call returns false and leaves its text unchanged.
    if (!fIsWindow(control) || !exists() || find(control) >= 0)
        return false;
    const QString tip = withHeader(text);
    m_tools.append({control, tip});
    control->setToolTip(tip);
    return true;
}

bool clsTooltip::RemoveTool(QWidget *control)
{
    const int i = exists() ? find(control) : -1;
    if (i < 0)
        return false;
    if (m_tools[i].control)
        m_tools[i].control->setToolTip(QString());
    m_tools.removeAt(i);
    return true;
}

bool clsTooltip::HasToolTip(QWidget *control) const
{
    return exists() && find(control) >= 0;
}

qint32 clsTooltip::ToolCount() const
{
    if (!exists())
        return 0;
    // Entries of destroyed controls stay in the list, so its size may be larger than this count.
    qint32 n = 0;
    for (const Tool &t : m_tools)
        n += t.control ? 1 : 0;
    return n;
}

QString clsTooltip::ToolText(QWidget *control) const
{
    const int i = exists() ? find(control) : -1;
    return i < 0 ? QString() : m_tools[i].text;
}

void clsTooltip::setToolText(QWidget *control, const QString &text)
{
    if (!exists())
        return;
    // An empty text removes the entry itself, so giving the control a tip again takes AddTool.
    if (text.isEmpty()) {
        RemoveTool(control);
        return;
    }
    const int i = find(control);
    if (i < 0)
        return;
    m_tools[i].text = withHeader(text);
    control->setToolTip(m_tools[i].text);
}

QColor clsTooltip::BackColor() const
{
    return exists() ? m_back : QColor();
}

void clsTooltip::setBackColor(const QColor &c)
{
    if (!exists())
        return;
    m_back = c;
    applyStyle();
}

QColor clsTooltip::ForeColor() const
{
    return exists() ? m_fore : QColor();
}

void clsTooltip::setForeColor(const QColor &c)
{
    if (!exists())
        return;
    m_fore = c;
    applyStyle();
}

void clsTooltip::applyStyle()
{
    // setStyleSheet replaces the form's whole sheet, so each change rebuilds it from all the
    // fields. An invalid colour adds no rule.
    QString css;
    if (m_back.isValid())
        css += QStringLiteral("background-color: %1;").arg(m_back.name());
    if (m_fore.isValid())
        css += QStringLiteral("color: %1;").arg(m_fore.name());
    // Margins are stored left, top, right, bottom, while the padding rule wants top, right,
    // bottom, left. Margins 1, 2, 3, 4 give "2px 3px 4px 1px".
    css += QStringLiteral("padding: %2px %3px %4px %1px;")
               .arg(m_margins[0])
               .arg(m_margins[1])
               .arg(m_margins[2])
               .arg(m_margins[3]);
    if (m_maxWidth != 65535)
        css += QStringLiteral("max-width: %1px;").arg(m_maxWidth);
    m_form->setStyleSheet(QStringLiteral("QToolTip { %1 }").arg(css));
}

qint32 clsTooltip::DelayTime(qint32 kind) const
{
    // The double modulo keeps the index within 0 to 3 for negative kinds too: -1 gives 3, and 5
    // gives 1.
    return exists() ? m_delays[((kind % 4) + 4) % 4] : 0;
}

void clsTooltip::setDelayTime(qint32 kind, qint32 ms)
{
    if (exists())
        m_delays[((kind % 4) + 4) % 4] = ms;
}

qint32 clsTooltip::Margin(qint32 side) const
{
    // Unlike the delay kind, a side out of range isn't wrapped: it reads as 0, and setMargin
    // ignores it.
    return exists() && side >= 0 && side < 4 ? m_margins[side] : 0;
}

void clsTooltip::setMargin(qint32 side, qint32 pixels)
{
    if (!exists() || side < 0 || side >= 4)
        return;
    m_margins[side] = pixels;
    applyStyle();
}

qint32 clsTooltip::MaxTipWidth() const
{
    return exists() ? m_maxWidth : 0;
}

void clsTooltip::setMaxTipWidth(qint32 pixels)
{
    if (!exists())
        return;
    // Zero and negative widths mean no limit and larger ones are capped: 0 and 70000 both store
    // 65535, 300 stays 300.
    m_maxWidth = pixels > 0 ? qMin(pixels, 65535) : 65535;
    applyStyle();
}

void clsTooltip::setToolTipHeader(const QString &header)
{
    m_header = header;
    m_headerShow = true;
}

} // namespace velorin
