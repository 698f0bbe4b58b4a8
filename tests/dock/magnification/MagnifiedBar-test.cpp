#include "dock/bar/DockView.h"
#include "dock/cells/DockProfileButton.h"
#include "dock/cells/DockSeparator.h"
#include "dock/cells/DockSettingsButton.h"
#include "dock/cells/MagnifiedControlHost.h"
#include "dock/cells/SettingsPillContainer.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/DockEdgeAnchor.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/WindowMouseTracker.h"
#include "model/DesktopEntryIcons.h"
#include "model/DockItemIconImage.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockNodeSearch.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QColor background(40, 44, 52);
const QColor colours[] = {QColor(230, 40, 40), QColor(40, 200, 60), QColor(40, 90, 230), QColor(240, 200, 30),
                          QColor(200, 40, 220)};
constexpr int iconCount = 5;
constexpr double ratio = 2; // device pixels per point of the screenshot

struct BarCase {
    const char* name;
    DockPosition position;
    double pointer; // along the row: an icon's index, a fraction between two
    bool reflection = false;
    double scale = 1.6; // the largest magnification
    RunningAppIndicatorStyle indicator = RunningAppIndicatorStyle::dot;
};

using Host = MagnificationLayerHostView;

bool horizontal(DockPosition position) {
    return isHorizontal(position);
}

// A unit step away from the dock's screen edge.
QPointF awayFromScreenEdge(DockPosition position) {
    switch (position) {
    case DockPosition::bottom:
        return {0, -1};
    case DockPosition::top:
        return {0, 1};
    case DockPosition::left:
        return {1, 0};
    case DockPosition::right:
        return {-1, 0};
    }
    return {};
}

double along(const QPointF& point, DockPosition position) {
    return isHorizontal(position) ? point.x() : point.y();
}

// How far a pixel is of `colour` over the background, 0 ... 1; none for a pixel of another colour.
std::optional<double> coverage(QRgb pixel, const QColor& colour) {
    const double d[3] = {double(qRed(pixel) - background.red()), double(qGreen(pixel) - background.green()),
                         double(qBlue(pixel) - background.blue())};
    const double c[3] = {double(colour.red() - background.red()), double(colour.green() - background.green()),
                         double(colour.blue() - background.blue())};
    const double length = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    const double t = (d[0] * c[0] + d[1] * c[1] + d[2] * c[2]) / length;
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off = std::max(off, std::abs(d[i] - t * c[i]));
    if (off > 24) return std::nullopt;
    return std::clamp(t, 0.0, 1.0);
}

// The painted extent of one colour along a line of pixels out from `through` (points) both ways, to a fraction
// of a pixel: (start, length) in points, from the pixels' coverage.
std::pair<double, double> paintedSpan(const QImage& image, const QColor& colour, QPointF through, bool alongX) {
    const int fixed = int(std::floor((alongX ? through.y() : through.x()) * ratio));
    const int count = alongX ? image.width() : image.height();
    const auto at = [&](int i) -> std::optional<double> {
        if (i < 0 || i >= count) return std::nullopt;
        const std::optional<double> t = coverage(alongX ? image.pixel(i, fixed) : image.pixel(fixed, i), colour);
        if (!t || *t < 0.02) return std::nullopt;
        return t;
    };
    const int middle = int(std::floor((alongX ? through.x() : through.y()) * ratio));
    if (!at(middle)) return {0, 0};
    int first = middle;
    while (at(first - 1))
        --first;
    double sum = 0;
    for (int i = first; at(i); ++i)
        sum += *at(i);
    // The first pixel is covered on its far side only.
    return {(first + 1 - *at(first)) / ratio, sum / ratio};
}

// The coverage of one colour at a point of the picture (points), 0 where another colour shows.
double coverageAt(const QImage& image, const QColor& colour, QPointF point) {
    const QPoint pixel(int(std::floor(point.x() * ratio)), int(std::floor(point.y() * ratio)));
    if (!image.rect().contains(pixel)) return 0;
    return coverage(image.pixel(pixel), colour).value_or(0);
}

using test::findNode;

// A bar of five pinned solid-colour icons on a simulated display.
class MagnifiedBar : public ::testing::Test {
protected:
    MagnifiedBar() {
        m_desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        m_profiles = std::make_unique<DockProfileManager>(m_desktop.platform());
        const QString folder = m_desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        std::vector<DockItem> pinned;
        for (int i = 0; i < iconCount; ++i) {
            const QString id = QStringLiteral("org.example.Solid%1").arg(i);
            const QString picture = folder + QStringLiteral("/solid%1.png").arg(i);
            QImage solid(128, 128, QImage::Format_ARGB32);
            solid.fill(colours[i]);
            EXPECT_TRUE(solid.save(picture));
            QFile entry(folder + u'/' + id + QStringLiteral(".desktop"));
            EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Solid\nExec=true\nIcon=" + picture.toUtf8() + '\n');
            entry.close();
            pinned.push_back(DockItem::app(id, QStringLiteral("Solid %1").arg(i)));
        }
        m_profiles->replacePinnedItems(m_profiles->activeProfileId(), pinned);
        // The entries are read off the main thread; the bars here are painted with their reads in.
        for (const DockItem& item : pinned)
            iconImage(m_desktop.platform(), item);
        EXPECT_TRUE(test::waitUntil([] { return !DesktopEntryIcons::isReading(); }));
        QCoreApplication::processEvents();
    }

    // A bar on the display, settled; its coordinator, none without magnification.
    MagnificationCoordinator* showBar(const DockSettings& settings) {
        m_view = std::make_unique<DockView>(settings, QStringLiteral("screen-1"), 1400, DockView::Callbacks{});
        m_view->setServices({.platform = &m_desktop.platform(), .profileManager = m_profiles.get()});
        EXPECT_TRUE(m_desktop.advance(1s));
        return m_view->magnificationCoordinator();
    }

