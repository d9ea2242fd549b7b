#include "main/mainwindow/windowopener.h"

#include <utility>

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/defaultbuttonenter.h"

#include <algorithm>
#include <span>
#include <utility>

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin {

namespace {

// A window stays open while the main window is hidden (in the system tray):
// only its own hiding or closing ends it.
// A hidden host is closed and about to go, unless it was loaded unseen.
bool IsOpenHost(const QPointer<QWidget> &host)
{
    return host && (!host->isHidden() || host->property("unseen").toBool());
}

} // namespace

bool IsOutside(const QString &moveOutside, int token)
{
    return moveOutside.contains(QLatin1Char('|') + QString::number(token) + QLatin1Char('|'));
}

QRect PlaceOnVisibleArea(const QRect &wanted, const QList<QRect> &areas, const QSize &fallbackSize)
{
    QRect r = wanted;
    if (r.width() <= 0 || r.height() <= 0)
        r.setSize(fallbackSize);
    if (areas.isEmpty())
        return r;
    // Enough to grab the title bar and see the window.
    constexpr int MinVisibleWidth = 80;
    constexpr int MinVisibleHeight = 40;
    for (const QRect &a : areas) {
        const QRect seen = a.intersected(r);
        if (seen.width() >= qMin(MinVisibleWidth, r.width()) &&
            seen.height() >= qMin(MinVisibleHeight, r.height()) && r.top() >= a.top())
            return r;
    }
    const QRect &a = areas.first();
    r.setSize(r.size().boundedTo(a.size()));
    r.moveCenter(a.center());
    return r;
}

QRect VisibleAreaOf(const QWidget *host)
{
    if (!host)
        return {};
    if (qobject_cast<const QMdiSubWindow *>(host) && host->parentWidget())
        return host->parentWidget()->rect();
    const QScreen *screen = host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void FitInside(QWidget &host, const QRect &area)
{
    if (area.isEmpty())
        return;
    const QSize frame = host.frameGeometry().size() - host.size();
    host.resize(host.size().boundedTo(area.size() - frame));
    const QRect outer = host.frameGeometry();
    host.move(
        std::clamp(outer.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
        std::clamp(outer.y(), area.top(),
                   std::max(area.top(), area.bottom() + 1 - outer.height())));
}

QWidget *ContentOf(QWidget *host)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host))
        return sub->widget();
    if (host && host->layout() && host->layout()->count() > 0)
        return host->layout()->itemAt(0)->widget();
    return nullptr;
}

