#pragma once

#include "main/awards/awardcategories.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;

namespace velorin::awards {

// The composite choice of the DXCC award: 17 positions (Mixed, CW, Phone,
// RTTY, SAT, 160 ... 2, 5 Band), each "1" or "0" in `sActiveAwards`.
constexpr int CompositePositions = 17;
// The positions of "80", "40", "20", "15" and "10", which "5 Band" needs.
constexpr std::array<int, 5> FiveBandPositions = {7, 8, 10, 12, 14};
constexpr int FiveBandPosition = 17;

struct CompositeBox
{
    bool enabled = false;
    bool checked = false;
};
using CompositeBoxes = std::array<CompositeBox, CompositePositions>; // [position - 1]

// Which positions hold at least one unsubmitted link in their slot (base +
// the view offset), in the current log unless the view is All Logs. Nothing
// when the logbook cannot be read (`error` says why).
std::optional<std::array<bool, CompositePositions>>
UnsubmittedCategories(const QString &logbookPath, AwardView view, const QString &currentLog,
                      QString *error);

// The boxes at load: enabled where a category has unsubmitted links, ticked
// where `activeAwards` holds "1" and the box is enabled, then "5 Band"
// settled by its five bands.
CompositeBoxes LoadCompositeBoxes(const QString &activeAwards,
                                  const std::array<bool, CompositePositions> &available);
// Ticking "5 Band" ticks its five bands, enabled or not.
void SetCompositeBox(CompositeBoxes &boxes, int position, bool checked);
void IncludeAllComposite(CompositeBoxes &boxes);
void ClearAllComposite(CompositeBoxes &boxes);
// The 17 characters "OK" stores.
QString CompositeString(const CompositeBoxes &boxes);

// "Composite Award Selection": modal, shown by the DXCC award window. It
// takes the window's two view ticks, the current log and its choice, and
// hands the new choice back after "OK".
class Form71 : public QDialog
{
    Q_OBJECT

public:
    Form71(const QString &logbookPath, AwardView view, const QString &currentLog,
           const QString &activeAwards, QWidget *parent = nullptr);

    // The choice: the one given until "OK" stores the boxes.
    QString sActiveAwards() const { return m_activeAwards; }
    QCheckBox *box(int position) const { return m_boxes.value(position - 1); }
    // What the logbook said when it could not be read; empty otherwise.
    QString loadError() const { return m_error; }

    void OKButton_Click();
    void IncludeAll_Click();
    void ClearAll_Click();

private:
    void show(const CompositeBoxes &boxes);
    CompositeBoxes read() const;

    QList<QCheckBox *> m_boxes;
    QLabel *m_errorLabel = nullptr;
    QString m_activeAwards;
    QString m_error;
    bool m_showing = false;
};

} // namespace velorin::awards
