#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace velorin {
struct Globals;
}

namespace velorin::settings {

// The plain controls of a settings page, each tied to one setting key:
// filled from the globals at load, written back on OK.
class BoundControls
{
public:
    // Number: the whole number the text begins with (0 when none), halves
    // to even; one outside the 16-bit range leaves the setting.
    enum class Text { AsTyped, Trimmed, Number };

    // A check box shown when the setting is true; `inverted` for a box that
    // shows the setting's opposite.
    QCheckBox *check(QWidget *page, const QString &caption, const QString &name, const QString &key,
                     bool inverted = false);
    QLineEdit *text(QWidget *page, const QString &label, const QString &name, const QString &key,
                    Text rule = Text::Trimmed);

    void load(const Globals &g) const;
    // Values that do not fit their setting leave the setting as it was.
    void store(Globals &g) const;

private:
    // The text a box gives its setting; empty for a number out of range,
    // which no whole-number setting takes.
    static QString storedText(Text rule, const QString &text);

    struct Binding
    {
        QWidget *control;
        QString key;
        bool inverted = false;
        Text rule = Text::Trimmed;
    };
    QList<Binding> m_bindings;
};

// The form layout of a page, made on first use.
void AddPageRow(QWidget *page, const QString &label, QWidget *control);

} // namespace velorin::settings
