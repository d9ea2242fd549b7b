/*
 * Builds the grid and three read-only text panes into nested splitters, fills the panes from the
 * intake's signals, and turns splitter sizes into percentages and back. A changed text replaces a
 * pane's contents; a chunk is added only once the telnet or packet pane has taken the intake's
 * whole text. Stored shares are applied by setShown(true), so restore() has to come before it.
 * Live sizes are measured only while the panes are shown and on screen.
 */
#include "main/spots/manager/incomingpanes.h"

#include "main/core/widgets/textpanes.h"

#include <QTableView>
#include <QTextEdit>
#include <cmath>

namespace velorin::spots::manager {

namespace {

QTextEdit *MakePane(QWidget *parent, const char *name, const char *text)
{
    auto *e = new QTextEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAcceptRichText(false);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.5);
    e->setFont(font);
    e->setPlainText(QLatin1String(text));
    return e;
}

// Sizes of 300 and 100 give 75. A missing part counts as 0, and a total of 0 gives 100 instead of
// a division by zero.
int FirstPartPercent(const QSplitter *s)
{
    const QList<int> sizes = s->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    return total > 0 ? int(std::lround(100.0 * sizes.value(0) / total)) : 100;
}

int FollowIndex(SpotIntake::Pane pane)
{
    return pane == SpotIntake::Pane::Telnet ? 0 : 1;
}

} // namespace

IncomingPanes::IncomingPanes(QTableView &grid, QWidget *parent) : QSplitter(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("Splitter3"));
    m_top = new QSplitter(Qt::Vertical, this);
    m_top->setObjectName(QStringLiteral("Splitter1"));
    m_bottom = new QSplitter(Qt::Horizontal, this);
    m_bottom->setObjectName(QStringLiteral("Splitter2"));
    m_top->addWidget(&grid);
    // A child made with a splitter as its parent joins it as the next part, so the order of
    // creation is the order on the screen.
    m_web = MakePane(m_top, "WebText", "Internet");
    m_telnet = MakePane(m_bottom, "TelnetText", "Telnet");
    m_tnc = MakePane(m_bottom, "TNCText", "Packet");
}

QTextEdit *IncomingPanes::paneOf(SpotIntake::Pane pane) const
{
    return pane == SpotIntake::Pane::Web      ? m_web
           : pane == SpotIntake::Pane::Telnet ? m_telnet
                                              : m_tnc;
}

void IncomingPanes::takeIntakeText(SpotIntake &intake, SpotIntake::Pane pane)
{
    QTextEdit *edit = paneOf(pane);
    edit->setPlainText(intake.paneText(pane));
    edit->moveCursor(QTextCursor::End);
    m_follows[FollowIndex(pane)] = true;
}

void IncomingPanes::follow(SpotIntake &intake)
{
    connect(&intake, &SpotIntake::paneChanged, this,
            [this](SpotIntake::Pane pane, const QString &text) {
                QTextEdit *edit = paneOf(pane);
                edit->setPlainText(text);
                // The web pane's newest page is on top; the others grow at the end.
                edit->moveCursor(pane == SpotIntake::Pane::Web ? QTextCursor::Start
                                                               : QTextCursor::End);
            });
    // The packet and telnet panes take each chunk as it comes, once they
    // show what the intake shows (their design word until text came).
    for (const SpotIntake::Pane pane : {SpotIntake::Pane::Telnet, SpotIntake::Pane::Packet})
        if (!intake.paneText(pane).isEmpty())
            takeIntakeText(intake, pane);
    connect(&intake, &SpotIntake::paneAppended, this,
            [this, &intake](SpotIntake::Pane pane, const QString &text, qsizetype size) {
                // Until a pane follows, its text may still be the design word, so the first chunk
                // brings the intake's whole text instead of being added behind that word.
                if (!m_follows[FollowIndex(pane)])
                    takeIntakeText(intake, pane);
                else
                    AppendKeepingNewest(*paneOf(pane), text, size);
            });
}

void IncomingPanes::setShown(bool shown)
{
    m_shown = shown;
    m_bottom->setVisible(shown);
    m_web->setVisible(shown);
    if (!shown)
        return;
    // A splitter shares its room in proportion to these numbers, so 80 percent becomes 800 to 200
    // whatever the pixel size.
    auto place = [](QSplitter *s, int percent) {
        s->setSizes({percent * 10, (100 - percent) * 10});
    };
    place(m_top, m_splits[0]);
    place(m_bottom, m_splits[1]);
    place(this, m_splits[2]);
}

void IncomingPanes::restore(const std::array<int, 3> &splits, const PaneHeights &heights)
{
    m_splits = splits;
    m_heights = heights;
}

std::array<int, 3> IncomingPanes::splitsToKeep(bool onScreen) const
{
    if (m_shown && onScreen)
        return {FirstPartPercent(m_top), FirstPartPercent(m_bottom), FirstPartPercent(this)};
    // The grid alone fills both vertical splitters, hence their 100; the telnet and packet share
    // cannot be measured while hidden and keeps its stored value.
    if (!m_shown)
        return {100, m_splits[1], 100};
    return m_splits;
}

PaneHeights IncomingPanes::heightsToKeep(bool onScreen) const
{
    if (!m_shown || !onScreen)
        return m_heights;
    PaneHeights h;
    // At 15 twips to the pixel, a pane 120 pixels high is kept as 1800.
    h.telnet = m_telnet->height() * 15;
    h.web = m_web->height() * 15;
    h.packet = m_tnc->height() * 15;
    return h;
}

} // namespace velorin::spots::manager
