/*
 * Draws the picked colours on a dock tile and builds the panel that lists them in each format.
 * Both sides read the shared recents store, newest colour first, and listen to its valueChanged
 * signal: the tile asks for a repaint, the panel throws its rows away and rebuilds them. For the
 * tile, a fresh ColorPickerDockView is made per paint; face() picks a shape from size and colours,
 * and the other methods ask face() so text, swatches and drawing agree. In the panel, clicks copy
 * text, record a colour, clear the store or start the sampler, and the changed store then drives
 * the next rebuild.
 */
#include "widgets/tools/ColorPickerViews.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/tools/ColorPickerWidget.h"
#include "widgets/tools/ToolFacePainting.h"
#include "widgets/tools/ToolWidgetsPlatform.h"
#include "widgets/tools/ToolWidgetTexts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

// Clamps each component first, because QColor::fromRgbF does not give an ordinary RGB colour for
// values outside 0 to 1. A red of 1.002 left by a colour conversion becomes plain 1.
QColor qColorOf(const PickedColor& c) {
    return QColor::fromRgbF(float(std::clamp(c.red, 0.0, 1.0)), float(std::clamp(c.green, 0.0, 1.0)),
                            float(std::clamp(c.blue, 0.0, 1.0)));
}

// Two passes over the same shape: the fill without a pen, then a faint border without a brush. The
// border is 0.5 wide and its rectangle is pulled in by half of that, so the stroke stays inside
// rect instead of straddling its edge. The corner radius follows the width: a 44 wide swatch gets
// 10.56.
void paintSwatch(QPainter& painter, const QRectF& rect, const PickedColor& colour, const QPalette& palette) {
    const double radius = 0.24 * rect.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColorOf(colour));
    painter.drawRoundedRect(rect, radius, radius);
    QColor border = widgetForeground(palette, WidgetForeground::primary);
    border.setAlphaF(0.15f);
    painter.setPen(QPen(border, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
}

// Fills rect with the colour and puts an eyedropper near its lower right corner; m is the tile's
// shorter side and sets the glyph's scale. With m = 100 the glyph is 26 large and its point lies
// 14 + 13 = 27 in from the right and bottom edges.
void paintBlock(QPainter& painter, const QRectF& rect, const PickedColor& colour, double m) {
    painter.fillRect(rect, qColorOf(colour));
    // The weights are applied to the components as stored, with no gamma step, to choose a glyph
    // that stands out. Pure green gives 0.7152, above 0.6, so the glyph is dark; pure red gives
    // 0.2126 and gets the near-white one.
    const double luminance = 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue;
    const QColor tint = luminance > 0.6 ? QColor::fromRgbF(0, 0, 0, 0.6f) : QColor::fromRgbF(1, 1, 1, 0.92f);
    const double s = 0.26 * m;
    paintTintedSymbol(painter, QPointF(rect.right() - 0.14 * m - s / 2, rect.bottom() - 0.14 * m - s / 2), s,
                      QStringLiteral("eyedropper"), tint);
}

// The placeholder for a tile without colours: a dashed rounded outline around a glyph half as
// wide. The foreground's own alpha is halved rather than replaced, so a palette whose secondary
// colour is already translucent stays proportionally fainter.
void paintRestingMark(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    const double s = rect.width();
    QColor stroke = widgetForeground(palette, WidgetForeground::secondary);
    stroke.setAlphaF(stroke.alphaF() * 0.5f);
    QPen pen(stroke, 1);
    // Dash lengths count in pen widths; with a pen of 1 that is 3 drawn and 2 skipped.
    pen.setDashPattern({3, 2});
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 0.24 * s, 0.24 * s);
    const WidgetRestingGlyph glyph{QStringLiteral("eyedropper"), 0.5 * s, std::nullopt, std::nullopt};
    glyph.paint(painter, rect, palette);
}

} // namespace

