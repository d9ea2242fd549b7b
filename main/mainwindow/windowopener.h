#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class QMdiArea;

namespace velorin {

struct Globals;

// A window that can live inside the main window or outside it as a
// top-level twin: one widget, two hosts.
struct WindowKind
{
    QString opener;       // "OpenMap"
    QString caption;      // "Great Circle Map"
    QStringList tokens;   // outside when any of these is in "MoveOutside"; empty: no twin
    QString insideForm;   // "Form8"
    QString outsideForm;  // "Form84"; empty: inside only
    QString placementKey; // "Map": keys MapLeft, MapTop, MapWidth, MapHeight (twips)
    // The keys' defaults (twips) when none is stored; empty: the window's own size.
    QRect defaultPlacement;
    // Defaults that follow the program's state, worked out as the window
    // opens (a place below the main window's bars); set, it stands for
    // defaultPlacement.
    std::function<QRect()> defaultPlacementNow;
    // A stored left or top edge of 0 stands for the default edge too (the
    // settings hold 0 for a window that never closed in this place).
    bool zeroPlaceIsDefault = false;
    // Started with "noinit", the window opens at its defaults and keeps no
    // place: the stored one is neither read nor written.
    bool placementFollowsNoInit = false;
    // The window keeps its size itself (a size per layout): only Left and
    // Top are read and written here.
    bool placeOnly = false;
    // Always a window of its own (`insideForm`), never in the frame.
    bool topLevel = false;
    // Outside the frame it belongs to the main window: it stays above it
    // and goes with it.
    bool ownedOutside = false;
    std::function<QWidget *()> create;
    // Opens the window its own way (several numbered windows of one kind),
    // given the side the outside-window set wants; empty: the common opener.
    std::function<bool(bool outside)> openOwnWay;
    // The trace lines of its opener: the request, the lines before and after
    // the show on each side (inside, outside), and a failure's line, where
    // "%1" is the form and "%2" what failed.
    struct OpenerTrace
    {
        QString requested;
        std::array<QStringList, 2> beforeShow, afterShow;
        QString failed;
    } trace;
};

// The window a host holds: the sub-window's widget or the outside twin's
// one; nullptr for none.
QWidget *ContentOf(QWidget *host);
// Gives a window the keyboard focus: to the control that had it last, else
// its first control in tab order.
void GiveFocus(QWidget &window);

// A kind by its opener, caption and form; with a token and an outside form
// it has a twin.
WindowKind NamedWindowKind(QString opener, QString caption, QString insideForm, QString token = {},
                           QString outsideForm = {});

// The window of class T that a loaded form's host holds (the host itself
// or a child of it); nullptr for none.
template <typename T> T *FormContent(QWidget *host)
{
    if (auto *content = qobject_cast<T *>(host))
        return content;
    return host ? host->findChild<T *>() : nullptr;
}

// Whether the outside-window set names the window: its token, the number
// between two vertical bars, anywhere in the text.
bool IsOutside(const QString &moveOutside, int token);

// A rectangle the operator can see: the wanted one when enough of it lies
// on one of the areas, otherwise the same size (cut to the area) centred on
// the first area. A wanted rectangle without size takes `fallbackSize`.
QRect PlaceOnVisibleArea(const QRect &wanted, const QList<QRect> &areas, const QSize &fallbackSize);

// Makes a window no larger than the area it shows in and moves it whole
// inside it (its frame too).
void FitInside(QWidget &host, const QRect &area);

// Where a window host can be seen: its main window's client area for a
// sub-window, otherwise its screen's available area.
QRect VisibleAreaOf(const QWidget *host);

// The openers of every window: reads the outside-window set, closes the form
// of the other side when it is loaded, and shows the wanted one, brought to
// the front. Position and size are restored from the window's keys and
// written back when it closes.
class WindowOpener : public QObject
{
    Q_OBJECT

public:
    WindowOpener(Globals &g, QMdiArea *mdi, QObject *parent = nullptr);
    // The outside twins have no parent widget: they go with their opener,
    // before the main window and what they read are gone.
    ~WindowOpener() override;

    void registerWindow(const WindowKind &kind);
    bool isRegistered(const QString &opener) const;
    // The openers of the registered kinds, in registration order.
    QStringList registeredOpeners() const;

    // Opens, raises or moves the window; false when no window came up.
    bool open(const QString &opener);
    // Opens it as open() does and gives it the keyboard focus: its first
    // control in tab order, or the one that had the focus last.
    bool openFocused(const QString &opener);
    // The same inside the main window, whatever the outside-window set says.
    bool openInside(const QString &opener);

    // Loads the window where open() would, without showing it or taking the
    // front; the loaded one as it is. Its host, or nullptr.
    QWidget *loadHidden(const QString &opener);

    // The host of a loaded form (its sub-window or its top-level twin).
    QWidget *loadedForm(const QString &formName) const;
    // The loaded forms, in load order.
    QStringList loadedForms() const;
    // Closes a loaded form; false when it refused to close.
    bool closeForm(const QString &formName);
    // Closes every window the openers showed.
    void closeAll();
    // The frame goes: the windows outside it that are still loaded, or
    // closed and not yet deleted, go with it, without their closing code
    // (they would outlive what they show).
    void destroyOutsideHosts();

    // For openers of their own: the hosts of the loaded windows, in load
    // order; the window of a kind captioned as the kind, shown and brought
    // to the front (loaded when none is); one more window of the kind,
    // captioned `caption`, whose place is not restored or kept.
    QList<QWidget *> loadedHosts() const;
    QWidget *showKind(const QString &opener, bool outside);
    QWidget *showExtra(const QString &opener, bool outside, const QString &caption);

signals:
    void windowShown(const QString &opener, QWidget *host);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool open(const QString &opener, bool mayGoOutside);
    const WindowKind *kind(const QString &opener) const;
    QWidget *showForm(const WindowKind &k, bool outside);
    bool goesOutside(const WindowKind &k) const;
    QWidget *createForm(const WindowKind &k, bool outside, const QString &caption, bool placed,
                        bool shown = true);
    // True when the window took a size stored for it.
    bool restorePlacement(const WindowKind &k, QWidget *host, bool outside);
    void savePlacement(const QString &placementKey, QWidget *host, bool outside);

    Globals &m_g;
    QMdiArea *m_mdi;
    QList<WindowKind> m_kinds;
    // Drops a closed window from the loaded ones.
    void forgetClosed(QWidget *host);

    QList<QPointer<QWidget>> m_loaded;
    // Closed outside the frame, their deletion still to come.
    QList<QPointer<QWidget>> m_closedOutside;
};

} // namespace velorin
