// The widget stack tile offscreen: which content draws the active widget, the sizes faces are laid out at, the
// cached face, the tooltip and hover-title rules, and the presence calls of a module whose stack enters and
// leaves a dock.

#include "dock/cells/WidgetStackView.h"

#include "WidgetStackTestModule.h"

#include "dock/cells/WidgetStackFaceNode.h"
#include "kit/DockPointerEvent.h"
#include "model/WidgetOptionValue.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QImage>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = WidgetStackContent::Kind;

// The tests build stack tiles without a dock, paint them into images and compare pixels, sizes,
// texts and recorded calls. The fixture registers three solid-colour modules, which keep the last
// face and context they made, so a test can see what a tile asked for. A tile reads its stack
// through a callback that returns the fixture's `current`: a test edits `current` and calls
// refresh(), or changes the inputs and calls setInputs(). Such edits must come after inputs(),
// which overwrites `current`. Three parameterised suites run tables of cases for content, texts
// and card settings on the same fixture.
WidgetInstance widget(const QString& typeId, const QString& variant = {}, const QString& id = {}) {
    WidgetInstance made = WidgetInstance::make(typeId);
    if (!id.isEmpty()) made.id = id;
    if (!variant.isEmpty())
        made.options.insert_or_assign(QStringLiteral("variant"), WidgetOptionValue::fromString(variant));
    return made;
}

// The id is fixed because the resolution test spells it out in the node identifiers it expects.
// The active index is stored as given, even past the end, so that a test can see how the tile
// deals with it.
WidgetStackConfig stackOf(std::vector<WidgetInstance> instances, int activeIndex = 0) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("s1");
    stack.widgetInstances = std::move(instances);
    stack.activeIndex = activeIndex;
    return stack;
}

