#pragma once

#include <QString>

class QWidget;

namespace velorin {

// The entry boxes of one contact as the log window's parts read and fill
// them, by control name ("Calltext"); check boxes answer "0", "1" or "2".
class EntryForm
{
public:
    virtual QString boxText(const QString &box) const = 0;
    virtual void setBoxText(const QString &box, const QString &text) = 0;
    virtual QWidget *entryBox(const QString &box) const = 0;
    // A value for the box of a field name, as that field's box takes one.
    virtual void SetEditField(const QString &field, const QString &value) = 0;
    // The band box: red for a band not from the radio.
    virtual void setBand(const QString &band, bool red) = 0;
    // The band box shows "SAT" while satellite mode is on.
    virtual bool satelliteMode() const = 0;
    // The operator typed the band; a frequency shown since ends that.
    virtual bool bandTyped() const = 0;
    virtual void forgetTypedBand() = 0;
    // The report boxes: these, or the mode's defaults when both are empty;
    // and the mode box (the style's fixed mode before `mode`).
    virtual void SetDefaultRSTs(const QString &his, const QString &my, const QString &mode) = 0;

protected:
    ~EntryForm() = default;
};

} // namespace velorin
