/*
 * Draws the calculator's dock face and builds its panel. On the dock, a live view takes the newest
 * entry from the instance's history store and hands it to a view value that picks a face by the
 * slot's shape. In the panel, clicks and keyboard keys meet in CalculatorPanel::press, which feeds
 * the engine, puts a completed calculation first in the store and refreshes the labels. The
 * store's change signal rebuilds the panel's rows, and a dock face on the same store repaints on
 * it, so neither has to know the other.
 */
#include "widgets/tools/CalculatorViews.h"

#include "core/SymbolCatalog.h"
#include "kit/FittedFont.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelFocusReader.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/tools/ToolFacePainting.h"
#include "widgets/tools/ToolWidgetsPlatform.h"
#include "widgets/tools/ToolWidgetTexts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

using Key = CalculatorEngine::Key;
using Kind = CalculatorEngine::Key::Kind;
using Operator = CalculatorEngine::Operator;

QString decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // The result is used to replace the point of typed text, so an empty separator must not get
    // through: 1.5 would read as 15.
    return point.isEmpty() ? QStringLiteral(".") : point;
}

// The desktop's sans fonts draw their digits at one width already; Qt 6.4 has no way to ask for tabular ones.
QFont monospacedDigits(QFont font) {
    return font;
}

// Leaves the painter without a pen and with the gradient as its brush, so text drawn afterwards
// has to set its own pen. The callers restore the painter at the end.
void paintBadge(QPainter& painter, const QRectF& rect) {
    const double s = rect.width();
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, calculatorOrange().lighter(115));
    gradient.setColorAt(1, calculatorOrange());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect, 0.26 * s, 0.26 * s);
    // The symbol is asked for at twice the glyph's side and drawn into a rectangle of the single
    // side, so it is scaled down rather than up: a badge of 40 has a glyph of 20, asked for at 40.
    const double glyph = 0.5 * s;
    const QImage symbol = SymbolCatalog::render(QStringLiteral("plus.forwardslash.minus"),
                                                QSize(int(glyph * 2), int(glyph * 2)), Qt::white, 2);
    painter.drawImage(QRectF(rect.center().x() - glyph / 2, rect.center().y() - glyph / 2, glyph, glyph), symbol);
}

QString keyLabelText(const Key& key, const CalculatorEngine& engine) {
    switch (key.kind) {
    case Kind::digit:
        return QString::number(key.digit);
    case Kind::op:
        return CalculatorEngine::symbol(key.op);
    case Kind::equals:
        return QStringLiteral("=");
    case Kind::clear:
        // The one label that depends on the engine's state, which is why the labels are set again
        // after each key.
        return engine.clearsEntryOnly() ? QStringLiteral("C") : QStringLiteral("AC");
    case Kind::sign:
        return {}; // drawn as a symbol
    case Kind::percent:
        return QStringLiteral("%");
    case Kind::decimal:
        return decimalSeparator();
    // The keypad has no backspace button; the key comes from the keyboard alone.
    case Kind::backspace:
        return {};
    }
    return {};
}

} // namespace

QColor calculatorOrange() {
    return QColor(255, 149, 0);
}

// Whether there is a result changes the face only in a compact slot, where there is room for
// either the badge or the number. The tall and wide faces show a badge beside or above the readout
// in both cases.
CalculatorDockView::Face CalculatorDockView::face() const {
    switch (layout.shape()) {
    case WidgetLayout::Shape::compact:
        return latest ? Face::compactResult : Face::compactBadge;
    case WidgetLayout::Shape::tall:
        return Face::tall;
    case WidgetLayout::Shape::wide:
        return Face::wide;
    }
    return Face::compactBadge;
}

bool CalculatorDockView::showsExpression() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    // Needs a result as well as room: a vertical slot 48 wide shows the expression from just above
    // a height of 120. Since `latest` is tested here, paint can read it without a further check.
    return face() == Face::tall && latest && along > 2.5 * m;
}

