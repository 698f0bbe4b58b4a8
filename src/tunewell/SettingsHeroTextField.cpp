/*
 * Draws and runs two one-line text entries, a large one on a card and a compact one, whose paste
 * buttons read the kit's pasteboard service. In the large one, typing, paste, clear and setText
 * all end in refresh, which derives the clear button, the paste button and the counter from the
 * entry's text, the pasteboard and the palette. Code that writes into an entry blocks the entry's
 * signals, so changes are reported through the widget's own textEdited. For typing, paste and
 * clear that signal goes out after refresh, so listeners find the counter and buttons up to date.
 */
#include "tunewell/SettingsHeroTextField.h"

#include "core/SymbolCatalog.h"
#include "platform/HapticFeedback.h"
#include "platform/Pasteboard.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tunewell {

namespace {

constexpr int symbolSide = 18;
constexpr double hoverResponse = 0.15;

// Without a pasteboard service the answer is nullopt, so callers need only one test before they
// paste.
std::optional<QString> pasteboardText() {
    platform::Pasteboard* pasteboard = SettingsKit::services().pasteboard;
    return pasteboard ? pasteboard->text() : std::nullopt;
}

void playHaptic() {
    if (platform::HapticFeedback* haptics = SettingsKit::services().haptics)
        haptics->perform(platform::HapticPattern::generic);
}

// The button shows only an icon, so the accessible name is what a screen reader has to announce.
// It has no parent yet: the layout it is added to hands it to its widget.
QToolButton* symbolButton(const QString& accessibleName) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(symbolSide, symbolSide));
    button->setAccessibleName(accessibleName);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    return button;
}

void setSymbol(QToolButton* button, const QString& name, const QColor& colour) {
    // The icon is drawn as given in every state: a disabled paste button shows its dimmed colour, not Qt's grey.
    button->setIcon(
        QIcon(QPixmap::fromImage(quayline::SymbolCatalog::render(name, QSize(symbolSide, symbolSide) * 2, colour, 2))));
}

// The family is replaced after settingsFont has set size and weight, so both entries keep their
// text size in monospace. The style hint lets Qt pick a fixed-width font where no family has that
// name.
QLineEdit* plainEntry(const QString& placeholder, const QFont& base, double points, bool monospaced) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    QFont font = settingsFont(base, points, QFont::Normal);
    if (monospaced) {
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
    }
    field->setFont(font);
    return field;
}

// The rounded field behind an entry: a faint fill and an outline that follows the focus and the pointer.
// `focus` is how far the outline has turned to the focused accent (0 to 1).
void paintField(QPainter& painter, const QRectF& bounds, double radius, const QPalette& palette, double focus,
                double lineWidth, double hoveredOpacity, double restingOpacity, double hover) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A stroke is centred on its path, so the path is drawn in by half the line width to keep the
    // outline within the bounds: a 2-point line moves each side in by 1.
    const QRectF inside = bounds.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    shape.addRoundedRect(inside, radius, radius);
    painter.fillPath(shape, primaryColor(palette, 0.05));
    // The opacity moves linearly with the hover share: resting at 0.1 and hovered at 0.2, a share
    // of 0.5 gives 0.15.
    const QColor resting = primaryColor(palette, restingOpacity + (hoveredOpacity - restingOpacity) * hover);
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor line = mixColors(resting, accent, focus);
    painter.strokePath(shape, QPen(line, lineWidth));
}

} // namespace

