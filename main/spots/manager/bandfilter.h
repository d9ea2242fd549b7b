#pragma once

#include <QDialog>
#include <array>

class QCheckBox;

namespace velorin {
class QuickFilterState;
}

namespace velorin::spots::manager {

// The Band Filter dialog: the bands of the spot list and the map, or the
// radio's current band. OK changes the quick filter; Cancel nothing.
class Form68 : public QDialog
{
    Q_OBJECT

public:
    explicit Form68(QuickFilterState &filter, QWidget *parent = nullptr);

    // 0 "Current &Band", then 160, 80, 75, 40, 30, 20, 17, 15, 12, 10, 6, 2, 1.25 m.
    QCheckBox *box(int index) const { return m_boxes.at(size_t(index)); }
    void quickChoice(const QString &caption);
    void accept() override;

private:
    QuickFilterState &m_filter;
    std::array<QCheckBox *, 14> m_boxes{};
};

} // namespace velorin::spots::manager
