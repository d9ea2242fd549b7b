#pragma once

#include "main/modes/digital/modemdisplaysettings.h"

#include <QDialog>
#include <functional>
#include <memory>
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

class ModemWindow;

// The modem window the dialog serves.
struct ColorsAndFontsTarget
{
    int window = 1;     // the open modem window: 1 RTTY, 2 PSK
    QString rttyFolder; // RTTY: the engine's files folder (ColorWaterfall)
};

// Shows "Colors and Fonts" for a modem window through `show` (modal); the
// window takes the new look (its UpdateSettings / UpdateSettingsVARI) while
// it lives.
void EditColorsAndFonts(SettingsStore *store, ColorsAndFontsTarget target, ModemWindow &window,
                        const std::function<void(QDialog &dialog)> &show);

// The colour and font choosers; nothing when the operator cancels.
class ColourAndFontChooser
{
public:
    virtual ~ColourAndFontChooser() = default;
    virtual std::optional<QColor> chooseColour(const QColor &current, QWidget *parent);
    virtual std::optional<QFont> chooseFont(const QFont &current, QWidget *parent);
};

// "Colors and Fonts": the colours, font and worked-before options of both
// modem windows, and the RTTY waterfall's colour mode.
class Form103 : public QDialog
{
    Q_OBJECT
public:
    Form103(SettingsStore *store, ColorsAndFontsTarget target, QWidget *parent = nullptr);

    // The choosers (tests put theirs in place of the dialogs).
    void setChooser(std::unique_ptr<ColourAndFontChooser> chooser);

    QPushButton *swatch(int n) const; // Picture1 .. Picture10

signals:
    // The window takes the new look.
    void apply();

private:
    void pickColour(int n);
    void pickFont();
    void showFontSample();
    void accept() override;

    SettingsStore *m_store;
    ColorsAndFontsTarget m_target;
    std::unique_ptr<ColourAndFontChooser> m_chooser;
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
