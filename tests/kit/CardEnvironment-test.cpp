/*
 * Paints a 40 × 40 dock card into an image and compares whole images, to see where an optional
 * layer takes its value from: the card's inputs when they set it, the stored setting when they do
 * not. One test body serves both layers through pointers to members. The layer not under test is
 * switched off, so a difference between two images comes from the tested one.
 */
#include "kit/DockCardBackground.h"

#include "settings/store/IndicatorKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace quayline {
namespace {

using Layer = std::optional<bool> DockCardBackground::Inputs::*;

// `setting` returns the key when called, and `layer` and `other` are pointers to members, so
// `in.*row.layer` reaches a different field in each row.
struct LayerCase {
    const char* name;
    const SettingsKey<bool>& (*setting)();
    Layer layer;
    Layer other;
};

// GoogleTest finds this overload by argument-dependent lookup, which is why it sits in the same
// namespace as the struct.
void PrintTo(const LayerCase& row, std::ostream* os) {
    *os << row.name;
}

QImage card(DockCardBackground::Inputs in) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    const DockCardBackground::Colors colors{Qt::white, QColor(0x8e, 0x8e, 0x93), QColor(0x35, 0x84, 0xe4)};
    DockCardBackground::paintCached(painter, QRectF(0, 0, 40, 40), in, colors);
    return image;
}

class CardEnvironment : public ::testing::TestWithParam<LayerCase> {
protected:
    test::TemporarySettingsStore store;
};

// A card that leaves a layer to its environment draws it as the setting of the same name says at the time it is
// drawn, even from the cache; an explicit value wins over the setting.
TEST_P(CardEnvironment, follows_the_setting_unless_the_layer_is_set) {
    const LayerCase& row = GetParam();
    DockCardBackground::Inputs in;
    in.state = DockCardState::focused;
    in.cornerRadius = 8;
    // Left unset, this layer would follow its own setting and show in the images as well.
    in.*row.other = false;
    DockCardBackground::Inputs shown = in, hidden = in;
    shown.*row.layer = true;
    hidden.*row.layer = false;
    // If these two were equal, matching either of them below would prove nothing.
    ASSERT_NE(card(shown), card(hidden));

    EXPECT_EQ(card(in), card(shown)); // on by default
    SettingsStore::write(row.setting(), false);
    EXPECT_EQ(card(in), card(hidden));
    // The setting is false by now, so the explicit `true` has to survive both drawing and
    // `resolved()`.
    EXPECT_EQ(card(shown), card(shown.resolved()));
    EXPECT_NE(card(shown), card(hidden));
    SettingsStore::write(row.setting(), true);
    EXPECT_EQ(card(in), card(shown));
}

INSTANTIATE_TEST_SUITE_P(
    , CardEnvironment,
    ::testing::Values(LayerCase{"Stroke", &SettingsKeys::cardStrokeEnabled, &DockCardBackground::Inputs::showStroke,
                                &DockCardBackground::Inputs::showGlimmer},
                      LayerCase{"Glimmer", &SettingsKeys::cardGlimmerEnabled, &DockCardBackground::Inputs::showGlimmer,
                                &DockCardBackground::Inputs::showStroke}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
