/*
 * Fades an accent plate in and out behind a marked view. A request for the view's target lights
 * it, as does the view coming on screen while the request holds; another request or the timed step
 * puts it out. Both go through one switch that starts the fade, and each change of the opacity
 * places and repaints the plate. An event filter on the view keeps the plate's geometry, parent
 * and visibility in line with it.
 */
#include "tunewell/SettingsSearchHighlight.h"

#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace tunewell {

// Drawn behind the view as its sibling, so that it can reach past the view's edges.
class SettingsSearchHighlight::Plate : public QWidget {
public:
    explicit Plate(const SettingsMotion& opacity)
        : m_opacity(opacity) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(0.25 * std::clamp(m_opacity.value(), 0.0, 1.0));
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(plate, accent);
    }

private:
    const SettingsMotion& m_opacity;
};

SettingsSearchHighlight::SettingsSearchHighlight(QWidget* view, const QString& targetId)
    : QObject(view)
    , m_view(view)
    , m_targetId(targetId)
    , m_opacity(new SettingsMotion(0, this)) {
    m_opacity->setObjectName(QStringLiteral("highlightOpacity"));
    connect(m_opacity, &SettingsMotion::valueChanged, this, [this] {
        placePlate();
        if (m_plate) m_plate->update();
    });
    view->installEventFilter(this);
    // A view on screen that takes the target asked for lights at once, as one coming on does.
    if (view->isVisible()) updateHighlight(settingsScrollTarget(view));
}

SettingsSearchHighlight::~SettingsSearchHighlight() {
    // Once placed, the plate belongs to the view's parent, not to this object, so it is deleted
    // here, before the opacity it refers to goes with the children. The QPointer is null if the
    // parent has deleted it already.
    delete m_plate;
}

SettingsSearchHighlight* SettingsSearchHighlight::of(const QWidget* view) {
    // Direct children only, so that the highlight of a view nested inside this one is not taken
    // for its own.
    return view ? view->findChild<SettingsSearchHighlight*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SettingsSearchHighlight::light() {
    setHighlighted(true, SettingsTiming::easeIn(0.2));
    SettingsKit::after(lightDuration, this, [this] { setHighlighted(false, SettingsTiming::easeOut(0.5)); });
}

void SettingsSearchHighlight::settingsScrollTargetChanged(const std::optional<QString>& target) {
    updateHighlight(target);
}

void SettingsSearchHighlight::updateHighlight(const std::optional<QString>& requested) {
    if (requested && *requested == m_targetId) {
        // A view off screen lights as it comes on, while the request still holds.
        if (m_view->isVisible()) light();
    } else {
        setHighlighted(false, SettingsTiming::easeOut(0.3));
    }
}

bool SettingsSearchHighlight::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) return false;
    switch (event->type()) {
    case QEvent::Show:
        // A target asked for while the view was hidden lit nothing, so it is read again here.
        updateHighlight(settingsScrollTarget(m_view));
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
    case QEvent::HideToParent:
    case QEvent::ShowToParent:
        placePlate();
        break;
    default:
        break;
    }
    return false;
}

void SettingsSearchHighlight::setHighlighted(bool highlighted, const SettingsTiming& timing) {
    if (highlighted == m_highlighted) return;
    // Set before the fade starts, because placePlate hides a plate that is neither highlighted nor
    // above opacity 0.
    m_highlighted = highlighted;
    if (highlighted && !m_plate) {
        m_plate = new Plate(*m_opacity);
        // The rim past the view's edges would otherwise take clicks meant for what lies there.
        m_plate->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_opacity->animateTo(highlighted ? 1 : 0, timing);
    placePlate();
}

void SettingsSearchHighlight::placePlate() {
    if (!m_plate) return;
    QWidget* parent = m_view->parentWidget();
    const bool fading = m_opacity->value() > 0;
    if ((!m_highlighted && !fading) || !parent || !m_view->isVisibleTo(parent)) {
        m_plate->hide();
        return;
    }
    // stackUnder needs both widgets under one parent, and setParent hides the plate, so show comes
    // last.
    if (m_plate->parentWidget() != parent) m_plate->setParent(parent);
    // A view at (10, 20) of 100 by 30 gets a plate at (6, 16) of 108 by 38.
    m_plate->setGeometry(m_view->geometry().adjusted(-outset, -outset, outset, outset));
    m_plate->stackUnder(m_view);
    m_plate->show();
}

} // namespace tunewell
