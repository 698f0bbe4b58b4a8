#include "widgets/appdata/ClipboardViews.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetGlyphTile.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetSearchField.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "widgets/appdata/AppDataText.h"
#include "widgets/appdata/ClipboardHistory.h"
#include "widgets/appdata/UtilityViews.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

// The picture scaled to cover (or fit in) `rect`, clipped to a rounded rectangle of `radius` when given.
void drawPicture(QPainter& painter, const QImage& image, const QRectF& rect, bool cover, double radius) {
    if (image.isNull() || rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF scaledSize =
        QSizeF(image.size()).scaled(rect.size(), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(rect.center() - QPointF(scaledSize.width() / 2, scaledSize.height() / 2), scaledSize);
    if (radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(rect, radius, radius);
        painter.setClipPath(clip);
    }
    painter.drawImage(target, image);
    painter.restore();
}

std::optional<QColor> kindTint(ClipboardClip::Kind kind, const QPalette& palette) {
    if (kind == ClipboardClip::Kind::url) return clipboardAccent(palette);
    return std::nullopt;
}

} // namespace

QString clipboardCountText(qint64 count) {
    return SafeLocalizedFormat::format(count == 1 ? "%lld clip" : "%lld clips", count);
}

QColor clipboardAccent(const QPalette& palette) {
    return dockAccentColor(palette);
}

ClipboardClipTile::Look ClipboardClipTile::look() const {
    if (clip.kind == ClipboardClip::Kind::image && !clip.icon().isNull()) return Look::picture;
    if (clip.kind == ClipboardClip::Kind::file && !clip.icon().isNull()) return Look::fileIcon;
    return Look::glyph;
}

void ClipboardClipTile::paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const {
    const QRectF rect(origin, QSizeF(size, size));
    switch (look()) {
    case Look::picture:
        drawPicture(painter, clip.icon(), rect, true, 0.22 * size);
        return;
    case Look::fileIcon:
        drawPicture(painter, clip.icon(), rect, false, 0);
        return;
    case Look::glyph:
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = clip.kind == ClipboardClip::Kind::url ? clipboardAccent(palette)
                                                        : widgetForeground(palette, WidgetForeground::primary);
    fill.setAlphaF(clip.kind == ClipboardClip::Kind::url ? 0.18f : 0.07f);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, 0.22 * size, 0.22 * size);
    painter.restore();
    const WidgetRestingGlyph glyph{ClipboardClip::symbol(clip.kind), 0.5 * size, std::nullopt,
                                   kindTint(clip.kind, palette)};
    glyph.paint(painter, rect, palette);
}

ClipboardCompactClip::Look ClipboardCompactClip::look() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    if (clip.kind == ClipboardClip::Kind::image && !clip.icon().isNull()) return Look::picture;
    if (clip.kind == ClipboardClip::Kind::file && !clip.icon().isNull()) return Look::fileIcon;
    if (clip.kind == ClipboardClip::Kind::text && m >= 60) return Look::text;
    return Look::glyph;
}