QString CalculatorDockView::readout() const {
    // Without a result the readout is a formatted 0, which paint sets apart by the secondary
    // colour.
    return CalculatorEngine::readoutText(latest ? latest->result : 0);
}

QString CalculatorDockView::caption() const {
    //: Calculator widget caption above the empty result
    return latest ? latest->expression : calculatorText("Calculator");
}

void CalculatorDockView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    // Every length below is a fraction of the shorter side, so a face keeps its proportions as the
    // dock is resized.
    const double m = std::min(w, h);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QColor readoutColour = latest ? primary : secondary;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (face()) {
    case Face::compactBadge: {
        const double s = 0.78 * m;
        paintBadge(painter, QRectF((w - s) / 2, (h - s) / 2, s, s));
        break;
    }
    case Face::compactResult: {
        const double glyph = 0.3 * m;
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::callout, m), QFont::Bold);
        const double lineHeight = QFontMetricsF(font).height();
        // Glyph, gap and line are centred as one block. With m and h at 50 and a line of 14, the
        // glyph is 15 and the gap 1, so the block of 30 starts at 10.
        const double top = (h - glyph - 0.02 * m - lineHeight) / 2;
        painter.drawImage(QRectF((w - glyph) / 2, top, glyph, glyph),
                          SymbolCatalog::render(QStringLiteral("plus.forwardslash.minus"),
                                                QSize(int(glyph * 2), int(glyph * 2)), calculatorOrange(), 2));
        paintFittedLine(painter, QRectF(0.04 * m, top + glyph + 0.02 * m, w - 0.08 * m, lineHeight), readout(), font,
                        readoutColour, Qt::AlignHCenter, 0.4);
        break;
    }
    case Face::wide: {
        const double s = 0.7 * m;
        const double left = 0.1 * m;
        paintBadge(painter, QRectF(left, (h - s) / 2, s, s));
        const double textLeft = left + s + 0.14 * m;
        // What is left of the width after the badge, the gap and the right margin. With w 100 and
        // m 50 the text starts at 5 + 35 + 7 = 47 and gets 48. The floor of 1 keeps the rectangle
        // valid in a slot with no room left.
        const double width = std::max(1.0, w - 0.1 * m - textLeft);
        const QFont captionFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.65 * m));
        const QFont readoutFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::title3, m), QFont::Bold);
        const double captionHeight = QFontMetricsF(captionFont).height();
        const double readoutHeight = QFontMetricsF(readoutFont).height();
        // The caption and the readout are centred together, with no gap other than that of the
        // fonts' own heights.
        const double top = (h - captionHeight - readoutHeight) / 2;
        paintFittedLine(painter, QRectF(textLeft, top, width, captionHeight), caption(), captionFont, secondary,
                        Qt::AlignLeft, 0.6);
        paintFittedLine(painter, QRectF(textLeft, top + captionHeight, width, readoutHeight), readout(), readoutFont,
                        readoutColour, Qt::AlignLeft, 0.5);
        break;
    }
    case Face::tall: {
        const double s = 0.6 * m;
        const double spacing = 0.1 * m;
        const double pad = 0.06 * m;
        const QFont expressionFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.65 * m));
        const QFont readoutFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::callout, m), QFont::Bold);
        // Two lines are reserved however short the expression is, so the badge and the readout
        // don't move when its length changes.
        const double expressionHeight = showsExpression() ? 2 * QFontMetricsF(expressionFont).lineSpacing() : 0;
        const double readoutHeight = QFontMetricsF(readoutFont).height();
        // The expression adds its height and one more gap to the centred block. With m 50, h 150,
        // a readout of 15 and an expression of 20, the top is (150 - 30 - 5 - 15 - 25) / 2 = 37.5.
        // Afterwards `top` moves down past each part as it is drawn.
        double top = (h - s - spacing - readoutHeight - (showsExpression() ? expressionHeight + spacing : 0)) / 2;
        paintBadge(painter, QRectF((w - s) / 2, top, s, s));
        top += s + spacing;
        if (showsExpression()) {
            painter.setFont(monospacedDigits(expressionFont));
            painter.setPen(secondary);
            painter.drawText(QRectF(pad, top, w - 2 * pad, expressionHeight), Qt::AlignHCenter | Qt::TextWordWrap,
                             latest->expression);
            top += expressionHeight + spacing;
        }
        paintFittedLine(painter, QRectF(pad, top, w - 2 * pad, readoutHeight), readout(), readoutFont, readoutColour,
                        Qt::AlignHCenter, 0.4);
        break;
    }
    }
    painter.restore();
}

