/*
 * Draws the wallpaper tile and the panel with its grid of pictures, and connects both to a
 * WallpaperModel of their own. WallpaperDockView and WallpaperPanel only display what they are
 * handed; the live classes around them decide when to refresh and pass the model's state on
 * through its changed signal. A click in the panel goes out through the Services callbacks to the
 * model's static apply functions and returns as WallpaperChanges::didChange, upon which the views
 * read the desktop picture again. The grid creates cells just for the rows near the visible part,
 * so a large folder stays cheap.
 */
#include "widgets/files/WallpaperViews.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/FittedFont.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Platform.h"
#include "platform/Spaces.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/FilesWidgetTexts.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTimeline.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quayline {

namespace {} // namespace

// A missing or wrongly typed option falls back quietly: the folder to an empty text, which
// folderFromOption turns into the default folder, and shuffle to false.
WallpaperOptions WallpaperOptions::of(const BuiltInWidgetContext& context) {
    const std::optional<WidgetOptionValue> folder = context.options.value(QStringLiteral("folder"));
    const std::optional<WidgetOptionValue> shuffle = context.options.value(QStringLiteral("shuffle"));
    return {WallpaperModel::folderFromOption(folder ? folder->stringValue().value_or(QString()) : QString()),
            shuffle && shuffle->boolValue().value_or(false)};
}

// Decided by the images, not the paths: a current picture whose thumbnail is still loading or
// could not be read gives way to the next one, and then to the placeholder.
WallpaperDockView::Content WallpaperDockView::content() const {
    if (!currentThumbnail.isNull()) return Content::current;
    if (!upNextThumbnail.isNull()) return Content::upNext;
    return Content::placeholder;
}

// The arrow is left out where the tag is shown, as the tag draws an arrow of its own, and over the
// current picture unless the tile is elongated.
std::optional<QRectF> WallpaperDockView::glyphRect() const {
    const Content shown = content();
    if (shown == Content::placeholder || (shown == Content::current && !isElongated()) || showsTag())
        return std::nullopt;
    const double s = shortSide();
    // With shortSide() at 100, a 200 by 100 layout and the current picture shown, the edge is 26
    // and the margin 10, so the circle's box starts at x = 200 - 10 - 26 = 164 and y = 100 - 10 -
    // 26 = 64.
    const double edge = (shown == Content::current ? 0.26 : 0.3) * s;
    const double margin = (shown == Content::current ? 0.1 : 0.08) * s;
    return QRectF(layout.size.width() - margin - edge, layout.size.height() - margin - edge, edge, edge);
}

