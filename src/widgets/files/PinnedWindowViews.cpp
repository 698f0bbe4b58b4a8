/*
 * Draws the pinned window's face in the dock and builds the panel in which the user picks, shows
 * or unpins a window. The live face owns the model and passes a snapshot of its state to a plain
 * value view, which chooses an arrangement and paints it. The store joins the two sides: the panel
 * writes the choice there, and its change signal makes the face refresh and the panel rebuild.
 * While something is pinned and a clock and scheduler exist, a tick repeats the refresh; otherwise
 * the face looks once when it becomes visible. The panel is rebuilt whole on each change, so
 * actions that would trigger this from a click are queued for a later turn.
 */
#include "widgets/files/PinnedWindowViews.h"

#include "core/SafeLocalizedFormat.h"
#include "core/ScaledFont.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/files/FilesEmptyState.h"
#include "widgets/files/FilesIconButton.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/framework/WidgetWindowSource.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quayline {

namespace {

// Scales the image to lie wholly inside the box, centred: 200 × 100 in a box of 50 × 50 becomes 50
// × 25, starting 12.5 below the top.
void paintFitted(QPainter& painter, const QImage& image, const QRectF& box) {
    if (image.isNull() || box.isEmpty()) return;
    const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), image);
}

// The application's icon of side `s` with its soft shadow below it.
void paintBadge(QPainter& painter, const IconImage& icon, const QRectF& box) {
    const double s = box.width();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.3 * 255 * 0.5)));
    // The shadow is narrower than the icon and reaches a little below it: for a side of 100 it
    // spans 6 to 94 across and 9 to 103 down, so 3 show under the lower edge.
    painter.drawRoundedRect(box.adjusted(0.06 * s, 0.09 * s, -0.06 * s, 0.03 * s), 0.22 * s, 0.22 * s);
    painter.restore();
    paintFitted(painter, icon.pixels, box);
}

// Lines of `text` wrapped into `width`, at most `maxLines`, the last elided; the font shrinks to 0.8 first.
QStringList wrappedLines(const QString& text, QFont& font, double width, int maxLines) {
    // `font` is changed in place, so the caller must measure and draw the returned lines with it,
    // not with the font it had before.
    QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) > width * maxLines) {
        // For a width of 100 and two lines, a text 220 wide gets the factor 200 / 220, about 0.91;
        // one 400 wide would need 0.5 and stops at 0.8, leaving the rest to be elided.
        font = scaledFont(font, std::max(0.8, width * maxLines / metrics.horizontalAdvance(text)));
        metrics = QFontMetricsF(font);
    }
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty() && lines.size() < maxLines) {
        // The last permitted line takes all the remaining text and is elided if too long; on an
        // earlier line this branch is reached only when the rest already fits.
        if (lines.size() == maxLines - 1 || metrics.horizontalAdvance(rest) <= width) {
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The cut never falls below one character, so `rest` gets shorter on each pass and the
        // loop ends even when the width is smaller than a single letter.
        int cut = int(rest.size());
        while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > width)
            --cut;
        // Moves the cut back to just after the last space, if there is one: "Quarterly rep" of
        // "Quarterly report" has it at index 9, so the cut becomes 10, the line "Quarterly" and
        // the rest "report". A space at index 0 is ignored, as it would give an empty line.
        const int space = int(rest.left(cut).lastIndexOf(QLatin1Char(' ')));
        if (space > 0) cut = space + 1;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut);
    }
    return lines;
}

QLabel* plainLabel(const QString& text, const QFont& font, bool secondary) {
    auto* label = new QLabel(text);
    // Window titles come from other applications, so markup in them is shown as written instead of
    // being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, widgetForeground(palette, WidgetForeground::secondary));
        label->setPalette(palette);
    }
    return label;
}

