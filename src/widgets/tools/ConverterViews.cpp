/*
 * Draws the unit converter's tile and runs its panel, both working on one stored conversion per
 * widget instance. Typed numbers, unit picks and swaps end in commit, which writes the store; the
 * store's change signal then asks the tile for a repaint and refreshes the panel. Text that reads
 * as no number is not stored but marked in the shared ConverterUnreadableInputs, so tile and panel
 * show a dash while the last amount stays. The panel fills its field when first shown and from
 * then on works from its own copy of the conversion.
 */
#include "widgets/tools/ConverterViews.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelFocusReader.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/tools/ConverterUnreadableInputs.h"
#include "widgets/tools/ToolFacePainting.h"
#include "widgets/tools/ToolWidgetTexts.h"
#include "widgets/tools/ToolWidgetsPlatform.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

// An unknown key gives an empty text, so painting goes on with a blank symbol instead of reading
// an empty optional.
QString symbolOf(const ConverterConversion& conversion, const QString& key) {
    const auto unit = ConverterCategories::unit(conversion.category, key);
    return unit ? unit->symbol : QString();
}

QFont styled(WidgetTextStyle style, double width, QFont::Weight weight = QFont::Normal) {
    return widgetFont(scaledWidgetTextStyle(style, width), weight);
}

double lineHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

// Stacks the number over its symbol and centres the pair on the middle of the rect. The symbol's
// font is scaled from 0.75 m, and the tall layout has to measure with the same fonts to reserve
// the right height.
void paintBlock(QPainter& painter, const QRectF& rect, const QString& number, const QString& symbol, bool result,
                double m, const QPalette& palette, Qt::Alignment alignment) {
    const QFont numberFont = styled(result ? WidgetTextStyle::callout : WidgetTextStyle::subheadline, m,
                                    result ? QFont::Bold : QFont::Medium);
    const QFont symbolFont = styled(WidgetTextStyle::caption, 0.75 * m, QFont::DemiBold);
    const double top = rect.center().y() - (lineHeight(numberFont) + lineHeight(symbolFont)) / 2;
    paintFittedLine(painter, QRectF(rect.left(), top, rect.width(), lineHeight(numberFont)), number, numberFont,
                    widgetForeground(palette, result ? WidgetForeground::primary : WidgetForeground::secondary),
                    alignment, 0.5);
    paintFittedLine(painter, QRectF(rect.left(), top + lineHeight(numberFont), rect.width(), lineHeight(symbolFont)),
                    symbol, symbolFont, widgetForeground(palette, WidgetForeground::secondary), alignment, 0.7);
}

} // namespace

// The choice rests on proportions, with 60 as the smaller side's step between compact and roomy. A
// horizontal 160 × 50 tile has m = 50 and along = 160, above 75, so it is a strip; 160 × 80 passes
// 120 and is a wideCard. A vertical 50 × 160 tile is elongated too, but higher than 1.2 times its
// width, so it is tall. A ratio of 1.5 or less, or a long side running across the layout's
// direction, ends in a square.
ConverterDockView::Layout ConverterDockView::chosenLayout() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    const bool wide = along > 1.5 * m && !(h > 1.2 * w);
    if (wide) return m < 60 ? Layout::strip : Layout::wideCard;
    if (along > 1.5 * m) return Layout::tall;
    return m >= 60 ? Layout::largeSquare : Layout::smallSquare;
}

// Measures along the layout's direction as chosenLayout does, but with a limit of 2.5: a
// horizontal 160 × 50 tile is long (over 125), while 120 × 50 is a strip that is not long.
bool ConverterDockView::isLong() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    return (layout.isVertical ? layout.size.height() : layout.size.width()) > 2.5 * m;
}

QString ConverterDockView::fromText() const {
    return inputUnreadable ? QString(QChar(0x2013)) : formatConverterNumber(conversion.value);
}

// The flag is tested before the conversion, because the stored amount is still the last readable
// one and would give a result that does not match the field. A key that is not a unit of the
// category ends in the same dash.
QString ConverterDockView::resultText() const {
    const auto result = inputUnreadable ? std::nullopt : conversion.result();
    return result ? formatConverterNumber(*result) : QString(QChar(0x2013));
}