// Chooses the shape that the other methods rely on. The length is measured along the dock, height
// on a vertical one and width otherwise, and must exceed 1.5 times the shorter side. With colours,
// 120 x 60 on a horizontal dock is wide, 60 x 120 on a vertical dock is tall, and 60 x 120 on a
// horizontal dock stays square. The first three faces are returned just when colors is not empty,
// which is what lets paint() and formatLine() call colors.front() unchecked.
ColorPickerDockView::Face ColorPickerDockView::face() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const bool tall = h > 1.2 * w;
    const bool long_ = (layout.isVertical ? h : w) > 1.5 * m;
    if (!colors.empty()) {
        if (long_ && !tall) return Face::wide;
        if (long_ && tall) return Face::tall;
        return Face::square;
    }
    // Without colours the height alone decides, whichever way the dock runs: 50 x 70 is tall and
    // under 60 across, so it gets the bare mark, while 80 x 100 has room for the full empty state.
    if (tall) return m < 60 ? Face::emptyMark : Face::emptyState;
    if (long_) return Face::emptyRow;
    return Face::emptyState;
}

// Empty without colours. On a narrow tall face the text is cut after five characters, so one of
// the form #3366CC becomes #3366 and CC; paint() reserves height by the number of lines returned
// here.
QStringList ColorPickerDockView::hexLines() const {
    if (colors.empty()) return {};
    const QString hex = PickedColorFormats::format(PickedColorFormat::hex, colors.front());
    if (face() == Face::tall && std::min(layout.size.width(), layout.size.height()) < 100)
        return {hex.left(5), hex.mid(5)};
    return {hex};
}

// The second text line needs a wide face longer than 2.5 times its shorter side: 160 x 60
// qualifies (160 > 150), 140 x 60 does not. Formats other than rgb and hsl give nothing, and hex
// is already on the line above.
std::optional<QString> ColorPickerDockView::formatLine() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    const bool veryLong = (layout.isVertical ? layout.size.height() : layout.size.width()) > 2.5 * m;
    if (face() != Face::wide || !veryLong) return std::nullopt;
    if (format != PickedColorFormat::rgb && format != PickedColorFormat::hsl) return std::nullopt;
    return PickedColorFormats::format(format, colors.front());
}

// The newest colour fills the block, so one is taken off before the limit applies: eight colours
// leave seven older ones, of which a wide face shows five and a tall face four. The result never
// exceeds colors.size() - 1, and the drawing loops depend on that when they index colors[i + 1].
int ColorPickerDockView::swatchCount() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    const bool veryLong = (layout.isVertical ? layout.size.height() : layout.size.width()) > 2.5 * m;
    if (!veryLong || colors.size() < 2) return 0;
    const int older = int(colors.size()) - 1;
    if (face() == Face::wide) return std::min(older, 5);
    if (face() == Face::tall) return std::min(older, 4);
    return 0;
}