// A symbol drawn at a fixed side, in a colour of the palette's or the tint.
class SymbolLabel : public QWidget {
public:
    SymbolLabel(QString symbol, int side, std::optional<QColor> colour)
        : m_symbol(std::move(symbol))
        , m_colour(colour) {
        setFixedSize(side, side);
        // Lets clicks pass to the hover button this symbol sits in.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a fixed colour, the palette is read at each paint, so the symbol follows a
        // palette change.
        PanelSymbol::paint(painter, m_symbol, rect(),
                           m_colour.value_or(widgetForeground(palette(), WidgetForeground::secondary)));
    }

private:
    QString m_symbol;
    std::optional<QColor> m_colour;
};

class IconLabel : public QWidget {
public:
    IconLabel(IconImage icon, int side, double opacity)
        : m_icon(std::move(icon))
        , m_opacity(opacity) {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fades the whole icon; the row uses this for windows that are not on view.
        painter.setOpacity(m_opacity);
        paintFitted(painter, m_icon.pixels, rect());
    }

private:
    IconImage m_icon;
    double m_opacity;
};

} // namespace

QString pinText(const char* text) {
    return QCoreApplication::translate("PinnedWindow", text);
}

PinnedWindowDockView::Arrangement PinnedWindowDockView::arrangement() const {
    switch (status) {
    case PinnedWindowModel::Status::ready:
        // Ready without a window leaves the switch and ends as `unset`, so the two arrangements
        // that draw a window always have its record.
        if (!window) break;
        // At a width of 60 the limit is 72: a height of 80 is tall, and 70 still gives the
        // thumbnail.
        return layout.size.height() > 1.2 * layout.size.width() ? Arrangement::tall : Arrangement::thumbnail;
    case PinnedWindowModel::Status::loading:
        return Arrangement::loading;
    case PinnedWindowModel::Status::missing:
        return Arrangement::missing;
    case PinnedWindowModel::Status::unset:
        break;
    }
    return Arrangement::unset;
}

bool PinnedWindowDockView::showsCaptionBar() const {
    // The bar needs length along the layout's direction: in a horizontal layout with a shorter
    // side of 60, a width of 100 exceeds 90 and gets it, while 80 leaves only the corner badge.
    return (layout.isVertical ? layout.size.height() : layout.size.width()) > 1.5 * shorterSide();
}

QSizeF PinnedWindowDockView::aspectFillSize(const QSizeF& image, const QSizeF& slot) {
    // An empty picture or slot returns the slot itself, which keeps the divisions below away from
    // zero.
    if (image.width() <= 0 || image.height() <= 0 || slot.width() <= 0 || slot.height() <= 0) return slot;
    const double ratio = image.width() / image.height();
    // A picture relatively wider than the slot takes the slot's height and overflows sideways: 400
    // × 200 in 100 × 100 becomes 200 × 100. Otherwise it takes the width and overflows in height.
    if (ratio > slot.width() / slot.height()) return {slot.height() * ratio, slot.height()};
    return {slot.width(), slot.width() / ratio};
}

