/*
 * Shows one page at a time, built on demand by a callback, and animates the switch between pages.
 * The container swaps the live page at once; the transition is an overlay above it that paints
 * snapshots of the old and new page and removes itself when its motion settles. The old page must
 * therefore be captured before it is dropped, and the new one laid out before it is captured. At
 * the end are two plain page layouts, a column and a sidebar with content.
 */
#include "tunewell/SettingsPageContainer.h"

#include "tunewell/ScaledAnimation.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tunewell {

namespace {

const QEasingCurve& pageSwitchCurve() {
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.2, 0), QPointF(0, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}

// Linear in each field: opacity from 0 to 1 at t 0.25 gives 0.25. The easing is already in t.
SettingsPageTransitionLook between(const SettingsPageTransitionLook& from, const SettingsPageTransitionLook& to,
                                   double t) {
    return {from.opacity + (to.opacity - from.opacity) * t, from.scale + (to.scale - from.scale) * t,
            from.blur + (to.blur - from.blur) * t};
}

// A cheap blur: the snapshot drawn through a copy shrunk by about the radius.
void drawPage(QPainter& painter, const QPixmap& page, const QRect& area, const SettingsPageTransitionLook& look) {
    if (page.isNull() || look.opacity <= 0) return;
    painter.save();
    painter.setOpacity(look.opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scales around the middle of the top edge. At width 400 and scale 0.9 the page spans 20 to
    // 380, and its top stays at 0.
    painter.translate(area.width() / 2.0, 0);
    painter.scale(look.scale, look.scale);
    painter.translate(-area.width() / 2.0, 0);
    if (look.blur >= 0.5) {
        // Blur 6 shrinks by 4: a 400 by 300 snapshot becomes 100 by 75 and is stretched back over
        // the area. The lower bound of 1 by 1 keeps tiny pages from scaling to nothing.
        const double shrink = 1.0 + look.blur / 2;
        const QPixmap small = page.scaled((QSizeF(page.size()) / shrink).toSize().expandedTo(QSize(1, 1)),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(area, small);
    } else {
        painter.drawPixmap(area, page);
    }
    painter.restore();
}

} // namespace

SettingsPageTransition::SettingsPageTransition(QWidget* host, const QPixmap& leaving, const QPixmap& arriving)
    : QWidget(host)
    , m_leaving(leaving)
    , m_arriving(arriving)
    , m_progress(new SettingsMotion(0, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("settingsPageTransition"));
    setGeometry(host->rect());
    show();
    raise();
    connect(m_progress, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
    // Connected before the motion starts, since a change that applies at once may settle inside
    // animateTo(). deleteLater() is used because the signal comes from a child of this overlay.
    connect(m_progress, &SettingsMotion::settled, this, [this] {
        hide();
        deleteLater();
    });
    // The unscaled duration is passed on, as the motion applies the speed rule itself.
    m_progress->animateTo(1, SettingsTiming::along(std::chrono::duration<double>(duration).count(), pageSwitchCurve()));
}

SettingsPageTransition* SettingsPageTransition::runningOver(const QWidget* host) {
    // Only direct children count, so a transition in a container nested inside a page is left
    // alone.
    return host ? host->findChild<SettingsPageTransition*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

SettingsPageTransition* SettingsPageTransition::run(QWidget* host, const QPixmap& leaving, QWidget* arriving) {
    // A new switch replaces a running one, so overlays do not pile up.
    delete runningOver(host);
    const std::optional<std::chrono::milliseconds> length = scaledAnimationDuration(duration);
    // The length serves only to tell whether to animate at all. Without an overlay the live page
    // is simply visible at once.
    if (!host || !length || !SettingsKit::services().scheduler) return nullptr;
    QPixmap arrivingSnapshot;
    if (arriving) {
        arriving->ensurePolished();
        // The new page has just been added; activating the layout gives it its final size before
        // the snapshot.
        if (QLayout* layout = host->layout()) layout->activate();
        arrivingSnapshot = arriving->grab();
    }
    return new SettingsPageTransition(host, leaving, arrivingSnapshot);
}

double SettingsPageTransition::progress() const {
    return std::clamp(m_progress->value(), 0.0, 1.0);
}

SettingsPageTransitionLook SettingsPageTransition::arrivingLook() const {
    return between(arrivingFrom, {}, progress());
}

SettingsPageTransitionLook SettingsPageTransition::leavingLook() const {
    return between({}, leavingTo, progress());
}

void SettingsPageTransition::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers the live page, which shows through only as the arriving snapshot.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // The arriving page is painted second and so lies on top while both are partly opaque.
    drawPage(painter, m_leaving, rect(), leavingLook());
    drawPage(painter, m_arriving, rect(), arrivingLook());
}

SettingsPageContainer::SettingsPageContainer(std::int64_t currentPage, Content content, QWidget* parent)
    : QWidget(parent)
    , m_currentPage(currentPage)
    , m_content(std::move(content)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

void SettingsPageContainer::setCurrentPage(std::int64_t page) {
    if (page == m_currentPage) return;
    m_currentPage = page;
    // grab() renders the page and its children, so an overlay still running, being a sibling, is
    // not in the picture. The pixmap stays null when nothing was on screen, and drawPage() skips
    // it.
    const QPixmap leaving = m_page && isVisible() ? m_page->grab() : QPixmap();
    // The old page may be switching from inside its own handler: it goes once that is over.
    if (m_page) {
        m_page->hide();
        m_page->setParent(nullptr);
        m_page->deleteLater();
    }
    build();
    if (isVisible()) SettingsPageTransition::run(this, leaving, m_page);
}

void SettingsPageContainer::build() {
    m_page = m_content ? m_content(m_currentPage) : nullptr;
    // An empty callback or a null result still yields a widget, so the layout has something to
    // hold.
    if (!m_page) m_page = new QWidget;
    layout()->addWidget(m_page);
}

SettingsPage::SettingsPage(const QList<QWidget*>& content, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(12);
    for (QWidget* view : content)
        column->addWidget(view, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

SettingsSplitPage::SettingsSplitPage(QWidget* sidebar, QWidget* content, int sidebarWidth, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    sidebar->setFixedWidth(sidebarWidth);
    // The sidebar keeps its fixed width and is centred vertically; the content takes all remaining
    // width.
    row->addWidget(sidebar, 0, Qt::AlignVCenter);
    row->addWidget(content, 1);
}

} // namespace tunewell
