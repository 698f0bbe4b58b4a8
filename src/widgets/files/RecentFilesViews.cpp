/*
 * Paints the recent files face and builds the panel's rows from the lists of a RecentFilesModel.
 * The slot's proportions and the number of items choose the face's arrangement, and icon, gap and
 * text sizes then follow from the shorter side. The live face and the live panel own a model each
 * and run it while they are shown; its signals lead to a repaint or to RecentFilesPanel::show().
 * The limit has to be set before the model's start(), because a reading takes its copy of the
 * limit when it begins.
 */
#include "widgets/files/RecentFilesViews.h"

#include "kit/DockAccentColor.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetTextStyle.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/files/FilesEmptyState.h"
#include "widgets/files/FilesFileRow.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/RecentFilesWidget.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTimeline.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

// Keeps the aspect and centres the picture: 64 × 32 pixels in a box of 48 become 48 × 24, with 12
// free above and below. A null icon or an empty box draws nothing.
void paintIcon(QPainter& painter, const IconImage& icon, const QRectF& box) {
    if (icon.isNull() || box.isEmpty()) return;
    const QSizeF fitted = QSizeF(icon.pixels.size()).scaled(box.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), icon.pixels);
}

// The font shrunk down to `minimumScale` to fit one line of `width`.
// One line, shrunk then elided in its middle; its height.
double paintLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& base, const QColor& colour,
                 Qt::Alignment alignment, double minimumScale, Qt::TextElideMode elide = Qt::ElideMiddle) {
    // Shrinking comes first; the elision below then cuts only what is still too wide at the
    // smallest scale.
    const QFont font = fittedFont(base, text, rect.width(), minimumScale);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    // The height comes from the fitted font and not from `rect`, so a caller may pass a rectangle
    // of height 0, as the age line does.
    painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), metrics.height()),
                     alignment | Qt::AlignVCenter | Qt::TextSingleLine, metrics.elidedText(text, elide, rect.width()));
    return metrics.height();
}

// The name in up to two lines: the first as far as it goes, the rest elided in its middle.
QStringList nameLinesOf(const QString& name, const QFont& font, double width, int lines) {
    const QFontMetricsF metrics(font);
    // A name that fits, or that may take one line only, is returned whole; paintLine() shrinks or
    // elides it later.
    if (lines <= 1 || metrics.horizontalAdvance(name) <= width) return {name};
    QTextLayout layout(name, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    // At least one character goes to the first line, so it is not empty however narrow the width
    // is.
    const int split = std::max(1, first.textLength());
    return {name.left(split), name.mid(split)};
}

} // namespace

// The texts are looked up under the "RecentFiles" context, so a catalogue has to file them there;
// without a translation Qt returns the source text.
QString recentText(const char* text) {
    return QCoreApplication::translate("RecentFiles", text);
}

// The tests run from the longest slot to the shortest and their order matters, since a strip would
// also pass the later ones. With a shorter side of 48, three items in 200 × 48 give a strip (200 >
// 120), while a single item there gives sideBySide (200 > 72). A vertical slot of 48 × 200 with
// one item is stacked, and 60 × 60 is badged. The comparisons are strict: 120 × 48 is still
// sideBySide.
RecentFilesDockView::Arrangement RecentFilesDockView::arrangement() const {
    if (items.empty()) return Arrangement::empty;
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    if (items.size() > 1 && along > 2.5 * m) return Arrangement::strip;
    if (h > 1.2 * w && along > 1.5 * m) return Arrangement::stacked;
    if (along > 1.5 * m) return Arrangement::sideBySide;
    return Arrangement::badged;
}

// The side is a share of the shorter side, so that the rest is left for names and margins. For a
// shorter side of 50 a column strip gives 33 and a row strip 29, the row having a name line under
// its icons. The empty face has no file icon and gives 0.
double RecentFilesDockView::iconSide() const {
    const double m = shorterSide();
    switch (arrangement()) {
    case Arrangement::strip:
        return (stripIsColumn() ? 0.66 : 0.58) * m;
    case Arrangement::stacked:
        return 0.62 * m;
    case Arrangement::sideBySide:
        return 0.7 * m;
    case Arrangement::badged:
        return 0.84 * m;
    case Arrangement::empty:
        break;
    }
    return 0;
}

// A row strip names its files at any size; a column does so from a shorter side of 70 up.
bool RecentFilesDockView::stripShowsNames() const {
    return !stripIsColumn() || shorterSide() >= 70;
}