// The field container: the entry and its buttons on the rounded field, 16 by 14 points in.
class SettingsHeroTextField::Container : public QWidget {
public:
    // The entry is taken as a reference to the owner's pointer because the container is
    // initialised before m_field: the pointer has no value yet here and must not be read in this
    // constructor.
    Container(QLineEdit*& field, std::function<void()> entered)
        : m_field(field)
        , m_entered(std::move(entered))
        , m_hover(new SettingsMotion(0, this))
        , m_focus(new SettingsMotion(0, this)) {
        setAttribute(Qt::WA_Hover);
        m_hover->setObjectName(QStringLiteral("fieldHover"));
        m_focus->setObjectName(QStringLiteral("fieldFocus"));
        connect(m_hover, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
        connect(m_focus, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
    }

    // The outline turns to the focused accent, and widens, on the kit's spring.
    void focusMoved() {
        const double target = isFocused() ? 1 : 0;
        // This runs on every focus change in the application, so the spring starts only when this
        // entry's own state has changed.
        if (m_focus->target() != target) m_focus->animateTo(target, SettingsTiming::spring(hoverResponse));
    }

    bool isFocused() const { return m_field && m_field->hasFocus(); }
    // The width the outline comes to rest at; the painted width passes through the values between
    // while the spring runs.
    double lineWidth() const { return isFocused() ? 2 : 1; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Held to 0 to 1 so that the painted line stays between 1 and 2 points whatever value the
        // spring passes through. At 0.5 the line is 1.5 points wide and halfway to the accent.
        const double focus = std::clamp(m_focus->value(), 0.0, 1.0);
        paintField(painter, QRectF(rect()), 12, palette(), focus, 1 + focus, 0.2, 0.1, m_hover->value());
    }
    void enterEvent(QEnterEvent*) override {
        m_hover->animateTo(1, SettingsTiming::spring(hoverResponse));
        m_entered();
    }
    // Moving on to the entry or a button inside does not end the hover, since Qt sends a parent no
    // leave event when the pointer enters its child.
    void leaveEvent(QEvent*) override { m_hover->animateTo(0, SettingsTiming::spring(hoverResponse)); }

private:
    QLineEdit*& m_field;
    std::function<void()> m_entered;
    SettingsMotion* m_hover; // the outline's hover share
    SettingsMotion* m_focus; // the outline's focus share
};

// The child widgets are created without a parent, and the layouts pass them to this widget or to
// the container, which then own them. The members are initialised in the order the class declares
// them, not in the order of this list.
SettingsHeroTextField::SettingsHeroTextField(const std::optional<QString>& title, const QString& placeholder,
                                             bool showPasteButton, bool showClearButton, bool isSecure, bool monospaced,
                                             std::optional<int> characterLimit, std::function<void()> onSubmit,
                                             QWidget* parent)
    : QWidget(parent)
    // A negative limit counts as 0.
    , m_characterLimit(characterLimit ? std::optional<int>(std::max(0, *characterLimit)) : std::nullopt)
    , m_onSubmit(std::move(onSubmit))
    , m_showClearButton(showClearButton)
    // The pasteboard is not watched: it is read again as the field shows and as the pointer comes over it.
    , m_container(new Container(m_field, [this] { refresh(); }))
    , m_field(plainEntry(placeholder, font(), 15, monospaced))
    //: Accessible name of the hero text field's clear button
    , m_clear(symbolButton(QCoreApplication::translate("Tunewell", "Clear")))
    //: Tooltip of the hero text field's paste button
    , m_paste(symbolButton(QCoreApplication::translate("Tunewell", "Paste from clipboard")))
    , m_counter(new QLabel)
    , m_clearShown(new SettingsMotion(0, this)) {
    m_clearShown->setObjectName(QStringLiteral("clearShown"));
    // Each step of the spring draws the clear button again at its new scale and opacity.
    connect(m_clearShown, &SettingsMotion::valueChanged, this, &SettingsHeroTextField::showClearButton);
    const SettingsStyle card;
    setContentsMargins(card.horizontalPadding, card.verticalPadding, card.horizontalPadding, card.verticalPadding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (title) {
        m_title = new QLabel(*title);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(settingsFont(font(), 13, QFont::DemiBold));
        layout->addWidget(m_title);
    }
    if (isSecure) m_field->setEchoMode(QLineEdit::Password);
    auto* row = new QHBoxLayout(m_container);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(m_field, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_paste);
    row->addLayout(buttons);
    m_paste->setToolTip(m_paste->accessibleName());
    m_paste->setVisible(showPasteButton);
    layout->addWidget(m_container);
    auto* counterRow = new QHBoxLayout;
    counterRow->addStretch(1);
    counterRow->addWidget(m_counter);
    m_counter->setFont(settingsFont(font(), 11, QFont::Normal));
    m_counter->setVisible(m_characterLimit.has_value());
    layout->addLayout(counterRow);

    // QLineEdit emits textEdited for the user's edits but not for setText, so text written by code
    // does not come through edited.
    connect(m_field, &QLineEdit::textEdited, this, &SettingsHeroTextField::edited);
    // An empty handler is allowed, and calling an empty std::function would throw.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_onSubmit) m_onSubmit();
    });
    connect(m_paste, &QToolButton::clicked, this, &SettingsHeroTextField::paste);
    connect(m_clear, &QToolButton::clicked, this, &SettingsHeroTextField::clear);
    // The outline follows the entry's focus.
    connect(qApp, &QApplication::focusChanged, m_container, &Container::focusMoved);
    // The field is not visible yet, so the clear button takes its state without animating. This
    // needs all the widgets above to exist.
    refresh();
}

QString SettingsHeroTextField::text() const {
    return m_field->text();
}

void SettingsHeroTextField::setText(const QString& text) {
    // Writing an equal text would still move the cursor to the end and drop the selection and undo
    // history, which matters when a listener hands back the text just typed.
    if (m_field->text() != text) {
        const QSignalBlocker quiet(m_field);
        m_field->setText(text);
    }
    // With a limit of 5, "abcdefg" becomes "abcde" and that is emitted, so the owner of the bound
    // text learns of the cut.
    if (keepToLimit()) Q_EMIT textEdited(m_field->text());
    refresh();
}

// Each boundary after the start closes one character, and the finder gives -1 at the end: "ab" has
// boundaries 1 and 2, so 2. An empty text counts 0.
int SettingsHeroTextField::characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Cuts at a grapheme boundary, so no character is split. For "e", a combining accent, "b" and "c"
// with a count of 2, the boundaries are 2 and 3, and the first 3 code units are kept.
QString SettingsHeroTextField::firstCharacters(const QString& text, int count) {
    if (count <= 0) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The text has fewer characters than asked for, so all of it is kept.
        if (next < 0) return text;
        end = next;
    }
    return text.left(end);
}

