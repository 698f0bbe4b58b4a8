/*
 * Shows which dock profile a display uses and lets the user switch it from an expandable card.
 * Changes to the profiles, their pictures or the two watched settings lead to a full rebuild,
 * which reads everything afresh and replaces the old card instead of patching it. Choosing a row
 * only writes the display's entry in the stored mapping and collapses the card; the new name and
 * rows come from the rebuild that the settings watcher starts. The expanded state lives in the
 * drawer's flag when there is one, and otherwise in the card. Resizes are turned into an extra
 * height over the collapsed card.
 */
#include "panels/control/DockProfilesSection.h"

#include "kit/BooleanBinding.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelSection.h"
#include "kit/PanelSymbol.h"
#include "kit/TailTruncatedLabel.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsDisclosure.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <optional>

namespace quayline {

namespace {

constexpr int linkSymbolSide = 11; // the caption-2 size
// Smaller than the 22-wide icon frame, so a symbol has a margin where a custom picture fills the
// frame.
constexpr int bodySymbolSide = 15;
constexpr double disclosureCornerRadius = 12;

// A profile's custom picture when its file reads as one, else none: the profile's symbol stands in.
std::optional<QImage> customPicture(const DockProfile& profile) {
    if (!profile.customIconPath) return std::nullopt;
    const auto image = CustomIconManager::image(*profile.customIconPath);
    // A missing image and an empty one are treated alike. Passing an empty one on would make
    // ProfileIconView choose the picture branch and leave the frame blank instead of drawing the
    // symbol.
    if (!image || image->isNull()) return std::nullopt;
    return image->pixels;
}

// A profile's picture filling its frame with a rounded clip, or a symbol centred in the frame.
class ProfileIconView : public QWidget {
public:
    ProfileIconView(std::optional<QImage> picture, QString symbolName, int symbolSide, bool secondary,
                    QWidget* parent = nullptr)
        : QWidget(parent)
        , m_picture(std::move(picture))
        , m_symbolName(std::move(symbolName))
        , m_symbolSide(symbolSide)
        , m_secondary(secondary) {}