// Draws from the origin in the size held by layout, with distances given as fractions of the
// shorter side m so that the tile scales as a whole. The save and restore pair gives the caller
// back its pen, font, hints and clip, all of which the faces change.
void ColorPickerDockView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    switch (face()) {
    case Face::square:
        paintBlock(painter, QRectF(0, 0, w, h), colors.front(), m);
        break;
    case Face::wide: {
        paintBlock(painter, QRectF(0, 0, m, h), colors.front(), m);
        // Text starts a margin of 0.12 m after the block and ends the same margin before the right
        // edge. For 160 x 60 that is left = 67.2 and width = 85.6; the lower bound of 1 keeps the
        // rectangle from turning empty or negative.
        const double left = m + 0.12 * m;
        const double width = std::max(1.0, w - left - 0.12 * m);
        const QFont hexFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::DemiBold);
        const QFont lineFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m));
        const double hexHeight = QFontMetricsF(hexFont).height();
        const std::optional<QString> line = formatLine();
        const double lineHeight = line ? QFontMetricsF(lineFont).height() : 0;
        const int swatches = swatchCount();
        const double s = 0.2 * m;
        // The heights of the parts present are summed first so the stack can be centred as one; a
        // missing line or swatch row adds nothing. Whatever is added to the drawing below must be
        // added here too, or the stack sits off centre.
        const double total = hexHeight + lineHeight + (swatches ? 0.08 * m + s : 0);
        double top = (h - total) / 2;
        paintFittedLine(painter, QRectF(left, top, width, hexHeight), hexLines().front(), hexFont, primary,
                        Qt::AlignLeft, 0.6);
        top += hexHeight;
        if (line) {
            paintFittedLine(painter, QRectF(left, top, width, lineHeight), *line, lineFont, secondary, Qt::AlignLeft,
                            0.6);
            top += lineHeight;
        }
        if (swatches) {
            top += 0.08 * m;
            // Index 0 is the block's colour, hence i + 1. The step of 1.3 s leaves a gap of 0.3 s
            // between swatches.
            for (int i = 0; i < swatches; ++i)
                paintSwatch(painter, QRectF(left + i * 1.3 * s, top, s, s), colors[std::size_t(i + 1)], palette);
        }
        break;
    }
    case Face::tall: {
        const QFont hexFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::DemiBold);
        const QStringList lines = hexLines();
        const double lineHeight = QFontMetricsF(hexFont).height();
        const int swatches = swatchCount();
        const double s = 0.3 * m;
        // Two swatches to a row, rounded up: three need (3 + 1) / 2 = 2 rows.
        const int gridRows = (swatches + 1) / 2;
        // Height needed under the block: 0.14 m above the text and as much at the bottom, the text
        // lines, then the swatch grid with its gap. With m = 60 and three swatches, s is 18 and
        // the grid part is 6 + 36 + 4.5 = 46.5. These terms have to match the steps by which top
        // advances further down.
        const double below =
            0.28 * m + lines.size() * lineHeight + (swatches ? 0.1 * m + gridRows * s + (gridRows - 1) * 0.25 * s : 0);
        // The block takes the height that is left, but not less than m, so the colour stays at
        // least as high as the tile's shorter side.
        const double blockHeight = std::max(m, h - below);
        paintBlock(painter, QRectF(0, 0, w, blockHeight), colors.front(), m);
        QColor hairline = primary;
        hairline.setAlphaF(0.12f);
        // A faint line along the block's lower edge, so a colour close to the tile's background
        // still shows where it ends.
        painter.fillRect(QRectF(0, blockHeight - 0.5, w, 0.5), hairline);
        double top = blockHeight + 0.14 * m;
        for (const QString& text : lines) {
            paintFittedLine(painter, QRectF(0.06 * m, top, w - 0.12 * m, lineHeight), text, hexFont, primary,
                            Qt::AlignHCenter, 0.8);
            top += lineHeight;
        }
        if (swatches) {
            top += 0.1 * m;
            // Two columns and one gap, 2.25 s in all, centred as a pair; column i % 2 and row i /
            // 2 put the fourth swatch (i = 3) at the lower right. A last row with one swatch keeps
            // it in the left column.
            const double gridWidth = 2 * s + 0.25 * s;
            for (int i = 0; i < swatches; ++i)
                paintSwatch(painter, QRectF((w - gridWidth) / 2 + (i % 2) * 1.25 * s, top + (i / 2) * 1.25 * s, s, s),
                            colors[std::size_t(i + 1)], palette);
        }
        break;
    }
    case Face::emptyMark: {
        const double s = 0.8 * m;
        paintRestingMark(painter, QRectF((w - s) / 2, (h - s) / 2, s, s), palette);
        break;
    }
    case Face::emptyRow: {
        const double s = 0.66 * m;
        const double left = 0.1 * m;
        paintRestingMark(painter, QRectF(left, (h - s) / 2, s, s), palette);
        //: Color picker widget empty state, short form for small slots
        const QString text = m < 60 ? pickerText("Pick a color")
                                    //: Color picker widget empty state
                                    : pickerText("Click to pick a color");
        // Margin, mark and gap add up to 0.9 m, so with m = 60 the text starts at 54.
        const double textLeft = left + s + 0.14 * m;
        const QRectF area(textLeft, 0, std::max(1.0, w - textLeft - 0.1 * m), h);
        // At most two lines: the font shrinks to three quarters of its size before the text is cut.
        QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::Medium);
        const int fullSize = font.pixelSize();
        // Each try wraps the text at the real width in a box far taller than needed, so the
        // measured height reveals the number of lines. The first size that fits in two lines wins;
        // if none does, the last size tried stays and the clip below limits what shows. The extra
        // 0.5 absorbs rounding in the metrics.
        for (double scale = 1; scale >= 0.75; scale -= 0.05) {
            font.setPixelSize(std::max(1, int(fullSize * scale)));
            const QFontMetricsF metrics(font);
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, area.width(), 1e4), Qt::TextWordWrap, text);
            if (needed.height() <= 2 * metrics.lineSpacing() + 0.5) break;
        }
        painter.setFont(font);
        painter.setPen(secondary);
        // The clip band is two lines high and centred on the tile, as the text itself is by
        // AlignVCenter, so one or two lines show whole.
        const double twoLines = 2 * QFontMetricsF(font).lineSpacing();
        painter.setClipRect(QRectF(area.left(), (h - twoLines) / 2, area.width(), twoLines));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        painter.setClipping(false);
        break;
    }
    case Face::emptyState: {
        const WidgetEmptyState empty{QStringLiteral("eyedropper"), pickerText("Click to pick a color"), layout};
        empty.paint(painter, QPointF(0, 0), palette);
        break;
    }
    }
    painter.restore();
}