QString SettingsHeroTextField::counterText() const {
    return m_counter->text();
}

bool SettingsHeroTextField::isCounterShown() const {
    // Asks whether the label was hidden explicitly, so the answer holds even while the window
    // itself is not on screen.
    return !m_counter->isHidden();
}

double SettingsHeroTextField::strokeWidth() const {
    return m_container->lineWidth();
}

// The signal's argument is ignored because the cut may have shortened the text since; listeners
// get what the entry holds now.
void SettingsHeroTextField::edited(const QString&) {
    keepToLimit();
    refresh();
    Q_EMIT textEdited(m_field->text());
}

// The cut is made at the end of the text, not at the cursor: with a limit of 3, typing "x" after
// the "a" of "abc" gives "axbc" and leaves "axb".
bool SettingsHeroTextField::keepToLimit() {
    if (!m_characterLimit || characterCount(m_field->text()) <= *m_characterLimit) return false;
    const QSignalBlocker quiet(m_field);
    m_field->setText(firstCharacters(m_field->text(), *m_characterLimit));
    return true;
}

void SettingsHeroTextField::paste() {
    const std::optional<QString> pasted = pasteboardText();
    // With nothing to paste the text stays, and there is neither a signal nor a haptic.
    if (!pasted) return;
    // The whole value is replaced, never inserted at the cursor.
    {
        const QSignalBlocker quiet(m_field);
        m_field->setText(m_characterLimit ? firstCharacters(*pasted, *m_characterLimit) : *pasted);
    }
    refresh();
    Q_EMIT textEdited(m_field->text());
    playHaptic();
}

void SettingsHeroTextField::clear() {
    {
        const QSignalBlocker quiet(m_field);
        m_field->clear();
    }
    refresh();
    Q_EMIT textEdited(QString());
    // Typing can go on at once, wherever the focus was.
    m_field->setFocus(Qt::OtherFocusReason);
}