QString ConverterDockView::fromSymbol() const {
    return symbolOf(conversion, conversion.from);
}

QString ConverterDockView::toSymbol() const {
    return symbolOf(conversion, conversion.to);
}

// Nearly all measures are fractions of the smaller side m, so the drawing scales with the tile.
// The case is picked from layout.size, so that size has to be the area really painted.
void ConverterDockView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const QColor tint = dockAccentColor(palette);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QString symbolName = ConverterCategories::symbolName(conversion.category);
    const QString fromLine = fromText() + u' ' + fromSymbol();
    const QString resultLine = resultText() + u' ' + toSymbol();
    // Each case leaves by break, not return, so control reaches the restore at the end and the
    // caller's pen, brush and render hints come back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (chosenLayout()) {
    case Layout::strip: {
        const double margin = 0.14 * m;
        const double glyph = 0.42 * m;
        paintTintedSymbol(painter, QPointF(margin + glyph / 2, h / 2), glyph, symbolName, tint);
        // With m = 50 and w = 160 the margin is 7 and the glyph 21, so the text starts at 35 and
        // is 118 wide, leaving 7 free on the right. The lower bound of 1 keeps a tiny tile from
        // producing a zero or negative width.
        const QRectF text(margin + glyph + 0.14 * m, 0, std::max(1.0, w - 2 * margin - glyph - 0.14 * m), h);
        if (isLong()) {
            const QFont fromFont = styled(WidgetTextStyle::caption, m, QFont::Medium);
            const QFont resultFont = styled(WidgetTextStyle::callout, m, QFont::Bold);
            const double top = (h - lineHeight(fromFont) - lineHeight(resultFont)) / 2;
            paintFittedLine(painter, QRectF(text.left(), top, text.width(), lineHeight(fromFont)), fromLine, fromFont,
                            secondary, Qt::AlignLeft, 0.4);
            paintFittedLine(painter,
                            QRectF(text.left(), top + lineHeight(fromFont), text.width(), lineHeight(resultFont)),
                            resultLine, resultFont, primary, Qt::AlignLeft, 0.4);
        } else {
            // A strip that is not long leaves out the source amount and puts the symbol under the
            // result, which takes less width than one line holding both.
            paintBlock(painter, text, resultText(), toSymbol(), true, m, palette, Qt::AlignLeft);
        }
        break;
    }
    case Layout::wideCard: {
        const double margin = 0.1 * m;
        const double badge = 0.7 * m;
        // The alpha is set on a copy, because tint is needed at full strength for the symbol drawn
        // over the badge.
        QColor fill = tint;
        fill.setAlphaF(0.16f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const QRectF badgeRect(margin, (h - badge) / 2, badge, badge);
        painter.drawRoundedRect(badgeRect, 0.2 * m, 0.2 * m);
        paintTintedSymbol(painter, badgeRect.center(), 0.36 * m, symbolName, tint);
        // For a 160 × 80 tile the margin is 8, the badge 56 and the gap 11.2, so the text starts
        // at 75.2 and is 76.8 wide.
        const double left = margin + badge + 0.14 * m;
        const double width = std::max(1.0, w - margin - left);
        const QFont titleFont = styled(WidgetTextStyle::caption2, m, QFont::DemiBold);
        const QFont fromFont = styled(WidgetTextStyle::caption, m, QFont::Medium);
        const QFont resultFont = styled(isLong() ? WidgetTextStyle::title3 : WidgetTextStyle::callout, m, QFont::Bold);
        // Has to add up exactly the rows drawn below, the title only when long; otherwise the text
        // would sit off centre.
        const double total = (isLong() ? lineHeight(titleFont) : 0) + lineHeight(fromFont) + lineHeight(resultFont);
        double top = (h - total) / 2;
        if (isLong()) {
            paintFittedLine(painter, QRectF(left, top, width, lineHeight(titleFont)),
                            ConverterCategories::title(conversion.category).toUpper(), titleFont,
                            widgetForeground(palette, WidgetForeground::tertiary), Qt::AlignLeft, 1);
            top += lineHeight(titleFont);
        }
        paintFittedLine(painter, QRectF(left, top, width, lineHeight(fromFont)), fromLine, fromFont, secondary,
                        Qt::AlignLeft, 0.4);
        top += lineHeight(fromFont);
        paintFittedLine(painter, QRectF(left, top, width, lineHeight(resultFont)), resultLine, resultFont, primary,
                        Qt::AlignLeft, 0.4);
        break;
    }
    case Layout::tall: {
        const double spacing = isLong() ? 0.14 * m : 0.08 * m;
        const double glyph = m < 60 ? 0.42 * m : 0.3 * m;
        // A narrow tile must be long to show the source amount: 50 × 100 has only glyph and
        // result, 50 × 160 has both amounts.
        const bool showsFrom = m >= 60 || isLong();
        // These three fonts only measure; they repeat the choices made in paintBlock, so a change
        // there needs the same change here.
        const QFont fromNumber = styled(WidgetTextStyle::subheadline, m, QFont::Medium);
        const QFont resultNumber = styled(WidgetTextStyle::callout, m, QFont::Bold);
        const QFont symbolFont = styled(WidgetTextStyle::caption, 0.75 * m, QFont::DemiBold);
        const double fromBlock = lineHeight(fromNumber) + lineHeight(symbolFont);
        const double resultBlock = lineHeight(resultNumber) + lineHeight(symbolFont);
        const double divider = m < 60 ? 1 : 0.14 * m;
        // With the source shown there are three gaps: one after the glyph and two around the
        // divider. The steps of top below follow the same sum, so both have to change together.
        const double total = glyph + spacing + (showsFrom ? fromBlock + divider + 2 * spacing : 0) + resultBlock;
        double top = (h - total) / 2;
        const double margin = 0.04 * m;
        paintTintedSymbol(painter, QPointF(w / 2, top + glyph / 2), glyph, symbolName, tint);
        top += glyph + spacing;
        if (showsFrom) {
            paintBlock(painter, QRectF(margin, top, w - 2 * margin, fromBlock), fromText(), fromSymbol(), false, m,
                       palette, Qt::AlignHCenter);
            top += fromBlock + spacing;
            if (m < 60) {
                QColor line = secondary;
                line.setAlphaF(0.35f);
                painter.setPen(Qt::NoPen);
                painter.setBrush(line);
                painter.drawRoundedRect(QRectF((w - 0.4 * m) / 2, top, 0.4 * m, 1), 0.5, 0.5);
            } else {
                paintTintedSymbol(painter, QPointF(w / 2, top + divider / 2), divider, QStringLiteral("arrow.down"),
                                  widgetForeground(palette, WidgetForeground::tertiary));
            }
            top += divider + spacing;
        }
        paintBlock(painter, QRectF(margin, top, w - 2 * margin, resultBlock), resultText(), toSymbol(), true, m,
                   palette, Qt::AlignHCenter);
        break;
    }
    case Layout::largeSquare: {
        const QFont fromFont = styled(WidgetTextStyle::caption2, m, QFont::Medium);
        const QFont resultFont = styled(WidgetTextStyle::caption, m, QFont::Bold);
        const double margin = 0.05 * m;
        const double top = (h - lineHeight(fromFont) - lineHeight(resultFont)) / 2;
        paintFittedLine(painter, QRectF(margin, top, w - 2 * margin, lineHeight(fromFont)), fromLine, fromFont,
                        secondary, Qt::AlignHCenter, 0.4);
        paintFittedLine(painter, QRectF(margin, top + lineHeight(fromFont), w - 2 * margin, lineHeight(resultFont)),
                        resultLine, resultFont, primary, Qt::AlignHCenter, 0.4);
        break;
    }
    case Layout::smallSquare: {
        const double margin = 0.04 * m;
        // The full height is passed on, as paintBlock does the vertical centring itself.
        paintBlock(painter, QRectF(margin, 0, w - 2 * margin, h), resultText(), toSymbol(), true, m, palette,
                   Qt::AlignHCenter);
        break;
    }
    }
    painter.restore();
}

