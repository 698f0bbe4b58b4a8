/*
 * Keeps a line edit, a clear button and the engine's query in step. Typing, the button and Escape
 * change the query in the engine, whose signal then comes back to update the edit's text and start
 * the button's spring. The spring's value decides whether the button is visible and how its icon
 * is drawn. A palette or font change applies the whole look again, since the icons are rendered in
 * a fixed tint.
 */
#include "tunewell/SettingsSearchField.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsSearch.h"

#include "core/SymbolCatalog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

namespace tunewell {

namespace {
constexpr int clearSide = 11;
constexpr double clearResponse = 0.15;
} // namespace

SettingsSearchField::SettingsSearchField(SettingsSearchEngine* engine, QWidget* parent)
    : QWidget(parent)
    , m_engine(engine) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    m_magnifier = new QLabel;
    m_edit = new QLineEdit;
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(tr("Search settings…"));
    m_edit->installEventFilter(this);
    m_clear = new QToolButton;
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::ArrowCursor);
    // A click on the button leaves the keyboard focus where it is, so typing can go on in the
    // edit.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setAccessibleName(tr("Clear"));
    row->addWidget(m_magnifier);
    row->addWidget(m_edit, 1);
    row->addWidget(m_clear);
    // textEdited comes from the user's edits and not from setText, so the text showQuery writes
    // back does not return to the engine.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) { m_engine->setQuery(text); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_engine->hasQuery()) m_engine->setQuery(QString());
    });
    m_clearShown = new SettingsMotion(m_engine->hasQuery() ? 1 : 0, this);
    m_clearShown->setObjectName(QStringLiteral("clearButtonShown"));
    connect(m_clearShown, &SettingsMotion::valueChanged, this, &SettingsSearchField::showClearButton);
    connect(m_engine, &SettingsSearchEngine::queryChanged, this, &SettingsSearchField::showQuery);
    applyLook();
    showQuery();
}

void SettingsSearchField::showQuery() {
    // setText moves the cursor to the end, so it is skipped when the texts agree, as they do after
    // typing in the middle.
    if (m_edit->text() != m_engine->query()) m_edit->setText(m_engine->query());
    m_clearShown->animateTo(m_engine->hasQuery() ? 1 : 0, SettingsTiming::spring(clearResponse));
}

// The clear button scales and fades in and out with its spring; it takes clicks only while coming or shown.
void SettingsSearchField::showClearButton() {
    if (!m_clearShown) return;
    const double shown = std::clamp(m_clearShown->value(), 0.0, 1.0);
    // With the target 0 and the value at 0.4 the button is still visible; it goes once the value
    // is down to 0. With the target 1 it is visible from the value 0 on.
    m_clear->setVisible(m_clearShown->target() > 0 || shown > 0);
    m_clear->setIcon(QIcon(growingSymbol(QStringLiteral("xmark.circle.fill"), clearSide, primaryColor(palette(), 0.68),
                                         devicePixelRatioF(), shown)));
}

// Returning true keeps Escape from the edit and its parents. Each press does one step, so emptying
// a query and leaving the field take two.
bool SettingsSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (m_engine->hasQuery()) {
            m_engine->setQuery(QString());
            return true;
        }
        if (m_edit->hasFocus()) {
            m_edit->clearFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsSearchField::changeEvent(QEvent* event) {
    // applyLook sets fonts and palettes on the children only, so it does not lead back here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) applyLook();
    QWidget::changeEvent(event);
}

void SettingsSearchField::applyLook() {
    const QColor tint = primaryColor(palette(), 0.68);
    const qreal ratio = devicePixelRatioF();
    m_magnifier->setPixmap(QPixmap::fromImage(
        quayline::SymbolCatalog::render(QStringLiteral("magnifyingglass"), QSize(12, 12), tint, ratio)));
    m_clear->setIconSize(QSize(clearSide, clearSide));
    showClearButton();
    m_edit->setFont(settingsFont(font(), 12, QFont::Normal));
    // Plain: the capsule behind is the field's only background.
    QPalette colours = m_edit->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(colours);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
}

void SettingsSearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect());
    QPainterPath path;
    // A radius of half the height makes round ends: a field 28 high gets 14.
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(path, primaryColor(palette(), isDarkAppearance(palette()) ? 0.045 : 0.025));
}

} // namespace tunewell
