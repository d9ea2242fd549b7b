#pragma once

#include <QColor>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <array>

class QPainter;
class QTimer;

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

// The two lines of the header's clock: UTC to the second over local time.
struct ClockLines
{
    QString utc, local;
    bool operator==(const ClockLines &) const = default;
};

// The lines for the main tick's "HHMM" UTC text and the local time now.
ClockLines ClockLinesAt(const QString &utcTimeText, const QTime &local);

// The spot header's clock face. It paints itself alone (opaque, of fixed
// size, so nothing behind it or beside it is drawn again) and only while
// some of it shows: covered by another window or minimised it does nothing,
// and the paint that uncovers it shows the time of that moment.
class HeaderClock : public QWidget
{
    Q_OBJECT

public:
    HeaderClock(const Globals &g, QWidget *parent);

    // A beat of the main window (or the face's own): repaints when the
    // shown second has passed and some of the face is on the screen.
    void beat();
    // Without the main window's beat the face keeps its own, just after
    // each whole second while it shows.
    void runOwnBeat();
    void setRunning(bool running);
    void setTextColour(const QColor &colour);

    // Some of the face is on the screen: shown, its window not minimised,
    // not wholly under another window of the main window.
    bool showing() const;
    ClockLines shownLines() const { return m_shown; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void armOwnBeat();
    void takeFont();

    // The digits and the colon laid out once for a font: a second's paint
    // places them instead of shaping its text again.
    struct Glyphs
    {
        std::array<QStaticText, 11> text;
        std::array<int, 11> advance = {};
        int height = 0;
        void prepare(const QFont &font);
        // Draws the characters of the line that meet the clip.
        void draw(QPainter &p, QPoint at, const QString &line, const QRect &clip) const;
        // Where the line's characters stand from the first one that is
        // not the same in the other line to the end of the face.
        int xFrom(const QString &line, const QString &other) const;
    };
    // The part of the face whose characters differ between the lines shown
    // and these: a second's beat repaints the seconds alone.
    QRect changedPart(const ClockLines &now) const;
    QRect inner() const;

    const Globals &m_g;
    QColor m_text;
    QFont m_utcFont;
    Glyphs m_utcGlyphs, m_localGlyphs;
    ClockLines m_shown;
    // What the shown lines were made of: a beat that finds them unchanged
    // costs two comparisons.
    QString m_shownUtcText;
    qint64 m_shownSecond = -1; // counted from the epoch
    QTimer *m_ownBeat = nullptr;
    bool m_running = true;
    // A beat found the face out of sight: the beats cost nothing until the
    // paint or show that brings it back.
    bool m_outOfSight = false;
    // A beat asked for a paint that has not come yet.
    bool m_paintAsked = false;
};

} // namespace velorin::spots::manager