ConverterLiveView::ConverterLiveView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(ConverterWidget::store(context.instanceId)) {
    // A signal only requests a repaint and carries no value over; view() reads the state again
    // when painting.
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
    // The marks are shared by all instances, so the key test keeps this tile from repainting for
    // another one's field. The sender is a static object that outlives the face; with this as the
    // context, Qt drops the connection when the face is destroyed.
    connect(&ConverterUnreadableInputs::shared(), &ConverterUnreadableInputs::changed, this,
            [this](const QString& storeKey) {
                if (storeKey == m_store->fullKey()) Q_EMIT repaintRequested();
            });
}

// Put together anew on each call with nothing cached, so a repaint shows the present store and
// mark. A stored conversion of another category, or with unknown units, is replaced by the
// category's default.
ConverterDockView ConverterLiveView::view() const {
    return {ConverterConversion::resolved(m_store->value(), ConverterWidget::categoryOf(m_context)), m_context.layout(),
            ConverterUnreadableInputs::shared().contains(m_store->fullKey())};
}

void ConverterLiveView::paint(QPainter& painter, const QSizeF& size) {
    ConverterDockView shown = view();
    // The size handed in replaces the context's, since the choice of layout and the measures
    // depend on it; the direction still comes from the context.
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

// Builds the widgets, connects them, then refreshes. The field stays empty here, as showEvent
// fills it. Widgets made without a parent get one when their layout is added to the column of box.
ConverterPanel::ConverterPanel(std::shared_ptr<ConverterStore> store, ConverterCategory category, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_category(category) {
    const QColor tint = dockAccentColor(palette());
    const QColor primary = widgetForeground(palette(), WidgetForeground::primary);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 2, 0);
    header->setSpacing(6);
    auto* symbol = new QLabel;
    symbol->setPixmap(SymbolCatalog::icon(ConverterCategories::symbolName(category), tint).pixmap(16, 16));
    auto* title = new QLabel(ConverterCategories::title(category));
    title->setTextFormat(Qt::PlainText);
    title->setFont(widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold));
    header->addWidget(symbol);
    header->addWidget(title);
    header->addStretch(1);

    const auto makeMenu = [this](Side side) {
        auto* button = new QToolButton;
        button->setPopupMode(QToolButton::InstantPopup);
        button->setFixedWidth(96);
        // The button takes no keyboard focus, so picking a unit does not pull it away from the
        // value field.
        button->setFocusPolicy(Qt::NoFocus);
        auto* menu = new QMenu(button);
        // An action group is exclusive by default, so at most one unit per menu is checked.
        auto* group = new QActionGroup(menu);
        //: Unit converter panel unit picker label
        menu->setTitle(converterText("Unit"));
        for (const ConverterUnit& unit : ConverterCategories::units(m_category)) {
            QAction* action = menu->addAction(unit.displayName() + QStringLiteral(" (") + unit.symbol + u')');
            action->setCheckable(true);
            // refresh compares this key with the current one to place the check mark.
            action->setData(unit.key);
            group->addAction(action);
            // Side and key are captured by value, because the action fires long after the loop and
            // makeMenu have ended.
            connect(action, &QAction::triggered, this, [this, side, key = unit.key] { setUnit(side, key); });
        }
        button->setMenu(menu);
        return button;
    };

    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(8);
    m_field = new QLineEdit;
    //: Unit converter panel input placeholder
    m_field->setPlaceholderText(converterText("Value"));
    m_field->setFont(widgetFont(WidgetTextStyle::title3));
    m_fromMenu = makeMenu(Side::from);
    valueRow->addWidget(m_field, 1);
    valueRow->addWidget(m_fromMenu);

    auto* swapRow = new QHBoxLayout;
    const auto hairline = [primary] {
        auto* line = new QWidget;
        line->setFixedHeight(1);
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QColor colour = primary;
        colour.setAlphaF(0.1f);
        // A plain child widget paints no background of its own unless this is on, and the line
        // consists of nothing else.
        line->setAutoFillBackground(true);
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, colour);
        line->setPalette(linePalette);
        return line;
    };
    auto* swapLabel = new QLabel;
    swapLabel->setAlignment(Qt::AlignCenter);
    swapLabel->setFixedSize(26, 26);
    swapLabel->setPixmap(SymbolCatalog::icon(QStringLiteral("arrow.up.arrow.down"), primary).pixmap(14, 14));
    auto* swap = new WidgetHoverButtonBody(swapLabel, WidgetHoverButtonStyle{13, false, 0.12});
    swap->setFocusPolicy(Qt::NoFocus);
    //: Unit converter panel swap button
    swap->setToolTip(converterText("Swap Units"));
    m_swap = swap;
    swapRow->addWidget(hairline());
    swapRow->addWidget(m_swap);
    swapRow->addWidget(hairline());

    auto* resultRow = new QHBoxLayout;
    resultRow->setSpacing(8);
    m_result = new QLabel;
    m_result->setTextFormat(Qt::PlainText);
    m_result->setFont(widgetFont(WidgetTextStyle::title3, QFont::DemiBold));
    m_result->setContentsMargins(6, 3, 6, 3);
    // An explicit minimum overrides the label's own, which is as wide as its text, so a long
    // number does not make the label demand more room.
    m_result->setMinimumWidth(1);
    auto* resultButton = new WidgetHoverButtonBody(m_result, WidgetHoverButtonStyle{7, false, 0.12});
    resultButton->setFocusPolicy(Qt::NoFocus);
    resultButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    //: Unit converter panel result help
    resultButton->setToolTip(converterText("Copy Result"));
    m_resultButton = resultButton;
    m_toMenu = makeMenu(Side::to);
    resultRow->addWidget(m_resultButton, 1);
    resultRow->addWidget(m_toMenu);

    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(10);
    column->addLayout(header);
    column->addLayout(valueRow);
    column->addLayout(swapRow);
    column->addLayout(resultRow);
    auto* reader = new WidgetPanelFocusReader([this] { m_field->setFocus(Qt::OtherFocusReason); }, box);
    // Put beneath its siblings in box so that it cannot cover the controls.
    reader->lower();

    m_hint = new QLabel;
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setFont(widgetFont(WidgetTextStyle::caption));
    m_hint->setContentsMargins(6, 0, 6, 0);
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
    m_hint->setPalette(hintPalette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(290, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, false, box), m_hint}));

    // Unlike textEdited, textChanged also fires for setText, which is how the text set by
    // seedState and swapUnits reaches applyInput.
    connect(m_field, &QLineEdit::textChanged, this, &ConverterPanel::applyInput);
    connect(m_swap, &QAbstractButton::clicked, this, &ConverterPanel::swapUnits);
    connect(m_resultButton, &QAbstractButton::clicked, this, &ConverterPanel::copyResult);
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &ConverterPanel::refresh);
    // Comes last because it writes to both menus, the result and the hint, which have to exist by
    // then.
    refresh();
}

