#pragma once

class QSplitter;

namespace velorin {

// A two-pane splitter's position: the percentage of its extent the first
// pane has; 100 closes the second pane.
int SplitterPos(const QSplitter *splitter);
void SetSplitterPos(QSplitter *splitter, int percent);

} // namespace velorin