// Two lines need a slot that is not tall and a shorter side of at least 72: 160 × 80 gets two, 160
// × 64 and 80 × 160 get one.
int RecentFilesDockView::nameLines() const {
    return layout.size.height() > 1.2 * layout.size.width() || shorterSide() < 72 ? 1 : 2;
}

// The age is left out only in a slot that is both tall and narrow: 50 × 90 drops it, 90 × 50 keeps
// it.
bool RecentFilesDockView::showsAge() const {
    return !(layout.size.height() > 1.2 * layout.size.width() && shorterSide() < 60);
}

void RecentFilesDockView::paint(QPainter& painter, const QPalette& palette) const {
    const Arrangement shape = arrangement();
    // Handled before the painter's state is saved and before items.front() is taken below, which
    // needs at least one item.
    if (shape == Arrangement::empty) {
        //: The recent files widget's empty face and panel
        FilesEmptyState{QStringLiteral("clock"), recentText("No recent files"), std::nullopt, layout}.paint(painter,
                                                                                                            palette);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = shorterSide();
    const double icon = iconSide();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QFont captionName = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m));
    const double nameHeight = QFontMetricsF(captionName).height();
    const RecentFileItem& first = items.front();

    // The name and the age of the first file; the block's height when `paintIt` is false.
    const auto textBlock = [&](const QRectF& rect, Qt::Alignment alignment, bool paintIt) {
        // Callers run this twice, first to measure and then to paint at the position worked out
        // from the height. Both runs need the same width, because the split of the name depends on
        // it.
        const QFont nameFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::DemiBold);
        const QFont ageFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m));
        const QStringList lines = nameLinesOf(first.name, nameFont, rect.width(), nameLines());
        double y = rect.top();
        for (const QString& line : lines) {
            // The advance uses the unshrunk font even where paintLine() shrinks the text, so the
            // measured height and the painted one agree.
            const double lineHeight = QFontMetricsF(nameFont).height();
            if (paintIt)
                paintLine(painter, QRectF(rect.left(), y, rect.width(), lineHeight), line, nameFont, primary, alignment,
                          0.8);
            y += lineHeight;
        }
        if (showsAge()) {
            y += 1;
            const QString age = relativeDateText(first.date, now);
            if (paintIt)
                paintLine(painter, QRectF(rect.left(), y, rect.width(), 0), age, ageFont, secondary, alignment, 0.7,
                          Qt::ElideRight);
            y += QFontMetricsF(ageFont).height();
        }
        return y - rect.top();
    };

    switch (shape) {
    case Arrangement::strip: {
        // The loops index `items` up to this count, so it must not exceed their number; the row
        // layout also divides by it, so it must be at least 1.
        const int count = stripCount();
        const double padding = 0.06 * m;
        if (stripIsColumn()) {
            const bool names = stripShowsNames();
            const double cell = icon + (names ? 1 + nameHeight : 0);
            const double spacing = 0.1 * m;
            // Gaps lie between cells only. In a 50 × 200 column without names, three cells of 33
            // and two gaps of 5 make 109, so the first icon starts at 45.5.
            const double total = count * cell + (count - 1) * spacing;
            double y = (h - total) / 2;
            for (int i = 0; i < count; ++i) {
                paintIcon(painter, items[size_t(i)].icon, QRectF((w - icon) / 2, y, icon, icon));
                if (names)
                    paintLine(painter, QRectF(padding, y + icon + 1, w - 2 * padding, nameHeight),
                              items[size_t(i)].name, captionName, primary, Qt::AlignHCenter, 0.8);
                y += cell + spacing;
            }
        } else {
            const double spacing = 0.06 * m;
            // What remains after the outer padding and the gaps is shared equally. For 300 × 50
            // and three files, padding and spacing are 3, each cell is 96 wide, and the cells
            // start at 3, 102 and 201, the last ending at 297.
            const double cellWidth = (w - 2 * padding - (count - 1) * spacing) / count;
            const double top = (h - icon - nameHeight) / 2;
            for (int i = 0; i < count; ++i) {
                const double left = padding + i * (cellWidth + spacing);
                paintIcon(painter, items[size_t(i)].icon, QRectF(left + (cellWidth - icon) / 2, top, icon, icon));
                paintLine(painter, QRectF(left, top + icon, cellWidth, nameHeight), items[size_t(i)].name, captionName,
                          primary, Qt::AlignHCenter, 0.8);
            }
        }
        break;
    }
    case Arrangement::stacked: {
        const double padding = 0.08 * m;
        const QRectF textRect(padding, 0, w - 2 * padding, 0);
        const double textHeight = textBlock(textRect, Qt::AlignHCenter, false);
        const double total = icon + 0.08 * m + textHeight;
        // Icon, gap and text are centred as one block. When they are taller than the slot, the
        // padding holds the top in place and the overflow goes to the bottom, so the icon stays
        // visible.
        const double top = std::max(padding, (h - total) / 2);
        paintIcon(painter, first.icon, QRectF((w - icon) / 2, top, icon, icon));
        textBlock(QRectF(padding, top + icon + 0.08 * m, w - 2 * padding, 0), Qt::AlignHCenter, true);
        break;
    }
    case Arrangement::sideBySide: {
        const double padding = 0.1 * m;
        paintIcon(painter, first.icon, QRectF(padding, (h - icon) / 2, icon, icon));
        const double left = padding + icon + 0.1 * m;
        // The width is held at 0 or more, since padding and icon can use up a narrow slot. For 120
        // × 50 the text starts at 45 and is 70 wide.
        const QRectF textRect(left, 0, std::max(0.0, w - padding - left), 0);
        const double textHeight = textBlock(textRect, Qt::AlignLeft, false);
        textBlock(QRectF(left, (h - textHeight) / 2, textRect.width(), 0), Qt::AlignLeft, true);
        break;
    }
    case Arrangement::badged: {
        const QRectF iconBox((w - icon) / 2, (h - icon) / 2, icon, icon);
        paintIcon(painter, first.icon, iconBox);
        const double b = badgeSide();
        // The badge sits on the icon's lower right corner and juts out a little: with b = 20, by
        // 2.4 to the right and 1.6 downwards.
        const QRectF badge(iconBox.right() - b + 0.12 * b, iconBox.bottom() - b + 0.08 * b, b, b);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The white disc is inset by 8% on each side so that it does not show as a rim around the
        // symbol.
        painter.drawEllipse(badge.adjusted(0.08 * b, 0.08 * b, -0.08 * b, -0.08 * b));
        // The symbol's disc in the tint, its hands left open so the white shows through.
        PanelSymbol::paint(painter, QStringLiteral("clock.circle.fill"), badge, dockAccentColor(palette));
        break;
    }
    // Already handled by the early return; listed so that the switch names each arrangement.
    case Arrangement::empty:
        break;
    }
    painter.restore();
}