// Without this the tile would keep its dash after the panel has gone. Members are destroyed after
// the destructor's body, so m_store can still give its key.
ConverterPanel::~ConverterPanel() {
    ConverterUnreadableInputs::shared().mark(m_store->fullKey(), false);
}

// Before the first show or commit the store is read; after that the panel's own copy wins, and a
// later store value does not replace it.
ConverterConversion ConverterPanel::current() const {
    return m_conversion ? *m_conversion : ConverterConversion::resolved(m_store->value(), m_category);
}

// The copy is set before the store, so a refresh triggered by the store's signal already sees the
// new conversion.
void ConverterPanel::commit(const ConverterConversion& conversion) {
    m_conversion = conversion;
    m_store->setValue(conversion);
    refresh();
}

// Only the amount comes from the text; the units are kept from the current conversion. After "5"
// and then "abc" the stored amount is still 5, while the mark and m_inputReadable make tile and
// panel show the dash. The flag is set first, as resultLabel reads it during the refresh.
void ConverterPanel::applyInput(const QString& text) {
    const auto value = parseConverterInput(text);
    m_inputReadable = value.has_value();
    ConverterUnreadableInputs::shared().mark(m_store->fullKey(), !m_inputReadable);
    if (!value) return refresh();
    ConverterConversion next = current();
    next.value = *value;
    commit(next);
}