CalculatorLiveView::CalculatorLiveView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_history(CalculatorWidget::history(context.instanceId)) {
    // The face holds the store through a shared pointer, so the store lives at least as long as
    // the face that reads it. A new result needs no other message than this signal.
    connect(m_history.get(), &WidgetStateStoreBase::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
}

CalculatorDockView CalculatorLiveView::view() const {
    const auto& entries = m_history->value();
    // The front entry is the newest, since CalculatorPanel::press puts each completed calculation
    // first.
    return {entries.empty() ? std::nullopt : std::optional(entries.front()), m_context.layout()};
}

void CalculatorLiveView::paint(QPainter& painter, const QSizeF& size) {
    CalculatorDockView shown = view();
    // The size being painted replaces the one from the context, while the orientation stays the
    // context's. The shape, and so the face, follows the real size.
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

CalculatorKeyButton::CalculatorKeyButton(Key key, QWidget* parent)
    : QAbstractButton(parent)
    , m_key(key) {
    // A click must not take the focus, or the panel would stop receiving typed digits after the
    // first button pressed with the mouse.
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(38);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool CalculatorKeyButton::isAccent() const {
    return m_key.kind == Kind::op || m_key.kind == Kind::equals;
}

QSize CalculatorKeyButton::sizeHint() const {
    return {44, 38};
}

void CalculatorKeyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
    // Three looks: operators and equals are solid orange, while the other keys are a faint tint of
    // the text colour, twice as strong for clear, sign and percent as for digits and the point.
    const bool function = m_key.kind == Kind::clear || m_key.kind == Kind::sign || m_key.kind == Kind::percent;
    QColor fill = calculatorOrange();
    if (!isAccent()) {
        fill = primary;
        fill.setAlphaF(function ? 0.16f : 0.08f);
    }
    QColor foreground = isAccent() ? QColor(Qt::white) : primary;
    // The colours are darkened after they have been chosen, so each of the three looks has its own
    // pressed state.
    if (isDown()) {
        // The label darkens a little while pressed.
        fill = fill.darker(110);
        foreground = foreground.darker(110);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    // The sign key has an empty label, so its symbol is drawn and the text step is left out. The
    // symbol takes the foreground already darkened for a pressed key.
    if (m_key.kind == Kind::sign) {
        const int side = 18;
        const QImage symbol = SymbolCatalog::render(QStringLiteral("plus.forwardslash.minus"), QSize(side, side),
                                                    foreground, devicePixelRatioF());
        painter.drawImage(QRectF(width() / 2.0 - side / 2.0, height() / 2.0 - side / 2.0, side, side), symbol);
        return;
    }
    QFont font = widgetFont(WidgetTextStyle::title3, isAccent() ? QFont::DemiBold : QFont::Normal);
    painter.setFont(monospacedDigits(font));
    painter.setPen(foreground);
    // The text is what CalculatorPanel::refresh has set; the button doesn't work it out itself.
    painter.drawText(rect(), Qt::AlignCenter, text());
}

CalculatorPanel::CalculatorPanel(std::shared_ptr<CalculatorHistoryStore> history, QList<Key> initialKeys,
                                 QWidget* parent)
    : QWidget(parent)
    , m_history(std::move(history))
    , m_initialKeys(std::move(initialKeys)) {
    // The panel itself takes the keyboard, as its buttons refuse the focus, and keyPressEvent
    // turns typed keys into engine keys.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);

    auto* readoutBox = new QWidget;
    auto* readoutLayout = new QVBoxLayout(readoutBox);
    readoutLayout->setContentsMargins(4, 0, 4, 0);
    readoutLayout->setSpacing(0);
    m_pending = new QLabel;
    m_pending->setTextFormat(Qt::PlainText);
    m_pending->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pending->setFont(monospacedDigits(widgetFont(WidgetTextStyle::caption)));
    QPalette pendingPalette = m_pending->palette();
    pendingPalette.setColor(QPalette::WindowText, secondary);
    m_pending->setPalette(pendingPalette);
    // Lets the label become narrower than its text. Otherwise a long pending chain would set the
    // label's least width and push the panel wider.
    m_pending->setMinimumWidth(1);
    readoutLayout->addWidget(m_pending);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* copy = new QToolButton;
    copy->setAutoRaise(true);
    copy->setFocusPolicy(Qt::NoFocus);
    copy->setIcon(SymbolCatalog::icon(QStringLiteral("doc.on.doc"), secondary));
    //: Calculator panel copy button
    copy->setToolTip(calculatorText("Copy Result"));
    copy->setAccessibleName(copy->toolTip());
    m_copy = copy;
    row->addWidget(m_copy);
    row->addStretch(1);
    m_readout = new QLabel;
    m_readout->setTextFormat(Qt::PlainText);
    m_readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_readout->setFont(monospacedDigits(widgetFont(WidgetTextStyle::largeTitle, QFont::Light)));
    row->addWidget(m_readout);
    readoutLayout->addLayout(row);
    // The reader's callback gives the focus back to the panel. Lowering it puts it beneath its
    // siblings in the readout box, so it doesn't cover the copy button.
    auto* reader = new WidgetPanelFocusReader([this] { setFocus(Qt::OtherFocusReason); }, readoutBox);
    reader->lower();

    auto* keypad = new QWidget;
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    // The four regular rows of the grid. The last row is added apart, because its zero spans two
    // columns.
    const std::vector<std::vector<Key>> rows = {
        {Key::of(Kind::clear), Key::of(Kind::sign), Key::of(Kind::percent), Key::ofOp(Operator::divide)},
        {Key::ofDigit(7), Key::ofDigit(8), Key::ofDigit(9), Key::ofOp(Operator::multiply)},
        {Key::ofDigit(4), Key::ofDigit(5), Key::ofDigit(6), Key::ofOp(Operator::subtract)},
        {Key::ofDigit(1), Key::ofDigit(2), Key::ofDigit(3), Key::ofOp(Operator::add)},
    };
    const auto addKey = [&](const Key& key, int r, int c, int span) {
        auto* button = new CalculatorKeyButton(key);
        // The key is captured by value, since the table it comes from is gone once the constructor
        // returns. The click goes through the panel's press and not straight to the engine, so
        // that the history and the labels follow.
        connect(button, &QAbstractButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(button, r, c, 1, span);
        m_keys << button;
    };
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 4; ++c)
            addKey(rows[std::size_t(r)][std::size_t(c)], r, c, 1);
    // Zero covers columns 0 and 1, so the point goes to column 2 and equals to column 3, beneath
    // the operators.
    addKey(Key::ofDigit(0), 4, 0, 2);
    addKey(Key::of(Kind::decimal), 4, 2, 1);
    addKey(Key::of(Kind::equals), 4, 3, 1);

    auto* historyBox = new QWidget;
    m_historyLayout = new QVBoxLayout(historyBox);
    m_historyLayout->setContentsMargins(0, 0, 0, 0);
    m_historyLayout->setSpacing(0);
    //: Calculator panel history header
    m_historySection = new WidgetPanelSection(calculatorText("Recent"), false, historyBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(244, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, false, readoutBox),
                                       new WidgetPanelSection(std::nullopt, true, keypad), m_historySection}));

    // Copies the readout as it is shown at the moment of the click, with the user's separator, and
    // not the unrounded number.
    connect(m_copy, &QAbstractButton::clicked, this, [this] { ToolWidgetsPlatform::copyText(readoutText()); });
    connect(m_history.get(), &WidgetStateStoreBase::valueChanged, this, &CalculatorPanel::rebuildHistory);
    // The signal tells of later changes only, so entries already in the store need this first
    // call. It must come after m_historyLayout and m_historySection are set, as it uses both. The
    // refresh then gives the buttons their first labels.
    rebuildHistory();
    refresh();
}

std::optional<Key> CalculatorPanel::keyFor(int key, const QString& text) {
    // Keys without a printable character are matched by code first, because the text of Return or
    // Escape is a control character. The rest is matched by the typed text, so it follows the
    // keyboard layout and the numeric pad works the same way.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::of(Kind::equals);
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return Key::of(Kind::backspace);
    case Qt::Key_Escape:
        return Key::of(Kind::clear);
    default:
        break;
    }
    // Modifier and arrow keys, for example, carry no text and mean nothing here.
    if (text.isEmpty()) return std::nullopt;
    const QChar c = text.front();
    // The distance from '0' is the digit: '7' gives 7. Digits of other scripts fall through to
    // none.
    if (c >= u'0' && c <= u'9') return Key::ofDigit(c.unicode() - u'0');
    switch (c.unicode()) {
    // Both are taken as the decimal key in any locale, so a numeric pad that sends the other one
    // still works.
    case '.':
    case ',':
        return Key::of(Kind::decimal);
    case '+':
        return Key::ofOp(Operator::add);
    case '-':
        return Key::ofOp(Operator::subtract);
    case '*':
    case 'x':
    case 'X':
        return Key::ofOp(Operator::multiply);
    case '/':
        return Key::ofOp(Operator::divide);
    case '%':
        return Key::of(Kind::percent);
    case '=':
        return Key::of(Kind::equals);
    case 'c':
    case 'C':
        return Key::of(Kind::clear);
    default:
        return std::nullopt;
    }
}