void GiveFocus(QWidget &window)
{
    if (QWidget *last = window.focusWidget(); last && last != &window) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget *w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (window.isAncestorOf(w) && w->isVisibleTo(&window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    window.setFocus(Qt::OtherFocusReason);
}

WindowKind NamedWindowKind(QString opener, QString caption, QString insideForm, QString token,
                           QString outsideForm)
{
    WindowKind kind;
    kind.opener = std::move(opener);
    kind.caption = std::move(caption);
    if (!token.isEmpty())
        kind.tokens = {std::move(token)};
    kind.insideForm = std::move(insideForm);
    kind.outsideForm = std::move(outsideForm);
    return kind;
}

WindowOpener::WindowOpener(Globals &g, QMdiArea *mdi, QObject *parent)
    : QObject(parent), m_g(g), m_mdi(mdi)
{}

WindowOpener::~WindowOpener()
{
    destroyOutsideHosts();
}

void WindowOpener::registerWindow(const WindowKind &kind)
{
    for (WindowKind &k : m_kinds)
        if (k.opener == kind.opener) {
            k = kind;
            return;
        }
    m_kinds.append(kind);
}

bool WindowOpener::isRegistered(const QString &opener) const
{
    return kind(opener) != nullptr;
}

QStringList WindowOpener::registeredOpeners() const
{
    QStringList openers;
    for (const WindowKind &k : m_kinds)
        openers << k.opener;
    return openers;
}

const WindowKind *WindowOpener::kind(const QString &opener) const
{
    for (const WindowKind &k : m_kinds)
        if (k.opener == opener)
            return &k;
    // Windows without a twin are also opened by their form name.
    for (const WindowKind &k : m_kinds)
        if (k.insideForm == opener)
            return &k;
    return nullptr;
}

QWidget *WindowOpener::loadedForm(const QString &formName) const
{
    for (const QPointer<QWidget> &w : m_loaded)
        if (IsOpenHost(w) && w->objectName() == formName)
            return w;
    return nullptr;
}

QStringList WindowOpener::loadedForms() const
{
    QStringList names;
    for (const QPointer<QWidget> &w : m_loaded)
        if (IsOpenHost(w))
            names << w->objectName();
    return names;
}

bool WindowOpener::closeForm(const QString &formName)
{
    QWidget *w = loadedForm(formName);
    if (!w)
        return true;
    if (!w->close())
        return false;
    forgetClosed(w);
    return true;
}

void WindowOpener::forgetClosed(QWidget *host)
{
    m_loaded.removeAll(QPointer<QWidget>(host));
    // A closed window outside the frame goes at the next turn of the event
    // loop; until then it is still this opener's to take down with it.
    m_closedOutside.removeAll(QPointer<QWidget>());
    if (host && host->isWindow())
        m_closedOutside.append(host);
}

void WindowOpener::closeAll()
{
    const QList<QPointer<QWidget>> loaded = m_loaded;
    for (const QPointer<QWidget> &w : loaded)
        if (w && !w->windowTitle().contains(QStringLiteral("Velorin")) && w->close())
            forgetClosed(w);
}

void WindowOpener::destroyOutsideHosts()
{
    // Windows outside the frame, also those the main window owns, go before
    // the state they read, and without reporting to it on their way.
    const QList<QPointer<QWidget>> loaded = m_loaded + std::exchange(m_closedOutside, {});
    for (const QPointer<QWidget> &host : loaded)
        if (host && host->isWindow()) {
            m_loaded.removeAll(host);
            host->removeEventFilter(this);
            if (QWidget *content = ContentOf(host))
                content->removeEventFilter(this);
            delete host.data();
        }
}

QList<QWidget *> WindowOpener::loadedHosts() const
{
    QList<QWidget *> hosts;
    for (const QPointer<QWidget> &w : m_loaded)
        if (IsOpenHost(w))
            hosts << w;
    return hosts;
}

QWidget *WindowOpener::showKind(const QString &opener, bool outside)
{
    const WindowKind *k = kind(opener);
    if (!k)
        return nullptr;
    const QString formName = outside && !k->topLevel ? k->outsideForm : k->insideForm;
    for (QWidget *loaded : loadedHosts())
        if (loaded->objectName() == formName && loaded->windowTitle() == k->caption) {
            loaded->show();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(loaded))
                m_mdi->setActiveSubWindow(sub);
            loaded->raise();
            loaded->activateWindow();
            emit windowShown(opener, loaded);
            return loaded;
        }
    QWidget *host = createForm(*k, outside || k->topLevel, k->caption, true);
    if (host)
        emit windowShown(opener, host);
    return host;
}

QWidget *WindowOpener::showExtra(const QString &opener, bool outside, const QString &caption)
{
    const WindowKind *k = kind(opener);
    if (!k)
        return nullptr;
    QWidget *host = createForm(*k, outside || k->topLevel, caption, false);
    if (host)
        emit windowShown(opener, host);
    return host;
}

bool WindowOpener::open(const QString &opener)
{
    return open(opener, true);
}

bool WindowOpener::openInside(const QString &opener)
{
    return open(opener, false);
}

bool WindowOpener::open(const QString &opener, bool mayGoOutside)
{
    const WindowKind *k = kind(opener);
    if (!k) {
        DebugTrace(QStringLiteral("No window is built yet for ") + opener);
        return false;
    }
    const bool outside = mayGoOutside && goesOutside(*k);
    if (!k->trace.requested.isEmpty())
        DebugTrace(k->trace.requested);
    if (k->openOwnWay)
        return k->openOwnWay(outside);
    const QString other = outside ? k->insideForm : k->outsideForm;
    if (!other.isEmpty())
        closeForm(other);
    for (const QString &line : k->trace.beforeShow[outside ? 1 : 0])
        DebugTrace(line);
    QWidget *host = showForm(*k, outside || k->topLevel);
    if (host) {
        for (const QString &line : k->trace.afterShow[outside ? 1 : 0])
            DebugTrace(line);
    } else if (!k->trace.failed.isEmpty()) {
        DebugTrace(k->trace.failed.arg(outside ? k->outsideForm : k->insideForm,
                                       QStringLiteral("the window could not be built")));
    }
    // Both log windows carry the Quick Log's old token: either opening folds it.
    if (k->tokens.contains(QString::number(qint32(OutsideWindowToken::QuickLog))))
        m_g.outside().renumberQuickLog();
    if (!host)
        return false;
    emit windowShown(opener, host);
    return true;
}

bool WindowOpener::goesOutside(const WindowKind &k) const
{
    bool outside = false;
    for (const QString &t : k.tokens)
        outside = outside || IsOutside(m_g.outside().text(), t.toInt());
    return outside && !k.outsideForm.isEmpty();
}

QWidget *WindowOpener::loadHidden(const QString &opener)
{
    const WindowKind *k = kind(opener);
    if (!k || k->openOwnWay)
        return nullptr;
    const bool outside = goesOutside(*k) || k->topLevel;
    const QString formName = outside && !k->topLevel ? k->outsideForm : k->insideForm;
    if (QWidget *loaded = loadedForm(formName))
        return loaded;
    return createForm(*k, outside, k->caption, true, false);
}

bool WindowOpener::openFocused(const QString &opener)
{
    QPointer<QWidget> shown;
    const QMetaObject::Connection watch =
        connect(this, &WindowOpener::windowShown, this,
                [&shown, &opener](const QString &name, QWidget *host) {
                    if (name == opener)
                        shown = host;
                });
    const bool opened = open(opener);
    disconnect(watch);
    if (!opened || !shown)
        return opened;
    shown->activateWindow();
    if (QWidget *content = ContentOf(shown))
        GiveFocus(*content);
    return true;
}

QWidget *WindowOpener::showForm(const WindowKind &k, bool outside)
{
    const QString formName = outside && !k.topLevel ? k.outsideForm : k.insideForm;
    if (QWidget *loaded = loadedForm(formName)) {
        loaded->setProperty("unseen", false);
        loaded->show();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(loaded))
            m_mdi->setActiveSubWindow(sub);
        loaded->raise();
        loaded->activateWindow();
        return loaded;
    }
    return createForm(k, outside, k.caption, true);
}