void PinnedWindowDockView::paint(QPainter& painter, const QPalette& palette) const {
    const Arrangement shape = arrangement();
    // These three need no window or picture, so the shared empty state draws them; loading shows
    // the pin without a message.
    if (shape == Arrangement::loading || shape == Arrangement::missing || shape == Arrangement::unset) {
        FilesEmptyState state{QStringLiteral("pin"), std::nullopt, std::nullopt, layout};
        if (shape == Arrangement::missing) {
            //: The pinned window widget when its window is gone
            state.message = pinText("Window closed");
            state.shortMessage = pinText("Closed");
        } else if (shape == Arrangement::unset) {
            //: The pinned window widget with nothing pinned, and its tooltip
            state.message = pinText("Choose a Window");
            state.shortMessage = pinText("Choose window");
        }
        state.paint(painter, palette);
        return;
    }
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = shorterSide();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 0.2 * m, 0.2 * m);
    // Everything drawn from here to the final restore is cut to the rounded tile, including a
    // picture larger than the tile.
    painter.setClipPath(clip);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const auto placeholder = [&](const QRectF& box) {
        QColor fill = primary;
        fill.setAlphaF(0.06f);
        painter.fillRect(box, fill);
        WidgetRestingGlyph{QStringLiteral("macwindow"), 0.55 * std::min(w, h), std::nullopt, std::nullopt}.paint(
            painter, box, palette);
    };
    const QString name = window ? windowDisplayName(*window) : QString();
    if (shape == Arrangement::thumbnail) {
        if (thumbnail) {
            const QSizeF fill = aspectFillSize(QSizeF(thumbnail->size()), QSizeF(w, h));
            // The offsets become negative where the picture overflows: 200 wide in a tile of 100
            // starts at -50, and the clip cuts 50 from each side.
            painter.drawImage(QRectF((w - fill.width()) / 2, (h - fill.height()) / 2, fill.width(), fill.height()),
                              *thumbnail);
        } else {
            placeholder(QRectF(0, 0, w, h));
        }
        if (showsCaptionBar()) {
            const double s = 0.3 * m;
            const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.5 * m), QFont::DemiBold);
            // Top padding, the taller of badge and text, then bottom padding: with `m` at 100 and
            // text no higher than the badge's 30, this is 14 + 30 + 6 = 50.
            const double barHeight = 0.14 * m + std::max(s, QFontMetricsF(font).height()) + 0.06 * m;
            const QRectF bar(0, h - barHeight, w, barHeight);
            // Fades from clear to about 55 percent black at the lower edge, so the white name
            // stays legible over a bright picture.
            QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
            gradient.setColorAt(0, QColor(0, 0, 0, 0));
            gradient.setColorAt(1, QColor(0, 0, 0, int(0.55 * 255)));
            painter.fillRect(bar, gradient);
            // The middle of the bar's content without its paddings: for a bar of 50 with `m` at
            // 100, 14 + 30 / 2 = 29 below its top. Badge and name both centre on this line.
            const double centre = bar.top() + 0.14 * m + (barHeight - 0.2 * m) / 2;
            paintBadge(painter, icon, QRectF(0.1 * m, centre - s / 2, s, s));
            const double left = 0.1 * m + s + 0.08 * m;
            QFont shrunk = font;
            // Held at zero, since the badge and margins can use up a narrow tile.
            const double width = std::max(0.0, w - 0.1 * m - left);
            const double advance = QFontMetricsF(font).horizontalAdvance(name);
            // The name shrinks to fit first, down to 0.8 of its size, and is elided only if that
            // is not enough: 90 available for 100 gives 0.9 and no ellipsis.
            if (advance > width && advance > 0) shrunk = scaledFont(font, std::max(0.8, width / advance));
            painter.setFont(shrunk);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(left, centre - s, width, 2 * s),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QFontMetricsF(shrunk).elidedText(name, Qt::ElideRight, width));
        } else {
            // Too short for a caption, the tile shows just the badge in its lower right corner:
            // with `m` at 60 it is 24 wide, 3 from both edges.
            const double s = 0.4 * m;
            paintBadge(painter, icon, QRectF(w - 0.05 * m - s, h - 0.05 * m - s, s, s));
        }
    } else {
        const double pad = 0.1 * m;
        const double spacing = 0.08 * m;
        const double s = 0.34 * m;
        const double innerWidth = w - 2 * pad;
        QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.5 * m), QFont::Medium);
        // Below 60 the name is left out. The call may shrink `font`, so the line height has to be
        // measured after it.
        const QStringList lines = m >= 60 ? wrappedLines(name, font, innerWidth, 2) : QStringList{};
        const double lineHeight = QFontMetricsF(font).height();
        const double textHeight = lines.size() * lineHeight;
        // A placeholder takes the proportions 3 to 2; the lower bound on the height prevents
        // division by zero.
        const double ratio = thumbnail ? thumbnail->width() / double(std::max(thumbnail->height(), 1)) : 1.5;
        // The picture takes the full inner width unless that makes it higher than 0.6 of the tile.
        double pictureHeight = std::min(innerWidth / ratio, 0.6 * h);
        const double available = h - 2 * pad - s - spacing - (lines.isEmpty() ? 0 : spacing + textHeight);
        // Badge and name keep their size and the picture gives way, down to nothing. With a tile
        // of 100 × 150, `m` at 100 and two lines of 14, 150 - 20 - 34 - 8 - 36 leaves 52; a
        // picture of ratio 1.6 needs only 80 / 1.6 = 50 and keeps it.
        pictureHeight = std::max(0.0, std::min(pictureHeight, available));
        const double pictureWidth = pictureHeight * ratio;
        const double total = pictureHeight + spacing + s + (lines.isEmpty() ? 0 : spacing + textHeight);
        // The stack is centred as a whole: for the same tile, 50 + 8 + 34 + 36 = 128 leaves 11
        // above and below.
        double y = (h - total) / 2;
        const QRectF picture((w - pictureWidth) / 2, y, pictureWidth, pictureHeight);
        painter.save();
        QPainterPath rounded;
        rounded.addRoundedRect(picture, 0.08 * m, 0.08 * m);
        // Intersecting keeps the tile's own rounding in force. The inner save and restore drop the
        // picture's clip again, or the badge and name below it would be cut away.
        painter.setClipPath(rounded, Qt::IntersectClip);
        if (thumbnail)
            painter.drawImage(picture, *thumbnail);
        else
            placeholder(picture);
        painter.restore();
        y += pictureHeight + spacing;
        paintBadge(painter, icon, QRectF((w - s) / 2, y, s, s));
        y += s + spacing;
        painter.setFont(font);
        painter.setPen(primary);
        for (const QString& line : lines) {
            painter.drawText(QRectF(pad, y, innerWidth, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += lineHeight;
        }
    }
    painter.restore();
}