    // A magnifying bar with the gear and the profile button before its icons, and no Trash.
    MagnificationCoordinator* showBarWithControls(bool magnifyDockControls) {
        DockSettings settings = DockSettings::load();
        EXPECT_TRUE(settings.enableMagnification);
        settings.magnifyDockControls = magnifyDockControls;
        settings.showSettingsIcon = true;
        settings.showProfileButton = true;
        settings.showDockEndTrash = false;
        return showBar(settings);
    }

    // The icon at the leading end of the bar's row.
    const DockIcon* firstIcon() const {
        std::vector<DockIcon*> icons;
        test::collectNodes<DockIcon>(m_view->contentNode(), icons);
        if (icons.empty()) return nullptr;
        return *std::min_element(icons.begin(), icons.end(), [](const DockIcon* a, const DockIcon* b) {
            return a->rootFrame().left() < b->rootFrame().left();
        });
    }

    // The pointer rests on `icon` until it is fully magnified.
    bool magnify(MagnificationCoordinator& coordinator, const DockIcon& icon) {
        const auto index = coordinator.indexOfSlot(icon.identifier());
        if (!index) return false;
        coordinator.updatePointerPosition(coordinator.slots()[size_t(*index)].centerAxis);
        return m_desktop.advance(2s) && coordinator.slots()[size_t(*index)].lastScale > 1.5;
    }

    // The node a press at a point of the bar would reach.
    const DockNode* hitAt(QPointF rootPoint) const { return m_view->contentNode().root().nodeAt(rootPoint); }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    std::unique_ptr<DockProfileManager> m_profiles;
    std::unique_ptr<DockView> m_view;
};

// A settled magnified bar painted offscreen (kept as magnified-bar-<case>.png): each icon shows where the
// coordinator's scale and nudge put it, within a device pixel; so does its reflection.
class MagnifiedBarTest : public MagnifiedBar, public ::testing::WithParamInterface<BarCase> {};

TEST_P(MagnifiedBarTest, icons_are_painted_at_the_scale_and_nudge_the_coordinator_gave_them) {
    const BarCase& c = GetParam();
    SettingsStore::write(SettingsKeys::magnificationScale(), c.scale);
    DockSettings settings = DockSettings::load();
    settings.dockPosition = c.position;
    settings.indicatorStyle = c.indicator;
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    settings.showDockEndTrash = false;
    settings.reflectiveShelf = c.reflection;
    m_view = std::make_unique<DockView>(settings, QStringLiteral("screen-1"), 1400, DockView::Callbacks{});
    m_view->setServices({.platform = &m_desktop.platform(), .profileManager = m_profiles.get()});
    ASSERT_TRUE(m_desktop.advance(1s));
    MagnificationCoordinator* coordinator = m_view->magnificationCoordinator();
    ASSERT_TRUE(coordinator);

    // The pinned icons along the row.
    std::vector<DockIcon*> icons;
    test::collectNodes<DockIcon>(m_view->contentNode(), icons);
    std::erase_if(icons, [&](const DockIcon* icon) {
        const auto index = coordinator->indexOfSlot(icon->identifier());
        return !index || coordinator->slots()[size_t(*index)].region != SlotRegion::content;
    });
    std::sort(icons.begin(), icons.end(), [&](const DockIcon* a, const DockIcon* b) {
        return along(a->rootFrame().center(), c.position) < along(b->rootFrame().center(), c.position);
    });
    ASSERT_GE(int(icons.size()), iconCount);
    icons.resize(iconCount);
    // At rest: each picture's rectangle and the pivot, the middle of the icon's side towards the screen edge.
    std::vector<QRectF> restPictures;
    std::vector<QPointF> pivots;
    for (const DockIcon* icon : icons) {
        ASSERT_TRUE(icon->transform().isIdentity());
        restPictures.push_back(icon->toRootTransform().mapRect(icon->currentLayout().image));
        pivots.push_back(icon->toRootTransform().map(dockEdgeAnchor(icon->bounds(), c.position)));
    }

    // The pointer in row coordinates: between two icons' slot centres.
    std::vector<double> centres;
    for (const DockIcon* icon : icons) {
        const auto index = coordinator->indexOfSlot(icon->identifier());
        ASSERT_TRUE(index);
        centres.push_back(coordinator->slots()[size_t(*index)].centerAxis);
    }
    const int k = int(c.pointer);
    const double fraction = c.pointer - k;
    coordinator->updatePointerPosition(centres[size_t(k)] + fraction * (centres[size_t(k) + 1] - centres[size_t(k)]));
    ASSERT_TRUE(m_desktop.advance(2s));

    // The magnified icons reach past the bar, away from the screen edge and past its ends: the picture leaves
    // them room all round.
    const double room = 96;
    const QPointF offset(room, room);
    const QSizeF size = m_view->barSize() + QSizeF(2 * room, 2 * room);
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    {
        QPainter painter(&image);
        painter.translate(offset);
        m_view->paintBar(painter);
    }
    const QString file =
        QDir::current().absoluteFilePath(QStringLiteral("magnified-bar-%1.png").arg(QLatin1String(c.name)));
    ASSERT_TRUE(image.save(file)) << file.toStdString();

    const double tolerance = 1 / ratio;
    for (int i = 0; i < iconCount; ++i) {
        const IconSlot& slot = coordinator->slots()[size_t(*coordinator->indexOfSlot(icons[size_t(i)]->identifier()))];
        const double s = slot.lastScale;
        const QPointF nudge = horizontal(c.position) ? QPointF(slot.lastNudge, 0) : QPointF(0, slot.lastNudge);
        const QRectF rest = restPictures[size_t(i)];
        const QPointF p = pivots[size_t(i)];
        const QRectF expected(p + (rest.topLeft() - p) * s + nudge, rest.size() * s);
        SCOPED_TRACE("icon " + std::to_string(i) + " scale " + std::to_string(s) + " nudge " +
                     std::to_string(slot.lastNudge));
        const QPointF centre = expected.center() + offset;
        const auto [left, width] = paintedSpan(image, colours[i], centre, true);
        const auto [top, height] = paintedSpan(image, colours[i], centre, false);
        ASSERT_GT(width, 0);
        EXPECT_NEAR(left - offset.x(), expected.left(), tolerance);
        EXPECT_NEAR(width, expected.width(), tolerance);
        EXPECT_NEAR(top - offset.y(), expected.top(), tolerance);
        EXPECT_NEAR(height, expected.height(), tolerance);
        if (!c.reflection) continue;
        // The reflection: from the icon's edge on towards the screen edge, as wide as the icon and centred on it,
        // fading from 0.45 to nothing over the floor, all grown with the icon.
        const DockIcon& icon = *icons[size_t(i)];
        ASSERT_TRUE(icon.reflectionShape());
        const Host::ReflectionShape& shape = *icon.reflectionShape();
        const double floor = std::abs(shape.clearAt - shape.opaqueAt);
        const QPointF towardsEdge = -awayFromScreenEdge(c.position);
        // The mirror's line, inside the pivot's by the running strip, grown with the icon about the pivot.
        const QPointF pivotInIcon = dockEdgeAnchor(icon.bounds(), c.position);
        const double inside = shape.opaqueAt - (horizontal(c.position) ? pivotInIcon.y() : pivotInIcon.x());
        const QPointF edge =
            p + nudge + offset + (horizontal(c.position) ? QPointF(0, s * inside) : QPointF(s * inside, 0));
        const QPointF mid = horizontal(c.position) ? QPointF(centre.x(), edge.y()) : QPointF(edge.x(), centre.y());
        // `depth` points of the icon beyond the line, as painted.
        const auto beyond = [&](double depth) { return mid + towardsEdge * (s * depth); };
        // The picture's transparent margin towards the line shows in the copy too, squashed.
        const QRectF picture = icon.currentLayout().image;
        const double margin = c.position == DockPosition::bottom ? shape.opaqueAt - picture.bottom()
                              : c.position == DockPosition::top  ? picture.top() - shape.opaqueAt
                              : c.position == DockPosition::left ? picture.left() - shape.opaqueAt
                                                                 : shape.opaqueAt - picture.right();
        const double first = 0.7 * margin;
        const double pixel = 1 / (ratio * s);
        // Where the copy starts: the first device pixel across that shows more than half its opacity there.
        double start = first + 4 * pixel;
        for (double depth = first - 4 * pixel; depth < first + 4 * pixel; depth += pixel / 4)
            if (coverageAt(image, colours[i], beyond(depth)) > 0.45 * (1 - depth / floor) / 2) {
                start = depth;
                break;
            }
        EXPECT_NEAR(start, first, 1.5 * pixel);
        // All the way to its end: a strongly magnified reflection reaches well past the row.
        for (const double depth : {first + 2 * pixel, (first + floor) / 2, first + 0.8 * (floor - first)})
            EXPECT_NEAR(coverageAt(image, colours[i], beyond(depth)), 0.45 * (1 - depth / floor), 0.04)
                << depth << " points beyond";
        EXPECT_EQ(coverageAt(image, colours[i], beyond(floor + pixel)), 0);
        // Along the dock, the copy is as long as the picture and where it is.
        const QPointF across = beyond((3 * first + floor) / 4);
        const auto [from, sum] = paintedSpan(image, colours[i], across, horizontal(c.position));
        const double faint = coverageAt(image, colours[i], across);
        ASSERT_GT(faint, 0.1);
        const double along = horizontal(c.position) ? expected.width() : expected.height();
        const double lead = horizontal(c.position) ? expected.left() + offset.x() : expected.top() + offset.y();
        EXPECT_NEAR(sum / faint, along, 2 * tolerance);
        EXPECT_NEAR(from, lead, tolerance);
    }
    // The icon under the pointer is the largest, at the full scale when the pointer is on its centre.
    const IconSlot& under = coordinator->slots()[size_t(*coordinator->indexOfSlot(icons[size_t(k)]->identifier()))];
    if (fraction == 0) EXPECT_NEAR(under.lastScale, settings.magnificationScale, 1e-3);
    EXPECT_GT(under.lastScale, 1.3);
}