QWidget *WindowOpener::createForm(const WindowKind &k, bool outside, const QString &caption,
                                  bool placed, bool shown)
{
    const QString formName = outside && !k.topLevel ? k.outsideForm : k.insideForm;
    QWidget *content = k.create ? k.create() : nullptr;
    if (!content)
        return nullptr;
    // A dialog gives its default button Enter of its own.
    if (!qobject_cast<QDialog *>(content))
        GiveEnterToDefaultButton(content);
    QWidget *host = nullptr;
    if (outside) {
        host = new QWidget(k.ownedOutside ? m_mdi->window() : nullptr, Qt::Window);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    } else {
        auto *sub = new QMdiSubWindow;
        sub->setWidget(content);
        m_mdi->addSubWindow(sub);
        host = sub;
    }
    host->setObjectName(formName);
    host->setWindowTitle(caption);
    host->setAttribute(Qt::WA_DeleteOnClose);
    host->setProperty("placementKey", placed && !(k.placementFollowsNoInit && m_g.NoInit)
                                          ? k.placementKey
                                          : QString());
    host->setProperty("outside", outside);
    host->setProperty("placeOnly", k.placeOnly);
    host->installEventFilter(this);
    content->installEventFilter(this);
    m_loaded.append(host);
    const bool sizeKept = placed && restorePlacement(k, host, outside);
    if (!shown) {
        host->setProperty("unseen", true);
        return host;
    }
    host->show();
    // At its opening size, whatever place it came to as it showed, the
    // window lies whole where the operator can see it: in the main window's
    // client area, or on a screen. A size the operator left it at stands. A
    // main window not laid out yet has no area to go by.
    if (!sizeKept && (outside || m_mdi->viewport()->isVisible()))
        FitInside(*host, VisibleAreaOf(host));
    host->raise();
    host->activateWindow();
    return host;
}

