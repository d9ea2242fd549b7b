/*
 * Builds the command bar, the style chooser and the context menu once, and afterwards updates them
 * from what the caller hands in. Each action is filed in a hash, by id or by name, and the show
 * methods find it there again. Choices leave as signals raised from triggered, which setChecked()
 * does not raise, so showing a state does not count as a choice. Qt parents own the widgets and
 * actions; the members are plain pointers to them.
 */
#include "main/logwindow/grid/loggridmenus.h"

#include "main/core/widgets/returnpressesbuttons.h"
#include "main/logwindow/grid/logcommands.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <utility>

namespace velorin {

LogGridMenus::LogGridMenus(QWidget &barParent, QWidget &popupParent, QObject *parent)
    : QObject(parent)
{
    buildBar(barParent);
    buildPopup(popupParent);
}

void LogGridMenus::buildBar(QWidget &parent)
{
    m_bar = new QToolBar(&parent);
    m_bar->setObjectName(QStringLiteral("CommandBars1"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The bar's overflow (>>) holds buttons the keyboard reaches.
    LetReturnPressButtons(m_bar);
    QMenu *options = nullptr;
    for (const LogCommand &c : LogCommands()) {
        auto *a = new QAction(c.caption, m_bar);
        a->setObjectName(c.name);
        a->setData(c.id);
        a->setCheckable(c.checkable);
        // The shown state is forgotten before the signal goes out, so a listener that calls
        // showCommandState() at once gets the commands written again.
        connect(a, &QAction::triggered, this, [this, id = c.id] {
            m_shownState.reset();
            emit commandChosen(id);
        });
        m_commands.insert(c.id, a);
        // Ids from 1043 up go into the Options menu. It is made at the first of them, so it takes
        // that command's place on the bar; an id of 1042 would still stand on the bar itself.
        if (c.id >= 1043) {
            if (!options) {
                options = new QMenu(QStringLiteral("&Options"), m_bar);
                options->setObjectName(QStringLiteral("LogOptionsMenu"));
                m_bar->addAction(options->menuAction());
            }
            options->addAction(a);
        } else {
            m_bar->addAction(a);
        }
    }
    // The style chooser is the window's, at its foot: at the end of the
    // bar it fell into the overflow, where the bar offers no widget.
    m_styles = new QComboBox(&parent);
    m_styles->setObjectName(QStringLiteral("Combo1"));
    m_styles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void LogGridMenus::fillStyles(const QStringList &names, const QString &current)
{
    const QSignalBlocker quiet(m_styles);
    m_styles->clear();
    m_styles->addItems(names);
    // The match ignores case; a name not in the list gives -1 and leaves nothing chosen.
    m_styles->setCurrentIndex(m_styles->findText(current, Qt::MatchFixedString));
}

void LogGridMenus::buildPopup(QWidget &parent)
{
    m_popup = new QMenu(&parent);
    m_popup->setObjectName(QStringLiteral("puLogGridPopup"));
    m_qslMenu = new QMenu(QStringLiteral("&QSL Status"), m_popup);
    m_qslMenu->setObjectName(QStringLiteral("puQSLStatus"));
    for (const PopupItem &p : LogGridPopupItems()) {
        QAction *a = nullptr;
        if (p.name == QLatin1String("mnuQSLStatus")) {
            // This entry is the sub-menu's own action: it opens the sub-menu at this place in the
            // list and raises no itemChosen().
            a = m_qslMenu->menuAction();
            m_popup->addAction(a);
        } else {
            a = m_popup->addAction(p.caption);
            a->setCheckable(p.checkable);
            connect(a, &QAction::triggered, this, [this, name = p.name] { emit itemChosen(name); });
        }
        a->setObjectName(p.name);
        m_items.insert(p.name, a);
    }
    for (const PopupItem &p : QslStatusItems()) {
        QAction *a = m_qslMenu->addAction(p.caption);
        a->setObjectName(p.name);
        a->setCheckable(p.checkable);
        // The command reads the mark as it was before the choice.
        connect(a, &QAction::triggered, this, [this, a, name = p.name] {
            // Qt has already flipped the check when triggered arrives, so flipping it again
            // restores it: a click on an unset mark reaches the listener with isChecked() false.
            a->setChecked(!a->isChecked());
            emit itemChosen(name);
        });
        m_items.insert(p.name, a);
    }
    // Discarding cut contacts that wait for their paste is the operator's decision.
    QAction *discard = m_popup->addAction(QStringLiteral("Discard &Cut QSO's"));
    discard->setObjectName(QStringLiteral("puDiscardCut"));
    // Filed like the listed items, since showPopupState() looks it up by name.
    m_items.insert(discard->objectName(), discard);
    connect(discard, &QAction::triggered, this,
            [this] { emit itemChosen(QStringLiteral("puDiscardCut")); });
    // Both menus raise the same signal, so a listener can refresh the state whichever of them
    // opens.
    connect(m_popup, &QMenu::aboutToShow, this, &LogGridMenus::aboutToShow);
    connect(m_qslMenu, &QMenu::aboutToShow, this, &LogGridMenus::aboutToShow);
}

// item() gives null for an unknown name and its result is used unchecked, so the names here have
// to match those filed by buildPopup().
void LogGridMenus::showPopupState(const PopupState &s)
{
    const QStringList qslItems{"tbLogSent", "puQSLPY", "puQSLSentPOnly", "puQSLSentOnly",
                               "puQSLReceivedOnly"};
    // Without a query eight items are switched off and the rest keep the state and marks of the
    // last call. Those eight are all set again further down once there is a query.
    if (!s.hasQuery) {
        for (const QString &n : qslItems)
            item(n)->setEnabled(false);
        for (const char *n : {"pueQSLReceived", "puDeleteQSO", "tbLogEditQSO"})
            item(QLatin1String(n))->setEnabled(false);
        return;
    }
    item(QStringLiteral("tbOutside"))->setChecked(s.outside);
    item(QStringLiteral("puUseLocalTime"))->setChecked(s.localTime);
    item(QStringLiteral("puSatelliteMode"))->setChecked(s.satelliteMode);
    QAction *showSel = item(QStringLiteral("puShowSelected"));
    showSel->setChecked(s.showsSelected);
    // Stays enabled with nothing selected while the selected contacts are shown, since it could
    // not be switched off from here otherwise.
    showSel->setEnabled(s.selected >= 1 || s.showsSelected);
    // Three selected rows still leave this off when the grid has no focus.
    item(QStringLiteral("puDeleteQSO"))->setEnabled(s.selected > 0 && s.gridFocus);
    item(QStringLiteral("tbLogEditQSO"))->setEnabled(s.rows);
    item(QStringLiteral("puLogTune"))->setEnabled(s.rows);
    item(QStringLiteral("puDiscardCut"))->setEnabled(s.cutWaiting);
    // The QSL marks of the current contact.
    const QslChecks none;
    // Without rows the marks come from a default QslChecks, so whatever s.qsl still holds is not
    // shown.
    const QslChecks &c = s.rows ? s.qsl : none;
    const std::pair<const char *, bool> marks[] = {{"tbLogSent", c.yy},
                                                   {"puQSLPY", c.py},
                                                   {"puQSLSentPOnly", c.sentP},
                                                   {"puQSLSentOnly", c.sentY},
                                                   {"puQSLReceivedOnly", c.received}};
    for (const auto &[name, checked] : marks) {
        item(QLatin1String(name))->setEnabled(s.rows);
        item(QLatin1String(name))->setChecked(checked);
    }
    item(QStringLiteral("pueQSLReceived"))->setEnabled(s.rows);
    item(QStringLiteral("pueQSLSend"))->setEnabled(s.eqslReady && s.rows);
}

void LogGridMenus::showCommandState(const CommandState &s)
{
    // An empty m_shownState equals no state, so the first call and the one after a choice always
    // write. The defaulted comparison takes in a field added to CommandState by itself.
    if (m_shownState == s)
        return;
    m_shownState = s;
    const auto set = [this](int id, auto apply) {
        // An id that the command list lacks is skipped without notice.
        if (QAction *a = command(id))
            apply(a);
    };
    set(1023, [&s](QAction *a) {
        // An empty caption leaves the present text standing.
        if (const QString c = PrintNowCaption(s.qslNowMode); !c.isEmpty())
            a->setText(c);
    });
    set(1024, [&s](QAction *a) { a->setChecked(s.allLogs); });
    set(1025, [&s](QAction *a) { a->setChecked(s.allContacts); });
    set(1028, [&s](QAction *a) {
        // The check is the inverse of fromRadio. setChecked() has no visible effect on an action
        // that is not checkable, so that is set first.
        a->setCheckable(true);
        a->setChecked(!s.fromRadio);
    });
    set(1029, [&s](QAction *a) { a->setChecked(s.inProgress); });
    set(1031, [&s](QAction *a) {
        // qslNowMode checks at most one of four commands: 1 this one, 2 command 1032, 3 command
        // 1040 and 0 command 1064. Check and enabling are independent, so mode 1 with eqslReady
        // false shows this command checked but disabled.
        a->setChecked(s.qslNowMode == 1);
        a->setEnabled(s.eqslReady);
    });
    set(1032, [&s](QAction *a) {
        a->setChecked(s.qslNowMode == 2);
        a->setEnabled(s.dymoReady);
    });
    set(1038, [&s](QAction *a) { a->setChecked(s.sidePaneShows); });
    set(1040, [&s](QAction *a) {
        a->setChecked(s.qslNowMode == 3);
        a->setEnabled(s.brotherReady);
    });
    set(1064, [&s](QAction *a) { a->setChecked(s.qslNowMode == 0); });
}

} // namespace velorin