void CalculatorPanel::keyPressEvent(QKeyEvent* event) {
    // A key held down counts once. Repeats and keys without a meaning go to the base class, which
    // leaves the event to the parent widget.
    if (!event->isAutoRepeat())
        if (const auto key = keyFor(event->key(), event->text())) {
            press(*key);
            event->accept();
            return;
        }
    QWidget::keyPressEvent(event);
}

void CalculatorPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    // The focus is taken at each showing, but the initial keys are entered only at the first, so a
    // panel shown again keeps its calculation.
    if (m_didApplyInitialKeys) return;
    m_didApplyInitialKeys = true;
    // These go straight to the engine, so a calculation that they complete is shown but not added
    // to the history.
    for (const Key& key : m_initialKeys)
        m_engine.press(key);
    refresh();
}

void CalculatorPanel::press(const Key& key) {
    if (const auto completed = m_engine.press(key)) {
        // The new entry comes first and the old ones follow while there is room, so at the limit
        // the oldest drops out. A new list is built and set as a whole, which makes it a single
        // change of the store.
        std::vector<CalculatorHistoryEntry> entries{{QUuid::createUuid(), completed->first, completed->second}};
        for (const auto& entry : m_history->value())
            if (int(entries.size()) < CalculatorWidget::historyLimit) entries.push_back(entry);
        m_history->setValue(std::move(entries));
    }
    // Runs for every key, completed or not, since the readout, the pending line and the clear
    // label can each have changed.
    refresh();
}