void WallpaperDockView::paint(QPainter& painter, const QPalette& palette) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(QPointF(0, 0), layout.size);
    const double s = shortSide();
    QPainterPath shape;
    shape.addRoundedRect(whole, 0.2 * s, 0.2 * s);
    // The clip stays in force until the final restore, so the picture, the arrow and the tag are
    // all cut at the rounded corners.
    painter.setClipPath(shape);
    switch (content()) {
    case Content::current:
        paintAspectFill(painter, currentThumbnail, whole);
        break;
    case Content::upNext:
        paintAspectFill(painter, upNextThumbnail, whole);
        break;
    case Content::placeholder: {
        const QColor tint = dockAccentColor(palette);
        QLinearGradient gradient(whole.topLeft(), whole.bottomRight());
        gradient.setColorAt(0, PanelPalette::withAlpha(tint, 0.35));
        gradient.setColorAt(1, PanelPalette::withAlpha(tint, 0.12));
        painter.fillRect(whole, gradient);
        const double side = 0.55 * s;
        PanelSymbol::paint(painter, QStringLiteral("photo.artframe"),
                           QRectF(whole.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                           widgetForeground(palette, WidgetForeground::secondary));
        break;
    }
    }
    if (const std::optional<QRectF> glyph = glyphRect()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 178));
        painter.drawEllipse(*glyph);
        const double arrow = 0.6 * glyph->width();
        PanelSymbol::paint(painter, QStringLiteral("arrow.forward"),
                           QRectF(glyph->center() - QPointF(arrow / 2, arrow / 2), QSizeF(arrow, arrow)),
                           QColor(255, 255, 255, 217));
    }
    if (showsTag()) {
        //: Labels the picture that a click on the wallpaper tile applies next
        const QString text = wallpaperText("Up Next");
        const WidgetTextStyle style = scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * s);
        const double padX = 0.1 * s;
        const double padY = 0.04 * s;
        const double gap = 0.05 * s;
        QFont font = widgetFont(style, QFont::DemiBold);
        const QFontMetricsF full(font);
        // Measured from the font before fitting, so the arrow keeps its size when the text has to
        // shrink; the room for the text depends on it too.
        const double arrow = full.height() * 0.8;
        // The extra 0.1 * s leaves a margin of 0.05 * s on each side of the widest capsule. With s
        // and the width at 100 and an arrow of 12, the room is 100 - 20 - 5 - 12 - 10 = 53 and the
        // capsule at most 10 + 53 + 5 + 12 + 10 = 90. A very narrow tile gives 0, not a negative
        // width.
        const double room = std::max(0.0, whole.width() - 2 * padX - gap - arrow - 0.1 * s);
        font = fittedFont(font, text, room, 0.85);
        // Measured again because fitting may have changed the font. Text still wider than the room
        // is limited to it and elided when drawn.
        const QFontMetricsF metrics(font);
        const double textWidth = std::min(room, metrics.horizontalAdvance(text));
        const double width = padX + textWidth + gap + arrow + padX;
        const double height = metrics.height() + 2 * padY;
        const QRectF capsule(whole.center().x() - width / 2, whole.bottom() - 0.1 * s - height, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 128));
        painter.drawRoundedRect(capsule, height / 2, height / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(capsule.left() + padX, capsule.top() + padY, textWidth, metrics.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, textWidth));
        PanelSymbol::paint(
            painter, QStringLiteral("arrow.forward"),
            QRectF(capsule.left() + padX + textWidth + gap, capsule.center().y() - arrow / 2, arrow, arrow), Qt::white);
    }
    painter.restore();
}

// Several events lead to the same refresh: the timeline's ticks, becoming visible, a picture set
// through this widget, and a switch of space. Each connection has this face as its context, so it
// ends with the face.
WallpaperLiveDockView::WallpaperLiveDockView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_model(std::make_unique<WallpaperModel>())
    , m_store(WallpaperModel::UpNextStore::store(context.instanceId, QStringLiteral("upNext"), std::nullopt)) {
    connect(m_model.get(), &WallpaperModel::changed, this, &BuiltInWidgetFace::repaintRequested);
    // A context without a clock or scheduler gets no periodic refresh; the other triggers still
    // work.
    if (m_context.services.clock && m_context.services.scheduler) {
        m_timeline = widgetTimeline(*this, *m_context.services.clock, *m_context.services.scheduler, 60);
        connect(m_timeline, &WidgetTimeline::dateChanged, this, [this] { refresh(); });
    }
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        if (visible) refresh();
    });
    connect(&WallpaperChanges::instance(), &WallpaperChanges::didChange, this, [this] { refresh(); });
    if (platform::Platform* platform = FilesPlatform::installed())
        connect(&platform->spaces(), &platform::Spaces::currentSpaceChanged, this, [this] { refresh(); });
}

WallpaperLiveDockView::~WallpaperLiveDockView() = default;

void WallpaperLiveDockView::refresh() {
    const WallpaperOptions options = WallpaperOptions::of(m_context);
    // The picture fills the tile and is cropped, so the longer side is what the thumbnail has to
    // cover. The size is that of the last paint or, before one, the size the context came with.
    m_model->refresh(options.folder, options.shuffle, m_store,
                     std::max(m_context.size.width(), m_context.size.height()));
}

WallpaperDockView WallpaperLiveDockView::view() const {
    return {m_model->currentThumbnail(), m_model->upNextThumbnail(), m_context.layout()};
}

