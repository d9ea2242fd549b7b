#pragma once

// Clicks a grid's column heading with the mouse, as the operator does.
#include <QHeaderView>
#include <QTest>

namespace velorin::testing {

inline void ClickHeading(QHeaderView &heading, int section)
{
    const QPoint at(heading.sectionViewportPosition(section) + heading.sectionSize(section) / 2,
                    heading.height() / 2);
    QTest::mouseClick(heading.viewport(), Qt::LeftButton, {}, at);
}

} // namespace velorin::testing
