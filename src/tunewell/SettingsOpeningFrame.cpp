/*
 * Reveals or hides a content widget by changing the frame's own height while the content keeps its
 * full height. A motion between 0 and 1 drives it: each value asks the parent layout for a new
 * height through updateGeometry(), and the resulting resize places the content again. Content is
 * shown before opening starts and hidden only after closing has come to rest.
 */
#include "tunewell/SettingsOpeningFrame.h"

#include "tunewell/SettingsMotion.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace tunewell {

SettingsOpeningFrame::SettingsOpeningFrame(QWidget* content, bool open, double response, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_response(response)
    , m_opening(new SettingsMotion(open ? 1 : 0, this)) {
    m_opening->setObjectName(QStringLiteral("opening"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_content->setParent(this);
    // Must follow setParent(), which hides the widget.
    m_content->setVisible(open);
    m_content->installEventFilter(this);
    connect(m_opening, &SettingsMotion::valueChanged, this, [this] {
        // The target alone is not enough: while closing it is already 0, and hiding then would cut
        // the motion short.
        if (m_opening->target() == 0 && !m_opening->isMoving()) m_content->hide();
        updateGeometry();
        Q_EMIT openingChanged(opening());
    });
}

void SettingsOpeningFrame::open(bool open, bool animated) {
    // shownHeight() gives 0 for hidden content, so without this the frame would not grow.
    if (open) m_content->show();
    if (animated)
        m_opening->animateTo(open ? 1 : 0, SettingsTiming::spring(m_response));
    else
        m_opening->jumpTo(open ? 1 : 0);
    updateGeometry();
}

bool SettingsOpeningFrame::isMoving() const {
    return m_opening->isMoving();
}

double SettingsOpeningFrame::opening() const {
    return std::clamp(m_opening->value(), 0.0, 1.0);
}

QSize SettingsOpeningFrame::sizeHint() const {
    return {m_content->sizeHint().width(), shownHeight(width())};
}

QSize SettingsOpeningFrame::minimumSizeHint() const {
    return {m_content->minimumSizeHint().width(), shownHeight(width())};
}

bool SettingsOpeningFrame::hasHeightForWidth() const {
    return m_content->hasHeightForWidth();
}

int SettingsOpeningFrame::heightForWidth(int width) const {
    return shownHeight(width);
}

void SettingsOpeningFrame::resizeEvent(QResizeEvent*) {
    placeContent();
}

bool SettingsOpeningFrame::eventFilter(QObject* watched, QEvent* event) {
    // The content's layout asks for room when its size hints change; the frame passes that on and
    // resizes the content at once.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeContent();
    }
    return false;
}

int SettingsOpeningFrame::contentHeight(int width) const {
    // Before a width is known (0), the height for that width would mean nothing, so the size hint
    // serves.
    const int natural =
        m_content->hasHeightForWidth() && width > 0 ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    return std::max({natural, m_content->minimumSizeHint().height(), m_content->minimumHeight()});
}

int SettingsOpeningFrame::shownHeight(int width) const {
    if (m_content->isHidden()) return 0;
    // Content 130 high at opening 0.25 gives 32.5, rounded to 33.
    return int(std::lround(opening() * contentHeight(width)));
}

void SettingsOpeningFrame::placeContent() {
    m_content->setGeometry(0, 0, width(), contentHeight(width()));
}

} // namespace tunewell
