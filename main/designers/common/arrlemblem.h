#pragma once

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

// The ARRL emblem inside the box x, y, w, h: a black diamond with a yellow
// inner border, a ground, an antenna, mast and coil, and the letters A, R,
// R, L. On the print canvas pens and distances grow with `factor` (the
// enlargement of that canvas); on the design canvas `factor` is not used.
// Leaves the canvas's drawing state as it last set it.
void DrawArrlEmblem(canvas::Pic &pic, bool printCanvas, int factor, int x, int y, int w, int h);

} // namespace velorin::designers
