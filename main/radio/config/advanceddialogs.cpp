/*
 * Lets the user edit the port, filter, sideband and address settings of one RigSetup record in
 * three dialogs. Each constructor builds the widgets and fills them from the record; Cancel only
 * rejects, and OK writes the widgets back to m_record before the dialog accepts. All three embed
 * the same PortParameters group, whose load and store translate between record text and controls.
 * Filter choices travel as digit strings in which the position names the frame and the digit names
 * the button, so the frame order in the tables is part of the stored format.
 */
#include "main/radio/config/advanceddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/leadingnumber.h"
#include "main/core/widgets/capitalletters.h"
#include "main/core/widgets/labelclickfocus.h"
#include "main/core/widgets/okcancelrow.h"
#include "main/core/widgets/typedlist.h"
#include "main/mainwindow/help/popuphelp.h"
#include "main/radio/config/radioconfigrules.h"

namespace velorin::radio::config {

namespace {

// The items are suggestions only: because the box is editable, setCurrentText can show a stored
// value that is not in the list, which a fixed list would ignore.
QComboBox *editableCombo(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->addItems(items);
    KeepTypedText(box);
    return box;
}

// A stored filter digit as the radio server reads it: 0-9 only.
int filterDigit(QChar digit)
{
    return int(LeadingNumber(QString(digit)));
}

// Option 1..3 from a digit; anything else is the third.
int optionFor(QChar digit)
{
    // The result is a button index, one below the digit: '1' gives 0, '2' gives 1, '3' gives 2,
    // and so do '0' and '7'.
    const int v = filterDigit(digit);
    return v == 1 ? 0 : v == 2 ? 1 : 2;
}

} // namespace

// Case does not matter here, so "E" and "e" both show as even. Any other text, an empty one
// included, shows as none, and storing that display again writes "N".
QString ParityShown(const QString &stored)
{
    const QString p = stored.toLower();
    return p == QLatin1String("e")   ? QStringLiteral("even")
           : p == QLatin1String("o") ? QStringLiteral("odd")
                                     : QStringLiteral("none");
}

// Only the three exact small-letter words are known. Typed text such as "Even" gives an empty
// result, which PortParameters::store takes as "keep the old parity".
QString ParityStored(const QString &shown)
{
    if (shown == QLatin1String("none"))
        return QStringLiteral("N");
    if (shown == QLatin1String("even"))
        return QStringLiteral("E");
    if (shown == QLatin1String("odd"))
        return QStringLiteral("O");
    return {};
}

PortParameters::PortParameters(QWidget *parent, PortLabels labels)
    : QGroupBox(QStringLiteral("Port Parameters"), parent)
{
    auto *pl = new QGridLayout(this);
    m_rate = editableCombo(
        QStringLiteral("Combo3"),
        {"1200", "2400", "4800", "9600", "19200", "28800", "38400", "57600", "115200"}, this);
    m_data = editableCombo(QStringLiteral("Combo6"), {"7", "8"}, this);
    m_stop = editableCombo(QStringLiteral("Combo4"), {"1", "2"}, this);
    m_parity = editableCombo(QStringLiteral("Combo5"), {"none", "odd", "even"}, this);
    // Without these two lines the boxes would start on their first items, 1200 and 7. Stop bits
    // and parity do start on theirs, 1 and none. A later load replaces all four.
    m_rate->setCurrentText(QStringLiteral("2400"));
    m_data->setCurrentText(QStringLiteral("8"));
    m_dtr = new QCheckBox(QStringLiteral("Set DTR High"), this);
    m_dtr->setObjectName(QStringLiteral("Check2"));
    m_rts = new QCheckBox(QStringLiteral("Set RTS High"), this);
    m_rts->setObjectName(QStringLiteral("Check1"));
    const bool advanced = labels == PortLabels::Advanced;
    const struct
    {
        // The two object names and the rate caption depend on the label set: Advanced takes the
        // first name and "&Rate", the other dialogs take the second name and "R&ate".
        const char *name, *otherName, *caption;
        QComboBox *box;
    } rows[] = {{"Label3", "Label15", advanced ? "&Rate" : "R&ate", m_rate},
                {"Label6", "Label12", "&Data bits", m_data},
                {"Label4", "Label14", "&Stop bits", m_stop},
                {"Label5", "Label13", "&Parity", m_parity}};
    for (int row = 0; row < 4; ++row) {
        auto *label = new QLabel(QLatin1String(rows[row].caption), this);
        label->setObjectName(QLatin1String(advanced ? rows[row].name : rows[row].otherName));
        // The buddy makes the caption's Alt key move the focus to the box. Focus by clicking the
        // caption is extra: all four rows have it for Yaesu, only the rate row for Advanced, and
        // none for Elecraft.
        label->setBuddy(rows[row].box);
        pl->addWidget(label, row, 0);
        pl->addWidget(rows[row].box, row, 1);
        if (labels == PortLabels::Yaesu || (advanced && row == 0))
            FocusBuddyOnClick(label);
    }
    // RTS sits above DTR on screen, but the stored handshaking text has DTR first.
    pl->addWidget(m_rts, 4, 0, 1, 2);
    pl->addWidget(m_dtr, 5, 0, 1, 2);
}

void PortParameters::load(const RigSetup &record)
{
    m_rate->setCurrentText(record.RigBaud);
    m_stop->setCurrentText(record.RigStop);
    m_parity->setCurrentText(ParityShown(record.RigParity));
    m_data->setCurrentText(record.RigData);
    // The first character is DTR and the rest is RTS, and only a "0" clears a box. "10" gives DTR
    // on and RTS off; an empty text checks both; a lone "0" clears DTR and leaves RTS checked.
    m_dtr->setChecked(!record.RigHandshaking.startsWith(QLatin1Char('0')));
    m_rts->setChecked(record.RigHandshaking.mid(1) != QLatin1String("0"));
}

void PortParameters::store(RigSetup &record) const
{
    record.RigBaud = m_rate->currentText();
    record.RigData = m_data->currentText();
    record.RigStop = m_stop->currentText();
    // An empty result means the typed parity was not recognised; the record then keeps the parity
    // it had.
    const QString parity = ParityStored(m_parity->currentText());
    if (!parity.isEmpty())
        record.RigParity = parity;
    // Always writes two characters, DTR then RTS, in the form load reads back: DTR checked and RTS
    // clear gives "10". The QString around the first makes the plus join text.
    record.RigHandshaking = QString(m_dtr->isChecked() ? QLatin1Char('1') : QLatin1Char('0')) +
                            (m_rts->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
}

Dialog13::Dialog13(RigSetup &record, std::function<void(const QString &)> applyToCurrent,
                   QWidget *parent)
    : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("Dialog13"));
    setWindowTitle(QStringLiteral("Yaesu Advanced Rig Settings"));
    resize(TwipsToPixels(3975), TwipsToPixels(3660));
    m_port = new PortParameters(this, PortLabels::Yaesu);
    m_port->load(record);
    auto *sideband = new QGroupBox(QStringLiteral("CW Sideband"), this);
    auto *sl = new QVBoxLayout(sideband);
    // Radio buttons with the same parent exclude each other, so the group box as parent is what
    // ties USB and LSB together.
    m_usb = new QRadioButton(QStringLiteral("&USB"), sideband);
    m_usb->setObjectName(QStringLiteral("Option1"));
    m_lsb = new QRadioButton(QStringLiteral("&LSB"), sideband);
    m_lsb->setObjectName(QStringLiteral("Option2"));
    sl->addWidget(m_usb);
    sl->addWidget(m_lsb);
    // Only an exact "usb" shows USB; the default "cus" shows LSB.
    (SidebandShowsLsb(record.CWSideband) ? m_lsb : m_usb)->setChecked(true);
    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    UseOwnButtonCaptions(*buttons);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    // The callback is captured by value because the constructor's parameter is gone by the time OK
    // is pressed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this, applyToCurrent] {
        m_port->store(m_record);
        // One of the two buttons is always checked, so OK replaces a stored "cus" with "lsb" even
        // when the user touched nothing.
        m_record.CWSideband = m_usb->isChecked() ? QStringLiteral("usb") : QStringLiteral("lsb");
        // The callback is optional, and calling an empty std::function would throw.
        if (applyToCurrent)
            applyToCurrent(m_record.CWSideband);
        // Accepting comes last, so whoever reacts to the dialog's end finds the record already
        // complete.
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_port);
    auto *right = new QVBoxLayout;
    right->addWidget(sideband);
    right->addWidget(buttons);
    layout->addLayout(right);
}

