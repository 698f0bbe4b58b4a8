#include "panels/previews/DockLiveWindowPreviewPanel.h"

#include "dock/cells/PreviewsMatchingBoundWindow.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/host/PanelCoordinator.h"
#include "panels/previews/ProcessStatsInlineText.h"
#include "panels/previews/WindowThumbnailImage.h"
#include "services/window/QuaylineService.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quayline {

WindowPreviewCard::WindowPreviewCard(WindowPreview preview, std::function<void(qint64)> onSelected, QWidget* parent)
    : QWidget(parent)
    , m_preview(std::move(preview))
    , m_onSelected(std::move(onSelected)) {
    setFixedSize(thumbnailWidth + 12, thumbnailHeight + 34);
    setCursor(Qt::PointingHandCursor);
    m_picture = new WindowThumbnailImage(this);
    m_picture->setGeometry(6, 6, thumbnailWidth, thumbnailHeight);
    // Clicks and hover belong to the card.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    showPicture();
}

void WindowPreviewCard::setPreview(WindowPreview preview) {
    m_preview = std::move(preview);
    showPicture();
    update();
}

void WindowPreviewCard::showPicture() {
    WindowThumbnailImage::Look look;
    look.preview = m_preview;
    look.imageSize = QSizeF(thumbnailWidth, thumbnailHeight);
    look.imageRadius = 6;
    if (SettingsStore::read(SettingsKeys::dockPreviewShowMinimizedHiddenLabels()))
        look.inactiveState = m_preview.inactiveState;
    m_picture->setLook(std::move(look));
}

void WindowPreviewCard::select() {
    if (m_onSelected) m_onSelected(m_preview.windowId);
}

void WindowPreviewCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) select();
    event->accept();
}

void WindowPreviewCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    update();
}

void WindowPreviewCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    update();
}

const QImage& WindowPreviewCard::thumbnail() const {
    return m_picture->fittedImage();
}

void WindowPreviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    painter.fillPath(card, QColor(255, 255, 255, underMouse() ? 46 : 24));
    const QRectF picture(6, 6, thumbnailWidth, thumbnailHeight);
    // Titles come from other applications: drawn as plain text.
    const QString title = m_preview.title.value_or(m_preview.appName);
    const QRectF label(6, picture.bottom() + 4, thumbnailWidth, 20);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font()).elidedText(title, Qt::ElideRight, label.width()));
}

DockLiveWindowPreviewPanel::DockLiveWindowPreviewPanel(DockLiveWindowPreviewSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    auto* name = new QLabel(m_source.appName, this);
    name->setTextFormat(Qt::PlainText);
    header->addWidget(name);
    auto* stats = new ProcessStatsInlineText(this);
    stats->setTextEnabled(SettingsStore::read(SettingsKeys::previewShowProcessStats()));
    stats->setStats(m_source.prefetchedProcessStats);
    header->addWidget(stats);
    header->addStretch();
    layout->addLayout(header);
    m_cards = new QHBoxLayout();
    m_cards->setSpacing(8);
    layout->addLayout(m_cards);
    if (m_source.runningApp)
        if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) {
            m_windows = facade->appStateForApplication(*m_source.runningApp);
            if (m_windows)
                connect(m_windows.data(), &paneforge::AppWindowState::windowVersionChanged, this,
                        &DockLiveWindowPreviewPanel::refresh);
        }
    showPreviews(readPreviews());
}

DockLiveWindowPreviewPanel::~DockLiveWindowPreviewPanel() = default;

QList<WindowPreview> DockLiveWindowPreviewPanel::readPreviews() const {
    if (!m_source.quaylineService) return {};
    return previewsMatchingBoundWindow(m_source.boundWindowID,
                                       m_source.quaylineService->windowPreviews(m_source.runningApp));
}

QList<WindowPreviewCard*> DockLiveWindowPreviewPanel::cards() const {
    return findChildren<WindowPreviewCard*>();
}

void DockLiveWindowPreviewPanel::showPreviews(const QList<WindowPreview>& previews) {
    m_previews = previews;
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const WindowPreview& preview : previews)
        m_cards->addWidget(new WindowPreviewCard(preview, m_source.onWindowSelected, this));
    adjustSize();
}

namespace {

QList<qint64> windowIDs(const QList<WindowPreview>& previews) {
    QList<qint64> ids;
    for (const WindowPreview& preview : previews)
        ids.append(preview.windowId);
    return ids;
}

// What a card shows of its window.
bool showsAlike(const WindowPreview& a, const WindowPreview& b) {
    const auto imageKey = [](const WindowPreview& p) {
        return p.image ? std::optional(p.image->cacheKey()) : std::nullopt;
    };
    return a.windowId == b.windowId && a.title == b.title && a.appName == b.appName && imageKey(a) == imageKey(b) &&
           a.inactiveState == b.inactiveState && a.isFocused == b.isFocused;
}

} // namespace

void DockLiveWindowPreviewPanel::refresh() {
    const QList<WindowPreview> previews = readPreviews();
    const bool sameWindows = windowIDs(previews) == windowIDs(m_previews);
    if (sameWindows) {
        bool changed = false;
        const QList<WindowPreviewCard*> shown = cards();
        for (qsizetype i = 0; i < previews.size(); ++i) {
            if (showsAlike(previews[i], m_previews[i])) continue;
            changed = true;
            for (WindowPreviewCard* card : shown)
                if (card->preview().windowId == previews[i].windowId) card->setPreview(previews[i]);
        }
        if (!changed) return;
        m_previews = previews;
    } else {
        showPreviews(previews);
    }
    if (m_source.onPreviewsChanged) m_source.onPreviewsChanged(previews, !sameWindows);
}

void DockLiveWindowPreviewPanel::registerWith(PanelCoordinator& host) {
    host.registerContentFor<DockLiveWindowPreviewSource>(
        QString::fromLatin1(DockLiveWindowPreviewSource::panelKind),
        [](const DockLiveWindowPreviewSource& source) { return new DockLiveWindowPreviewPanel(source); });
}

} // namespace quayline
