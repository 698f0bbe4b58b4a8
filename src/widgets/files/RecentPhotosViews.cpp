/*
 * Draws the recent photos on the widget's face and in its panel, both fed by a RecentPhotosModel
 * of their own. The live face and the live panel start their model when they become visible and
 * stop it when hidden, and the model's signals lead to a repaint or to RecentPhotosPanel::show().
 * The face is drawn from a RecentPhotosDockView, which also works out how large the thumbnails
 * must be, so slot size and model request stay in step. In the panel, a click on a picture or on
 * the button opens the Pictures folder, not the single picture.
 */
#include "widgets/files/RecentPhotosViews.h"

#include "core/SymbolCatalog.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetTextStyle.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/files/FilesEmptyState.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/files/FilesWidgetTexts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

// A square of the panel's grid: the thumbnail over the tinted fill, rounded.
class PhotoCell : public QAbstractButton {
public:
    PhotoCell(QImage image, std::function<void()> open)
        : m_image(std::move(image)) {
        setFixedSize(RecentPhotosPanel::cellSide, RecentPhotosPanel::cellSide);
        connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
            if (open) open();
        });
    }

    // Identifies the image without comparing pixels; show() uses it to repaint only cells whose
    // thumbnail changed. A null image has the key 0, so a cell still waiting for its thumbnail is
    // left alone.
    qint64 imageKey() const { return m_image.cacheKey(); }
    void setImage(QImage image) {
        m_image = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.setClipPath(shape);
        painter.fillPath(shape, PanelPalette::withAlpha(widgetForeground(palette(), WidgetForeground::primary), 0.08));
        paintAspectFill(painter, m_image, QRectF(rect()));
    }

private:
    QImage m_image;
};

} // namespace

// The host's own callback takes precedence; the platform's file viewer is the fallback. With
// neither, the call does nothing.
void openPicturesFolder(const BuiltInWidgetServices& services) {
    const QUrl folder = QUrl::fromLocalFile(FilesPlatform::userFolders().pictures);
    if (services.openInFileManager) {
        services.openInFileManager(folder);
        return;
    }
    if (platform::Platform* platform = FilesPlatform::installed())
        platform->fileViewer().showFoldersInFileViewer({folder}, {});
}

// True when the side along the slot's direction is more than 2.5 times the shorter side: a
// horizontal slot of 150 by 48 is a strip (150 > 120), one of 100 by 48 is not. A slot that is
// long across its direction never counts, because its side along is then the shorter one.
bool RecentPhotosDockView::isStrip() const {
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    return along > 2.5 * shorterSide();
}

// Three pixels for each unit of the side a tile has to cover. A strip of 150 by 48 asks for 144,
// based on its short side; a single picture in 100 by 48 asks for 300, because it fills the longer
// side.
double RecentPhotosDockView::wantedPixelSize() const {
    return isStrip() ? 3 * shorterSide() : 3 * std::max(layout.size.width(), layout.size.height());
}

// Returns at most one rectangle per photo, in photo order, so paint() can use the same index for
// both. No photos or a denied folder give no rectangles.
std::vector<QRectF> RecentPhotosDockView::tileRects() const {
    if (photos.empty() || status == RecentPhotosModel::Status::denied) return {};
    const QRectF whole(QPointF(0, 0), layout.size);
    if (!isStrip()) return {whole};
    const int count = int(std::min<size_t>(3, photos.size()));
    // For a strip this agrees with layout.isVertical, since isStrip() has already made sure that
    // the side along the slot is the longer one.
    const bool column = layout.size.height() > 1.2 * layout.size.width();
    const double length = column ? whole.height() : whole.width();
    // The gaps are taken off before dividing: three tiles share the length less two gaps, two
    // tiles the length less one. Fewer photos therefore make larger tiles and still fill the
    // strip.
    const double share = (length - (count - 1) * stripSpacing) / count;
    std::vector<QRectF> rects;
    for (int i = 0; i < count; ++i) {
        const double start = i * (share + stripSpacing);
        rects.push_back(column ? QRectF(0, start, whole.width(), share) : QRectF(start, 0, share, whole.height()));
    }
    return rects;
}

