#pragma once

#include <QWidget>

namespace velorin::audio {

// The control's one property page, "General". It binds no property:
// applying it changes nothing.
class CAudioPropPage : public QWidget
{
    Q_OBJECT
public:
    explicit CAudioPropPage(QWidget *parent = nullptr);
};

} // namespace velorin::audio