void ClipboardCompactClip::paint(QPainter& painter, const QPalette& palette) const {
    const QRectF slot(QPointF(0, 0), layout.size);
    const double m = std::min(slot.width(), slot.height());
    switch (look()) {
    case Look::picture:
        drawPicture(painter, clip.icon(), slot, true, 0.16 * m);
        break;
    case Look::fileIcon:
        drawPicture(painter, clip.icon(), slot.adjusted(0.04 * m, 0.04 * m, -0.04 * m, -0.04 * m), false, 0);
        break;
    case Look::text: {
        const double pad = 0.1 * m;
        const QRectF area = slot.adjusted(pad, pad, -pad, -pad - (count > 1 ? 0.2 * m : 0));
        const QFont font = scaledFont(WidgetTextStyle::caption2, 0.8 * m, QFont::Medium);
        const int lines = std::max(1, int(area.height() / QFontMetricsF(font).lineSpacing()));
        drawFittedText(painter, clip.displayTitle(), font, area, lines, WidgetForeground::primary,
                       Qt::AlignLeft | Qt::AlignTop, palette);
        break;
    }
    case Look::glyph: {
        WidgetGlyphTile tile;
        tile.symbol = ClipboardClip::symbol(clip.kind);
        tile.title = clipText("Clipboard");
        tile.liveTint = kindTint(clip.kind, palette);
        tile.layout = layout;
        tile.paint(painter, QPointF(0, 0), palette);
        break;
    }
    }
    if (showsBadge()) {
        const UtilityCountBadge badge{count, m, clipboardAccent(palette)};
        const QSizeF size = badge.size();
        badge.paint(painter, QPointF(slot.right() - size.width() / 2, slot.bottom() - size.height() / 2));
    }
}

std::optional<ClipboardClip> ClipboardDockView::newest() const {
    const ClipboardClip* found = nullptr;
    for (const ClipboardClip& clip : clips)
        if (!found || clip.date > found->date) found = &clip;
    return found ? std::optional<ClipboardClip>(*found) : std::nullopt;
}

ClipboardDockView::Face ClipboardDockView::face() const {
    if (clips.empty()) return Face::empty;
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double span = layout.isVertical ? h : w;
    if (span <= 1.5 * m) return Face::compact;
    if (h > 1.2 * w) return m >= 60 ? Face::tall : Face::narrowTall;
    const ClipboardClip clip = *newest();
    if (clip.kind == ClipboardClip::Kind::image || clip.kind == ClipboardClip::Kind::file) return Face::wideMedia;
    return m >= 60 ? Face::wideText : Face::narrowWide;
}

int ClipboardDockView::tallTitleLines() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    const double span = layout.isVertical ? layout.size.height() : layout.size.width();
    return span > 2.5 * m ? 4 : 2;
}

bool ClipboardDockView::tallShowsCount() const {
    return tallTitleLines() == 4;
}

QString ClipboardDockView::narrowCountText() const {
    const qint64 count = qint64(clips.size());
    if (count < 100) return SafeLocalizedFormat::format("%lld", count);
    return QCoreApplication::translate("UtilityCountBadge", "99+");
}

