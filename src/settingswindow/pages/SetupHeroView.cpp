/*
 * Builds the centred head of the page and paints the rounded plate behind it. The icon setting is
 * read once, in the constructor, so this view keeps the icon it was created with. The colours of
 * the plate are worked out from the palette at each paint and therefore follow the theme. The
 * button is given the caller's callback directly, and the view holds no other state.
 */
#include "settingswindow/pages/SetupHeroView.h"

#include "settings/store/ApplicationKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppIconSelectionImage.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quayline {

namespace {

// The English text and the comment are both part of the key Qt looks translations up by, so they
// must match the translation files.
QString text(const char* english, const char* comment) {
    return QCoreApplication::translate(mainStringTableContext, english, comment);
}

} // namespace

SetupHeroView::SetupHeroView(std::function<void()> reviewPermissions, QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(18, 24, 18, 24);
    stack->setSpacing(12);

    auto* icon = new QLabel;
    icon->setFixedSize(iconSide, iconSide);
    icon->setAlignment(Qt::AlignCenter);
    // The application's icon as chosen; without one the header goes without.
    const auto image = appIconSelectionImage(SettingsStore::read(SettingsKeys::appIconSelection()));
    // Having no image and having a null one are treated alike. A hidden label takes no room in the
    // layout, so the name moves up.
    icon->setVisible(image.has_value() && !image->isNull());
    if (image) icon->setPixmap(image->pixmap(iconSide, iconSide));
    auto* shadow = new QGraphicsDropShadowEffect(icon);
    // The alpha is cut to a whole number: 0.18 * 255 is 45.9 and becomes 45.
    shadow->setColor(QColor(0, 0, 0, int(0.18 * 255)));
    shadow->setBlurRadius(14);
    shadow->setOffset(0, 8);
    // The label takes ownership of the effect, so nothing has to delete it.
    icon->setGraphicsEffect(shadow);
    stack->addWidget(icon, 0, Qt::AlignHCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    auto* name = new QLabel(text("Quayline Pro", "Setup hero app name"));
    name->setFont(tunewell::settingsFont(name->font(), 28, QFont::DemiBold));
    names->addWidget(name, 0, Qt::AlignHCenter);
    auto* description = new tunewell::SettingsTintedLabel(
        text("Set up the dock by jumping straight to the settings that matter.", "Setup hero description"),
        tunewell::SettingsTint::secondary);
    // The full width, each line centred, growing downwards as it wraps.
    description->setAlignment(Qt::AlignHCenter);
    description->setWordWrap(true);
    description->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    names->addWidget(description);
    stack->addLayout(names);

    // The callback is moved into the button, so the parameter must not be used after this.
    m_review = new tunewell::SettingsSecondaryButton(text("Review Permissions", "Setup hero review permissions button"),
                                                     std::move(reviewPermissions));
    stack->addWidget(m_review, 0, Qt::AlignHCenter);
}

// Runs before the children are painted, so the plate lies behind the icon and the texts.
void SetupHeroView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The border lies inside the shape.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375), cornerRadius, cornerRadius);
    painter.fillPath(shape, tunewell::primaryColor(palette(), 0.06));
    painter.setPen(QPen(tunewell::primaryColor(palette(), 0.18), 0.75));
    // The painter has no brush set, so this draws the outline only and doesn't fill the plate a
    // second time.
    painter.drawPath(shape);
}

} // namespace quayline
