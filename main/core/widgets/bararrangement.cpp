/*
 * Saves a main window's tool bar state as Base64 text in a settings store and restores it, and
 * builds a small frame window that lets a plain widget have a movable tool bar.
 */
#include "main/core/widgets/bararrangement.h"

#include "main/core/settingsstore.h"
#include "main/core/widgets/namedchild.h"

#include <QMainWindow>
#include <QToolBar>

namespace velorin {

namespace {

// saveState and restoreState both get this number, and Qt refuses a state saved under another one,
// so changing it discards the arrangements already kept.
const int LayoutVersion = 1;

QString Section()
{
    return QStringLiteral("VelorinBars");
}

} // namespace

bool RestoreBarArrangement(QMainWindow &window, const SettingsStore *store, const QString &key)
{
    if (!store || !store->contains(Section(), key))
        return false;
    const QByteArray state = QByteArray::fromBase64(store->get(Section(), key).toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    return !state.isEmpty() && window.restoreState(state, LayoutVersion);
}

bool KeepBarArrangement(const QMainWindow &window, SettingsStore *store, const QString &key)
{
    return store && store->save(Section(), key,
                                QString::fromLatin1(window.saveState(LayoutVersion).toBase64()));
}

QMainWindow *BarFrame(QWidget *owner, QToolBar *bar, QWidget *content)
{
    auto *frame = NamedChild<QMainWindow>("BarFrame", owner);
    // A QMainWindow is a top-level window by default; this flag makes it an ordinary child that
    // can sit in a layout.
    frame->setWindowFlags(Qt::Widget);
    bar->setMovable(true);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    frame->setCentralWidget(content);
    return frame;
}

} // namespace velorin