// With k3 the filter and sideband groups are greyed out but still filled, and OK still reads them,
// since a disabled button keeps its checked state. The port parameters stay editable.
Dialog12::Dialog12(RigSetup &record, bool k3,
                   std::function<void(const QString &, const QString &)> applyToCurrent,
                   QWidget *parent)
    : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("Dialog12"));
    setWindowTitle(QStringLiteral("Elecraft Advanced Rig Settings"));
    // Created without a parent because the dialog's own layout is the outer one made further down,
    // and a widget can hold only one.
    auto *layout = new QHBoxLayout;
    auto *filters = new QGridLayout;
    // The row order fixes which character of BWFilterChoices belongs to which frame. firstOption
    // only numbers the object names: the frames take 4 to 19, and the sideband buttons below take
    // 1 to 3.
    const struct
    {
        const char *caption;
        int firstOption;
    } frames[] = {{"K2 CW Filter Narrow", 8},
                  {"K2 CW Filter Wide", 4},
                  {"K2 SSB Filter Narrow", 16},
                  {"K2 SSB Filter Wide", 12}};
    for (int f = 0; f < 4; ++f) {
        auto *frame = new QGroupBox(QLatin1String(frames[f].caption), this);
        auto *fl = new QVBoxLayout(frame);
        for (int o = 0; o < 4; ++o) {
            // The frame as parent makes each set of four exclusive on its own; with the dialog as
            // parent, all sixteen would share one choice.
            auto *b = new QRadioButton(QStringLiteral("FL%1").arg(o + 1), frame);
            b->setObjectName(QStringLiteral("Option%1").arg(frames[f].firstOption + o));
            b->setEnabled(!k3);
            fl->addWidget(b);
            m_filters[f][o] = b;
        }
        // Fills a two by two grid row by row: frame 1 goes to row 0, column 1, and frame 2 to row
        // 1, column 0.
        filters->addWidget(frame, f / 2, f % 2);
    }
    layout->addLayout(filters);
    auto *sideband = new QGroupBox(QStringLiteral("K2 CW Sideband"), this);
    auto *sl = new QVBoxLayout(sideband);
    const char *const captions[] = {"Elecraft", "Always USB", "Always LSB"};
    for (int o = 0; o < 3; ++o) {
        m_sideband[o] = new QRadioButton(QLatin1String(captions[o]), sideband);
        m_sideband[o]->setObjectName(QStringLiteral("Option%1").arg(o + 1));
        sl->addWidget(m_sideband[o]);
        // The notes and the dividing line are added straight after the first button, so they
        // appear under "Elecraft", the option they explain.
        if (o == 0) {
            const char *const notes[][2] = {{"Label2", "Below 21 MHz uses LSB"},
                                            {"Label1", "21 MHz and up uses USB"}};
            for (const auto &note : notes) {
                auto *label = new QLabel(QLatin1String(note[1]), sideband);
                label->setObjectName(QLatin1String(note[0]));
                sl->addWidget(label);
            }
            auto *line = new QFrame(sideband);
            line->setObjectName(QStringLiteral("Line1"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            sl->addWidget(line);
        }
    }
    sideband->setEnabled(!k3);
    layout->addWidget(sideband);
    m_port = new PortParameters(this, PortLabels::Elecraft);
    m_port->load(record);
    layout->addWidget(m_port);
    resize(TwipsToPixels(7770), TwipsToPixels(4560));

    // Text of any other length is ignored and leaves the frames unchecked. "2143" checks FL2, FL1,
    // FL4 and FL3 in frame order.
    if (record.BWFilterChoices.size() == 4)
        for (int f = 0; f < 4; ++f) {
            // Digits outside 1 to 4 check nothing in their frame; the test also keeps v - 1 inside
            // the array.
            const int v = filterDigit(record.BWFilterChoices[f]);
            if (v >= 1 && v <= 4)
                m_filters[f][v - 1]->setChecked(true);
        }
    // A K3 always shows the first option whatever is stored, so OK then writes "cus". For other
    // radios an unknown text checks no option.
    const QString stored = record.CWSideband.toLower();
    if (k3 || stored == QLatin1String("cus"))
        m_sideband[0]->setChecked(true);
    else if (stored == QLatin1String("usb"))
        m_sideband[1]->setChecked(true);
    else if (stored == QLatin1String("lsb"))
        m_sideband[2]->setChecked(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    UseOwnButtonCaptions(*buttons);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this, applyToCurrent] {
        // Builds the text in frame order, one digit for each checked button. With a choice in all
        // four frames it has the four digits the constructor reads back.
        QString choices;
        for (const auto &frame : m_filters)
            for (int o = 0; o < 4; ++o)
                if (frame[o]->isChecked())
                    choices += QString::number(o + 1);
        m_record.BWFilterChoices = choices;
        m_port->store(m_record);
        // Same order as the captions: Elecraft is "cus". When no option is checked, the loop
        // leaves the stored sideband alone.
        static const char *const texts[] = {"cus", "usb", "lsb"};
        for (int o = 0; o < 3; ++o)
            if (m_sideband[o]->isChecked())
                m_record.CWSideband = QLatin1String(texts[o]);
        if (applyToCurrent)
            applyToCurrent(choices, m_record.CWSideband);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(layout);
    outer->addWidget(buttons);
}

Dialog3::Dialog3(RigSetup &record, bool showAddress, const QString &defaultAddress,
                 bool filtersEnabled, QWidget *parent)
    : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("Dialog3"));
    setWindowTitle(QStringLiteral("Advanced Port and Radio Settings"));
    auto *layout = new QHBoxLayout;
    m_port = new PortParameters(this, PortLabels::Advanced);
    m_port->load(record);
    // The frame stays; only its controls go for radios without an address.
    auto *address = new QGroupBox(QStringLiteral("Rig Address"), this);
    auto *al = new QHBoxLayout(address);
    auto *normal = new QLabel(QStringLiteral("Normal Address ") + defaultAddress, address);
    normal->setObjectName(QStringLiteral("Label2"));
    auto *addressLabel = new QLabel(QStringLiteral("Address"), address);
    addressLabel->setObjectName(QStringLiteral("Label1"));
    m_address = new QLineEdit(address);
    m_address->setObjectName(QStringLiteral("Text1"));
    addressLabel->setBuddy(m_address);
    al->addWidget(normal);
    al->addStretch();
    al->addWidget(addressLabel);
    al->addWidget(m_address);
    // The hidden field is still filled and stored, so a radio without a shown address keeps the
    // one in its record, in capitals.
    if (!showAddress)
        for (QWidget *w : std::initializer_list<QWidget *>{normal, addressLabel, m_address})
            w->hide();
    // Typed letters are capitals where typed; a stored address in small
    // letters is shown in capitals too.
    m_address->setValidator(new CapitalLetters(m_address));
    // Setting the text fires this handler once more; the comparison ends that, since the text is
    // by then all capitals.
    connect(m_address, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t != t.toUpper())
            m_address->setText(t.toUpper());
    });
    layout->addWidget(m_port);

    // The order is the stored order: frames 0 to 3 are the characters of BWFilterChoices, and 4 to
    // 6 those of BWFilterDefaults.
    static const char *const frames[] = {"CW Narrow",
                                         "CW Wide",
                                         "SSB Narrow",
                                         "SSB Wide",
                                         "Default Filter Control",
                                         "CW Filter Default",
                                         "SSB Filter Default"};
    // The defaults fill the middle column; the preferences head the right.
    auto *defaults = new QVBoxLayout;
    auto *choices = new QVBoxLayout;
    auto *preferences = new QLabel(QStringLiteral("Filter Preferences"), this);
    preferences->setObjectName(QStringLiteral("Label7"));
    choices->addWidget(preferences);
    // Runs on through all seven frames, giving Option1 to Option21; the first button of frame 4 is
    // Option13.
    int option = 1;
    for (int f = 0; f < 7; ++f) {
        auto *frame = new QGroupBox(QLatin1String(frames[f]), this);
        auto *fl = new QHBoxLayout(frame);
        const QStringList captions = f == 4
                                         ? QStringList{"Ignore", "First Use Only", "On Mode Change"}
                                         : QStringList{"W", "M-N", "3"};
        for (int o = 0; o < 3; ++o) {
            auto *button = new QRadioButton(captions[o], frame);
            button->setObjectName(QStringLiteral("Option%1").arg(option++));
            fl->addWidget(button);
            m_filters[f][o] = button;
        }
        frame->setEnabled(filtersEnabled);
        (f < 4 ? choices : defaults)->addWidget(frame);
    }
    defaults->addStretch();
    layout->addLayout(defaults);
    layout->addLayout(choices);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    UseOwnButtonCaptions(*buttons);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        store();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(layout);
    // The address along the bottom left, OK and Cancel at the bottom right.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(address, 1);
    bottom->addWidget(buttons, 0, Qt::AlignBottom);
    outer->addLayout(bottom);

    // Set after the handler is connected, so that a stored "5e" passes through it and shows as
    // "5E".
    m_address->setText(record.RigAddress);
    resize(TwipsToPixels(7110), TwipsToPixels(4410));
    PopupHelp::attach(this);
    // Every digit leads to some button here, so four characters check all four frames: "1203"
    // selects W, M-N, 3 and 3, and OK would store it as "1233".
    if (record.BWFilterChoices.size() == 4)
        for (int f = 0; f < 4; ++f)
            m_filters[f][optionFor(record.BWFilterChoices[f])]->setChecked(true);
    // The offset skips the four preference frames: "312" selects "On Mode Change" in frame 4, W in
    // frame 5 and M-N in frame 6.
    if (record.BWFilterDefaults.size() == 3)
        for (int f = 0; f < 3; ++f)
            m_filters[4 + f][optionFor(record.BWFilterDefaults[f])]->setChecked(true);
}

void Dialog3::store()
{
    m_port->store(m_record);
    m_record.RigAddress = m_address->text().toUpper();
    // Collects the checked buttons of count frames starting at from, as digits 1 to 3; a frame
    // without a checked button adds nothing.
    auto digits = [this](int from, int count) {
        QString text;
        for (int f = from; f < from + count; ++f)
            for (int o = 0; o < 3; ++o)
                if (m_filters[f][o]->isChecked())
                    text += QString::number(o + 1);
        return text;
    };
    // These ranges must match the frame indexes and lengths the constructor uses, or the text
    // would not be read back.
    m_record.BWFilterChoices = digits(0, 4);
    m_record.BWFilterDefaults = digits(4, 3);
}

} // namespace velorin::radio::config