    bool showsPicture() const { return m_picture.has_value(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF frame = rect();
        if (m_picture) {
            QPainterPath clip;
            clip.addRoundedRect(frame, DockProfilesSection::customIconCornerRadius,
                                DockProfilesSection::customIconCornerRadius);
            // The clip must be set before drawing, because the scaled picture can reach beyond the
            // frame.
            painter.setClipPath(clip);
            // The picture is scaled to cover the frame and centred, so nothing is stretched and
            // the longer side is cropped equally at both ends. A 200 by 100 picture in a 22 by 22
            // frame becomes 44 by 22, drawn from x = -11 to 33, and loses 11 on each side.
            const QSizeF filled = QSizeF(m_picture->size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(frame.center() - QPointF(filled.width() / 2, filled.height() / 2), filled),
                              *m_picture);
            return;
        }
        QColor colour = palette().color(QPalette::WindowText);
        if (m_secondary) colour.setAlphaF(0.55f);
        // The symbol is not scaled to the frame: a side of 15 in a 22 by 22 frame starts 3.5 from
        // each edge.
        const QRectF box(frame.center() - QPointF(m_symbolSide / 2.0, m_symbolSide / 2.0),
                         QSizeF(m_symbolSide, m_symbolSide));
        PanelSymbol::paint(painter, m_symbolName, box, colour);
    }

private:
    std::optional<QImage> m_picture;
    QString m_symbolName;
    int m_symbolSide;
    bool m_secondary;
};

// The parent may be null: a row's trailing mark is made without one and handed over in the row's
// options.
QWidget* linkSymbol(QWidget* parent) {
    auto* view = new ProfileIconView(std::nullopt, QStringLiteral("link"), linkSymbolSide, true, parent);
    view->setFixedSize(linkSymbolSide, linkSymbolSide);
    view->setObjectName(QStringLiteral("linkSymbol"));
    return view;
}

bool showsLink(const DockProfile& profile) {
    // The mark needs both linked apps and the setting turned on. The constructor watches that
    // setting, so switching it adds or removes the marks through a rebuild.
    return !profile.linkedAppBundleIds.isEmpty() && SettingsStore::read(SettingsKeys::enableRovOzuvi());
}

} // namespace

DockProfilesSection::DockProfilesSection(QString displayIdentifier, BooleanBinding* isExpanded,
                                         std::function<void(double)> onExpansionHeightChange, QWidget* parent)
    : QWidget(parent)
    , m_displayIdentifier(std::move(displayIdentifier))
    , m_isExpanded(isExpanded)
    , m_onExpansionHeightChange(std::move(onExpansionHeightChange)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The flag belongs to the drawer and is held by a QPointer, so it may be null from the start
    // or become null later; each use checks it first.
    if (m_isExpanded) connect(m_isExpanded, &BooleanBinding::valueChanged, this, &DockProfilesSection::applyExpansion);
    if (DockProfileManager* manager = DockProfileManager::shared()) {
        connect(manager, &DockProfileManager::profilesChanged, this, &DockProfilesSection::rebuild);
        connect(manager, &DockProfileManager::customIconVersionChanged, this, &DockProfilesSection::rebuild);
    }
    // The watcher is kept in a member because the connection below works only as long as the
    // watcher exists.
    m_settingsChanges =
        SettingsStore::changes({&SettingsKeys::displayProfileMapping(), &SettingsKeys::enableRovOzuvi()}, false);
    connect(m_settingsChanges.get(), &SettingsChanges::changed, this, &DockProfilesSection::rebuild);
    // Comes last, since it fills the layout made above.
    rebuild();
}

DockProfilesSection::~DockProfilesSection() = default;

std::vector<DockProfile> DockProfilesSection::otherProfiles(const std::vector<DockProfile>& profiles,
                                                            const QString& currentProfileId) {
    std::vector<DockProfile> others;
    for (const DockProfile& profile : profiles)
        if (profile.isEnabled && profile.id != currentProfileId) others.push_back(profile);
    return others;
}

DockProfile DockProfilesSection::currentProfile() const {
    const DockProfileManager* manager = DockProfileManager::shared();
    // Without a manager the result is a default-made profile and the list of others is empty, so
    // rebuild shows nothing.
    if (!manager) return {};
    return manager->profileForDisplay(m_displayIdentifier, SettingsStore::read(SettingsKeys::displayProfileMapping()));
}

std::vector<DockProfile> DockProfilesSection::otherProfiles() const {
    const DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return {};
    return otherProfiles(manager->profiles(), currentProfile().id);
}

void DockProfilesSection::rebuild() {
    // Not deleted at once: a row may be the one whose click led here.
    if (m_section) {
        m_layout->removeWidget(m_section);
        m_section->hide();
        m_section->deleteLater();
    }
    // These pointers are cleared before the early return below, so an empty section reports no
    // summary, card or rows instead of ones about to be deleted.
    m_section = nullptr;
    m_summary = nullptr;
    m_disclosure = nullptr;
    m_rows.clear();
    const std::vector<DockProfile> others = otherProfiles();
    // With nothing to switch to, the whole section is left out, the current profile's name
    // included.
    if (others.empty()) {
        updateGeometry();
        return;
    }
    const DockProfile current = currentProfile();

    // The summary: the current profile's picture or symbol, its name and the link mark.
    m_summary = new QWidget;
    m_summary->setObjectName(QStringLiteral("profileSummary"));
    // It takes the row up to the chevron, so the name has the room there is before it is cut.
    m_summary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* summaryRow = new QHBoxLayout(m_summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(8);
    // The symbol is passed along with the picture and is drawn when there is none.
    auto* icon = new ProfileIconView(customPicture(current), current.icon, bodySymbolSide, false, m_summary);
    icon->setObjectName(QStringLiteral("profileIcon"));
    icon->setFixedSize(int(iconSide), int(iconSide));
    summaryRow->addWidget(icon);
    auto* name = new TailTruncatedLabel(current.name, m_summary);
    name->setObjectName(QStringLiteral("profileName"));
    QFont medium = name->font();
    medium.setWeight(QFont::Medium);
    name->setFont(medium);
    auto* nameAndLink = new QHBoxLayout;
    nameAndLink->setSpacing(4);
    nameAndLink->addWidget(name, 1);
    if (showsLink(current)) nameAndLink->addWidget(linkSymbol(m_summary));
    summaryRow->addLayout(nameAndLink, 1);

    auto* rowsView = new QWidget;
    auto* rows = new QVBoxLayout(rowsView);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const PanelSpacingMetrics metrics = PanelSection::defaultSpacingMetrics();
    for (const DockProfile& profile : others) {
        DrawerActionRow::Options options;
        options.iconSize = iconSide;
        options.iconScale = 1;
        std::optional<QString> symbol = profile.icon;
        // A row gets either a picture view or a symbol name. When the picture loads, the name is
        // reset so that the row is not given both.
        if (auto picture = customPicture(profile)) {
            options.iconView = new ProfileIconView(std::move(picture), profile.icon, bodySymbolSide, false);
            symbol.reset();
        }
        if (showsLink(profile)) options.trailing = linkSymbol(nullptr);
        // The callback copies the profile, because the list it comes from ends with this method
        // while the row lives on.
        auto* row = new DrawerActionRow(
            profile.name, symbol, metrics, [this, profile] { selectProfile(profile); }, options, rowsView);
        row->setObjectName(profile.id);
        rows->addWidget(row);
        m_rows.push_back(row);
    }

    // A click on the header writes the drawer's flag; the flag opens and closes the card.
    m_disclosure = new tunewell::SettingsDisclosure(isExpanded(), disclosureCornerRadius, m_summary, rowsView);
    connect(m_disclosure, &tunewell::SettingsDisclosure::expandedChanged, this, [this](bool expanded) {
        if (m_isExpanded) m_isExpanded->setValue(expanded);
        // Needed for the case without a flag, where applyExpansion is not called by a header
        // click.
        updateGeometry();
    });

    //: Dock profiles section header
    m_section = new PanelSection(metrics, translatedText("Dock Profiles"), false, true, std::nullopt, nullptr,
                                 m_disclosure, this);
    m_layout->addWidget(m_section);
    updateGeometry();
}

void DockProfilesSection::applyExpansion(bool expanded) {
    // While the section is empty there is no card; the flag may still change, and the next rebuild
    // picks it up.
    if (m_disclosure) m_disclosure->setExpanded(expanded);
    updateGeometry();
}

bool DockProfilesSection::isExpanded() const {
    // Without the drawer's flag the card keeps its own.
    if (m_isExpanded) return m_isExpanded->value();
    return m_disclosure && m_disclosure->isExpanded();
}

void DockProfilesSection::selectProfile(const DockProfile& profile) {
    // The whole mapping is read, one entry is set and the whole is written back, so other displays
    // keep their profiles. An entry already there for this display is replaced.
    auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    mapping[m_displayIdentifier] = profile.id;
    // This write can lead to a rebuild. The profile may be the copy held by the clicked row, which
    // stays valid because rebuild puts off deleting the old rows.
    SettingsStore::write(SettingsKeys::displayProfileMapping(), mapping);
    // With a flag, clearing it reaches the card through applyExpansion; without one the card is
    // closed directly.
    if (m_isExpanded) m_isExpanded->setValue(false);
    else if (m_disclosure) applyExpansion(false);
}

void DockProfilesSection::handleHeightChange(double height) {
    if (height <= 0) return;
    // A card still closing is not yet at its collapsed height.
    if (isExpanded() || (m_disclosure && m_disclosure->isContentMoving())) {
        // Nothing is reported until a collapsed height is known. With 50 collapsed, a height of
        // 170 reports 120; a height below the baseline reports 0.
        if (m_collapsedHeight > 0 && m_onExpansionHeightChange)
            m_onExpansionHeightChange(std::max(0.0, height - m_collapsedHeight));
        return;
    }
    // Reached only with the card closed and at rest, so this becomes the baseline for the next
    // opening and the extra height goes back to 0.
    m_collapsedHeight = height;
    if (m_onExpansionHeightChange) m_onExpansionHeightChange(0);
}

void DockProfilesSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs on width changes too, in which case the same height is simply handled again.
    handleHeightChange(height());
}

} // namespace quayline