PinnedWindowLiveDockView::PinnedWindowLiveDockView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(pinnedWindowStore(context.instanceId)) {
    connect(&m_model, &PinnedWindowModel::changed, this, &BuiltInWidgetFace::repaintRequested);
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, [this] {
        // Refreshed here as well as by the tick, since replacing one pinned window with another
        // leaves the existing tick running and would otherwise show only at its next turn.
        refresh({});
        updateTick();
    });
    // With nothing pinned there is nothing to follow: one look when the face shows, and no tick.
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        // Also covers a pinned window when the clock or scheduler is absent, as there is no tick
        // then either.
        if (visible && !m_tick) refresh({});
    });
    updateTick();
}

void PinnedWindowLiveDockView::updateTick() {
    const bool wanted = m_store->value() && m_context.services.clock && m_context.services.scheduler;
    // Compares only whether a tick is wanted with whether one exists, so pinning another window
    // neither doubles nor restarts it.
    if (wanted == bool(m_tick)) return;
    if (!wanted) {
        delete m_tick;
        m_tick = nullptr;
        return;
    }
    // Made while the face is seen, it refreshes at once.
    m_tick = new WidgetTickModifier(
        tickInterval, [this](std::function<void()> done) { refresh(std::move(done)); }, visibility(),
        *m_context.services.clock, *m_context.services.scheduler, this);
}

void PinnedWindowLiveDockView::refresh(std::function<void()> done) {
    const QSizeF size = m_context.size;
    // The picture's longer side is limited to twice the face's longer side: a face of 60 × 90 asks
    // for at most 180 pixels, enough for a display at double scale.
    m_model.refresh(m_context.services.windows, m_store, int(2 * std::max(size.width(), size.height())),
                    std::move(done));
}

PinnedWindowDockView PinnedWindowLiveDockView::view() {
    // A snapshot by value, so painting works on one consistent state and needs no access to the
    // model.
    return {m_model.status(), m_model.thumbnail(), m_model.window(), m_model.icon(), m_context.layout()};
}

void PinnedWindowLiveDockView::paint(QPainter& painter, const QSizeF& size) {
    PinnedWindowDockView face = view();
    // The size being painted replaces the context's, so arrangement and proportions follow the
    // surface actually drawn on.
    face.layout.size = size;
    face.paint(painter, QGuiApplication::palette());
}

