/*
 * Turns the shared tray list into a glyph tile and hands drops to the tray. The constructor wires
 * the drop delegate to FileTrayStorage::handleDrop and the storage's list signal to a repaint
 * request. Each paint builds a fresh tile from the current count, slot size and drop state, so no
 * list is cached between paints. When there are files, thumbnailStrip measures the icons and the
 * count text first and gives the tile a closure that draws them. The tray state sits behind a
 * guarded pointer; once it is gone, the face counts as empty.
 */
#include "dock/cells/FileTrayWidgetContent.h"

#include "core/SafeLocalizedFormat.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace quayline {

namespace {

// The gap between two icons, and between the last icon and the count.
constexpr double stripSpacing = 3;

QFont countFont() {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QString restText(int rest) {
    return QStringLiteral("+") + SafeLocalizedFormat::fill(QStringLiteral("%lld"), {qlonglong(rest)});
}

} // namespace

FileTrayWidgetContent::FileTrayWidgetContent(QSizeF size, bool isVertical, FileTrayState& fileTrayState,
                                             MagnificationCoordinator* magnificationCoordinator, QObject* parent)
    : DockDropFace(parent)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_fileTrayState(&fileTrayState)
    , m_fade([this] { Q_EMIT repaintRequested(); }) {
    DockDropDelegate& drops = dropDelegate();
    drops.fileTrayState = &fileTrayState;
    drops.operation = Qt::CopyAction;
    // An entry dragged out of the tray and dropped back is already there.
    drops.onTrayDrag = [](const QUuid&, const FileItem&) {};
    drops.performAction = [this](const QMimeData& items) {
        // Checked at drop time, since the tray state can be destroyed before this face.
        if (m_fileTrayState) FileTrayStorage::handleDrop(items, *m_fileTrayState);
    };
    drops.magnificationCoordinator = magnificationCoordinator;
    // The count, the symbol and the strip follow the tray.
    connect(&fileTrayState.storage(), &FileTrayStorage::storedFilesChanged, this,
            [this] { Q_EMIT repaintRequested(); });
}

FileTrayWidgetContent::~FileTrayWidgetContent() = default;

int FileTrayWidgetContent::fileCount() const {
    return m_fileTrayState ? int(m_fileTrayState->storage().storedFiles().size()) : 0;
}

// Five files in a 40 by 60 slot: 60 is above 1.2 * 40 = 48, so it is a column with 2 icons of side
// 14 and a rest of 3. In a 60 by 40 slot the same files give 3 icons of side 20 and a rest of 2.
FileTrayWidgetContent::Strip FileTrayWidgetContent::strip(QSizeF size, int fileCount) {
    if (fileCount <= 0) return {};
    // A column-shaped slot has room for fewer, smaller icons.
    const bool column = size.height() > 1.2 * size.width();
    const int limit = column ? 2 : 3;
    Strip result;
    result.iconSide = column ? 14 : 20;
    result.shown = std::min(limit, fileCount);
    result.rest = fileCount - result.shown;
    return result;
}

WidgetGlyphTile::Trailing FileTrayWidgetContent::thumbnailStrip() const {
    const Strip shape = strip(m_size, fileCount());
    const QList<FileItem> files = m_fileTrayState ? m_fileTrayState->storage().storedFiles() : QList<FileItem>{};
    const QFont font = countFont();
    const QString rest = shape.rest >= 1 ? restText(shape.rest) : QString();
    const double textWidth = rest.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(rest);
    // With 3 icons of side 20 and a rest of 2 this is 60 + 2 * 3 = 66, plus 3 and the width of
    // "+2". The painting below must advance by the same amounts, or the text leaves the measured
    // box.
    const double width =
        shape.shown * shape.iconSide + std::max(0, shape.shown - 1) * stripSpacing + (rest.isEmpty() ? 0 : stripSpacing + textWidth);
    const double height = std::max(shape.iconSide, QFontMetricsF(font).height());

    WidgetGlyphTile::Trailing trailing;
    trailing.size = QSizeF(width, height);
    // Captures copies and not `this`, so it draws the files it was measured for even if the tray
    // changes before it runs.
    trailing.paint = [files, shape, rest, font, textWidth](QPainter& painter, const QRectF& box) {
        double x = box.left();
        const double iconTop = box.center().y() - shape.iconSide / 2;
        for (int i = 0; i < shape.shown && i < files.size(); ++i) {
            const QImage& image = files[i].icon.pixels;
            if (!image.isNull()) {
                // Fitted into the square, centred.
                QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(shape.iconSide, shape.iconSide), Qt::KeepAspectRatio);
                const QRectF target(x + (shape.iconSide - fitted.width()) / 2,
                                    iconTop + (shape.iconSide - fitted.height()) / 2, fitted.width(),
                                    fitted.height());
                painter.drawImage(target, image);
            }
            // Advances for an entry without an image too: its place stays blank and the count
            // keeps its position. After the last icon, x already includes the gap before the
            // count.
            x += shape.iconSide + stripSpacing;
        }
        if (rest.isEmpty()) return;
        painter.save();
        painter.setFont(font);
        painter.setPen(QGuiApplication::palette().color(QPalette::PlaceholderText));
        // The extra point leaves slack for rounding in the measured text width.
        painter.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, rest);
        painter.restore();
    };
    return trailing;
}

WidgetGlyphTile FileTrayWidgetContent::tile() const {
    const int n = fileCount();
    // The shorter side sets the scale: a horizontal slot of 200 by 60 is wide, as 200 is above 2.5
    // * 60 = 150, while one of 120 by 60 is not.
    const double m = std::min(m_size.width(), m_size.height());
    const double along = m_isVertical ? m_size.height() : m_size.width();
    const bool wide = along > 2.5 * m;
    const QString count = SafeLocalizedFormat::format("%lld files", qlonglong(n));

    WidgetGlyphTile tile;
    tile.symbol = n > 0 ? QStringLiteral("tray.full") : QStringLiteral("tray");
    //: File tray widget label
    tile.title = n > 0 && !wide ? count : QCoreApplication::translate("Quayline", "File Tray");
    //: File tray widget empty hint
    tile.hint = n == 0 ? QCoreApplication::translate("Quayline", "Drop files here") : count;
    tile.isDropTargeted = isDropTargeted();
    tile.layout = WidgetLayout{m_size, m_isVertical};
    if (n > 0) tile.trailing = thumbnailStrip();
    return tile;
}

void FileTrayWidgetContent::setLayout(QSizeF size, bool isVertical) {
    // An unchanged layout requests no repaint.
    if (size == m_size && isVertical == m_isVertical) return;
    m_size = size;
    m_isVertical = isVertical;
    Q_EMIT repaintRequested();
}

void FileTrayWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    // The size being painted replaces the one from setLayout. No repaint is requested, since the
    // tile built next already uses it.
    m_size = size;
    tile().paint(painter, QPointF(), QGuiApplication::palette(), m_fade);
}

} // namespace quayline