// Takes part in the shared store, so a colour recorded elsewhere, by the sampler or the panel,
// reaches this tile through the signal without any direct call.
ColorPickerLiveView::ColorPickerLiveView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(ColorPickerRecents::store()) {
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
}

// Builds a new snapshot from the store, the options and the layout on each call; nothing is
// cached, so nothing needs invalidating.
ColorPickerDockView ColorPickerLiveView::view() const {
    return {m_store->value(), ColorPickerWidget::formatOf(m_context), m_context.layout()};
}

// The size being painted replaces the one in the layout, because face() and all proportions come
// from layout.size. The layout's direction is kept.
void ColorPickerLiveView::paint(QPainter& painter, const QSizeF& size) {
    ColorPickerDockView shown = view();
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

namespace {

// A swatch as a widget, for the panel's header and recents.
class SwatchView : public QWidget {
public:
    SwatchView(PickedColor colour, int side)
        : m_colour(colour) {
        setFixedSize(side, side);
        // Lets clicks pass through to the button a swatch lies on; without it the swatch would
        // take the press and the recent colour could not be clicked.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSwatch(painter, QRectF(rect()), m_colour, palette());
    }

private:
    PickedColor m_colour;
};

// Forces plain text, since a QLabel otherwise guesses and may render text that looks like markup.
// Without a colour the label keeps its inherited palette. It is made without a parent: the layout
// it is added to hands it to its widget.
QLabel* plainLabel(const QString& text, const QFont& font, std::optional<QColor> colour = std::nullopt) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (colour) {
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, *colour);
        label->setPalette(labelPalette);
    }
    return label;
}

} // namespace

// The layout and the store must be set before the closing rebuild(), which uses both. Later
// rebuilds come from the store's signal or from a click on a format row.
ColorPickerPanel::ColorPickerPanel(PickedColorFormat format, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_store(ColorPickerRecents::store())
    , m_format(format)
    , m_dismiss(std::move(dismiss)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &ColorPickerPanel::rebuild);
    rebuild();
}