RecentFilesLiveDockView::RecentFilesLiveDockView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_model(std::make_unique<RecentFilesModel>(FilesPlatform::installed())) {
    connect(m_model.get(), &RecentFilesModel::itemsChanged, this, &BuiltInWidgetFace::repaintRequested);
    // A timeline needs both services; without it view() takes the time from the clock or the
    // system.
    if (m_context.services.clock && m_context.services.scheduler)
        m_timeline = widgetTimeline(*this, *m_context.services.clock, *m_context.services.scheduler, 60);
    // Coming into sight begins a fresh reading with a new seven-day window; going out of sight
    // ends the following of the file. The limit precedes start() because setLimit() alone does not
    // read again.
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        m_model->stop();
        if (!visible) return;
        m_model->setLimit(3);
        m_model->start();
    });
}

RecentFilesLiveDockView::~RecentFilesLiveDockView() {
    // Ends the watching and outdates a reading still under way, whose result is then dropped when
    // it arrives.
    m_model->stop();
}

RecentFilesDockView RecentFilesLiveDockView::view() const {
    // The timeline's date comes first, then the clock service, then the system time; an invalid
    // date from the timeline falls through to the next source.
    QDateTime now = m_timeline ? m_timeline->date() : QDateTime();
    if (!now.isValid())
        now = m_context.services.clock ? m_context.services.clock->wallNow() : QDateTime::currentDateTime();
    return {m_model->items(), m_context.layout(), now};
}

void RecentFilesLiveDockView::paint(QPainter& painter, const QSizeF& size) {
    RecentFilesDockView face = view();
    // The size being painted replaces the context's, so the arrangement is chosen for the real
    // area.
    face.layout.size = size;
    face.paint(painter, QGuiApplication::palette());
}