QString CalculatorPanel::readoutText() const {
    //: Calculator error readout
    if (m_engine.isError()) return QCoreApplication::translate("CalculatorEngine", "Error");
    // While typing, the text is shown as it stands, with just the point replaced. Going through a
    // number would lose the point of "2." before its next digit is typed. An untyped entry is a
    // finished value and gets the locale's full formatting.
    if (m_engine.isTyping()) return QString(m_engine.entry()).replace(u'.', decimalSeparator());
    return CalculatorEngine::readoutText(m_engine.parsedEntry());
}

QString CalculatorPanel::pendingText() const {
    const QStringList parts = CalculatorEngine::pendingParts(m_engine.operands(), m_engine.operators());
    // A space instead of nothing keeps the label one line high, so the readout below doesn't jump
    // when a chain begins or ends.
    return parts.isEmpty() ? QStringLiteral(" ") : parts.join(u' ');
}

QString CalculatorPanel::label(const Key& key, const CalculatorEngine& engine) {
    return keyLabelText(key, engine);
}

CalculatorKeyButton* CalculatorPanel::keyButton(const Key& key) const {
    // Keys are compared by kind, and by digit or operator where these count. A key with no button,
    // such as backspace, gives null.
    for (CalculatorKeyButton* button : m_keys)
        if (button->key() == key) return button;
    return nullptr;
}