// Replaces the whole content with one made from the store's present value. m_copiedKey is not
// reset, as it is the one thing that carries a row's check mark over to the new rows. m_pick needs
// no reset either, since both branches below assign it.
void ColorPickerPanel::rebuild() {
    // Deleted later: the click that changed the colours may come from a button inside it.
    if (m_content) {
        // Hidden at once because deleteLater waits for the event loop; until then the old content
        // would still be visible beside the new.
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // These point at buttons in the content being discarded, so they are emptied before it is
    // destroyed and filled again below.
    m_formatRows.clear();
    m_recentButtons.clear();
    m_clear = nullptr;
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    const std::vector<PickedColor> colours = m_store->value();
    // Makes the Pick button for either branch. Like the panel's other buttons it refuses focus, so
    // a click leaves keyboard focus where it was.
    const auto pickButton = [this, secondary] {
        //: Color picker panel button that starts the screen color sampler
        auto* button =
            new QPushButton(SymbolCatalog::icon(QStringLiteral("eyedropper"), secondary), pickerText("Pick"));
        button->setFont(widgetFont(WidgetTextStyle::caption));
        button->setFocusPolicy(Qt::NoFocus);
        // Format and dismiss are held in locals because dismissing may destroy the panel; after
        // that call nothing here touches a member.
        const PickedColorFormat format = m_format;
        connect(button, &QPushButton::clicked, this, [this, format] {
            // The panel goes first, so the pick sees the screen without it.
            const std::function<void()> dismiss = m_dismiss;
            if (dismiss) dismiss();
            ColorPickerSampler::start(format);
        });
        return button;
    };
    QList<QWidget*> rows;
    m_emptyState = colours.empty();
    if (colours.empty()) {
        //: Color picker panel empty title
        rows << new WidgetPanelNotice({QStringLiteral("eyedropper"),
                                       pickerText("No colors yet"),
                                       //: Color picker panel empty detail
                                       pickerText("Pick any pixel on screen. The color is copied and saved here."),
                                       std::nullopt,
                                       {},
                                       10,
                                       6});
        QPushButton* pick = pickButton();
        pick->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_pick = pick;
        rows << pick;
    } else {
        const PickedColor newest = colours.front();
        auto* header = new QWidget;
        auto* headerLayout = new QHBoxLayout(header);
        headerLayout->setContentsMargins(0, 0, 0, 0);
        headerLayout->setSpacing(10);
        headerLayout->addWidget(new SwatchView(newest, 44));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(PickedColorFormats::format(m_format, newest),
                                    widgetFont(WidgetTextStyle::headline, QFont::DemiBold)));
        texts->addWidget(plainLabel(SafeLocalizedFormat::format("Copies as %@", PickedColorFormats::title(m_format)),
                                    widgetFont(WidgetTextStyle::caption), secondary));
        // The stretch gives the texts the spare width and pushes Pick to the right edge.
        headerLayout->addLayout(texts, 1);
        headerLayout->addSpacing(4);
        m_pick = pickButton();
        headerLayout->addWidget(m_pick);
        rows << header;

        auto* formats = new QWidget;
        auto* formatsLayout = new QVBoxLayout(formats);
        formatsLayout->setContentsMargins(0, 0, 0, 0);
        formatsLayout->setSpacing(0);
        const QColor accent = dockAccentColor(palette());
        // One row per format, all showing the newest colour. The click handler captures the
        // finished text by value, so it copies exactly what the row displays even though newest is
        // gone by then.
        for (PickedColorFormat format : PickedColorFormats::all()) {
            const QString raw = PickedColorFormats::rawValue(format);
            const QString text = PickedColorFormats::format(format, newest);
            auto* label = new QWidget;
            auto* line = new QHBoxLayout(label);
            line->setContentsMargins(4, 3, 4, 3);
            line->setSpacing(8);
            QLabel* title =
                plainLabel(PickedColorFormats::title(format), widgetFont(WidgetTextStyle::caption), secondary);
            // One fixed width for the titles lines the values up in a column across separate rows.
            title->setFixedWidth(52);
            line->addWidget(title);
            QLabel* value = plainLabel(text, widgetFont(WidgetTextStyle::callout));
            value->setWordWrap(format == PickedColorFormat::swiftUI);
            line->addWidget(value, 1);
            line->addSpacing(4);
            // An empty optional equals no string, so before the first copy no row is marked;
            // afterwards it is the row whose raw value was stored by its click.
            const bool copied = m_copiedKey == raw;
            auto* mark = new QLabel;
            mark->setPixmap(SymbolCatalog::icon(copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                                                copied ? accent : secondary)
                                .pixmap(12, 12));
            line->addWidget(mark);
            auto* row = new WidgetHoverButtonBody(label, WidgetHoverButtonStyle{7, false, 0.12});
            row->setFocusPolicy(Qt::NoFocus);
            //: Color picker panel format row help
            row->setToolTip(pickerText("Copy"));
            // Lets a caller of formatRows() tell which format a row stands for without reading its
            // labels.
            row->setProperty("format", raw);
            // Copying a format neither records the colour nor closes the panel, unlike a click on
            // a recent colour.
            connect(row, &QAbstractButton::clicked, this, [this, raw, text] {
                ToolWidgetsPlatform::copyText(text);
                m_copiedKey = raw;
                // The mark moves on the next turn: this row is still delivering its click.
                QMetaObject::invokeMethod(this, &ColorPickerPanel::rebuild, Qt::QueuedConnection);
            });
            formatsLayout->addWidget(row);
            m_formatRows << row;
        }
        //: Color picker panel section header
        rows << new WidgetPanelSection(pickerText("Formats"), false, formats);

        // With a single colour the header already shows it, so the grid would merely repeat it.
        // From two on, the grid lists all of them, the newest included, and Clear Colors appears
        // with it.
        if (colours.size() >= 2) {
            auto* grid = new QWidget;
            auto* gridLayout = new QGridLayout(grid);
            gridLayout->setContentsMargins(0, 0, 0, 0);
            gridLayout->setSpacing(8);
            for (std::size_t i = 0; i < colours.size(); ++i) {
                const PickedColor colour = colours[i];
                auto* button = new QToolButton;
                button->setAutoRaise(true);
                button->setFocusPolicy(Qt::NoFocus);
                button->setFixedSize(36, 36);
                auto* swatch = new SwatchView(colour, 32);
                // The button has no layout, so the swatch is placed by hand: 32 in a 36 button
                // leaves 2 on each side.
                swatch->setParent(button);
                swatch->move(2, 2);
                const QString text = PickedColorFormats::format(m_format, colour);
                button->setToolTip(text);
                // The text is copied and dismiss taken into a local before record() changes the
                // store. That change can run rebuild() inside this handler, which is why the old
                // buttons are deleted later and not at once. Dismissing comes last, as it may take
                // the panel with it.
                connect(button, &QToolButton::clicked, this, [this, colour, text] {
                    ToolWidgetsPlatform::copyText(text);
                    const std::function<void()> dismiss = m_dismiss;
                    ColorPickerRecents::record(colour.red, colour.green, colour.blue);
                    if (dismiss) dismiss();
                });
                // Six to a row: the eighth colour (i = 7) lands in row 1, column 1.
                gridLayout->addWidget(button, int(i) / 6, int(i) % 6);
                m_recentButtons << button;
            }
            //: Color picker panel section header
            rows << new WidgetPanelSection(pickerText("Recent"), false, grid);
            auto* clearRow = new QHBoxLayout;
            auto* clearBox = new QWidget;
            clearRow->setContentsMargins(0, 0, 0, 0);
            clearRow->addStretch(1);
            //: Color picker panel button that removes recent colors
            auto* clear = new QPushButton(pickerText("Clear Colors"));
            clear->setFont(widgetFont(WidgetTextStyle::caption));
            clear->setFocusPolicy(Qt::NoFocus);
            // Does not close the panel; the store's signal rebuilds it, now in its empty state.
            connect(clear, &QPushButton::clicked, this, [] { ColorPickerRecents::clear(); });
            clearRow->addWidget(clear);
            clearBox->setLayout(clearRow);
            m_clear = clear;
            rows << clearBox;
        }
    }
    m_content = new WidgetPanel(290, 360, std::nullopt, std::nullopt, rows);
    m_layout->addWidget(m_content);
}

} // namespace quayline
