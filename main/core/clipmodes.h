#pragma once

namespace velorin {

// How the clip recorder runs: recording without end, a stretch at a time
// (auto), or one clip; and whether the last clip played back at the
// alternate (slow) rate, so the toggle plays the other way next.
class ClipModes
{
public:
    bool autoRecord() const { return AutoRecord; }
    void startRecording(bool automatic) { AutoRecord = automatic; }
    void stopAutoRecord() { AutoRecord = false; }

    bool playedAlternate() const { return bClipAlternateMode; }
    void played(bool alternate) { bClipAlternateMode = alternate; }

private:
    // The settings table keeps the stored switch, which has no effect.
    friend struct ClipModeSettingFields;

    bool AutoRecord = false;
    bool bClipAlternateMode = false;
};

} // namespace velorin