bool WindowOpener::restorePlacement(const WindowKind &k, QWidget *host, bool outside)
{
    QRect wanted;
    bool sizeStored = false;
    if (m_g.Settings && !k.placementKey.isEmpty()) {
        const SettingsStore &s = *m_g.Settings;
        const QRect d = k.defaultPlacementNow ? k.defaultPlacementNow() : k.defaultPlacement;
        // A default may name a place only; the window then keeps its own size.
        const bool hasDefaultPlace = !d.isEmpty() || d.topLeft() != QPoint();
        // A stored size of 0 stands for the default size (a left edge of 0
        // is a place, unless the kind says otherwise).
        const bool readStored = !(k.placementFollowsNoInit && m_g.NoInit);
        // Read as the settings loader reads a number: a stored "9000.0" is 9000.
        auto stored = [&](const char *suffix) {
            return SettingToWhole(StoredSetting(s, k.placementKey + QLatin1String(suffix)),
                                  INT32_MIN, INT32_MAX);
        };
        auto twips = [&](const char *suffix, int fallback, bool *ok, bool size = false) {
            const std::optional<qint64> read = readStored ? stored(suffix) : std::nullopt;
            *ok = read.has_value();
            int value = read ? int(*read) : 0;
            const bool unset = !*ok || (value == 0 && (size || k.zeroPlaceIsDefault));
            if (unset && (size ? fallback > 0 : hasDefaultPlace)) {
                *ok = true;
                value = fallback;
            }
            return value / TwipsPerPixel;
        };
        bool okL = false, okT = false, okW = false, okH = false;
        const int left = twips("Left", d.x(), &okL);
        const int top = twips("Top", d.y(), &okT);
        const int width = k.placeOnly ? 0 : twips("Width", d.width(), &okW, true);
        const int height = k.placeOnly ? 0 : twips("Height", d.height(), &okH, true);
        sizeStored = readStored && okL && okT && !k.placeOnly && stored("Width").value_or(0) > 0 &&
                     stored("Height").value_or(0) > 0;
        if (okL && okT)
            wanted = QRect(left, top, okW ? width : 0, okH ? height : 0);
    }
    QList<QRect> areas;
    if (outside) {
        for (const QScreen *screen : QGuiApplication::screens())
            areas << screen->availableGeometry();
    } else {
        areas << QRect(QPoint(0, 0), m_mdi->viewport()->size());
    }
    // Without a stored size the window's own size stands (one it gave itself
    // or its layout's), with the host's frame around it.
    QSize fallback = host->sizeHint();
    if (const QWidget *content = ContentOf(host);
        content && content->testAttribute(Qt::WA_Resized)) {
        // The frame is the host's margins around its content (the title bar
        // and border of a sub-window), whatever size hint the content has.
        const QMargins m = host->contentsMargins();
        fallback = content->size() + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    fallback = fallback.expandedTo(QSize(320, 200));
    // Without a stored place a window opens near the top left of the main
    // window's client area, below its menus and bars, also one outside it.
    const QPoint first = outside && m_mdi && m_mdi->isVisible() ? m_mdi->mapToGlobal(QPoint(30, 30))
                                                                : QPoint(30, 30);
    const QRect r = wanted.isNull() && wanted.topLeft() == QPoint()
                        ? PlaceOnVisibleArea(QRect(first, fallback), areas, fallback)
                        : PlaceOnVisibleArea(wanted, areas, fallback);
    host->resize(r.size());
    host->move(r.topLeft());
    return sizeStored;
}

void WindowOpener::savePlacement(const QString &placementKey, QWidget *host, bool outside)
{
    if (!m_g.Settings || placementKey.isEmpty() || m_g.LoadErrorDetected)
        return;
    // Only a window in its normal state has a place to come back to.
    if (host->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    SettingsStore &s = *m_g.Settings;
    const QRect r = outside ? host->frameGeometry() : host->geometry();
    const std::pair<const char *, int> values[] = {{"Left", r.x() * TwipsPerPixel},
                                                   {"Top", r.y() * TwipsPerPixel},
                                                   {"Width", host->width() * TwipsPerPixel},
                                                   {"Height", host->height() * TwipsPerPixel}};
    // A window that sizes itself keeps its place only.
    const size_t kept = host->property("placeOnly").toBool() ? 2 : std::size(values);
    for (const auto &[suffix, twips] : std::span(values).first(kept)) {
        const QString key = placementKey + QLatin1String(suffix);
        StoreSetting(s, key, twips);
        // A placement the station's settings also hold (the map's) goes to
        // its global too, or the settings written at exit put back the old one.
        if (const SettingKey *global = GlobalSettingKey(key))
            SetSettingField(*global, m_g, QString::number(twips));
    }
}

bool WindowOpener::eventFilter(QObject *watched, QEvent *event)
{
    const auto isHost = [this](const QObject *o) {
        return std::any_of(m_loaded.cbegin(), m_loaded.cend(),
                           [o](const QPointer<QWidget> &h) { return h.data() == o; });
    };
    // A window that captions itself (its sources, its node, its log) shows
    // that caption on its frame.
    if (event->type() == QEvent::WindowTitleChange && !isHost(watched)) {
        auto *content = qobject_cast<QWidget *>(watched);
        QWidget *host = content ? content->parentWidget() : nullptr;
        if (host && !qobject_cast<QMdiSubWindow *>(host))
            host = content->window();
        if (host && host != content && isHost(host) && !content->windowTitle().isEmpty())
            host->setWindowTitle(content->windowTitle());
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Close && !isHost(watched)) {
        // A window that closes itself (its OK or Cancel button) takes its
        // frame with it; whether it accepted the close shows once the event
        // is done. A frame closing on its own has hidden itself by then.
        auto *content = qobject_cast<QWidget *>(watched);
        QWidget *host = content ? content->parentWidget() : nullptr;
        if (host && !qobject_cast<QMdiSubWindow *>(host))
            host = content->window();
        if (host && isHost(host))
            QTimer::singleShot(0, host, [host, content = QPointer<QWidget>(content)] {
                if ((!content || content->isHidden()) && host->isVisible()) {
                    // The content has said yes already: not asked again.
                    host->setProperty("contentClosed", true);
                    host->close();
                    host->setProperty("contentClosed", false);
                }
            });
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Close) {
        auto *host = qobject_cast<QWidget *>(watched);
        // The content may refuse (a window busy with its work); ask it first.
        QWidget *content = ContentOf(host);
        if (content && !host->property("contentClosed").toBool() && !content->close()) {
            event->ignore();
            return true;
        }
        // Never shown, it has no place of the operator's to keep.
        const bool unseen = host && host->property("unseen").toBool();
        if (unseen)
            host->setProperty("unseen", false);
        else if (host)
            savePlacement(host->property("placementKey").toString(), host,
                          host->property("outside").toBool());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velorin