// Safe to repeat, as it only derives what is shown and never changes the text or emits textEdited.
void SettingsHeroTextField::refresh() {
    // The clear button scales and fades in and out as the text fills and empties; a field coming on screen shows
    // it as it stands.
    const double clearWanted = m_showClearButton && !m_field->text().isEmpty() ? 1 : 0;
    if (!isVisible())
        m_clearShown->jumpTo(clearWanted);
    else if (m_clearShown->target() != clearWanted)
        m_clearShown->animateTo(clearWanted, SettingsTiming::spring(hoverResponse));
    // Called directly as well, because a palette change alone leaves the spring's target as it was
    // and the icon still needs its new colour.
    showClearButton();
    const bool canPaste = pasteboardText().has_value();
    m_paste->setEnabled(canPaste);
    setSymbol(m_paste, QStringLiteral("doc.on.clipboard"), primaryColor(palette(), canPaste ? 1 : 0.68));
    if (m_characterLimit) {
        //: Character counter of a text field: characters typed, then the limit
        m_counter->setText(QCoreApplication::translate("Tunewell", "%1/%2")
                               .arg(characterCount(m_field->text()))
                               .arg(*m_characterLimit));
    }
    QPalette counter = m_counter->palette();
    // The colour is worked out from this widget's palette and stored in the label, so it has to be
    // set again when the palette changes.
    counter.setColor(QPalette::WindowText, primaryColor(palette(), 0.76));
    m_counter->setPalette(counter);
}

void SettingsHeroTextField::showClearButton() {
    const double shown = std::clamp(m_clearShown->value(), 0.0, 1.0);
    // The target keeps the button visible from the first step of growing in, when the share is
    // still 0, and the share keeps it visible until it has faded out completely.
    m_clear->setVisible(m_clearShown->target() > 0 || shown > 0);
    m_clear->setIcon(
        QIcon(growingSymbol(QStringLiteral("xmark.circle.fill"), symbolSide, primaryColor(palette(), 0.68), 2, shown)));
}

void SettingsHeroTextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSettingsStyle(painter, QRectF(rect()), SettingsStyle{}, palette());
}

void SettingsHeroTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void SettingsHeroTextField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icons are pictures already drawn in the old colours, so they must be rendered again.
    // Setting the counter's palette in refresh changes only that child and does not lead back
    // here.
    if (event->type() == QEvent::PaletteChange) refresh();
}

SettingsHeroTextFieldCompact::SettingsHeroTextFieldCompact(const QString& placeholder, bool showPasteButton,
                                                           bool monospaced, QWidget* parent)
    : QWidget(parent)
    , m_field(plainEntry(placeholder, font(), 13, monospaced))
    , m_paste(symbolButton(QCoreApplication::translate("Tunewell", "Paste from clipboard"))) {
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(m_field, 1);
    row->addWidget(m_paste);
    m_paste->setVisible(showPasteButton);
    setSymbol(m_paste, QStringLiteral("doc.on.clipboard"), primaryColor(palette(), 0.68));
    // The outline is painted here but the focus belongs to the entry, so its focus events are
    // watched to know when to repaint.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this, &SettingsHeroTextFieldCompact::textEdited);
    connect(m_paste, &QToolButton::clicked, this, [this] {
        // The pasteboard is read only on the click, so the button looks the same whether or not
        // there is something to paste.
        const std::optional<QString> pasted = pasteboardText();
        if (!pasted) return;
        {
            const QSignalBlocker quiet(m_field);
            m_field->setText(*pasted);
        }
        Q_EMIT textEdited(*pasted);
        playHaptic();
    });
}

QString SettingsHeroTextFieldCompact::text() const {
    return m_field->text();
}

// Emits nothing, and leaves the cursor and undo history alone when the text is already the same.
void SettingsHeroTextFieldCompact::setText(const QString& text) {
    if (m_field->text() == text) return;
    const QSignalBlocker quiet(m_field);
    m_field->setText(text);
}

void SettingsHeroTextFieldCompact::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintField(painter, QRectF(rect()), 8, palette(), m_field->hasFocus() ? 1 : 0, 1, 0.15, 0.08, m_hovered ? 1 : 0);
}

bool SettingsHeroTextFieldCompact::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    // False lets the entry go on to handle its own focus events.
    return false;
}

void SettingsHeroTextFieldCompact::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void SettingsHeroTextFieldCompact::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

} // namespace tunewell
