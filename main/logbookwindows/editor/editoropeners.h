#pragma once

#include "main/logbookwindows/editor/logbookeditor.h"

#include <QImage>
#include <functional>
#include <memory>

namespace velorin {

class Form23;
class Form88;
class PicturePrinter;
class MDIForm1;
struct Globals;

// The log window the editor works on: the outside twin when the
// outside-window set names the log window, else the child; nullptr when
// that one is not open.
Form23 *LogWindowInUse(MDIForm1 &main, const Globals &g);

// What the editor reads of a log window.
EditorLogWindow EditorSideOf(Form23 &window, const QString &logbookPath);

// The Logbook Editor, modal, on the log window in use.
void OpenLogbookEditor(MDIForm1 &main, Globals &g);

// The Photo Viewer ("OpenPhotoViewer", Form88, inside only).
// `printer` takes the pictures to print; without one Print is off.
void RegisterPhotoViewer(MDIForm1 &main, std::unique_ptr<PicturePrinter> printer = nullptr);
Form88 *LoadedPhotoViewer(MDIForm1 &main);
// Hands a picture to the viewer: opens it when `open` is set, else only
// refreshes a viewer that is open.
void ShowInPhotoViewer(MDIForm1 &main, const QImage &picture, bool open);

} // namespace velorin