// Leaves the amount and m_inputReadable alone, so with unreadable text the new unit is stored but
// the result stays a dash.
void ConverterPanel::setUnit(Side side, const QString& key) {
    ConverterConversion next = current();
    (side == Side::from ? next.from : next.to) = key;
    commit(next);
}

// The old result becomes the new amount: 5 km shown as 5000 m turns into 5000 m shown as 5 km. If
// there is no result, the amount is kept and only the units change places.
void ConverterPanel::swapUnits() {
    const ConverterConversion old = current();
    const double amount = old.result().value_or(old.value);
    // Has to come before the text is set: applyInput takes its units from current(), and would
    // otherwise join the new amount to the old units.
    commit({old.category, amount, old.to, old.from});
    setInputText(formatConverterNumber(amount));
}

void ConverterPanel::copyResult() {
    if (!m_inputReadable) return;
    const ConverterConversion shown = current();
    // A result is missing only when a key is not a unit of the category, so these two tests make
    // the dereference below valid. The copied text is the number as shown, without its symbol.
    if (!ConverterCategories::unit(shown.category, shown.from) || !ConverterCategories::unit(shown.category, shown.to))
        return;
    ToolWidgetsPlatform::copyText(formatConverterNumber(*shown.result()));
}

// Runs its body once, on the first show; on later ones m_conversion is set and the typed text
// stays. Setting the text passes through applyInput, so a readable amount is also committed to the
// store.
void ConverterPanel::seedState() {
    if (m_conversion) return;
    m_conversion = current();
    setInputText(formatConverterNumber(m_conversion->value));
}

void ConverterPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    seedState();
}

// QLineEdit sends textChanged only when the text differs, so equal text has to be applied
// directly. Swapping a unit with itself can leave "1" as "1", for example.
void ConverterPanel::setInputText(const QString& text) {
    // A change of the text is an input like any typed one, also when it is the same text.
    if (m_field->text() == text)
        applyInput(text);
    else
        m_field->setText(text);
}

// Follows the same rule as the tile's resultText, so the two agree on when to show a dash.
QString ConverterPanel::resultLabel() const {
    const auto result = m_inputReadable ? current().result() : std::nullopt;
    return result ? formatConverterNumber(*result) : QString(QChar(0x2013));
}

QString ConverterPanel::hintText() const {
    const ConverterConversion shown = current();
    const auto from = ConverterCategories::unit(shown.category, shown.from);
    const auto to = ConverterCategories::unit(shown.category, shown.to);
    // Temperatures have a constant besides the coefficient, so a line for one unit gives no usable
    // ratio: 1 °C is 33.8 °F, but 2 °C is 35.6 °F. The test of both units also ensures that
    // one.result() below holds a value.
    if (shown.category == ConverterCategory::temperature || !from || !to) return {};
    ConverterConversion one = shown;
    one.value = 1;
    return QStringLiteral("1 ") + from->symbol + QStringLiteral(" = ") + formatConverterNumber(*one.result()) + u' ' +
           to->symbol;
}

// Brings menus, result and hint in line with current(). The field is left untouched, so a refresh
// during typing neither moves the cursor nor starts another input.
void ConverterPanel::refresh() {
    const ConverterConversion shown = current();
    for (Side side : {Side::from, Side::to}) {
        QToolButton* button = unitMenu(side);
        const QString key = side == Side::from ? shown.from : shown.to;
        const auto unit = ConverterCategories::unit(shown.category, key);
        button->setText(unit ? unit->symbol : QString());
        button->setToolTip(unit ? unit->displayName() : QString());
        // setChecked does not send triggered, so moving the check mark here does not call setUnit
        // again.
        for (QAction* action : button->menu()->actions())
            action->setChecked(action->data().toString() == key);
    }
    m_result->setText(resultLabel());
    const QString hint = hintText();
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
}

} // namespace quayline