void WallpaperLiveDockView::paint(QPainter& painter, const QSizeF& size) {
    // Stored before view() takes the layout from the context, and kept for the thumbnail size of
    // the next refresh.
    m_context.size = size;
    view().paint(painter, QGuiApplication::palette());
}

WallpaperGridCell::WallpaperGridCell(QString path, QImage image, bool isCurrent, QWidget* parent)
    : QAbstractButton(parent)
    , m_path(std::move(path))
    , m_image(std::move(image))
    , m_isCurrent(isCurrent) {
    setFixedSize(cellWidth, cellHeight);
    // Only the last suffix is dropped: "sunset.v2.jpg" shows as "sunset.v2". The cell draws no
    // text, so the same name also serves accessibility.
    setToolTip(QFileInfo(m_path).completeBaseName());
    setAccessibleName(toolTip());
}

void WallpaperGridCell::setImage(QImage image) {
    m_image = std::move(image);
    update();
}

void WallpaperGridCell::setCurrent(bool isCurrent) {
    // The panel calls this on each built cell when the mark moves; returning early limits the
    // repaint to the cells whose state changed.
    if (isCurrent == m_isCurrent) return;
    m_isCurrent = isCurrent;
    update();
}

void WallpaperGridCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, 7, 7);
    const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(box, PanelPalette::withAlpha(primary, 0.06));
    paintAspectFill(painter, m_image, box);
    painter.restore();
    // A stroke is centred on its path, so the path is inset by half the line to stay inside the
    // cell. For the current picture the line is 2, the inset 1 and the radius 6, which puts the
    // outer edge back on the radius of 7 used for the clip.
    const double line = m_isCurrent ? 2 : 0.5;
    QPainterPath border;
    border.addRoundedRect(box.adjusted(line / 2, line / 2, -line / 2, -line / 2), 7 - line / 2, 7 - line / 2);
    painter.strokePath(border,
                       QPen(m_isCurrent ? dockAccentColor(palette()) : PanelPalette::withAlpha(primary, 0.1), line));
}

