#pragma once

#include <QListWidget>
#include <QStringList>

namespace velorin::designers {

// The field picker ("List1"): a list with check boxes. ItemCheck comes at
// once whenever an entry's tick changes, the operator's and the program's
// own alike; Click after an operator click and when the highlight moves.
class FieldPicker : public QListWidget
{
    Q_OBJECT

public:
    FieldPicker(const QStringList &captions, QWidget *parent = nullptr);
    // The width, in pixels, that shows every entry whole beside its tick.
    int widthForEntries() const;

    bool isTicked(int index) const;
    // Changes the tick; an unchanged tick raises no ItemCheck.
    void setTicked(int index, bool ticked);
    // The first entry with this caption (compared exactly), -1 when none.
    int indexOfCaption(const QString &caption) const;
    // No entry highlighted (the list index -1); the ticks stay.
    void highlightNone();

signals:
    void ItemCheck(int index);
    void Click();

private:
    QList<bool> m_ticks;
};

} // namespace velorin::designers
