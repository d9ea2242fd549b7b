#pragma once

#include <QString>

class QMainWindow;
class QToolBar;
class QWidget;

namespace velorin {

class SettingsStore;

// Where the operator left a window's tool bars (edge, order, floating,
// shown or hidden): the QMainWindow state, kept in section "VelorinBars"
// under one key a kind of window. The bars need their object names.
// Restore: false when nothing usable was kept (the built-in arrangement
// stays).
bool RestoreBarArrangement(QMainWindow &window, const SettingsStore *store, const QString &key);
bool KeepBarArrangement(const QMainWindow &window, SettingsStore *store, const QString &key);

// For a window that is a plain widget: a frame of its own holding `bar`
// (movable to any edge) round `content`, to be laid out where both were.
QMainWindow *BarFrame(QWidget *owner, QToolBar *bar, QWidget *content);

} // namespace velorin
