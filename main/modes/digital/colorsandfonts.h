#pragma once

#include "main/modes/digital/modemdisplaysettings.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velorin {
class SettingsStore;
}

namespace velorin::modes {

// The modem window the dialog serves.
struct ColorsAndFontsTarget
{
    int window = 1;              // the open modem window: 1 RTTY, 2 PSK
    QString rttyFolder;          // RTTY: the engine's files folder (ColorWaterfall)
    std::function<void()> apply; // the window's UpdateSettings / UpdateSettingsVARI
};

// Shows "Colors and Fonts" for a modem window through `show` (modal); the
// target's apply runs only while the window lives.
void EditColorsAndFonts(SettingsStore *store, ColorsAndFontsTarget target, QWidget *window,
                        const std::function<void(QDialog &dialog)> &show);

// "Colors and Fonts": the colours, font and worked-before options of both
// modem windows, and the RTTY waterfall's colour mode.
class Form103 : public QDialog
{
    Q_OBJECT
public:
    Form103(SettingsStore *store, ColorsAndFontsTarget target, QWidget *parent = nullptr);

    // The choosers; nothing when the operator cancels. Tests replace them.
    std::function<std::optional<QColor>(const QColor &current)> chooseColour;
    std::function<std::optional<QFont>(const QFont &current)> chooseFont;

    QPushButton *swatch(int n) const; // Picture1 .. Picture10

private:
    void pickColour(int n);
    void pickFont();
    void showFontSample();
    void accept() override;

    SettingsStore *m_store;
    ColorsAndFontsTarget m_target;
    ModemDisplaySettings m_settings;
    QList<QPushButton *> m_swatches;
    QList<QColor> m_colours;
    QCheckBox *m_lookup[4] = {};
    QRadioButton *m_colourWaterfall = nullptr;
    QRadioButton *m_monochrome = nullptr;
    QLineEdit *m_fontText = nullptr;
    QLabel *m_sample = nullptr;
};

} // namespace velorin::modes