WallpaperPanel::WallpaperPanel(const QString& folder, Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services)) {
    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // The file name is empty for the root folder, so the path itself becomes the title there.
    const QString name = QFileInfo(folder).fileName().isEmpty() ? folder : QFileInfo(folder).fileName();
    auto* section = new WidgetPanelSection(name, false, m_body);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor text = palette().color(QPalette::ButtonText);
    //: Sets the next picture of the folder
    m_next = new QPushButton(SymbolCatalog::icon(QStringLiteral("arrow.forward"), text), wallpaperText("Next"));
    //: Sets a random picture of the folder
    m_shuffle = new QPushButton(SymbolCatalog::icon(QStringLiteral("shuffle"), text), wallpaperText("Shuffle"));
    for (QPushButton* button : {m_next, m_shuffle}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(30);
        row->addWidget(button, 1);
    }
    connect(m_next, &QPushButton::clicked, this, [this] {
        // Each callback may be left empty, so it is tested before the call.
        if (m_services.onNext) m_services.onNext();
    });
    connect(m_shuffle, &QPushButton::clicked, this, [this] {
        if (m_services.onShuffle) m_services.onShuffle();
    });
    auto* panel = new WidgetPanel(306, 360, std::nullopt, std::nullopt, {section, buttons}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // An empty model is not loaded yet, so the panel starts with the progress area and both
    // buttons disabled. This has to come after the body's layout and the buttons exist, because
    // show uses them; the temporary model is not kept.
    show(WallpaperModel());
}

// Rebuilds the body only when the kind of content or the list of pictures changed. Otherwise the
// cells and the scroll position survive, which matters because the model emits changed for
// thumbnails and the current path as well.
void WallpaperPanel::show(const WallpaperModel& model) {
    const Content content = !model.isLoaded()           ? Content::loading
                            : !model.images().isEmpty() ? Content::grid
                                                        : Content::empty;
    m_next->setEnabled(!model.images().isEmpty());
    m_shuffle->setEnabled(!model.images().isEmpty());
    if (m_hasShown && content == m_content && model.images() == m_shownImages) {
        // The same pictures: only the mark may have moved.
        if (model.currentPath() != m_shownCurrent) {
            // Updated before the loop, since isCurrent compares with m_shownCurrent.
            m_shownCurrent = model.currentPath();
            for (const auto& [index, cell] : m_builtCells)
                cell->setCurrent(isCurrent(cell->path()));
        }
        return;
    }
    m_hasShown = true;
    m_content = content;
    m_shownImages = model.images();
    m_shownCurrent = model.currentPath();
    QLayout* layout = m_body->layout();
    removeLayoutItems(layout);
    // The scroll area and grid belonged to the content just removed, and the cells are children of
    // that grid, so all pointers to them are dropped together. With the first two null,
    // buildVisibleCells does nothing while no grid is shown.
    m_scroll = nullptr;
    m_grid = nullptr;
    m_builtCells.clear();
    if (content == Content::loading) {
        layout->addWidget(filesProgressArea(80));
        return;
    }
    if (content == Content::empty) {
        //: The wallpaper panel of a folder without pictures
        layout->addWidget(new WidgetPanelNotice({QStringLiteral("photo.artframe"),
                                                 wallpaperText("No images in this folder"),
                                                 //: The advice under it
                                                 wallpaperText("Choose another folder in the widget settings."),
                                                 std::nullopt,
                                                 {},
                                                 12,
                                                 8}));
        return;
    }
    // Rounds up to whole rows: if columns were 3, seven pictures would give (7 + 2) / 3 = 3 rows.
    // The height then counts one gap fewer than rows.
    const int rows = int((m_shownImages.size() + columns - 1) / columns);
    const int height = rows * WallpaperGridCell::cellHeight + (rows - 1) * spacing;
    auto* column = new QWidget;
    auto* columnLayout = new QHBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QWidget;
    // The grid has its full size from the start although few cells exist, so the scroll bar covers
    // the whole folder.
    m_grid->setFixedSize(columns * WallpaperGridCell::cellWidth + (columns - 1) * spacing, height);
    columnLayout->addWidget(m_grid, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_scroll = filesRowList(column, 1, height, gridMaxHeight);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisibleCells(); });
    layout->addWidget(m_scroll);
    // The scroll bar reports changes only, so the first rows have to be built explicitly.
    buildVisibleCells();
}

// False for every path while the current picture is unknown.
bool WallpaperPanel::isCurrent(const QString& path) const {
    return m_shownCurrent && QFileInfo(*m_shownCurrent).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
}

// Run after each scroll step, it brings the built cells in line with the rows near the view: those
// outside the range are deleted, missing ones are created and the rest stay untouched.
void WallpaperPanel::buildVisibleCells() {
    if (!m_scroll || !m_grid) return;
    constexpr int rowPitch = WallpaperGridCell::cellHeight + spacing;
    const int rows = int((m_shownImages.size() + columns - 1) / columns);
    const int top = m_scroll->verticalScrollBar()->value();
    // The rows in view, at most the grid's height of them, and one more on each side.
    const int firstRow = std::max(0, top / rowPitch - 1);
    // For example, with a row pitch of 70, a maximum height of 280 and the bar at 350, rows 350 /
    // 70 - 1 = 4 to 630 / 70 + 1 = 10 are built, as far as the folder has them.
    const int lastRow = std::min(rows - 1, (top + gridMaxHeight) / rowPitch + 1);
    const qsizetype first = qsizetype(firstRow) * columns;
    // The last row may be partly filled, so the index is also limited to the last picture.
    const qsizetype last = std::min<qsizetype>(m_shownImages.size() - 1, qsizetype(lastRow) * columns + columns - 1);
    for (auto it = m_builtCells.begin(); it != m_builtCells.end();) {
        if (it->first >= first && it->first <= last) {
            ++it;
            continue;
        }
        delete it->second;
        // Continues from the iterator that erase returns, as the erased one is no longer valid.
        it = m_builtCells.erase(it);
    }
    for (qsizetype i = first; i <= last; ++i) {
        if (m_builtCells.count(i)) continue;
        // Copied, because the click handler below keeps the path after m_shownImages may have been
        // replaced.
        const QString path = m_shownImages[i];
        const QImage image = m_services.thumbnailOf ? m_services.thumbnailOf(path) : QImage();
        auto* cell = new WallpaperGridCell(path, image, isCurrent(path), m_grid);
        // The index alone fixes the place: with 3 columns, index 7 goes to column 1 of row 2,
        // counted from 0. Cells can therefore be built in any order without a layout.
        cell->move(int(i % columns) * (WallpaperGridCell::cellWidth + spacing), int(i / columns) * rowPitch);
        connect(cell, &QAbstractButton::clicked, this, [this, path] {
            if (m_services.onPick) m_services.onPick(path);
        });
        // Qt does not show a child by itself when it is added to a parent that is already visible.
        cell->show();
        m_builtCells.emplace(i, cell);
        // Asked for after the cell is in the map, so that an arriving image finds it. The request
        // is made even when the image was held already, since it then marks the thumbnail as
        // recently used.
        if (m_services.wantsThumbnail) m_services.wantsThumbnail(path);
    }
}