FilesWindowRow::FilesWindowRow(const WidgetWindowInfo& window, IconImage icon, bool isSelected,
                               std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
    , m_isSelected(isSelected) {
    auto* label = new QWidget;
    // The list's height is computed as row count times this constant, so a row of any other height
    // would leave a gap or cut off the last row.
    label->setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(8);
    row->addWidget(new IconLabel(std::move(icon), 26, window.isMinimized || window.isHidden ? 0.6 : 1));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plainLabel(windowDisplayName(window), widgetFont(WidgetTextStyle::callout), false));
    texts->addWidget(plainLabel(window.appName, widgetFont(WidgetTextStyle::caption), true));
    row->addLayout(texts, 1);
    row->addSpacing(4);
    if (window.isMinimized || window.isHidden) {
        //: A pinned window panel row's state
        const bool minimized = window.isMinimized;
        auto* state = new QHBoxLayout;
        state->setSpacing(3);
        // A window both minimized and hidden is shown as minimized; the tooltip tests in the same
        // order, so the two agree.
        state->addWidget(new SymbolLabel(minimized ? QStringLiteral("minus.rectangle") : QStringLiteral("eye.slash"),
                                         int(widgetTextSize(WidgetTextStyle::caption)), std::nullopt));
        state->addWidget(plainLabel(minimized ? pinText("Minimized") : pinText("Hidden"),
                                    widgetFont(WidgetTextStyle::caption), true));
        row->addLayout(state);
    }
    if (isSelected) row->addWidget(new SymbolLabel(QStringLiteral("checkmark"), 14, dockAccentColor(palette())));
    m_button = new WidgetHoverButtonBody(label, WidgetHoverButtonStyle{8, isSelected, 0.14}, this);
    m_button->setToolTip(helpText(window));
    m_button->setAccessibleName(windowDisplayName(window));
    // Without an action the button stays but its click does nothing.
    if (action) connect(m_button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
}

QString FilesWindowRow::helpText(const WidgetWindowInfo& window) {
    // The state comes before the name, which the row shows anyway.
    if (window.isMinimized) return pinText("Minimized");
    if (window.isHidden) return pinText("Hidden");
    return windowDisplayName(window);
}

PinnedWindowPanel::PinnedWindowPanel(const BuiltInWidgetServices& services, std::shared_ptr<PinnedWindowStore> store,
                                     std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_store(std::move(store))
    , m_dismiss(std::move(dismiss)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &PinnedWindowPanel::rebuild);
    connect(&m_windows, &OpenWindowsModel::changed, this, &PinnedWindowPanel::rebuild);
    // The first build comes last, because `rebuild` fills the layout installed above and reads the
    // store.
    rebuild();
}

void PinnedWindowPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_requested) return;
    // The list is requested on the first show only; later shows reuse it, so windows opened
    // meanwhile do not appear in this panel.
    m_requested = true;
    m_windows.refresh(m_services.windows);
}

void PinnedWindowPanel::choose(const WidgetWindowInfo& window) {
    // Saving signals the store's listeners, which rebuilds this panel. `window` must therefore not
    // belong to a row; the queued call passes its own copy.
    m_store->setValue(PinnedWindowReference::of(window));
    if (m_dismiss) m_dismiss();
}

void PinnedWindowPanel::focus() {
    // The panel may close before the window list arrives: the pending request holds the source and
    // a copy of the reference, and nothing of the panel.
    focusPinnedWindow(m_services.windows, m_store);
    if (m_dismiss) m_dismiss();
}

void PinnedWindowPanel::unpin() {
    // The panel stays open; the store's signal rebuilds it without the pinned section.
    m_store->setValue(std::nullopt);
}

QList<FilesWindowRow*> PinnedWindowPanel::rows() const {
    // The list exists only while windows are shown; in the other states there are no rows to
    // return.
    return m_list ? m_list->findChildren<FilesWindowRow*>() : QList<FilesWindowRow*>{};
}

