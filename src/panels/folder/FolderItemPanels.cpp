/*
 * Builds two widgets for a folder entry: a preview with icon, name, thumbnail square and Close
 * row, and a column of action rows. The preview asks for its thumbnail on show, not on
 * construction; the reply is stored in the panel, the square is repainted from that same stored
 * image, and then a signal goes out. The action rows are built once from the item's kind, and
 * their callbacks carry their own copies of the item, URL and handlers rather than a pointer to
 * the panel.
 */
#include "panels/folder/FolderItemPanels.h"

#include "core/PlainToolTip.h"
#include "core/ThemeFileIcon.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"
#include "panels/action/ActionPanelRows.h"
#include "panels/action/PanelFileManager.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace quayline {
namespace {

// The preview square: the thumbnail fitted and rounded, or a busy mark while there is none.
class PreviewArea final : public QWidget {
public:
    // Keeps a reference to the caller's optional, not a copy, so an image stored there later shows
    // on the next repaint. Pass a long-lived member, never a temporary.
    explicit PreviewArea(const std::optional<QImage>& thumbnail)
        : m_thumbnail(thumbnail) {
        const int side = int(FolderItemPreviewPanel::previewSide);
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_thumbnail) {
            QSizeF size = m_thumbnail->size();
            // Fits the longer side to the square and also enlarges small images: 400 by 200
            // becomes 240 by 120, and the line below then places it at (0, 60).
            size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
            const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
            QPainterPath clip;
            clip.addRoundedRect(target, 8, 8);
            // The clip has to be set before the image is drawn, since it affects later drawing
            // only. It follows the fitted image, not the square, so a wide picture gets rounded
            // corners too.
            painter.setClipPath(clip);
            painter.drawImage(target, *m_thumbnail);
            return;
        }
        QColor mark = palette().color(QPalette::WindowText);
        mark.setAlphaF(0.4f);
        painter.setPen(QPen(mark, 2));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 90 and spanning 270 leaves the top right quarter open. The 16-pixel ring
        // starts at 240 / 2 - 8 = 112 on both axes.
        painter.drawArc(QRectF(QPointF(width() / 2.0 - 8, height() / 2.0 - 8), QSizeF(16, 16)), 90 * 16, 270 * 16);
    }

private:
    const std::optional<QImage>& m_thumbnail;
};

} // namespace

// The parameter is moved into m_url, so the body has to read the member. No thumbnail work starts
// here; showEvent does that.
FolderItemPreviewPanel::FolderItemPreviewPanel(QUrl url, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_url(std::move(url)) {
    const PanelSpacingMetrics metrics = PanelSection::defaultSpacingMetrics();
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 0, 4, 0);
    headerRow->setSpacing(6);
    auto* icon = new QLabel;
    icon->setFixedSize(15, 15);
    // By the name alone: the main thread reads nothing of the file.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(m_url.toLocalFile(), QMimeDatabase::MatchExtension);
    icon->setPixmap(
        ThemeFileIcon::fromTheme(type.iconName(), type.genericIconName()).pixmap(15, 15, QIcon::Normal));
    headerRow->addWidget(icon);
    auto* name = new QLabel;
    // A file name may contain text that looks like markup, which a label would otherwise detect
    // and render.
    name->setTextFormat(Qt::PlainText);
    QFont font = name->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    name->setFont(font);
    const QString fileName = QFileInfo(m_url.path()).fileName();
    // Measured with the same font the label was given, or the cut would not fit. The limit is 240
    // - 30 = 210 pixels, and cutting in the middle keeps the start of the name and its extension
    // readable; the tooltip holds the full name.
    name->setText(QFontMetrics(font).elidedText(fileName, Qt::ElideMiddle, int(previewSide) - 30));
    name->setToolTip(plainToolTip(fileName));
    headerRow->addWidget(name);
    headerRow->addStretch(1);

    m_previewArea = new PreviewArea(m_thumbnail);
    //: Close the folder item hover preview
    m_closeRow = ActionPanelRows::row(tr("Close"), "xmark", metrics, std::move(onClose));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new PanelLayout(metrics, 256, 360, {header, m_previewArea, ActionPanelRows::section(metrics, {m_closeRow})}));
}

// The thumbnail callback captures a bare this, so the request is cancelled before any member is
// destroyed.
FolderItemPreviewPanel::~FolderItemPreviewPanel() {
    m_request.cancel();
}

// Uses the primary screen, which may differ from the one the panel is on.
double FolderItemPreviewPanel::thumbnailScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 2;
}

void FolderItemPreviewPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown more than once; while the request is valid, a further show starts no
    // second one.
    if (m_request.isValid()) return;
    m_request = generateQuickLookThumbnail(m_url, QSizeF(previewSide, previewSide), thumbnailScale(),
                                           [this](const std::optional<QImage>& thumbnail, const QString&) {
                                               // None: the busy mark stays while the preview is open.
                                               if (!thumbnail) return;
                                               // Stored before the repaint and the signal, so a
                                               // slot that calls thumbnail() already gets the new
                                               // image.
                                               m_thumbnail = thumbnail;
                                               m_previewArea->update();
                                               Q_EMIT thumbnailChanged();
                                           });
}

FolderItemActionsPanel::FolderItemActionsPanel(platform::Platform& platform, PanelSpacingMetrics spacingMetrics,
                                               DockItem item, std::function<void(const DockItem&)> openItem,
                                               std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item)) {
    const PanelSpacingMetrics& metrics = spacingMetrics;
    // Wraps the handler so that the rows can call it without checking for an empty function
    // themselves.
    const auto dismiss = [onDismiss] {
        if (onDismiss) onDismiss();
    };
    QList<QWidget*> rows;
    // Tests m_item because the parameter has been moved from. Any other kind leaves the list
    // empty, and the section is still laid out.
    if (m_item.kind == DockItem::Kind::folder || m_item.kind == DockItem::Kind::file) {
        const QUrl url = QUrl::fromLocalFile(m_item.path);
        //: Action to open file
        rows << ActionPanelRows::row(tr("Open"), "doc", metrics, [item = m_item, openItem, dismiss] {
            if (openItem) openItem(item);
            dismiss();
        });
        rows << ActionPanelRows::row(PanelFileManager::currentRevealTitle(), "magnifyingglass", metrics,
                                     [url, dismiss] { ActionPanelRows::reveal(url, dismiss); });
        rows << ActionPanelRows::copyPathRow(platform, url, metrics, dismiss);
        rows << ActionPanelRows::copyFileRow(platform, url, metrics, dismiss);
        //: Action to move file to system Trash
        rows << ActionPanelRows::row(
            tr("Move to Trash"), "trash", metrics,
            [&platform, url, dismiss] { ActionPanelRows::moveToTrash(platform, url, {}, dismiss); }, true);
    }
    // The cast is unchecked, so whatever is added to the list must be a DrawerActionRow. m_rows
    // keeps the display order: Open is 0, reveal 1, Copy Path 2, Copy File 3 and Move to Trash 4.
    for (QWidget* row : rows)
        m_rows.push_back(static_cast<DrawerActionRow*>(row));
    ActionPanelRows::layOut(*this, metrics, {ActionPanelRows::section(metrics, rows)});
}

} // namespace quayline
