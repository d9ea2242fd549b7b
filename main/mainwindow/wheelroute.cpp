/*
 * Sends a wheel turned elsewhere to the one form that should take it. The event filter asks its
 * WheelTarget for the current target and, if there is none, for the loaded forms that could be
 * one. The functions below the filter work out both from the active form's name, the band spotter
 * flag and the opener.
 */
#include "main/mainwindow/wheelroute.h"

#include "main/mainwindow/windowopener.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace velorin {

WheelRoute::WheelRoute(std::unique_ptr<WheelTarget> target, QObject *parent)
    : QObject(parent), m_target(std::move(target))
{
    Q_ASSERT(m_target);
}

bool WheelRoute::eventFilter(QObject *watched, QEvent *event)
{
    // Only widgets pass, which makes the cast below valid.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *over = static_cast<QWidget *>(watched);
    // Open menus and lists keep their own wheel.
    if (over->window()->windowType() == Qt::Popup)
        return false;
    QWidget *target = m_target->target();
    if (!target) {
        // A band spotter or Tuner the operator is not in tunes nothing.
        const QList<QWidget *> takers = m_target->takers();
        // isAncestorOf doesn't count a widget as its own ancestor, hence the separate comparison.
        const bool overTaker = std::any_of(takers.cbegin(), takers.cend(), [over](QWidget *t) {
            return t == over || t->isAncestorOf(over);
        });
        // Accepting the event as well as filtering it keeps Qt from offering the wheel to the
        // parent widget.
        if (overTaker)
            event->accept();
        return overTaker;
    }
    // Ordinary delivery already reaches the target here. This also ends the recursion when the
    // routed event passes through this filter itself.
    if (target == over || target->isAncestorOf(over))
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const QPointF global = wheel->globalPosition();
    // The global point stays the same and only the local one is mapped, so it may lie outside the
    // target's rectangle.
    QWheelEvent routed(target->mapFromGlobal(global), global, wheel->pixelDelta(),
                       wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                       wheel->inverted(), Qt::MouseEventNotSynthesized, wheel->pointingDevice());
    QCoreApplication::sendEvent(target, &routed);
    // Stops the original event, so the widget under the pointer doesn't act on the same turn.
    return true;
}

namespace {

QWidget *LoadedContent(const WindowOpener &opener, const QString &form)
{
    QWidget *host = opener.loadedForm(form);
    QWidget *content = host ? ContentOf(host) : nullptr;
    // Falls back to the host if it has no content, and gives null if the form isn't loaded.
    return content ? content : host;
}

} // namespace

bool TakesTheWheel(const QString &activeForm, bool bandSpotterActive)
{
    if (activeForm == QLatin1String("Form62") || activeForm == QLatin1String("Form79"))
        return bandSpotterActive;
    // The Tuner's forms give way while the spotter flag is set, so the two groups never take the
    // wheel under the same flag.
    return !bandSpotterActive &&
           (activeForm == QLatin1String("Form4") || activeForm == QLatin1String("Form83"));
}

QWidget *WheelTakingForm(const WindowOpener &opener, const QString &activeForm,
                         bool bandSpotterActive)
{
    return TakesTheWheel(activeForm, bandSpotterActive) ? LoadedContent(opener, activeForm)
                                                        : nullptr;
}

QList<QWidget *> WheelTakingForms(const WindowOpener &opener)
{
    QList<QWidget *> out;
    // Neither the active form nor the flag matters here: the filter needs the inactive forms too,
    // to swallow a wheel turned over them.
    for (const char *form : {"Form62", "Form79", "Form4", "Form83"})
        if (QWidget *w = LoadedContent(opener, QLatin1String(form)))
            out << w;
    return out;
}

} // namespace velorin