void ClipboardDockView::paint(QPainter& painter, const QPalette& palette) const {
    const Face shown = face();
    const QSizeF size = layout.size;
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    if (shown == Face::empty) {
        WidgetEmptyState empty{QStringLiteral("doc.on.clipboard"), clipText("Copy something to start"), layout};
        empty.paint(painter, QPointF(0, 0), palette);
        return;
    }
    const ClipboardClip clip = *newest();
    const qint64 count = qint64(clips.size());
    if (shown == Face::compact) {
        ClipboardCompactClip{clip, count, layout}.paint(painter, palette);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont countFont = scaledFont(WidgetTextStyle::caption2, 0.75 * m);
    const QString countLabel = clipboardCountText(count);
    const double countHeight = QFontMetricsF(countFont).height();
    const bool media = clip.kind == ClipboardClip::Kind::image || clip.kind == ClipboardClip::Kind::file;
    switch (shown) {
    case Face::tall: {
        const double side = (media ? 0.8 : 0.6) * m;
        const QFont titleFont = scaledFont(WidgetTextStyle::caption2, m, QFont::Medium);
        const int lines = tallTitleLines();
        const double titleHeight = QFontMetricsF(titleFont).lineSpacing() * lines;
        const double spacing = 0.1 * m;
        const double total = side + spacing + titleHeight + (tallShowsCount() ? spacing + countHeight : 0);
        double top = std::max(0.0, (h - total) / 2);
        ClipboardClipTile{clip, side}.paint(painter, QPointF((w - side) / 2, top), palette);
        top += side + spacing;
        const double inset = 0.06 * m;
        top += drawFittedText(painter, clip.displayTitle(), titleFont, QRectF(inset, top, w - 2 * inset, titleHeight),
                              lines, WidgetForeground::primary, Qt::AlignHCenter | Qt::AlignTop, palette);
        if (tallShowsCount())
            drawFittedText(painter, countLabel, countFont, QRectF(0, top + spacing, w, countHeight), 1,
                           WidgetForeground::secondary, Qt::AlignHCenter | Qt::AlignTop, palette);
        break;
    }
    case Face::narrowTall: {
        const double side = 0.62 * m;
        const QFont numberFont = scaledFont(WidgetTextStyle::callout, m, QFont::DemiBold);
        const QFont unitFont = scaledFont(WidgetTextStyle::caption2, m);
        const double numberHeight = QFontMetricsF(numberFont).height();
        const double unitHeight = QFontMetricsF(unitFont).height();
        const double spacing = 0.1 * m;
        double top = std::max(0.0, (h - side - spacing - numberHeight - unitHeight) / 2);
        ClipboardClipTile{clip, side}.paint(painter, QPointF((w - side) / 2, top), palette);
        top += side + spacing;
        drawFittedText(painter, narrowCountText(), numberFont, QRectF(0, top, w, numberHeight), 1,
                       WidgetForeground::primary, Qt::AlignHCenter | Qt::AlignTop, palette);
        drawFittedText(painter, count == 1 ? clipText("clip") : clipText("clips"), unitFont,
                       QRectF(0, top + numberHeight, w, unitHeight), 1, WidgetForeground::secondary,
                       Qt::AlignHCenter | Qt::AlignTop, palette);
        break;
    }
    case Face::wideMedia: {
        const double pad = 0.07 * m;
        const double side = 0.86 * m;
        ClipboardClipTile{clip, side}.paint(painter, QPointF(pad, (h - side) / 2), palette);
        const double left = pad + side + 0.14 * m;
        const QFont titleFont = scaledFont(WidgetTextStyle::caption, m, QFont::DemiBold);
        const double titleHeight = QFontMetricsF(titleFont).lineSpacing() * 2;
        const double block = titleHeight + 2 + countHeight;
        const QRectF area(left, std::max(0.0, (h - block) / 2), std::max(1.0, w - left - pad), block);
        const double used = drawFittedText(painter, clip.displayTitle(), titleFont,
                                           QRectF(area.left(), area.top(), area.width(), titleHeight), 2,
                                           WidgetForeground::primary, Qt::AlignLeft | Qt::AlignTop, palette);
        drawFittedText(painter, countLabel, countFont,
                       QRectF(area.left(), area.top() + used + 2, area.width(), countHeight), 1,
                       WidgetForeground::secondary, Qt::AlignLeft | Qt::AlignTop, palette);
        break;
    }
    case Face::wideText: {
        const QRectF area(0.12 * m, 0.1 * m, w - 0.24 * m, h - 0.2 * m);
        const double symbolSide = 0.16 * m;
        const double rowHeight = std::max(symbolSide, countHeight);
        const QFont titleFont = scaledFont(WidgetTextStyle::caption2, 0.85 * m, QFont::Medium);
        drawFittedText(painter, clip.displayTitle(), titleFont,
                       QRectF(area.left(), area.top(), area.width(), area.height() - rowHeight - 0.03 * m), 2,
                       WidgetForeground::primary, Qt::AlignLeft | Qt::AlignTop, palette);
        const double rowTop = area.bottom() - rowHeight;
        const WidgetRestingGlyph glyph{ClipboardClip::symbol(clip.kind), symbolSide, std::nullopt,
                                       kindTint(clip.kind, palette)};
        glyph.paint(painter, QRectF(area.left(), rowTop, symbolSide, rowHeight), palette);
        const double textLeft = area.left() + symbolSide + 0.06 * m;
        drawFittedText(painter, countLabel, countFont, QRectF(textLeft, rowTop, area.right() - textLeft, rowHeight), 1,
                       WidgetForeground::secondary, Qt::AlignLeft | Qt::AlignVCenter, palette);
        break;
    }
    case Face::narrowWide: {
        const double padX = 0.14 * m;
        const QRectF area(padX, 0.1 * m, w - 2 * padX, h - 0.2 * m);
        double right = area.right();
        if (count >= 2) {
            const UtilityCountBadge badge{count, m, clipboardAccent(palette)};
            const QSizeF badgeSize = badge.size();
            badge.paint(painter, QPointF(area.right() - badgeSize.width() / 2, area.center().y()));
            right -= badgeSize.width() + 0.12 * m;
        }
        const QFont titleFont = scaledFont(WidgetTextStyle::caption2, m, QFont::Medium);
        drawFittedText(painter, clip.displayTitle(), titleFont,
                       QRectF(area.left(), area.top(), std::max(1.0, right - area.left()), area.height()), 2,
                       WidgetForeground::primary, Qt::AlignLeft | Qt::AlignVCenter, palette);
        break;
    }
    case Face::empty:
    case Face::compact:
        break;
    }
    painter.restore();
}

ClipboardLiveView::ClipboardLiveView(const BuiltInWidgetContext& context, ClipboardHistory* history, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_history(history) {
    if (m_history) connect(m_history, &ClipboardHistory::changed, this, &BuiltInWidgetFace::repaintRequested);
}

ClipboardDockView ClipboardLiveView::view(const QSizeF& size) const {
    return {m_history ? m_history->clips() : std::vector<ClipboardClip>{}, {size, m_context.isVertical}};
}

void ClipboardLiveView::paint(QPainter& painter, const QSizeF& size) {
    view(size).paint(painter, QGuiApplication::palette());
}

namespace {

// The clip's tile as a widget of the row.
class ClipTileView : public QWidget {
public:
    ClipTileView(const ClipboardClip& clip, double side, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_tile{clip, side} {
        setFixedSize(int(side), int(side));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_tile.paint(painter, QPointF(0, 0), palette());
    }

private:
    ClipboardClipTile m_tile;
};

// A button that draws nothing of its own: its children are its face, and the whole rectangle takes clicks.
class PlainAreaButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
};

constexpr double rowTitleWidth = 196;

} // namespace

QStringList ClipboardPanelRow::titleLines(const ClipboardClip& clip, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    const QString title = clip.displayTitle();
    if (clip.kind == ClipboardClip::Kind::url) return {metrics.elidedText(title, Qt::ElideMiddle, width)};
    if (clip.kind != ClipboardClip::Kind::text) return {metrics.elidedText(title, Qt::ElideRight, width)};
    // Two lines, broken between words where it can, the second cut at its end.
    QStringList lines;
    QString rest = title;
    {
        QString first;
        qsizetype fit = 0;
        for (qsizetype at = 1; at <= rest.size(); ++at)
            if (metrics.horizontalAdvance(rest.left(at)) <= width)
                fit = at;
            else
                break;
        if (fit >= rest.size()) return {rest};
        qsizetype cut = rest.lastIndexOf(u' ', fit);
        if (cut <= 0) cut = std::max<qsizetype>(fit, 1);
        lines.append(rest.left(cut).trimmed());
        rest = rest.mid(cut).trimmed();
    }
    lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
    return lines;
}

ClipboardPanelRow::ClipboardPanelRow(const ClipboardClip& clip, const QDateTime& now, std::function<void()> onCopy,
                                     std::function<void()> onPin, std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent)
    , m_clip(clip) {
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 2, 0);
    row->setSpacing(8);

    auto* copy = new PlainAreaButton;
    copy->setToolTip(clipText("Copy to Clipboard"));
    copy->setCursor(Qt::ArrowCursor);
    auto* label = new QHBoxLayout(copy);
    label->setContentsMargins(4, 4, 0, 4);
    label->setSpacing(8);
    label->addWidget(new ClipTileView(clip, 30));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    const QFont titleFont = widgetFont(WidgetTextStyle::callout);
    m_title = plainTextLabel(titleLines(clip, titleFont, rowTitleWidth).join(u'\n'), titleFont,
                             WidgetForeground::primary, palette());
    m_title->setFixedWidth(int(rowTitleWidth));
    texts->addWidget(m_title);
    QString subtitle = utilityRelativeDate(clip.date, now);
    if (clip.sourceApp && !clip.sourceApp->isEmpty()) subtitle = *clip.sourceApp + QStringLiteral(" · ") + subtitle;
    m_subtitle =
        plainTextLabel(subtitle, widgetFont(WidgetTextStyle::caption2), WidgetForeground::secondary, palette());
    texts->addWidget(m_subtitle);
    label->addLayout(texts, 1);
    connect(copy, &QAbstractButton::clicked, this, [onCopy = std::move(onCopy)] {
        if (onCopy) onCopy();
    });
    m_copy = copy;
    row->addWidget(copy, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    m_pin = clip.isPinned
                ? new UtilityIconButton(QStringLiteral("pin.fill"), clipText("Unpin"), clipboardAccent(palette()),
                                        false, std::move(onPin))
                : new UtilityIconButton(QStringLiteral("pin"), clipText("Pin"), secondary, false, std::move(onPin));
    m_delete =
        new UtilityIconButton(QStringLiteral("xmark"), clipText("Delete"), secondary, false, std::move(onDelete));
    buttons->addWidget(m_pin);
    buttons->addWidget(m_delete);
    row->addLayout(buttons);
    setHovered(false);
}

void ClipboardPanelRow::setHovered(bool hovered) {
    m_isHovered = hovered;
    m_pin->setShown(hovered || m_clip.isPinned);
    m_delete->setShown(hovered);
    update();
}

void ClipboardPanelRow::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void ClipboardPanelRow::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void ClipboardPanelRow::paintEvent(QPaintEvent*) {
    if (!m_isHovered) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = widgetForeground(palette(), WidgetForeground::primary);
    fill.setAlphaF(0.07f);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 7, 7);
}

bool ClipboardPanel::matches(const ClipboardClip& clip, const QString& query) {
    qsizetype first = 0;
    qsizetype last = query.size();
    while (first < last && (query[first] == u' ' || query[first] == u'\t'))
        ++first;
    while (last > first && (query[last - 1] == u' ' || query[last - 1] == u'\t'))
        --last;
    const QString needle = query.mid(first, last - first);
    if (needle.isEmpty()) return true;
    return clip.displayTitle().contains(needle, Qt::CaseInsensitive) ||
           (clip.sourceApp && clip.sourceApp->contains(needle, Qt::CaseInsensitive));
}

ClipboardPanel::ClipboardPanel(ClipboardHistory* history, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
    , m_dismiss(std::move(dismiss)) {
    m_search = new WidgetSearchField({clipText("Search Clipboard"), true, false});
    auto* searchSection = new WidgetPanelSection(std::nullopt, true, m_search);

    auto* rowsHolder = new QWidget;
    m_rowsLayout = new QVBoxLayout(rowsHolder);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(1);
    m_rowsLayout->setAlignment(Qt::AlignTop);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(rowsHolder);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    rowsHolder->setAutoFillBackground(false);
    m_scroll->setMaximumHeight(360);

    m_noticeHolder = new QWidget;
    auto* noticeLayout = new QVBoxLayout(m_noticeHolder);
    noticeLayout->setContentsMargins(0, 0, 0, 0);

    m_footer = new QWidget;
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(4, 0, 4, 0);
    QFont countFont = widgetFont(WidgetTextStyle::caption);
    m_footerCount = plainTextLabel(QString(), countFont, WidgetForeground::secondary, palette());
    footer->addWidget(m_footerCount);
    footer->addStretch(1);
    m_clear = new QPushButton(clipText("Clear History"));
    m_clear->setToolTip(clipText("Removes every clip except pinned ones"));
    m_clear->setFont(widgetFont(WidgetTextStyle::caption));
    footer->addWidget(m_clear);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_history) m_history->clearUnpinned();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new WidgetPanel(320, 360, std::nullopt, std::nullopt, {searchSection, m_scroll, m_noticeHolder, m_footer}));
    connect(m_search, &WidgetSearchField::textChanged, this, &ClipboardPanel::rebuild);
    // After the click that changed it: a row is not deleted while its own button reports.
    if (m_history) connect(m_history, &ClipboardHistory::changed, this, &ClipboardPanel::rebuild, Qt::QueuedConnection);
    rebuild();
}

