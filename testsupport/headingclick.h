#pragma once

// Clicks a grid's column or row heading with the mouse, as the operator does.
#include <QHeaderView>
#include <QTest>

namespace velorin::testing {

inline void ClickHeading(QHeaderView &heading, int section)
{
    const int middle = heading.sectionViewportPosition(section) + heading.sectionSize(section) / 2;
    const QPoint at = heading.orientation() == Qt::Horizontal ? QPoint(middle, heading.height() / 2)
                                                              : QPoint(heading.width() / 2, middle);
    QTest::mouseClick(heading.viewport(), Qt::LeftButton, {}, at);
}

} // namespace velorin::testing
