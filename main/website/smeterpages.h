#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace velorin::website {

class LiveSettingsContext;
struct SmeterDesign;

// "Set S-Meter": the calibration with the point of the step in view set to
// the reading; nothing, with the operator's message, when no reading came
// or an S9+40 point would not lie above the S9 point.
std::optional<QString> CalibratedWith(const QString &calibration, qint32 reading, bool s9,
                                      QString *refusal);

// "S-Meter Enable", "S-Meter Appearance" and "S-Meter Calibration": the
// site's S-meter graph, its test, its chart file and the meter's two points.
class SmeterPages : public QObject
{
    Q_OBJECT
public:
    SmeterPages(LiveSettingsContext &ctx, QWidget *enable, QWidget *look, QWidget *calibration);

    // The load's filling.
    void loadSettings();
    void showDesign(const QString &subcharts);
    // OK's copy of the option.
    void storeOptions() const;

    void test(bool fromAppearance);
    void saveDesign();
    void setPoint();
    void reset();

private:
    void pickColor();
    int selectedSwatch() const;
    void showPickerColor(int swatch);

    LiveSettingsContext &m_ctx;
    QCheckBox *m_include;
    std::array<QToolButton *, 5> m_swatch{}; // low, high, average, peak, back
    std::array<qint32, 5> m_colors{};
    std::array<QRadioButton *, 4> m_swatchOption{}; // low, high, average, back
    QPushButton *m_picker;
    QComboBox *m_style;
    QComboBox *m_style2;
    QRadioButton *m_s9, *m_s940;
};

} // namespace velorin::website