std::vector<ClipboardClip> ClipboardPanel::filteredClips() const {
    std::vector<ClipboardClip> shown;
    if (!m_history) return shown;
    const QString query = m_search->text();
    for (const ClipboardClip& clip : m_history->orderedClips())
        if (matches(clip, query)) shown.push_back(clip);
    return shown;
}

QList<ClipboardPanelRow*> ClipboardPanel::rows() const {
    QList<ClipboardPanelRow*> found;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto* row = qobject_cast<ClipboardPanelRow*>(m_rowsLayout->itemAt(i)->widget())) found.append(row);
    return found;
}

bool ClipboardPanel::showsFooter() const {
    return !m_footer->isHidden();
}

void ClipboardPanel::rebuild() {
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_notice) {
        delete m_notice;
        m_notice = nullptr;
    }
    const std::vector<ClipboardClip> shown = filteredClips();
    const QDateTime now = m_history ? m_history->platform().clock().wallNow() : QDateTime::currentDateTime();
    const QPointer<ClipboardPanel> self(this);
    for (const ClipboardClip& clip : shown) {
        const QUuid id = clip.id;
        auto* row = new ClipboardPanelRow(
            clip, now,
            [self, clip] {
                if (!self || !self->m_history) return;
                self->m_history->copyToPasteboard(clip);
                if (self->m_dismiss) self->m_dismiss();
            },
            [self, id] {
                if (self && self->m_history) self->m_history->togglePin(id);
            },
            [self, id] {
                if (self && self->m_history) self->m_history->remove(id);
            });
        m_rowsLayout->addWidget(row);
    }
    m_scroll->setVisible(!shown.empty());
    if (shown.empty()) {
        WidgetPanelNotice::Content content;
        if (m_search->text().isEmpty()) {
            content.symbol = QStringLiteral("doc.on.clipboard");
            content.title = clipText("No clips yet");
            content.detail = clipText("Text, links, images and files you copy appear here.");
        } else {
            content.symbol = QStringLiteral("magnifyingglass");
            content.title = clipText("No matching clips");
        }
        content.verticalPadding = 10;
        content.horizontalPadding = 6;
        m_notice = new WidgetPanelNotice(content);
        m_noticeHolder->layout()->addWidget(m_notice);
    }
    m_noticeHolder->setVisible(shown.empty());
    const std::vector<ClipboardClip>& all = m_history ? m_history->clips() : std::vector<ClipboardClip>{};
    const bool anyUnpinned = std::any_of(all.begin(), all.end(), [](const auto& clip) { return !clip.isPinned; });
    m_footerCount->setText(clipboardCountText(qint64(all.size())));
    m_footer->setVisible(anyUnpinned);
    // Rows fit without a scroll bar up to the list's height.
    int height = 0;
    for (ClipboardPanelRow* row : rows())
        height += row->sizeHint().height() + 1;
    m_scroll->setFixedHeight(std::min(360, std::max(0, height)));
}

} // namespace quayline