void RecentPhotosDockView::paint(QPainter& painter, const QPalette& palette) const {
    if (status == RecentPhotosModel::Status::denied || photos.empty()) {
        // While the model is loading neither branch below applies, so the symbol stands alone; a
        // message would claim a result that is not there yet.
        FilesEmptyState empty{QStringLiteral("photo.on.rectangle"), std::nullopt, std::nullopt, layout};
        if (status == RecentPhotosModel::Status::denied) {
            empty.symbol = QStringLiteral("lock");
            //: The recent photos face when the Pictures folder cannot be read
            empty.message = photosText("No access to Photos");
        } else if (status == RecentPhotosModel::Status::ready) {
            //: The recent photos face with no pictures
            empty.message = photosText("No photos");
        }
        empty.paint(painter, palette);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = 0.2 * shorterSide();
    QPainterPath face;
    face.addRoundedRect(QRectF(QPointF(0, 0), layout.size), radius, radius);
    painter.setClipPath(face);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const std::vector<QRectF> rects = tileRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        painter.save();
        // Intersecting keeps the rounded outline set above; replacing the clip would let the outer
        // tiles draw over the corners. The inner save and restore bring back the full outline for
        // the next tile.
        painter.setClipRect(rects[i], Qt::IntersectClip);
        painter.fillRect(rects[i], PanelPalette::withAlpha(primary, 0.08));
        if (!photos[i].image.isNull()) {
            paintAspectFill(painter, photos[i].image, rects[i]);
        } else {
            // The placeholder is sized from the slot's shorter side and centred in its tile: 0.55
            // of 48 gives a symbol of 26.4.
            const double side = 0.55 * shorterSide();
            PanelSymbol::paint(painter, QStringLiteral("photo"),
                               QRectF(rects[i].center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                               widgetForeground(palette, WidgetForeground::secondary));
        }
        painter.restore();
    }
    painter.restore();
}

RecentPhotosLiveDockView::RecentPhotosLiveDockView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_model(std::make_unique<RecentPhotosModel>(FilesPlatform::installed()))
    , m_size(context.size)
    , m_vertical(context.isVertical) {
    connect(m_model.get(), &RecentPhotosModel::photosChanged, this, &BuiltInWidgetFace::repaintRequested);
    connect(m_model.get(), &RecentPhotosModel::statusChanged, this, &BuiltInWidgetFace::repaintRequested);
    // The model runs only while the face is visible. m_visible is remembered because paint() and
    // the queued restart need it to decide whether a new size may start the model.
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        m_visible = visible;
        if (visible)
            startForCurrentLayout();
        else
            m_model->stop();
    });
}

RecentPhotosLiveDockView::~RecentPhotosLiveDockView() {
    m_model->stop();
}

// Takes count and size from the same view that is painted, so the model fetches what the current
// layout can show.
void RecentPhotosLiveDockView::startForCurrentLayout() {
    const RecentPhotosDockView face = view();
    m_model->start(face.wantedCount(), face.wantedPixelSize());
}

void RecentPhotosLiveDockView::paint(QPainter& painter, const QSizeF& size) {
    // A new slot size fetches again for it, while the face is seen: after this frame, never while drawing.
    if (size != m_size) {
        // The size is recorded even when the face is hidden; the next time it becomes visible,
        // startForCurrentLayout() uses it.
        m_size = size;
        // The flag folds several size changes into one restart: during a resize over ten frames,
        // later frames only update m_size until the queued call has run.
        if (m_visible && !m_restartQueued) {
            m_restartQueued = true;
            QMetaObject::invokeMethod(this, &RecentPhotosLiveDockView::restartForNewSize, Qt::QueuedConnection);
        }
    }
    view().paint(painter, QGuiApplication::palette());
}

void RecentPhotosLiveDockView::restartForNewSize() {
    // Cleared before the visibility test, else a face hidden in the meantime would never queue
    // another restart.
    m_restartQueued = false;
    // The face may have been hidden since the call was queued; starting then would leave a model
    // running with nobody watching.
    if (m_visible) startForCurrentLayout();
}

RecentPhotosPanel::RecentPhotosPanel(std::function<void()> onOpenPhotos, QWidget* parent)
    : QWidget(parent)
    , m_onOpenPhotos(std::move(onOpenPhotos)) {
    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    //: The recent photos panel's section header
    auto* section = new WidgetPanelSection(photosText("Recent Photos"), false, m_body);
    //: Opens the Pictures folder in the file manager
    m_open = new QPushButton(
        SymbolCatalog::icon(QStringLiteral("photo.on.rectangle"), palette().color(QPalette::ButtonText)),
        photosText("Open Pictures"));
    m_open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_open->setMinimumHeight(30);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_onOpenPhotos) m_onOpenPhotos();
    });
    auto* panel = new WidgetPanel(296, 360, std::nullopt, std::nullopt, {section, m_open}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // Fills the body with the progress indicator until the model reports. It has to come after
    // m_body has its layout, which show() fills.
    show({}, RecentPhotosModel::Status::loading);
}

