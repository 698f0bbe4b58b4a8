/*
 * Builds the kit's on/off controls: a painted switch, cards that pair a title and description with
 * a switch or a two-label button, and a plain row without a card. The switch-based controls keep
 * their state in the switch and forward its toggled signal, while the button-based one keeps its
 * own flag. Setting a state from code is silent in each of them; a user's click is reported. The
 * title helpers here supply the cards' text, including a tint that follows the surrounding
 * palette.
 */
#include "tunewell/SettingsToggle.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsShownText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tunewell {

namespace {

// A card of the kit's style holding the title line.
QWidget* cardRow(QWidget* owner, const QString& title, const std::optional<QString>& description, QWidget* trailing) {
    auto* content = new QWidget;
    QHBoxLayout* row = settingsTitleLine(title, description, trailing);
    row->setContentsMargins(0, 0, 0, 0);
    // The row was made without a parent, so its widgets get theirs only here, when the layout is
    // installed on content.
    content->setLayout(row);
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    SettingsCard* card = settingsStyle(content, SettingsStyle{});
    layout->addWidget(card);
    return card;
}

// Sets the tinted text colour again whenever the view's surroundings change palette or the view moves.
class TextTint : public QObject {
public:
    // Being a child of the text, the tint needs no other owner and is deleted with it.
    TextTint(QWidget* text, double opacity)
        : QObject(text)
        , m_text(text)
        , m_opacity(opacity) {
        text->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A move to another parent counts as well, since the colour is derived from the parent's
        // palette. Returning false below lets the text handle the event as usual.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) apply();
        return false;
    }

private:
    void apply() {
        // Read from the parent, not the text: the text's own palette already carries the tint, and
        // the opacity would be applied to an altered colour. Without a parent the default palette
        // serves.
        const QPalette around = m_text->parentWidget() ? m_text->parentWidget()->palette() : QPalette();
        const QColor tint = primaryColor(around, m_opacity);
        // setPalette below sends another PaletteChange to the text, which comes back through the
        // filter; this check ends the loop.
        if (m_text->palette().color(QPalette::WindowText) == tint) return;
        QPalette colours = m_text->palette();
        colours.setColor(QPalette::WindowText, tint);
        m_text->setPalette(colours);
    }

    QWidget* m_text;
    double m_opacity;
};

} // namespace

// The object is not kept here because its constructor ties it to the text. A null text is ignored.
void settingsTextTint(QWidget* text, double opacity) {
    if (text) new TextTint(text, opacity);
}

QWidget* settingsTitleColumn(const QString& title, const std::optional<QString>& description) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Titles come verbatim from the caller, also those of plug-ins.
    auto* heading = new SettingsElidedLabel(title);
    heading->setFont(settingsFont(heading->font(), 13, QFont::DemiBold));
    heading->setObjectName(QStringLiteral("settingsTitle"));
    layout->addWidget(heading);
    // An empty description is treated like none, so it leaves no blank line or spacing under the
    // title.
    if (description && !description->isEmpty()) {
        auto* text = new QLabel(*description);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setObjectName(QStringLiteral("settingsDescription"));
        text->setFont(settingsFont(text->font(), 13, QFont::Normal));
        settingsTextTint(text, 0.76);
        layout->addWidget(text);
    }
    return column;
}

QHBoxLayout* settingsTitleLine(const QString& title, const std::optional<QString>& description, QWidget* trailing) {
    auto* row = new QHBoxLayout;
    // The text takes the room the trailing control leaves: a wrapping label's own width is a guess far narrower.
    row->addWidget(settingsTitleColumn(title, description), 1, Qt::AlignVCenter);
    // No stretch, so the control keeps its preferred width while the title column widens.
    row->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

SettingsSwitch::SettingsSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    // The Active group is named outright, so a switch that is on keeps its highlight colour while
    // the window is inactive.
    painter.setBrush(isChecked() ? palette().color(QPalette::Active, QPalette::Highlight)
                                 : primaryColor(palette(), isDarkAppearance(palette()) ? 0.25 : 0.15));
    painter.drawRoundedRect(track, radius, radius);
    // The knob leaves 1.5 free above and below. In a widget 36 by 20 the track is 35 by 19 and the
    // knob 16, with its left edge at 2 when off and 18 when on.
    const double knob = track.height() - 3;
    const double x = isChecked() ? track.right() - 1.5 - knob : track.left() + 1.5;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

SettingsToggle::SettingsToggle(const QString& title, const std::optional<QString>& description, QWidget* parent)
    : QWidget(parent)
    , m_switch(new SettingsSwitch) {
    m_switch->setAccessibleName(title);
    cardRow(this, title, description, m_switch);
    connect(m_switch, &SettingsSwitch::toggled, this, &SettingsToggle::toggled);
}

bool SettingsToggle::isChecked() const {
    return m_switch->isChecked();
}

void SettingsToggle::setChecked(bool checked) {
    // Blocks the switch's toggled signal, which would otherwise be forwarded as if the user had
    // clicked.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(checked);
}

// Goes through the button, so unlike setChecked it is reported by toggled, and it does nothing
// while the switch is disabled.
void SettingsToggle::click() {
    m_switch->click();
}

SettingsCustomToggle::SettingsCustomToggle(const QString& title, const std::optional<QString>& description,
                                           const QString& onLabel, const QString& offLabel, bool isOn, QWidget* parent)
    : QWidget(parent)
    , m_onLabel(onLabel)
    , m_offLabel(offLabel)
    , m_on(isOn)
    , m_button(new SettingsButton(isOn ? onLabel : offLabel, isOn, [this] {
        // The state and label change before the signal, so a listener finds the control already up
        // to date.
        display(!m_on);
        Q_EMIT toggled(m_on);
    })) {
    auto* padded = new QWidget;
    auto* padding = new QHBoxLayout(padded);
    padding->setContentsMargins(4, 0, 4, 0);
    padding->addWidget(m_button);
    cardRow(this, title, description, padded);
}

void SettingsCustomToggle::setChecked(bool checked) {
    // display() emits nothing; only the button's own handler sends toggled.
    display(checked);
}

void SettingsCustomToggle::display(bool on) {
    m_on = on;
    m_button->setText(on ? m_onLabel : m_offLabel);
    m_button->setAccessibleName(m_button->text());
    m_button->setHighlighted(on);
    // The two labels can differ in width, so the layout has to ask for the button's size again.
    m_button->updateGeometry();
}

SettingsToggleRow::SettingsToggleRow(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_switch(new SettingsSwitch) {
    auto* label = new QLabel(title);
    // Keeps a title containing markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(settingsFont(label->font(), 13, QFont::Normal));
    m_switch->setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &SettingsSwitch::toggled, this, &SettingsToggleRow::toggled);
}

bool SettingsToggleRow::isChecked() const {
    return m_switch->isChecked();
}

void SettingsToggleRow::setChecked(bool checked) {
    // As in SettingsToggle, the owner's set must not come back to it as a toggled signal.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(checked);
}

} // namespace tunewell
