#include "tunewell/SettingsScrollablePage.h"

#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsDisclosure.h"
#include "tunewell/SettingsViewMarks.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tunewell {
namespace {
constexpr const char* highlightProperty = "tunewellSearchHighlighted";
}

// The page's background fading into transparency, laid over one edge of the viewport; takes no input.
class SettingsScrollablePage::EdgeFade : public QWidget {
public:
    EdgeFade(bool top, QWidget* parent)
        : QWidget(parent)
        , m_top(top) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor solid = palette().color(QPalette::Window);
        QColor clear = solid;
        clear.setAlpha(0);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_top ? solid : clear);
        gradient.setColorAt(1, m_top ? clear : solid);
        painter.fillRect(rect(), gradient);
    }

private:
    bool m_top;
};

SettingsScrollablePage::SettingsScrollablePage(double fadeLength, int spacing, QWidget* parent)
    : QScrollArea(parent)
    , m_fadeLength(std::max(0.0, fadeLength)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setSpacing(spacing);
    m_rows->addStretch(1);
    setWidget(content);
    m_topFade = new EdgeFade(true, viewport());
    m_bottomFade = new EdgeFade(false, viewport());
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateFades(); });
    updateFades();
}

void SettingsScrollablePage::addRow(QWidget* row) {
    // Before the closing stretch, so the rows stay at the top.
    m_rows->insertWidget(m_rows->count() - 1, row);
}

int SettingsScrollablePage::spacing() const {
    return m_rows->spacing();
}

bool SettingsScrollablePage::scrollToSearchTarget(const QString& entryIdentifier) {
    if (entryIdentifier.isEmpty()) return false;
    QWidget* target = nullptr;
    for (QWidget* view : widget()->findChildren<QWidget*>())
        if (settingsSearchTargetOf(view) == entryIdentifier) {
            target = view;
            break;
        }
    if (!target) return false;
    // A row inside a collapsed block can only be shown with the block open.
    for (QWidget* around = target->parentWidget(); around && around != widget(); around = around->parentWidget())
    {
        if (auto* section = qobject_cast<SettingsAdvancedSection*>(around)) section->setExpanded(true);
        if (auto* card = qobject_cast<SettingsDisclosure*>(around)) card->expandForSearch();
    }
    widget()->adjustSize();
    ensureWidgetVisible(target, 0, int(std::ceil(m_fadeLength)));

    m_highlightedTarget = entryIdentifier;
    target->setProperty(highlightProperty, true);
    target->setAutoFillBackground(true);
    QPalette colours = target->palette();
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(0.18);
    colours.setColor(QPalette::Window, tint);
    target->setPalette(colours);
    QPointer<SettingsScrollablePage> self(this);
    QPointer<QWidget> weakTarget(target);
    QTimer::singleShot(highlightMilliseconds, this, [self, weakTarget, entryIdentifier] {
        if (weakTarget) {
            weakTarget->setProperty(highlightProperty, false);
            weakTarget->setAutoFillBackground(false);
            weakTarget->setPalette(QPalette());
        }
        if (self && self->m_highlightedTarget == entryIdentifier) self->m_highlightedTarget.clear();
    });
    return true;
}

bool SettingsScrollablePage::showsTopFade() const {
    return !m_topFade->isHidden();
}

bool SettingsScrollablePage::showsBottomFade() const {
    return !m_bottomFade->isHidden();
}

void SettingsScrollablePage::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateFades();
}

void SettingsScrollablePage::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    updateFades();
}

void SettingsScrollablePage::updateFades() {
    const int length = int(std::round(m_fadeLength));
    const QScrollBar* bar = verticalScrollBar();
    const QRect area = viewport()->rect();
    m_topFade->setGeometry(0, 0, area.width(), length);
    m_bottomFade->setGeometry(0, area.height() - length, area.width(), length);
    m_topFade->setVisible(length > 0 && bar->value() > bar->minimum());
    m_bottomFade->setVisible(length > 0 && bar->value() < bar->maximum());
    m_topFade->raise();
    m_bottomFade->raise();
}

} // namespace tunewell