// Brings the panel in line with the model and is called for each of its signals, including one for
// each thumbnail that arrives. The fast path therefore matters: it keeps the cells, so loading
// twelve thumbnails does not build the grid twelve times.
void RecentPhotosPanel::show(const std::vector<RecentPhotosModel::Photo>& photos, RecentPhotosModel::Status status) {
    // The order decides: denied wins over photos still held, and photos are shown even while the
    // status is loading. An empty list is called empty only once the model is ready.
    const Content content = status == RecentPhotosModel::Status::denied  ? Content::denied
                            : !photos.empty()                            ? Content::grid
                            : status == RecentPhotosModel::Status::ready ? Content::empty
                                                                         : Content::loading;
    QStringList shown;
    for (const RecentPhotosModel::Photo& photo : photos)
        shown.append(photo.id);
    // Compares paths and their order, not dates. An edited picture that moves to the front changes
    // the order and rebuilds the grid; one that keeps its place only gets a new image.
    if (m_hasShown && content == m_content && shown == m_shown) {
        // The same photos: each cell takes its thumbnail, nothing is built again.
        for (qsizetype i = 0; i < m_cells.size() && i < qsizetype(photos.size()); ++i) {
            // The cast relies on m_cells being filled only with PhotoCell objects, in the grid
            // branch at the end of this method.
            auto* cell = static_cast<PhotoCell*>(m_cells[i]);
            if (photos[size_t(i)].image.cacheKey() != cell->imageKey()) cell->setImage(photos[size_t(i)].image);
        }
        return;
    }
    m_hasShown = true;
    m_content = content;
    m_shown = std::move(shown);
    QLayout* layout = m_body->layout();
    removeLayoutItems(layout);
    // Emptied together with the layout, so the fast path cannot reach a cell of an earlier grid
    // after a switch to a notice.
    m_cells.clear();
    switch (content) {
    case Content::loading:
        layout->addWidget(filesProgressArea(80));
        return;
    case Content::denied:
        //: The recent photos panel when the Pictures folder cannot be read
        layout->addWidget(new WidgetPanelNotice({QStringLiteral("lock"),
                                                 photosText("No access to Photos"),
                                                 //: The explanation under it
                                                 photosText("Quayline Pro cannot read your Pictures folder."),
                                                 std::nullopt,
                                                 {},
                                                 12,
                                                 8}));
        return;
    case Content::empty:
        //: The recent photos panel with no pictures
        layout->addWidget(new WidgetPanelNotice(
            {QStringLiteral("photo"), photosText("No photos"), std::nullopt, std::nullopt, {}, 12, 8}));
        return;
    case Content::grid:
        break;
    }
    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(4);
    gridLayout->setVerticalSpacing(4);
    constexpr int columns = 4;
    for (size_t i = 0; i < photos.size(); ++i) {
        auto* cell = new PhotoCell(photos[i].image, m_onOpenPhotos);
        // Fills row by row: photo 5 goes to row 1, column 1, and twelve photos make three full
        // rows.
        gridLayout->addWidget(cell, int(i) / columns, int(i) % columns, Qt::AlignCenter);
        m_cells.append(cell);
    }
    layout->addWidget(grid);
}

RecentPhotosLivePanel::RecentPhotosLivePanel(const BuiltInWidgetContext& context, std::function<void()> dismiss,
                                             QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<RecentPhotosModel>(FilesPlatform::installed())) {
    // Copied because the click callback runs long after the constructor, when the context
    // reference may no longer be valid.
    const BuiltInWidgetServices services = context.services;
    m_panel = new RecentPhotosPanel(
        [services, dismiss] {
            openPicturesFolder(services);
            if (dismiss) dismiss();
        },
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    const auto refresh = [this] { m_panel->show(m_model->photos(), m_model->status()); };
    connect(m_model.get(), &RecentPhotosModel::photosChanged, this, refresh);
    connect(m_model.get(), &RecentPhotosModel::statusChanged, this, refresh);
}

RecentPhotosLivePanel::~RecentPhotosLivePanel() {
    m_model->stop();
}

void RecentPhotosLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Twelve pictures fill three rows of the grid. Each showing walks the folder again, while
    // photos kept from the last one stay on view until the result arrives.
    m_model->start(12, 144);
}

void RecentPhotosLivePanel::hideEvent(QHideEvent* event) {
    m_model->stop();
    QWidget::hideEvent(event);
}

} // namespace quayline