void PinnedWindowPanel::rebuild() {
    removeLayoutItems(layout());
    // The old widgets are about to be deleted, so these pointers are cleared at once. Those for
    // parts not built this time stay null.
    m_pinnedSection = m_show = m_unpin = m_list = nullptr;
    QList<QWidget*> sections;
    const std::optional<PinnedWindowReference> pinned = m_store->value();
    if (pinned) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(4, 0, 4, 0);
        rowLayout->setSpacing(8);
        rowLayout->addWidget(new SymbolLabel(QStringLiteral("pin.fill"), 16, dockAccentColor(palette())));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(plainLabel(pinned->displayName(), widgetFont(WidgetTextStyle::callout, QFont::Medium), false));
        texts->addWidget(plainLabel(pinned->appName, widgetFont(WidgetTextStyle::caption), true));
        rowLayout->addLayout(texts, 1);
        rowLayout->addSpacing(4);
        //: The pinned window panel's button that brings the window to the front
        auto* show = new QPushButton(pinText("Show"));
        // Connected directly, unlike unpinning, because bringing a window forward does not itself
        // change the store and so does not rebuild the panel under the click.
        connect(show, &QPushButton::clicked, this, &PinnedWindowPanel::focus);
        rowLayout->addWidget(show);
        auto* unpinButton = new FilesIconButton(QStringLiteral("pin.slash"), pinText("Unpin"), [this] {
            // Rebuilding from inside the button's own click: on a later turn.
            QMetaObject::invokeMethod(this, &PinnedWindowPanel::unpin, Qt::QueuedConnection);
        });
        rowLayout->addWidget(unpinButton);
        m_show = show;
        m_unpin = unpinButton;
        //: The pinned window panel's section headers
        m_pinnedSection = new WidgetPanelSection(pinText("Pinned"), false, row);
        sections << m_pinnedSection;
    }
    QWidget* content = nullptr;
    // Tested first: without a source the model still reports itself loaded with an empty list,
    // which would otherwise read as "No open windows".
    if (!m_services.windows) {
        m_content = Content::unavailable;
        content = new WidgetPanelNotice({QStringLiteral("macwindow.on.rectangle"),
                                         pinText("Window list unavailable"),
                                         std::nullopt,
                                         std::nullopt,
                                         {},
                                         12,
                                         8});
    } else if (!m_windows.isLoaded()) {
        m_content = Content::loading;
        content = filesProgressArea(80);
    } else if (m_windows.windows().empty()) {
        m_content = Content::empty;
        content = new WidgetPanelNotice(
            {QStringLiteral("macwindow"), pinText("No open windows"), std::nullopt, std::nullopt, {}, 12, 8});
    } else {
        m_content = Content::rows;
        auto* column = new QWidget;
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(0);
        for (const WidgetWindowInfo& window : m_windows.windows()) {
            // Compared by number alone. If the pinned window came back as 57 instead of 41, no row
            // is ticked until a refresh of the face writes 57 to the store, which rebuilds this
            // list.
            const bool selected = pinned && pinned->windowID == window.id;
            // The window is captured by value, and the choice waits for a later turn, because
            // making it rebuilds the panel and discards the row whose click is still being
            // handled.
            columnLayout->addWidget(new FilesWindowRow(window, m_windows.icon(window), selected, [this, window] {
                QMetaObject::invokeMethod(
                    this, [this, window] { choose(window); }, Qt::QueuedConnection);
            }));
        }
        m_list = filesRowList(column, int(m_windows.windows().size()), FilesWindowRow::rowHeight, listMaxHeight);
        content = m_list;
    }
    // This section is present in all four content states, below the pinned one when there is one.
    sections << new WidgetPanelSection(pinText("Choose a Window"), false, content);
    layout()->addWidget(new WidgetPanel(300, 360, std::nullopt, std::nullopt, sections));
}

} // namespace quayline