QImage render(const DockNode& node, double dpr = 1) {
    // The image is sized in device pixels: a 48-point tile at a ratio of 2 gives 96 by 96.
    QImage image((node.frame().size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that the node paints in points whatever the ratio is.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    node.paintTree(painter);
    return image;
}

// Supplies a registry with a plain module, a slot-filling module and a variant of "clock", along
// with helpers that make tiles from them. Services such as media or the platform are left unset in
// the inputs, and several expected results depend on that.
class WidgetStackViewTest : public ::testing::Test {
protected:
    WidgetStackViewTest() {
        registry.registerModule(module);
        registry.registerModule(filling);
        registry.registerVariants(QStringLiteral("clock"), {&variant});
    }

    WidgetStackView::Inputs inputs(const WidgetStackConfig& stack, double iconSize = 48) {
        WidgetStackView::Inputs in;
        in.resolvedStack = stack;
        // Runs whenever the tile asks for its stack, so it returns what `current` holds at that
        // moment. It captures the fixture, which therefore has to outlive the tile.
        in.stack = [this] { return current; };
        in.iconSize = iconSize;
        in.layoutSlotSpan = WidgetStackConfig::slotCount(stack.slotSize);
        in.registry = &registry;
        // Every call replaces the stack that all tiles of the test read. After a second call, an
        // earlier tile would see the newer stack on its next refresh.
        current = stack;
        return in;
    }
    std::unique_ptr<WidgetStackView> tile(const WidgetStackConfig& stack, double iconSize = 48) {
        auto view = std::make_unique<WidgetStackView>(inputs(stack, iconSize));
        // Keeps the size the view gave itself and only puts its origin at zero, so that tile
        // points and image points agree.
        view->setFrame({QPointF(0, 0), view->frame().size()});
        return view;
    }

    test::TemporarySettingsStore store;
    StackTestModule module{QStringLiteral("testModule"), Qt::red};
    // The last argument makes fillsSlot() true, which is why this module's face is expected with
    // no inset.
    StackTestModule filling{QStringLiteral("fillModule"), Qt::blue, true};
    // The id equals the "variant" option that widget() stores, and that is how a "clock" widget
    // reaches this module.
    StackTestModule variant{QStringLiteral("clock.testVariant"), Qt::green};
    // Declared after the modules it is given, so it is destroyed before them.
    BuiltInWidgetRegistry registry;
    WidgetStackConfig current;
};

// One row of the resolution table: the widget to put in the stack, and the kind, node and inset
// that its tile must show.
struct ResolutionCase {
    const char* name;
    QString typeId;
    QString variant;
    Kind kind;
    QString node; // after "widgetStack-s1-face"
    // Points left free on each side of the face: 3 leaves 42 of a 48-point slot, and 0 leaves all
    // of it.
    double inset;
};

// GoogleTest finds this overload by the type of its argument and prints the row's name in place of
// its raw bytes.
void PrintTo(const ResolutionCase& c, std::ostream* os) {
    *os << c.name;
}

class WidgetStackResolutionTest : public WidgetStackViewTest, public ::testing::WithParamInterface<ResolutionCase> {};

// Checks the content's kind, node and frame for each row. For widgets drawn by a test module it
// also checks the context that module was handed.
TEST_P(WidgetStackResolutionTest, each_kind_of_widget_reaches_its_own_content) {
    const ResolutionCase& c = GetParam();
    auto view = tile(stackOf({widget(c.typeId, c.variant)}));
    EXPECT_EQ(view->content().kind, c.kind);
    EXPECT_DOUBLE_EQ(view->content().inset, c.inset);
    ASSERT_TRUE(view->contentNode());
    EXPECT_EQ(view->contentNode()->identifier(), QStringLiteral("widgetStack-s1-face") + c.node);
    // With an inset of 3 the expected frame starts at (3, 3) and measures 42 by 42; with 0 it is
    // the whole 48-point slot.
    EXPECT_EQ(view->contentNode()->frame(), QRectF(c.inset, c.inset, 48 - 2 * c.inset, 48 - 2 * c.inset));
    // A built-in tile draws its face as a module does; one that lacks its services stays clear.
    EXPECT_EQ(view->faceNode() != nullptr, c.node.isEmpty());
    if (c.kind == Kind::module || c.kind == Kind::variant) {
        // Picks the module that should have made the face. Its context must carry the id of the
        // stack's first widget and the size left after the inset.
        const StackTestModule& drawing = c.kind == Kind::variant    ? variant
                                         : c.typeId == "fillModule" ? filling
                                                                    : module;
        ASSERT_TRUE(drawing.lastContext);
        EXPECT_EQ(drawing.lastContext->instanceId, current.widgetInstances[0].id);
        EXPECT_EQ(drawing.lastContext->size, QSizeF(48 - 2 * c.inset, 48 - 2 * c.inset));
    }
}

// Rows ending in "-clear" are widgets that get no face here, either because their variant is not
// registered or because the inputs lack a service. The row names become test names, so they must
// be unique and contain only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WidgetStackResolutionTest,
    ::testing::Values(ResolutionCase{"module", "testModule", {}, Kind::module, "", 3},
                      ResolutionCase{"fillingModule", "fillModule", {}, Kind::module, "", 0},
                      ResolutionCase{"variant", "clock", "clock.testVariant", Kind::variant, "", 3},
                      ResolutionCase{"unknownVariant", "clock", "clock.none", Kind::legacy, "-clear", 3},
                      ResolutionCase{"showDesktop", "showDesktop", {}, Kind::legacy, "", 3},
                      ResolutionCase{"airDropWithoutTray", "airDrop", {}, Kind::legacy, "-clear", 3},
                      ResolutionCase{"trashWithoutServices", "trash", {}, Kind::legacy, "-clear", 3},
                      ResolutionCase{"nowPlayingWithoutMedia", "nowPlaying", {}, Kind::legacy, "-clear", 3},
                      ResolutionCase{"weatherWithoutPlatform", "weather", {}, Kind::legacy, "-clear", 0},
                      ResolutionCase{"unloadedMarketplace", "com.example.gone", {}, Kind::unavailable, "", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetStackViewTest, an_empty_stack_draws_nothing_and_an_index_past_the_end_shows_the_last_widget) {
    // With no widgets there is no content node and no active instance, and the tooltip is an empty
    // string.
    auto empty = tile(stackOf({}));
    EXPECT_FALSE(empty->contentNode());
    EXPECT_FALSE(empty->stackContext().activeInstance);
    EXPECT_EQ(empty->tooltip(), QString());

    // The stack has two widgets but asks for index 5, which is brought down to 1.
    auto paged = tile(stackOf({widget("showDesktop"), widget("testModule")}, 5));
    const WidgetStackContext context = paged->stackContext();
    EXPECT_EQ(context.activeIndex, 1);
    EXPECT_EQ(context.activeWidgetId, QStringLiteral("testModule"));
    EXPECT_EQ(paged->content().kind, Kind::module);
    // An index passed in is looked up in place of the stack's own and is held in range at the
    // lower end too: -3 becomes 0.
    EXPECT_EQ(paged->stackContext(-3).activeIndex, 0);
}

TEST_F(WidgetStackViewTest, faces_lay_out_at_the_design_slot_and_scale_to_the_icon) {
    // Slots along the dock are 4 points apart: two of 30 make 2 × 30 + 4 = 64, and three of 64
    // make 3 × 64 + 2 × 4 = 200. The last argument turns the long side upright.
    EXPECT_EQ(WidgetStackView::slotSize(30, 2, false), QSizeF(64, 30));
    EXPECT_EQ(WidgetStackView::slotSize(64, 3, true), QSizeF(64, 200));

    WidgetStackConfig wide = stackOf({widget("testModule")});
    wide.slotSize = WidgetStackConfig::SlotSize::double_;
    auto small = tile(wide, 30);
    EXPECT_EQ(small->frame().size(), QSizeF(64, 30));
    // The design slot is the real one enlarged until its icon is 48 points: 48 / 30 is 1.6, and 64
    // × 1.6 is 102.4. The gap is scaled as well, so the width is not 2 × 48 + 4.
    EXPECT_NEAR(small->designSlotSize().width(), 102.4, 1e-9);
    EXPECT_EQ(small->designSlotSize().height(), 48);
    ASSERT_TRUE(module.lastContext);
    // The module gets the design slot less 3 points on each side: 102.4 - 6 by 48 - 6.
    EXPECT_NEAR(module.lastContext->size.width(), 96.4, 1e-9);
    EXPECT_NEAR(module.lastContext->size.height(), 42, 1e-9);
    EXPECT_EQ(module.lastContext->span, 2);

    // The red face fills its inset square scaled down to the 30-point icon: 3 design points are 1.875 here.
    const QImage image = render(*small);
    EXPECT_EQ(image.pixelColor(32, 15), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(1, 1), QColor(Qt::red)) << "the card's corner shows no face";
    ASSERT_TRUE(small->faceNode());
    // The face is painted at its design width; shrinking it to the icon happens outside the face.
    EXPECT_EQ(module.lastFace->paintedSize.width(), module.lastContext->size.width());

    WidgetStackConfig tall = stackOf({widget("testModule")});
    tall.slotSize = WidgetStackConfig::SlotSize::triple;
    // At 64 points the design slot equals the real slot, so nothing is scaled. The tile is built
    // by hand because the dock position has to be in the inputs before construction.
    WidgetStackView::Inputs in = inputs(tall, 64);
    in.dockPosition = DockPosition::left;
    WidgetStackView vertical(std::move(in));
    EXPECT_EQ(vertical.designSlotSize(), QSizeF(64, 200));
    EXPECT_TRUE(module.lastContext->isVertical);
}

TEST_F(WidgetStackViewTest, the_face_is_painted_once_and_again_only_when_it_asks_or_its_widget_changes) {
    auto view = tile(stackOf({widget("testModule", {}, "w1")}));
    // The tile owns the face and the module only remembers a pointer to it. The pointer serves
    // here to tell whether the same face is still in use.
    SolidWidgetFace* face = module.lastFace;
    ASSERT_TRUE(face && view->faceNode());
    // All renders in this test use the same ratio, so a change of scale cannot be the reason for
    // another paint.
    render(*view, 2);
    render(*view, 2);
    view->card().update(); // the card's layer draws again; the face's image stays
    render(*view, 2);
    EXPECT_EQ(face->paints, 1);
    EXPECT_EQ(view->faceNode()->faceRenderCount(), 1u);

    // The request only marks the cached image as stale; the count is read after the next render
    // and goes from 1 to 2.
    face->requestRepaint();
    render(*view, 2);
    EXPECT_EQ(face->paints, 2);

    // Reading an unchanged stack again keeps the face; a changed widget or a new marketplace generation makes
    // another.
    view->refresh();
    EXPECT_EQ(module.lastFace, face);
    // Edits the stack behind the tile's callback. The tile is not told, and picks the change up in
    // refresh().
    current.widgetInstances[0].contentScale = 0.8;
    view->refresh();
    EXPECT_NE(module.lastFace, face);
    face = module.lastFace;
    // The content scale sits in the node's transform, where m11 is the horizontal factor.
    EXPECT_EQ(view->contentNode()->transform().m11(), 0.8);
    WidgetStackView::Inputs again = view->inputs();
    // The widget itself is unchanged here; the new generation alone is enough to replace the face.
    again.settings.marketplaceGeneration += 1;
    view->setInputs(std::move(again));
    EXPECT_NE(module.lastFace, face);
}

TEST_F(WidgetStackViewTest, a_waiting_marketplace_update_badges_the_widget_it_is_for_and_follows_the_page) {
    WidgetStackView::Inputs in = inputs(stackOf({widget("testModule"), widget("showDesktop")}));
    // Put into the settings before the view is built, so the badge has to be there without a
    // refresh.
    in.settings.widgetIdsWithUpdates = {QStringLiteral("testModule")};
    WidgetStackView view(std::move(in));
    view.setFrame({QPointF(0, 0), view.frame().size()});
    ASSERT_TRUE(view.updateBadge());
    // The badge covers 44 to 50 across and -2 to 4 down, so it stands 2 points out past the top
    // right corner of the 48-point tile. The rendered image keeps only the part inside the tile.
    EXPECT_EQ(view.updateBadge()->frame(), QRectF(44, -2, 6, 6));
    // The dot reaches past the card's corner, where neither the card nor the red face draws.
    const QImage image = render(view);
    EXPECT_EQ(image.pixelColor(47, 0).alpha(), 255);
    EXPECT_NE(image.pixelColor(47, 0), QColor(Qt::red));

    // Index 1 is "showDesktop", which is not among the ids with updates.
    current.activeIndex = 1;
    view.refresh();
    EXPECT_FALSE(view.updateBadge()) << "the badge follows the active widget";
}

TEST_F(WidgetStackViewTest, a_module_with_stack_presence_is_told_when_its_stack_enters_and_leaves_the_dock) {
    // The ids are given by hand so that the recorded calls can be compared as text. Widget "b" is
    // of another type and must never appear in this module's calls.
    auto view = tile(stackOf({widget("testModule", {}, "a"), widget("showDesktop", {}, "b")}));
    EXPECT_EQ(module.calls, QStringList({"began a"}));
    view->refresh();
    EXPECT_EQ(module.calls.size(), 1) << "an unchanged stack calls nothing";

    // Only the added instance is announced; "a" was already present and is not begun again.
    current.widgetInstances.push_back(widget("testModule", {}, "c"));
    view->refresh();
    EXPECT_EQ(module.calls, QStringList({"began a", "began c"}));

    // Removing "a" ends its presence, while "c" stays and gets no call.
    current.widgetInstances.erase(current.widgetInstances.begin());
    view->refresh();
    EXPECT_EQ(module.calls.last(), QStringLiteral("ended a"));

    module.calls.clear();
    // Destroying the tile counts as the stack leaving the dock, so the one instance still present
    // is ended. "a" has already been ended and is not ended twice.
    view.reset();
    EXPECT_EQ(module.calls, QStringList({"ended c"}));
}

// The tooltip and hover-title rules over what the tile's services report.
struct TooltipCase {
    const char* name;
    std::vector<QString> types;
    int active;
    // Changes the sources for this row. A row that gives none runs with only the registry and the
    // context callback set.
    std::function<void(WidgetStackTexts::Sources&)> sources;
    QString tooltip;
    // The default lets most rows leave the field out. The test then expects the hover title to
    // equal the tooltip.
    QString hoverTitle{}; // empty: the tooltip
};

void PrintTo(const TooltipCase& c, std::ostream* os) {
    *os << c.name;
}

class WidgetStackTooltipTest : public WidgetStackViewTest, public ::testing::WithParamInterface<TooltipCase> {};

// Calls the text rules directly with a context and a set of sources, without building a tile, so
// each row controls exactly what the services report.
TEST_P(WidgetStackTooltipTest, the_first_matching_rule_names_the_tile) {
    const TooltipCase& c = GetParam();
    std::vector<WidgetInstance> instances;
    for (const QString& type : c.types)
        instances.push_back(type == "clock" ? widget(type, "clock.testVariant") : widget(type));
    const WidgetStackContext context = WidgetStackContext::make(instances, c.active);
    module.tooltipText = [](const BuiltInWidgetContext& context) {
        // left(0) takes no characters of the id, so the text is "Module for you" whatever id was
        // generated.
        return std::optional<QString>(QStringLiteral("Module for ") + context.instanceId.left(0) + "you");
    };
    variant.tooltipText = [](const BuiltInWidgetContext&) { return std::optional<QString>("Variant says"); };
    WidgetStackTexts::Sources sources;
    sources.registry = &registry;
    // Stands in for the tile's own way of making a context. The instance may be null, in which
    // case the module's id takes its place.
    sources.widgetContext = [](const BuiltInWidgetModule& m, const WidgetInstance* instance) {
        BuiltInWidgetContext made;
        made.instanceId = instance ? instance->id : m.id();
        return made;
    };
    if (c.sources) c.sources(sources);
    EXPECT_EQ(WidgetStackTexts::tooltip(context, sources), c.tooltip);
    EXPECT_EQ(WidgetStackTexts::hoverTitle(context, sources), c.hoverTitle.isEmpty() ? c.tooltip : c.hoverTitle);
}

// Sets the three values that the volume rule reads together. The symbol decides between "Muted"
// and a percentage: a level of 0.3 with the slashed speaker still reads "Muted", while 0.42 with a
// sounding one reads "42%".
void volume(WidgetStackTexts::Sources& s, double level, const char* symbol) {
    s.volumeScrollActive = true;
    s.volume = level;
    s.volumeSymbolName = QString::fromLatin1(symbol);
}

// In a stack of several widgets the hover title adds the page, counted from 1, so index 1 of three
// gives "2 of 3". The volume text goes without it even in a stack of three. A text from the face
// replaces the module's own tooltip but keeps the page.
INSTANTIATE_TEST_SUITE_P(
    Rules, WidgetStackTooltipTest,
    ::testing::Values(
        TooltipCase{"muted", {"testModule"}, 0, [](auto& s) { volume(s, 0.3, "speaker.slash.fill"); }, "Muted"},
        TooltipCase{"volumeDropsThePage",
                    {"testModule", "fileTray", "showDesktop"},
                    1,
                    [](auto& s) { volume(s, 0.42, "speaker.wave.2.fill"); },
                    "42%"},
        TooltipCase{"variant", {"clock"}, 0, {}, "Variant says"}, TooltipCase{"empty", {}, 0, {}, ""},
        TooltipCase{"nowPlayingWithMedia",
                    {"nowPlaying"},
                    0,
                    [](auto& s) {
                        s.hasMediaService = true;
                        s.media = WidgetStackTexts::Media{"Song", {}, 0, {}};
                    },
                    "Now Playing"},
        TooltipCase{"nowPlayingIdleTakesTheCatalogueName", {"nowPlaying"}, 0, {}, "Now Playing"},
        TooltipCase{"faceNamesWhatIsUnderThePointer",
                    {"testModule", "fileTray"},
                    0,
                    [](auto& s) { s.faceTooltip = QStringLiteral("Bluetooth"); },
                    "Bluetooth",
                    QStringLiteral("Bluetooth · 1 of 2")},
        TooltipCase{"hoveredQuickAction",
                    {"controlPanelActions"},
                    0,
                    [](auto& s) { s.controlPanelHoveredButton = QStringLiteral("Lock Screen"); },
                    "Lock Screen"},
        TooltipCase{"emptyTray", {"fileTray"}, 0, {}, "File Tray"},
        TooltipCase{"trayWithFiles", {"fileTray"}, 0, [](auto& s) { s.fileTrayStoredFiles = 4; }, "File Tray (4)"},
        TooltipCase{"audioDevice",
                    {"audioDevice"},
                    0,
                    [](auto& s) {
                        // The service and the device name are set separately because the next row
                        // has a service without a name and falls back to the widget's catalogue
                        // name.
                        s.hasAudioService = true;
                        s.defaultOutputDeviceName = QStringLiteral("USB Speakers");
                    },
                    "USB Speakers"},
        TooltipCase{
            "audioWithoutDevice", {"audioDevice"}, 0, [](auto& s) { s.hasAudioService = true; }, "Audio Device"},
        TooltipCase{"moduleTooltip", {"testModule"}, 0, {}, "Module for you"},
        TooltipCase{"moduleName", {"fillModule"}, 0, {}, "Test fillModule"},
        TooltipCase{"legacyCatalogue", {"trash"}, 0, {}, "Trash"},
        TooltipCase{"unknownId", {"com.example.gone"}, 0, {}, "com.example.gone"},
        TooltipCase{"pageOfThree",
                    {"testModule", "fileTray", "showDesktop"},
                    1,
                    {},
                    "File Tray",
                    QStringLiteral("File Tray · 2 of 3")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetStackViewTest, the_face_names_what_lies_under_the_pointer_in_place_of_the_tile) {
    module.tooltipText = [](const BuiltInWidgetContext&) { return std::optional<QString>("Whole tile"); };
    auto view = tile(stackOf({widget("testModule")}));
    ASSERT_TRUE(module.lastFace);
    // The face is inset 3 points in the 48-point tile: its left half ends at 24 on the tile.
    module.lastFace->textAt = [](const QPointF& at) {
        // The face receives the point in its own coordinates: tile x 10 arrives as 7 and 20 as 17,
        // both below 21, while 40 arrives as 37 and gets no text.
        return at.x() < 21 ? std::optional<QString>("Left half") : std::nullopt;
    };
    // Sends the event straight to the tile, which has to remember the position because tooltip()
    // takes no point.
    const auto pointer = [&](DockPointerEvent::Kind kind, QPointF at) {
        DockPointerEvent event;
        event.kind = kind;
        event.position = at;
        view->pointerEvent(event);
    };
    EXPECT_EQ(view->tooltip(), QStringLiteral("Whole tile")) << "before the pointer comes";
    pointer(DockPointerEvent::Kind::enter, {10, 24});
    EXPECT_EQ(view->tooltip(), QStringLiteral("Left half"));
    pointer(DockPointerEvent::Kind::move, {40, 24});
    EXPECT_EQ(view->tooltip(), QStringLiteral("Whole tile")) << "where the face names nothing";
    pointer(DockPointerEvent::Kind::move, {20, 10});
    EXPECT_EQ(view->tooltip(), QStringLiteral("Left half"));
    // Leaving has to clear the remembered position, or the tile would go on naming the left half.
    pointer(DockPointerEvent::Kind::leave, {});
    EXPECT_EQ(view->tooltip(), QStringLiteral("Whole tile")) << "once the pointer has gone";
}

TEST_F(WidgetStackViewTest, now_playing_details_are_trimmed_and_left_out_when_empty) {
    const WidgetStackContext playing = WidgetStackContext::make({widget("nowPlaying")}, 0);
    WidgetStackTexts::Sources sources;
    sources.hasMediaService = true;
    // The title and player name carry spaces to be trimmed, the artist is nothing but a space and
    // so counts as missing, and 185 seconds is 3 × 60 + 5, shown as "3:05".
    sources.media = WidgetStackTexts::Media{"  Song\n", " ", 185, "Player "};
    const std::optional<MediaTooltipInfo> info = WidgetStackTexts::mediaTooltipInfo(playing, sources);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, QStringLiteral("Song"));
    EXPECT_FALSE(info->artist);
    EXPECT_EQ(info->duration, QStringLiteral("3:05"));
    EXPECT_EQ(info->appName, QStringLiteral("Player"));

    sources.media = WidgetStackTexts::Media{" ", {}, 0, {}};
    EXPECT_FALSE(WidgetStackTexts::mediaTooltipInfo(playing, sources)) << "all four empty";
    sources.media = WidgetStackTexts::Media{"Song", {}, 0, {}};
    // The title is there again, so only the active volume scroll can be what suppresses the
    // details.
    sources.volumeScrollActive = true;
    EXPECT_FALSE(WidgetStackTexts::mediaTooltipInfo(playing, sources)) << "the volume shows instead";
    // Switched off again so that the last check depends on the widget type alone.
    sources.volumeScrollActive = false;
    EXPECT_FALSE(WidgetStackTexts::mediaTooltipInfo(WidgetStackContext::make({widget("fileTray")}, 0), sources));
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

// One state of the widget card settings and what the card shows in the band between the face and the edge, on its
// rim (where the borders run) and inside it, over a transparent backdrop.
struct CardCase {
    const char* name;
    // Applied on top of plainCard(), so a row names only the settings that differ from an opaque
    // white card.
    std::function<void(WidgetStackSettings&)> set;
    // Receives two neighbouring pixels at the left edge, halfway down: the outermost column and
    // the one next to it.
    std::function<void(const QColor& rim, const QColor& inside)> expect;
};

void PrintTo(const CardCase& row, std::ostream* out) {
    *out << row.name;
}

class WidgetStackCardTest : public WidgetStackViewTest, public ::testing::WithParamInterface<CardCase> {};

// Gives every case the same start: a solid white card with both opacities at 1, so that neither of
// them weakens a colour by accident.
WidgetStackSettings plainCard() {
    WidgetStackSettings s;
    s.cardBackgroundFill = WidgetCardBackgroundFill::solidColor;
    s.cardBackgroundColor = CodableColor{1, 1, 1};
    s.cardCustomBackgroundOpacity = 1;
    s.cardBackgroundOpacity = 1;
    s.cardBackgroundImageScale = 1;
    return s;
}

TEST_P(WidgetStackCardTest, the_card_follows_the_widget_card_settings) {
    // The palette belongs to the whole application. It is saved here and put back by the guard
    // below, which also runs when an ASSERT leaves the test early.
    const QPalette before = QGuiApplication::palette();
    QPalette palette = before;
    // Fixes the text colour to black, so the border colours do not depend on the palette of the
    // machine running the test.
    palette.setColor(QPalette::WindowText, Qt::black);
    QGuiApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(before); });
    QTemporaryDir folder;
    QImage green(8, 8, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const QString picture = folder.filePath(QStringLiteral("card.png"));
    ASSERT_TRUE(green.save(picture));

    WidgetStackView::Inputs in = inputs(stackOf({widget("testModule")}));
    // With a radius of 10, the centre of pixel (0, 0) is about 13.4 points from the corner's arc
    // centre at (10, 10), so it must stay clear.
    in.cardRadius = 10;
    in.settings = plainCard();
    WidgetStackView view(in);
    view.setFrame({QPointF(0, 0), view.frame().size()});
    // Column 1 lies in the 3-point band between the card's edge and the face, and row 24 is well
    // away from the rounded corners.
    ASSERT_EQ(render(view).pixelColor(1, 24), QColor(Qt::white)) << "a plain white card to begin with";

    // Changed on the tile that shows: the same tile draws the new card.
    in.settings = plainCard();
    GetParam().set(in.settings);
    // The table is built before the temporary folder exists, so an image row sets a path without
    // text and the real one is filled in here. A row with no path at all is left as it is.
    if (in.settings.cardBackgroundImagePath && in.settings.cardBackgroundImagePath->isEmpty())
        in.settings.cardBackgroundImagePath = picture;
    view.setInputs(in);
    // The picture is not ready as soon as setInputs() returns, so the test waits before rendering.
    // Cases without a picture are not loading and pass straight through.
    EXPECT_TRUE(test::waitUntil([&] { return !view.isLoadingCardImage(); })) << "the picture was never read";
    const QImage image = render(view);
    EXPECT_EQ(image.pixelColor(24, 24), QColor(Qt::red)) << "the face stays";
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "nothing outside the rounded corner";
    // Rim first, then inside; the two colours have the same type, so swapping them would compile.
    GetParam().expect(image.pixelColor(0, 24), image.pixelColor(1, 24));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WidgetStackCardTest,
    ::testing::Values(
        CardCase{"solid_colour",
                 [](WidgetStackSettings& s) { s.cardBackgroundColor = CodableColor{0, 0, 1}; },
                 [](const QColor& rim, const QColor& inside) {
                     EXPECT_EQ(inside, QColor(Qt::blue));
                     EXPECT_EQ(rim, QColor(Qt::blue)) << "no border asked for";
                 }},
        CardCase{"solid_colour_at_half_opacity",
                 [](WidgetStackSettings& s) { s.cardCustomBackgroundOpacity = 0.5; },
                 [](const QColor& rim, const QColor& inside) {
                     // Half of 255 is 127.5; the margin of 2 allows for rounding.
                     EXPECT_NEAR(inside.alpha(), 128, 2);
                     EXPECT_EQ(rim.alpha(), inside.alpha());
                 }},
        CardCase{"hairline_border",
                 [](WidgetStackSettings& s) { s.cardStrokeEnabled = true; },
                 [](const QColor& rim, const QColor& inside) {
                     // The border touches only the outermost column, so the pixel beside it stays
                     // pure white. On the rim, 255 × (1 - 0.18) is about 209.
                     EXPECT_EQ(inside, QColor(Qt::white));
                     // Black at 0.18 over white.
                     EXPECT_NEAR(rim.red(), 209, 3);
                 }},
        CardCase{"glimmer_border",
                 [](WidgetStackSettings& s) {
                     // The glimmer is white and would not show on the white starting card, so the
                     // card is made black.
                     s.cardBackgroundColor = CodableColor{0, 0, 0};
                     s.cardGlimmerEnabled = true;
                 },
                 [](const QColor& rim, const QColor& inside) {
                     EXPECT_EQ(inside, QColor(Qt::black));
                     EXPECT_GT(rim.red(), 0) << "white over black along the edge";
                 }},
        CardCase{"standard_fill",
                 [](WidgetStackSettings& s) {
                     s.cardBackgroundFill = WidgetCardBackgroundFill::standard;
                     // The standard fill is weakened by this opacity; the solid colour case above
                     // uses cardCustomBackgroundOpacity instead.
                     s.cardBackgroundOpacity = 0.6;
                     s.cardStrokeEnabled = true;
                 },
                 [](const QColor& rim, const QColor& inside) {
                     EXPECT_GT(inside.alpha(), 0);
                     EXPECT_LT(inside.alpha(), 255) << "a translucent material";
                     EXPECT_NE(rim, inside) << "the border at 0.6 of its strength";
                 }},
        CardCase{"standard_fill_at_zero_opacity_hides_the_card_and_its_borders",
                 [](WidgetStackSettings& s) {
                     s.cardBackgroundFill = WidgetCardBackgroundFill::standard;
                     s.cardBackgroundOpacity = 0;
                     s.cardStrokeEnabled = true;
                     // Both borders are switched on so that clear pixels prove the zero opacity
                     // hides them too, and not just the fill.
                     s.cardGlimmerEnabled = true;
                 },
                 [](const QColor& rim, const QColor& inside) {
                     EXPECT_EQ(inside.alpha(), 0);
                     EXPECT_EQ(rim.alpha(), 0);
                 }},
        CardCase{"image",
                 [](WidgetStackSettings& s) {
                     s.cardBackgroundFill = WidgetCardBackgroundFill::image;
                     s.cardBackgroundImagePath = QString(); // the test's picture
                 },
                 [](const QColor&, const QColor& inside) { EXPECT_EQ(inside, QColor(Qt::green)); }},
        CardCase{"image_that_cannot_be_read_draws_no_fill",
                 [](WidgetStackSettings& s) {
                     s.cardBackgroundFill = WidgetCardBackgroundFill::image;
                     // A path that cannot be read leaves the card clear. It does not fall back to
                     // the standard fill, as a missing path does in the next case.
                     s.cardBackgroundImagePath = QStringLiteral("/nonexistent/card.png");
                 },
                 [](const QColor&, const QColor& inside) { EXPECT_EQ(inside.alpha(), 0); }},
        CardCase{"image_without_a_path_draws_the_standard_fill",
                 [](WidgetStackSettings& s) {
                     s.cardBackgroundFill = WidgetCardBackgroundFill::image;
                     s.cardBackgroundImagePath.reset();
                 },
                 [](const QColor&, const QColor& inside) {
                     // Neither clear nor opaque, which is how the standard material is recognised
                     // in the case above as well.
                     EXPECT_GT(inside.alpha(), 0);
                     EXPECT_LT(inside.alpha(), 255);
                 }}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