INSTANTIATE_TEST_SUITE_P(Bars, MagnifiedBarTest,
                         ::testing::Values(BarCase{"bottom-on-icon", DockPosition::bottom, 2},
                                           BarCase{"bottom-between-icons", DockPosition::bottom, 2.4},
                                           BarCase{"left-on-icon", DockPosition::left, 2},
                                           BarCase{"left-between-icons", DockPosition::left, 2.4},
                                           BarCase{"bottom-between-icons-reflected", DockPosition::bottom, 2.4, true},
                                           BarCase{"left-on-icon-reflected", DockPosition::left, 2, true},
                                           BarCase{"bottom-on-icon-reflected-2x", DockPosition::bottom, 2, true, 2,
                                                   RunningAppIndicatorStyle::none},
                                           BarCase{"left-on-icon-reflected-2x", DockPosition::left, 2, true, 2,
                                                   RunningAppIndicatorStyle::none}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// With the controls kept still, the gear and the profile button make way for the first icon as it grows.
TEST_F(MagnifiedBar, the_leading_controls_move_aside_for_the_magnified_first_icon) {
    MagnificationCoordinator* coordinator = showBarWithControls(false);
    ASSERT_TRUE(coordinator);
    DockNode& content = m_view->contentNode();
    const DockProfileButton* button = findNode<DockProfileButton>(content);
    const DockSettingsButton* gear = findNode<DockSettingsButton>(content);
    const DockIcon* first = firstIcon();
    ASSERT_TRUE(button && gear && first);
    const auto picture = [&] { return first->toRootTransform().mapRect(first->currentLayout().image); };
    const QRectF restButton = button->rootFrame();
    const QRectF restGear = gear->rootFrame();
    const QRectF restCell = first->rootFrame();
    ASSERT_LT(restGear.right(), restButton.left());
    ASSERT_LT(restButton.right(), restCell.left());

    ASSERT_TRUE(magnify(*coordinator, *first));

    // The first icon's picture reaches well past where the button stood; the button and the gear keep their gaps
    // to its cell, as grown and nudged.
    ASSERT_LT(picture().left(), restButton.right() - 5);
    EXPECT_GT(picture().left(), button->rootFrame().right());
    EXPECT_NEAR(first->rootFrame().left() - button->rootFrame().right(), restCell.left() - restButton.right(), 0.5);
    EXPECT_NEAR(button->rootFrame().left() - gear->rootFrame().right(), restButton.left() - restGear.right(), 0.5);
    EXPECT_EQ(button->rootFrame().size(), restButton.size()) << "nudged, not magnified";
    EXPECT_EQ(button->rootFrame().top(), restButton.top());

    // The pointer gone, everything is back where it was laid out.
    coordinator->easeToRest();
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_EQ(button->rootFrame(), restButton);
    EXPECT_EQ(gear->rootFrame(), restGear);
}

// Magnifying the controls, the profile button and the gear take slots of the leading accessories: the pointer
// over the button draws it at the magnification scale, and the first icon grows less, pushed along the fall-off.
TEST_F(MagnifiedBar, the_pointer_over_the_magnified_profile_button_grows_it_and_the_first_icon_follows) {
    SettingsStore::write(SettingsKeys::magnificationScale(), 1.8);
    MagnificationCoordinator* coordinator = showBarWithControls(true);
    ASSERT_TRUE(coordinator);
    DockNode& content = m_view->contentNode();
    const DockProfileButton* button = findNode<DockProfileButton>(content);
    const DockSettingsButton* gear = findNode<DockSettingsButton>(content);
    const DockIcon* first = firstIcon();
    ASSERT_TRUE(button && gear && first);
    const auto* host = dynamic_cast<const MagnifiedControlHost*>(button->parent());
    ASSERT_TRUE(host) << "the button stands in its own slot, not in a nudge host";
    ASSERT_TRUE(dynamic_cast<const MagnifiedControlHost*>(gear->parent()));

    const auto slotOf = [&](const QString& id) -> const MagnificationCoordinator::IconSlot* {
        const auto index = coordinator->indexOfSlot(id);
        return index ? &coordinator->slots()[size_t(*index)] : nullptr;
    };
    const auto* buttonSlot = slotOf(QStringLiteral("profileButton"));
    const auto* gearSlot = slotOf(QStringLiteral("settingsButton"));
    const auto* firstSlot = slotOf(first->identifier());
    ASSERT_TRUE(buttonSlot && gearSlot && firstSlot);
    EXPECT_EQ(buttonSlot->region, MagnificationCoordinator::SlotRegion::leadingAccessory);
    EXPECT_EQ(gearSlot->region, MagnificationCoordinator::SlotRegion::leadingAccessory);
    // The slots lie in the row's order: gear, button, first icon.
    EXPECT_LT(gearSlot->centerAxis, buttonSlot->centerAxis);
    EXPECT_LT(buttonSlot->centerAxis, firstSlot->centerAxis);
    const QRectF restButton = button->rootFrame();
    const QRectF laidOut = host->frame();

    coordinator->updatePointerPosition(buttonSlot->centerAxis);
    ASSERT_TRUE(m_desktop.advance(2s));
    buttonSlot = slotOf(QStringLiteral("profileButton"));
    firstSlot = slotOf(first->identifier());
    ASSERT_TRUE(buttonSlot && firstSlot);
    EXPECT_NEAR(buttonSlot->lastScale, 1.8, 0.01);
    EXPECT_GT(firstSlot->lastScale, 1.05);
    EXPECT_LT(firstSlot->lastScale, buttonSlot->lastScale - 0.05);
    EXPECT_GT(firstSlot->lastNudge, 0) << "pushed away from the grown button";

    // Drawn at that scale and nudge from its screen-edge side; its laid-out frame stays.
    const QRectF drawn = button->rootFrame();
    EXPECT_NEAR(drawn.width(), buttonSlot->lastScale * restButton.width(), 0.5);
    EXPECT_NEAR(drawn.height(), buttonSlot->lastScale * restButton.height(), 0.5);
    EXPECT_NEAR(drawn.center().x(), restButton.center().x() + buttonSlot->lastNudge, 0.5);
    EXPECT_NEAR(drawn.bottom(), restButton.bottom(), 0.5);
    EXPECT_EQ(host->frame(), laidOut);

    coordinator->easeToRest();
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_EQ(button->rootFrame(), restButton);
}

// The Trash at the end of the row, on a floating dock at the row's end and on a taskbar in its trailing section,
// is a widget stack in a slot of its own: it makes way for the last icon as that grows, moved once (never drawn
// over the icon), and the pointer resting on it magnifies it and its neighbour when the dock's widgets magnify.
class TrailingNudge : public MagnifiedBar, public ::testing::WithParamInterface<DockStyle> {};

TEST_P(TrailingNudge, the_trash_moves_aside_for_the_magnified_last_icon_and_magnifies_in_its_own_slot) {
    DockSettings settings = DockSettings::load();
    ASSERT_TRUE(settings.enableMagnification);
    settings.dockStyle = GetParam();
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    settings.showDockEndTrash = true;
    settings.dockWidgetMagnificationScope = DockWidgetMagnificationScope::allStyles;
    MagnificationCoordinator* coordinator = showBar(settings);
    ASSERT_TRUE(coordinator);
    DockNode& content = m_view->contentNode();
    const WidgetStackView* trash = findNode<WidgetStackView>(content);
    ASSERT_TRUE(trash);
    ASSERT_EQ(trash->inputs().resolvedStack.id, QStringLiteral("default-trash"));
    const auto trashSlot = coordinator->indexOfSlot(QStringLiteral("widgetStack-default-trash"));
    ASSERT_TRUE(trashSlot) << "the Trash has no slot of its own";
    EXPECT_TRUE(coordinator->slots()[size_t(*trashSlot)].magnifies);
    std::vector<DockIcon*> icons;
    test::collectNodes<DockIcon>(content, icons);
    ASSERT_FALSE(icons.empty());
    const DockIcon* last = *std::max_element(icons.begin(), icons.end(), [](const DockIcon* a, const DockIcon* b) {
        return a->rootFrame().right() < b->rootFrame().right();
    });
    const QRectF restTrash = trash->card().rootFrame();
    const QRectF restCell = last->rootFrame();
    ASSERT_LT(restCell.right(), restTrash.left());

    ASSERT_TRUE(magnify(*coordinator, *last));
    // The last icon's cell grows and the Trash moves out of its way, by its own slot alone: a second move would
    // take it twice as far as the row grew.
    const double growth = last->rootFrame().right() - restCell.right();
    ASSERT_GT(growth, 5);
    const QRectF pushed = trash->card().rootFrame();
    EXPECT_GE(pushed.left(), last->rootFrame().right() - 0.5) << "drawn over the magnified icon";
    EXPECT_GT(pushed.center().x(), restTrash.center().x() + 5);
    EXPECT_LT(pushed.left() - last->rootFrame().right(), restTrash.left() - restCell.right() + growth / 2)
        << "moved twice";
    EXPECT_EQ(pushed.bottom(), restTrash.bottom());

    // Resting on the Trash: it grows, and the icon beside it with it (a taskbar's Trash stands far from the row).
    coordinator->updatePointerPosition(coordinator->slots()[size_t(*trashSlot)].centerAxis);
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_GT(trash->card().rootFrame().width(), 1.4 * restTrash.width());
    if (GetParam() == DockStyle::floating) {
        const auto lastSlot = coordinator->indexOfSlot(last->identifier());
        ASSERT_TRUE(lastSlot);
        EXPECT_GT(coordinator->slots()[size_t(*lastSlot)].lastScale, 1.05) << "the neighbour does not magnify";
    }
    EXPECT_GE(trash->card().rootFrame().left(), last->rootFrame().right() - 0.5);

    coordinator->easeToRest();
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_EQ(trash->card().rootFrame(), restTrash);
}

INSTANTIATE_TEST_SUITE_P(Styles, TrailingNudge, ::testing::Values(DockStyle::floating, DockStyle::taskbar),
                         [](const auto& info) {
                             return info.param == DockStyle::floating ? std::string("floating")
                                                                      : std::string("taskbar");
                         });

// A widget stack among the icons takes a slot of its own, its slots and the 4-point gaps between them long:
// magnified neighbours push it aside, and the pointer on it grows it (drawn denser) when the dock's widgets
// magnify, or calms the whole row when they do not. Presses land where the card is drawn.
struct StackCase {
    const char* name;
    DockWidgetMagnificationScope scope;
    bool magnifies; // on the floating dock
    WidgetStackConfig::SlotSize size = WidgetStackConfig::SlotSize::single;
};

class WidgetStackSlot : public MagnifiedBar, public ::testing::WithParamInterface<StackCase> {};

TEST_P(WidgetStackSlot, a_stack_between_icons_moves_aside_and_grows_only_when_widgets_magnify) {
    WidgetStackConfig clocks;
    clocks.id = QStringLiteral("clocks");
    clocks.slotSize = GetParam().size;
    m_profiles->saveWidgetStack(clocks);
    DockProfileManager::setShared(m_profiles.get()); // where the bar finds the stack; the manager's end clears it
    std::vector<DockItem> pinned = m_profiles->activeProfile().configuration.pinnedItems;
    pinned.insert(pinned.begin() + 2, DockItem::widgetStackReference(QStringLiteral("clocks")));
    m_profiles->replacePinnedItems(m_profiles->activeProfileId(), pinned);
    DockSettings settings = DockSettings::load();
    settings.dockStyle = DockStyle::floating;
    settings.showWidgets = true;
    settings.dockWidgetMagnificationScope = GetParam().scope;
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    settings.showDockEndTrash = false;
    settings.iconSpacing = 10;
    MagnificationCoordinator* coordinator = showBar(settings);
    ASSERT_TRUE(coordinator);
    const WidgetStackView* stack = findNode<WidgetStackView>(m_view->contentNode());
    ASSERT_TRUE(stack);
    const MagnifiedControlHost* host = stack->magnificationHost();
    ASSERT_TRUE(host);
    const auto slot = coordinator->indexOfSlot(QStringLiteral("widgetStack-clocks"));
    ASSERT_TRUE(slot);
    const auto slotNow = [&] { return coordinator->slots()[size_t(*slot)]; };
    EXPECT_EQ(slotNow().magnifies, GetParam().magnifies);
    const int span = WidgetStackConfig::slotCount(GetParam().size);
    const double iconSize = stack->inputs().iconSize;
    const QRectF rest = stack->card().rootFrame();
    EXPECT_DOUBLE_EQ(rest.width(), span * iconSize + (span - 1) * 4);
    EXPECT_DOUBLE_EQ(iconSize + 2 * slotNow().halfWidth, rest.width()) << "the tile is as long as its slot";
    EXPECT_DOUBLE_EQ(host->contentsScaleBoost(), GetParam().magnifies ? settings.magnificationScale : 1.0);
    ASSERT_EQ(hitAt(rest.center()), stack) << "the tile takes presses";

    // The icon before it grows: the stack keeps its place in the row by moving away from the pointer, and presses
    // follow it.
    ASSERT_TRUE(magnify(*coordinator, *firstIcon()));
    const QRectF pushed = stack->card().rootFrame();
    EXPECT_GT(pushed.center().x(), rest.center().x() + 5);
    EXPECT_EQ(stack->cellKey(), QStringLiteral("pinned:clocks"));
    EXPECT_NE(hitAt({rest.left() + 2, rest.center().y()}), stack) << "where it stood before it was pushed";
    EXPECT_EQ(hitAt({pushed.right() - 2, pushed.center().y()}), stack);

    coordinator->updatePointerPosition(slotNow().centerAxis);
    ASSERT_TRUE(m_desktop.advance(2s));
    const QRectF pointed = stack->card().rootFrame();
    if (GetParam().magnifies) {
        EXPECT_GT(pointed.width(), 1.4 * rest.width());
        EXPECT_EQ(hitAt({pointed.center().x(), pointed.top() + 2}), stack) << "on the grown part";
        EXPECT_DOUBLE_EQ(host->layerBoost(), settings.magnificationScale) << "the grown card is drawn dense";
    } else {
        EXPECT_EQ(pointed, rest) << "a still stack under the pointer rests the row";
        EXPECT_TRUE(firstIcon()->transform().isIdentity());
        EXPECT_DOUBLE_EQ(host->layerBoost(), 1);
    }
    coordinator->easeToRest();
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_EQ(stack->card().rootFrame(), rest);
}

INSTANTIATE_TEST_SUITE_P(Scopes, WidgetStackSlot,
                         ::testing::Values(StackCase{"magnifyingWidgets", DockWidgetMagnificationScope::allStyles,
                                                     true},
                                           StackCase{"stillWidgets", DockWidgetMagnificationScope::taskbarOnly, false},
                                           StackCase{"magnifyingDoubleStack", DockWidgetMagnificationScope::allStyles,
                                                     true, WidgetStackConfig::SlotSize::double_}),
                         [](const auto& info) { return std::string(info.param.name); });

// A separator after a double-width stack stays beside the stack's card however far the pointer magnifies it: on
// the stack, on the separator itself and on the icon after it.
class SeparatorAfterWideStack : public MagnifiedBar, public ::testing::WithParamInterface<int> {};

TEST_P(SeparatorAfterWideStack, is_drawn_outside_the_magnified_stack) {
    WidgetStackConfig wide;
    wide.id = QStringLiteral("wide");
    wide.slotSize = WidgetStackConfig::SlotSize::double_;
    m_profiles->saveWidgetStack(wide);
    DockProfileManager::setShared(m_profiles.get());
    std::vector<DockItem> pinned = m_profiles->activeProfile().configuration.pinnedItems;
    pinned.insert(pinned.begin() + 1, DockItem::widgetStackReference(QStringLiteral("wide")));
    pinned.insert(pinned.begin() + 2, DockItem::separator(QStringLiteral("after-wide")));
    m_profiles->replacePinnedItems(m_profiles->activeProfileId(), pinned);
    DockSettings settings = DockSettings::load();
    settings.dockStyle = DockStyle::floating;
    settings.showWidgets = true;
    settings.dockWidgetMagnificationScope = DockWidgetMagnificationScope::allStyles;
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    settings.showDockEndTrash = false;
    MagnificationCoordinator* coordinator = showBar(settings);
    ASSERT_TRUE(coordinator);
    const WidgetStackView* stack = findNode<WidgetStackView>(m_view->contentNode());
    const DockSeparator* separator = findNode<DockSeparator>(m_view->contentNode());
    ASSERT_TRUE(stack && separator);
    const auto drawn = [](const DockNode& node) { return node.toRootTransform().mapRect(node.bounds()); };
    const QRectF rest = drawn(*separator);
    ASSERT_GE(rest.left(), drawn(stack->card()).right());
    const QString pointedAt[] = {QStringLiteral("widgetStack-wide"), QStringLiteral("pinned-sep-after-wide"),
                                 firstIcon()->identifier()};
    const auto slot = coordinator->indexOfSlot(pointedAt[GetParam()]);
    ASSERT_TRUE(slot);
    for (double offset : {-30.0, -10.0, 0.0, 10.0, 30.0}) {
        coordinator->updatePointerPosition(coordinator->slots()[size_t(*slot)].centerAxis + offset);
        ASSERT_TRUE(m_desktop.advance(2s));
        const QRectF card = drawn(stack->card());
        const QRectF bar = drawn(*separator);
        EXPECT_GE(bar.left(), card.right() - 0.5)
            << "pointer " << offset << " from " << pointedAt[GetParam()].toStdString() << ": card to " << card.right()
            << ", separator from " << bar.left();
    }
    coordinator->easeToRest();
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_EQ(drawn(*separator), rest);
}

INSTANTIATE_TEST_SUITE_P(Pointer, SeparatorAfterWideStack, ::testing::Values(0, 1, 2));

// Presses reach a magnified gear and profile button on the parts they grew into, beyond their resting frames.
TEST_F(MagnifiedBar, presses_reach_the_magnified_controls_where_they_are_drawn) {
    MagnificationCoordinator* coordinator = showBarWithControls(true);
    ASSERT_TRUE(coordinator);
    DockNode& content = m_view->contentNode();
    const DockProfileButton* button = findNode<DockProfileButton>(content);
    const DockSettingsButton* gear = findNode<DockSettingsButton>(content);
    const SettingsPillContainer* pill = findNode<SettingsPillContainer>(content);
    ASSERT_TRUE(button && gear && pill);
    struct Control {
        const char* id;
        const DockNode* drawn;  // what the slot grows
        const DockNode* target; // what takes its presses
    };
    for (const Control& control :
         {Control{"settingsButton", gear, pill}, Control{"profileButton", button, &button->control()}}) {
        SCOPED_TRACE(control.id);
        const auto index = coordinator->indexOfSlot(QString::fromLatin1(control.id));
        ASSERT_TRUE(index);
        const QRectF rest = control.drawn->rootFrame();
        coordinator->updatePointerPosition(coordinator->slots()[size_t(*index)].centerAxis);
        ASSERT_TRUE(m_desktop.advance(2s));
        const QRectF grown = control.drawn->rootFrame();
        ASSERT_LT(grown.top(), rest.top() - 5);
        EXPECT_EQ(hitAt({grown.center().x(), grown.top() + 2}), control.target);
        coordinator->easeToRest();
        ASSERT_TRUE(m_desktop.advance(2s));
    }
}

struct MappingCase {
    const char* name;
    DockPosition position;
    int icon;           // the magnified icon's index along the row
    double scale = 1.6; // the largest magnification: at 3 the icons reach well beyond the bar
};

// A magnified row at a case's position and scale, seen through the dock window's tracker.
class MagnifiedRow : public MagnifiedBar, public ::testing::WithParamInterface<MappingCase> {
protected:
    MagnificationCoordinator* showCase(const MappingCase& c) {
        SettingsStore::write(SettingsKeys::magnificationScale(), c.scale);
        DockSettings settings = DockSettings::load();
        settings.dockPosition = c.position;
        settings.showSettingsIcon = false;
        settings.showProfileButton = false;
        settings.showDockEndTrash = false;
        return showBar(settings);
    }
    static void link(WindowMouseTracker& tracker, MagnificationCoordinator* coordinator, const QRectF& content,
                     const QRectF& window, DockPosition position) {
        tracker.attach(coordinator);
        tracker.setDockContentRect(content);
        tracker.setBaseHitRect(window.adjusted(-200, -200, 200, 200));
        tracker.setRemapEdgeClicks(true);
        tracker.setDockPosition(position);
    }
    // The icons that magnify, in their order along the dock.
    std::vector<DockIcon*> iconsAlong(const MagnificationCoordinator& coordinator, DockPosition position) const {
        std::vector<DockIcon*> icons;
        test::collectNodes<DockIcon>(m_view->contentNode(), icons);
        std::erase_if(icons, [&](const DockIcon* icon) { return !coordinator.indexOfSlot(icon->identifier()); });
        std::sort(icons.begin(), icons.end(), [&](const DockIcon* a, const DockIcon* b) {
            return along(a->rootFrame().center(), position) < along(b->rootFrame().center(), position);
        });
        return icons;
    }
    static bool within(const DockNode* node, const DockNode& ancestor) {
        for (; node; node = node->parent())
            if (node == &ancestor) return true;
        return false;
    }
};

class MagnifiedIconMapping : public MagnifiedRow {};

// A move and a press drawn on a magnified icon reach the views, through the dock window's tracker, where the bar's hit
// test finds the point of the icon drawn there, over the bar or beyond it.
TEST_P(MagnifiedIconMapping, a_move_and_a_press_reach_the_point_of_the_icon_drawn_under_them) {
    const MappingCase& c = GetParam();
    MagnificationCoordinator* coordinator = showCase(c);
    ASSERT_TRUE(coordinator);
    const QRectF window(QPointF(30, 200), m_view->barSize());
    m_view->setRestingFrame(window);
    WindowMouseTracker tracker;
    link(tracker, coordinator, window, window, c.position);
    const std::vector<DockIcon*> icons = iconsAlong(*coordinator, c.position);
    ASSERT_GT(int(icons.size()), c.icon);
    const DockIcon& icon = *icons[size_t(c.icon)];
    ASSERT_TRUE(magnify(*coordinator, icon));
    ASSERT_FALSE(icon.transform().isIdentity());
    ASSERT_TRUE(tracker.magnificationActive());
    const QPointF origin = window.topLeft();
    const QSizeF size = icon.frame().size();
    const auto onIcon = [&](const DockNode* node) { return within(node, icon); };
    bool beyondBar = false;
    for (const QPointF fraction :
         {QPointF(0.25, 0.5), QPointF(0.75, 0.5), QPointF(0.5, 0.2), QPointF(0.1, 0.9), QPointF(0.9, 0.1)}) {
        const QPointF face(fraction.x() * size.width(), fraction.y() * size.height());
        const QPointF drawn = icon.mapToRoot(face) + origin;
        beyondBar = beyondBar || !window.contains(drawn);
        // Drawn in the strip between the bar and the screen edge, a press is brought across onto the bar.
        const QPointF away = awayFromScreenEdge(c.position);
        const bool edgeStrip = away.y() < 0   ? drawn.y() > window.bottom()
                               : away.y() > 0 ? drawn.y() < window.top()
                               : away.x() > 0 ? drawn.x() < window.left()
                                              : drawn.x() > window.right();
        const std::pair<const char*, std::optional<QPointF>> passed[] = {{"move", tracker.unmagnifiedPoint(drawn)},
                                                                         {"press", tracker.edgeClickTarget(drawn)}};
        for (const auto& [kind, point] : passed) {
            SCOPED_TRACE(testing::Message() << kind << " at " << fraction.x() << ", " << fraction.y());
            const QPointF at = point.value_or(drawn) - origin;
            EXPECT_TRUE(onIcon(hitAt(at)));
            if (edgeStrip && std::string_view(kind) == "press") {
                EXPECT_NEAR(along(at + origin, c.position), along(drawn, c.position), 0.5);
                continue;
            }
            const QPointF seen = icon.mapFromRoot(at);
            EXPECT_NEAR(seen.x(), face.x(), 0.5);
            EXPECT_NEAR(seen.y(), face.y(), 0.5);
        }
    }
    if (c.scale > 2) {
        EXPECT_TRUE(beyondBar) << "no point of the icon is drawn beyond the bar";
    }

    // Beyond the bar over no face, above the icon at the other end of the row, a press still lands on the bar.
    tracker.barDrawsAt = [&](QPointF point) { return !window.contains(point) && hitAt(point - origin); };
    const DockIcon& other = *icons[c.icon == 0 ? icons.size() - 1 : 0];
    QPointF gap = other.mapToRoot(other.bounds().center()) + origin;
    const QPointF away = awayFromScreenEdge(c.position);
    if (away.y() != 0) gap.setY(away.y() < 0 ? window.top() - 3 : window.bottom() + 3);
    if (away.x() != 0) gap.setX(away.x() > 0 ? window.right() + 3 : window.left() - 3);
    ASSERT_FALSE(hitAt(gap - origin));
    const std::optional<QPointF> landed = tracker.edgeClickTarget(gap);
    ASSERT_TRUE(landed);
    EXPECT_TRUE(window.contains(*landed));
}

INSTANTIATE_TEST_SUITE_P(Positions, MagnifiedIconMapping,
                         ::testing::Values(MappingCase{"bottom_first", DockPosition::bottom, 0},
                                           MappingCase{"bottom_middle", DockPosition::bottom, 2},
                                           MappingCase{"left_last", DockPosition::left, iconCount - 1},
                                           MappingCase{"top_middle", DockPosition::top, 2},
                                           MappingCase{"right_first", DockPosition::right, 0},
                                           MappingCase{"bottom_first_far", DockPosition::bottom, 0, 3.0},
                                           MappingCase{"top_middle_far", DockPosition::top, 2, 3.0},
                                           MappingCase{"left_last_far", DockPosition::left, iconCount - 1, 3.0},
                                           MappingCase{"right_first_far", DockPosition::right, 0, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

class MagnifiedPaddingPress : public MagnifiedRow {};

// The dock window's content is the icons' row, inside the bar's padding: a press on a magnified face drawn over the
// padding towards the middle of the screen reaches the point of the face drawn there, as a move does.
TEST_P(MagnifiedPaddingPress, a_press_on_a_face_over_the_bars_padding_reaches_the_point_drawn_there) {
    const MappingCase& c = GetParam();
    MagnificationCoordinator* coordinator = showCase(c);
    ASSERT_TRUE(coordinator);
    m_view->show();
    const QRectF window(QPointF(30, 200), m_view->barSize());
    m_view->setRestingFrame(window);
    const QPointF origin = window.topLeft();
    const QRectF content = m_view->iconRowRect().translated(origin);
    WindowMouseTracker tracker;
    link(tracker, coordinator, content, window, c.position);
    tracker.barDrawsAt = [&](QPointF point) { return m_view->drawsAt(point - origin + QPointF(m_view->pos())); };
    const std::vector<DockIcon*> icons = iconsAlong(*coordinator, c.position);
    ASSERT_GT(int(icons.size()), c.icon);
    const DockIcon& icon = *icons[size_t(c.icon)];
    ASSERT_TRUE(magnify(*coordinator, icon));
    const auto onIcon = [&](const DockNode* node) { return within(node, icon); };
    // Halfway across the padding between the row and the bar's edge away from the screen edge.
    QPointF drawn = icon.mapToRoot(icon.bounds().center()) + origin;
    const QPointF away = awayFromScreenEdge(c.position);
    if (away.y() != 0)
        drawn.setY(away.y() < 0 ? (window.top() + content.top()) / 2 : (window.bottom() + content.bottom()) / 2);
    if (away.x() != 0)
        drawn.setX(away.x() > 0 ? (window.right() + content.right()) / 2 : (window.left() + content.left()) / 2);
    ASSERT_FALSE(content.contains(drawn));
    ASSERT_TRUE(onIcon(hitAt(drawn - origin))) << "no face is drawn over the padding";
    const QPointF at = tracker.edgeClickTarget(drawn).value_or(drawn) - origin;
    ASSERT_TRUE(onIcon(hitAt(at)));
    const QPointF seen = icon.mapFromRoot(at);
    const QPointF face = icon.mapFromRoot(drawn - origin);
    EXPECT_NEAR(seen.x(), face.x(), 0.5);
    EXPECT_NEAR(seen.y(), face.y(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Positions, MagnifiedPaddingPress,
                         ::testing::Values(MappingCase{"bottom_middle", DockPosition::bottom, 2, 3.0},
                                           MappingCase{"left_first", DockPosition::left, 0, 3.0},
                                           MappingCase{"right_last", DockPosition::right, iconCount - 1, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the pointer on a magnified separator, a point drawn on the edge of either icon beside it reaches that icon
// where it is drawn: the separator's own transform is the bar's hit test's to undo.
TEST_F(MagnifiedBar, a_point_beside_a_magnified_separator_reaches_the_icon_drawn_there) {
    SettingsStore::write(SettingsKeys::magnificationScale(), 3.0);
    std::vector<DockItem> pinned = m_profiles->activeProfile().configuration.pinnedItems;
    pinned.insert(pinned.begin() + 2, DockItem::separator(QStringLiteral("middle")));
    m_profiles->replacePinnedItems(m_profiles->activeProfileId(), pinned);
    DockSettings settings = DockSettings::load();
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    settings.showDockEndTrash = false;
    MagnificationCoordinator* coordinator = showBar(settings);
    ASSERT_TRUE(coordinator);
    const QRectF window(QPointF(30, 200), m_view->barSize());
    m_view->setRestingFrame(window);
    WindowMouseTracker tracker;
    tracker.attach(coordinator);
    tracker.setDockContentRect(window);
    tracker.setBaseHitRect(window.adjusted(-200, -200, 200, 200));
    const DockSeparator* separator = findNode<DockSeparator>(m_view->contentNode());
    ASSERT_TRUE(separator);
    const auto slot = coordinator->indexOfSlot(QStringLiteral("pinned-sep-middle"));
    ASSERT_TRUE(slot);
    coordinator->updatePointerPosition(coordinator->slots()[size_t(*slot)].centerAxis);
    ASSERT_TRUE(m_desktop.advance(2s));
    ASSERT_EQ(coordinator->nearestSlotIndex(), int(*slot));
    ASSERT_GT(coordinator->slots()[size_t(*slot)].lastScale, 2);
    std::vector<DockIcon*> icons;
    test::collectNodes<DockIcon>(m_view->contentNode(), icons);
    const double middle = separator->rootFrame().center().x();
    const auto nearest = [&](bool before) {
        const DockIcon* best = nullptr;
        for (const DockIcon* icon : icons) {
            const double x = icon->rootFrame().center().x();
            if ((x < middle) == before &&
                (!best || std::abs(x - middle) < std::abs(best->rootFrame().center().x() - middle)))
                best = icon;
        }
        return best;
    };
    const QPointF origin = window.topLeft();
    for (const auto& [icon, edge] : {std::pair(nearest(true), 0.95), std::pair(nearest(false), 0.05)}) {
        ASSERT_TRUE(icon);
        const QPointF face(edge * icon->frame().width(), 0.5 * icon->frame().height());
        const QPointF drawn = icon->mapToRoot(face) + origin;
        SCOPED_TRACE(testing::Message() << "the icon " << (edge < 0.5 ? "after" : "before") << " the separator");
        const QPointF at = tracker.unmagnifiedPoint(drawn).value_or(drawn) - origin;
        const DockNode* hit = hitAt(at);
        while (hit && hit != icon)
            hit = hit->parent();
        ASSERT_EQ(hit, icon);
        EXPECT_NEAR(icon->mapFromRoot(at).x(), face.x(), 0.5);
    }
}

} // namespace
} // namespace quayline