void CalculatorPanel::refresh() {
    // The label may cut this text, at a width of at least 60, so the tooltip gets it whole.
    const QString pending = pendingText();
    // A long line gives way at its start.
    m_pending->setText(m_pending->fontMetrics().elidedText(pending, Qt::ElideLeft, std::max(60, m_pending->width())));
    m_pending->setToolTip(pending);
    const QString readout = readoutText();
    // Fitted anew from the full size at each refresh, so the readout grows back when a long number
    // gives way to a short one.
    m_readout->setFont(
        fittedFont(monospacedDigits(widgetFont(WidgetTextStyle::largeTitle, QFont::Light)), readout, 180, 0.4));
    m_readout->setText(readout);
    for (CalculatorKeyButton* button : m_keys) {
        // Set for all buttons although only clear changes between "AC" and "C"; this is also where
        // a new button gets its label.
        button->setText(keyLabelText(button->key(), m_engine));
        button->update();
    }
}

void CalculatorPanel::rebuildHistory() {
    // The rows are deleted at once rather than later, which also takes them out of the layout, so
    // the new ones don't end up below the old. The list is cleared before it is filled again, as
    // its pointers are dangling by then.
    for (QAbstractButton* row : m_rows)
        delete row;
    m_rows.clear();
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    for (const CalculatorHistoryEntry& entry : m_history->value()) {
        auto* label = new QWidget;
        auto* line = new QHBoxLayout(label);
        line->setContentsMargins(4, 4, 4, 4);
        line->setSpacing(6);
        auto* expression = new QLabel;
        expression->setTextFormat(Qt::PlainText);
        expression->setFont(monospacedDigits(widgetFont(WidgetTextStyle::caption)));
        QPalette expressionPalette = expression->palette();
        expressionPalette.setColor(QPalette::WindowText, secondary);
        expression->setPalette(expressionPalette);
        // Cut at the start, so the end of the expression, next to its result, stays readable. The
        // tooltip belongs to the copy action and doesn't repeat the whole text.
        expression->setText(expression->fontMetrics().elidedText(entry.expression, Qt::ElideLeft, 130));
        expression->setMinimumWidth(1);
        auto* result = new QLabel(QStringLiteral("= ") + CalculatorEngine::readoutText(entry.result));
        result->setTextFormat(Qt::PlainText);
        result->setFont(monospacedDigits(widgetFont(WidgetTextStyle::callout, QFont::DemiBold)));
        line->addWidget(expression, 1);
        line->addSpacing(4);
        line->addWidget(result);
        auto* row = new WidgetHoverButtonBody(label, WidgetHoverButtonStyle{7, false, 0.12});
        row->setFocusPolicy(Qt::NoFocus);
        row->setToolTip(calculatorText("Copy Result"));
        // A copy for the click handler, since `entry` refers to a list element and lasts only for
        // this turn of the loop. The text is formatted at the click, in the locale of that time.
        const double value = entry.result;
        connect(row, &QAbstractButton::clicked, this,
                [value] { ToolWidgetsPlatform::copyText(CalculatorEngine::readoutText(value)); });
        m_historyLayout->addWidget(row);
        m_rows << row;
    }
    // With no rows the whole section goes, title included, rather than leaving "Recent" above an
    // empty space.
    m_historySection->setVisible(!m_rows.isEmpty());
}

} // namespace quayline