// A picture whose cell has been scrolled away is skipped; its image is taken from thumbnailOf when
// the cell is built again.
void WallpaperPanel::showThumbnail(const QString& path, const QImage& image) {
    for (const auto& [index, cell] : m_builtCells)
        if (cell->path() == path) cell->setImage(image);
}

// Holds only the cells that exist at the moment, not one for each picture of the folder.
QList<WallpaperGridCell*> WallpaperPanel::cells() const {
    QList<WallpaperGridCell*> built;
    for (const auto& [index, cell] : m_builtCells)
        built.append(cell);
    return built;
}

WallpaperLivePanel::WallpaperLivePanel(const BuiltInWidgetContext& context, QWidget* parent)
    : QWidget(parent)
    , m_folder(WallpaperOptions::of(context).folder)
    , m_model(std::make_unique<WallpaperModel>()) {
    WallpaperPanel::Services services;
    services.onPick = [](const QString& path) { WallpaperModel::applyPicked(path); };
    // No candidate is passed, so this button takes the picture after the current one and the
    // shuffle button a random other one, whatever the tile shows as next.
    services.onNext = [folder = m_folder] { WallpaperModel::applyNext(folder, false, std::nullopt); };
    services.onShuffle = [folder = m_folder] { WallpaperModel::applyNext(folder, true, std::nullopt); };
    services.wantsThumbnail = [this](const QString& path) { m_model->requestThumbnail(path, 92); };
    // Gives a null image for a thumbnail that is not held; showThumbnail fills it in later.
    services.thumbnailOf = [this](const QString& path) { return m_model->thumbnails().value(path); };
    m_panel = new WallpaperPanel(m_folder, std::move(services), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // Connected after m_panel was created, as the handlers use it without a check.
    connect(m_model.get(), &WallpaperModel::changed, this, [this] { m_panel->show(*m_model); });
    connect(m_model.get(), &WallpaperModel::thumbnailArrived, this,
            [this](const QString& path) { m_panel->showThumbnail(path, m_model->thumbnails().value(path)); });
    // A panel built only to be asked whether there is one reads nothing.
    connect(&WallpaperChanges::instance(), &WallpaperChanges::didChange, this, [this] {
        // A hidden panel can skip this because showEvent reads the picture again. The listing is
        // not repeated, so in a loaded grid only the mark moves.
        if (isVisible()) m_model->refreshCurrent(64);
    });
}

void WallpaperLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The listing starts once the current picture is known, so the grid is built with its mark in
    // place. This happens each time the panel is shown, which picks up files added or removed
    // since; an unchanged list leaves the grid as it was.
    m_model->refreshCurrent(64, [model = QPointer<WallpaperModel>(m_model.get()), folder = m_folder] {
        if (model) model->loadImages(folder);
    });
}

} // namespace quayline