RecentFilesPanel::RecentFilesPanel(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services)) {
    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    //: The recent files panel's header and the widget's tooltip
    auto* section = new WidgetPanelSection(recentText("Recent Files"), false, m_body);
    auto* panel = new WidgetPanel(300, 360, std::nullopt, std::nullopt, {section}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // Fills the body at once, so progress is shown until the first list is passed in. Later calls
    // replace the content of m_body and leave the section and the panel around it alone.
    show({}, RecentFilesModel::Status::loading);
}

void RecentFilesPanel::show(const std::vector<RecentFileItem>& items, RecentFilesModel::Status status) {
    // Items win over the status: a list already at hand is shown as rows even while the model is
    // loading.
    const Content content = !items.empty()                                ? Content::rows
                            : status == RecentFilesModel::Status::loading ? Content::loading
                                                                          : Content::notice;
    // Keeps the existing rows when nothing changed. Items compare by file and date, so a different
    // icon or name alone does not rebuild them. m_hasShown lets the first call through whatever
    // the members start with.
    if (m_hasShown && content == m_content && items == m_shown) return;
    m_hasShown = true;
    m_content = content;
    m_shown = items;
    QLayout* layout = m_body->layout();
    removeLayoutItems(layout);
    // The old scroll area goes with the removed content. Null makes rows() return an empty list
    // while progress or the notice is shown.
    m_scroll = nullptr;
    if (content == Content::loading) {
        layout->addWidget(filesProgressArea(80));
        return;
    }
    if (content == Content::notice) {
        layout->addWidget(new WidgetPanelNotice(
            {QStringLiteral("clock"), recentText("No recent files"), std::nullopt, std::nullopt, {}, 12, 8}));
        return;
    }
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    // Taken once, so the rows are dated against the same moment; their age texts then stand until
    // the next rebuild.
    const QDateTime now = m_services.now ? m_services.now() : QDateTime::currentDateTime();
    for (const RecentFileItem& item : items) {
        FilesFileRow::Content row{item.url,
                                  item.name,
                                  relativeDateText(item.date, now),
                                  item.icon,
                                  false,
                                  [open = m_services.onOpen, item] {
                                      if (open) open(item);
                                  },
                                  m_services.revealTitle,
                                  m_services.reveal};
        columnLayout->addWidget(new FilesFileRow(std::move(row)));
    }
    m_scroll = filesRowList(column, int(items.size()), FilesFileRow::rowHeight, listMaxHeight);
    layout->addWidget(m_scroll);
}

QList<FilesFileRow*> RecentFilesPanel::rows() const {
    if (!m_scroll || !m_scroll->widget()) return {};
    return m_scroll->widget()->findChildren<FilesFileRow*>(Qt::FindDirectChildrenOnly);
}

RecentFilesLivePanel::RecentFilesLivePanel(const BuiltInWidgetContext& context, std::function<void()> dismiss,
                                           QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<RecentFilesModel>(FilesPlatform::installed())) {
    RecentFilesPanel::Services services;
    services.onOpen = [dismiss](const RecentFileItem& item) {
        // The platform is looked up at the click, and the panel is dismissed even when there is
        // none to open the file.
        if (platform::Platform* platform = FilesPlatform::installed())
            platform->fileViewer().openWithDefaultApplication(item.url, {});
        if (dismiss) dismiss();
    };
    if (context.services.revealInFileManager) {
        services.reveal = context.services.revealInFileManager;
        services.revealTitle =
            context.services.fileManagerRevealTitle ? context.services.fileManagerRevealTitle() : QString();
    }
    const platform::Clock* clock = context.services.clock;
    // Captures the bare clock pointer instead of the context, so the clock has to outlive the
    // panel; without one the system time serves.
    services.now = [clock] { return clock ? clock->wallNow() : QDateTime::currentDateTime(); };
    m_panel = new RecentFilesPanel(std::move(services), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // Both signals are needed. An empty first result emits statusChanged alone, which turns
    // progress into the notice. A first result with files emits both, and show() skips the second
    // call because nothing differs by then.
    const auto refresh = [this] { m_panel->show(m_model->items(), m_model->status()); };
    connect(m_model.get(), &RecentFilesModel::itemsChanged, this, refresh);
    connect(m_model.get(), &RecentFilesModel::statusChanged, this, refresh);
}

RecentFilesLivePanel::~RecentFilesLivePanel() {
    m_model->stop();
}

// Each showing restarts the model with a new seven-day window and up to 20 files. Rows from an
// earlier showing stay until the new result differs, since stop() keeps the list.
void RecentFilesLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_model->stop();
    m_model->setLimit(20);
    m_model->start();
}

void RecentFilesLivePanel::hideEvent(QHideEvent* event) {
    // A hidden panel neither watches the file nor accepts a reading that finishes late.
    m_model->stop();
    QWidget::hideEvent(event);
}

} // namespace quayline
