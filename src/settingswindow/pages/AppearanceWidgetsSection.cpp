/*
 * Builds the widget section in two parts: cards for the stack style, and an advanced group for
 * what is drawn behind widgets. Within the group, a picker chooses the fill, and three alternative
 * sets of rows for glass, colour and image each carry a condition that compares the stored fill
 * with their own value. All three sets are created up front and only their visibility changes. The
 * rows are gathered in a vector and laid out in that order at the end.
 */
#include "settingswindow/pages/AppearanceWidgetsSection.h"

#include "dock/windows/GlassOpacitySliderRow.h"
#include "kit/LiquidGlass.h"
#include "model/ProfileKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/AppearanceColorRow.h"
#include "settingswindow/pages/BackgroundImageSettingsRows.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"

#include <QVBoxLayout>

namespace quayline {

namespace Keys = SettingsKeys;
using Fill = WidgetCardBackgroundFill;

AppearanceWidgetsSection::AppearanceWidgetsSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Widgets", "Settings section title"), parent) {
    // The glass rows are made everywhere and shown only where the desktop's glass is there.
    const auto glass = [] { return LiquidGlass::isPrivateGlassAvailable(); };
    // The cards have no parameter for a search id, so mark() adds it to the finished row.
    addRow(AppearanceBindings::mark(
        bindings.cards(
            Keys::widgetStackStyle(), tr("Widget Style", "Settings control title"),
            tr("Render widgets as cards, or match dock icon spacing with a dot indicator.",
               "Widget style setting description"),
            {{WidgetStackStyle::card, tr("Card", "Widget stack card style option"), new WidgetStyleGlyph(true)},
             {WidgetStackStyle::dot, tr("Dot", "Widget stack dot style option"), new WidgetStyleGlyph(false)}},
            52),
        "appearance.widgetStyle"));

    // Reads the key anew on each call. The three conditions below copy this lambda, and each tests
    // for a different value, so at most one set of rows is shown at a time: with Fill::image
    // stored, the glass and colour rows are both hidden.
    const auto fill = [] { return SettingsStore::read(Keys::widgetCardBackgroundFill()); };
    std::vector<QWidget*> rows;
    // The options are listed explicitly, which ties the label "Glass" to the enumerator called
    // standard.
    rows.push_back(bindings.picker(
        Keys::widgetCardBackgroundFill(), "appearance.widgetCardFill",
        tr("Widget Background", "Settings control title"),
        tr("Back widgets with glass, a solid color, or a custom image.", "Settings control description"),
        {{Fill::standard, tr("Glass", "Widget background fill option")},
         {Fill::solidColor, tr("Solid Color", "Widget card background fill option")},
         {Fill::image, tr("Image", "Widget card background fill option")}}));

    // Starts as an empty column and is filled step by step, because two of its rows need
    // visibility conditions of their own and so have to be held in variables first.
    QWidget* glassRows = AppearanceBindings::column({});
    {
        auto* flavor =
            new GlassOpacitySliderRow(Keys::widgetLiquidGlassFlavor(), tr("Glass Style", "Settings control title"),
                                      tr("Which Liquid Glass variant backs widgets, from clearest to most frosted.",
                                         "Settings control description"),
                                      LiquidGlass::availableFlavors());
        // The flavour row works on its key directly and is not made by the bindings, so it has to
        // be joined to them by hand: the key is watched, and the refresh callback brings the row
        // up to date. A row from bindings.slider() or bindings.toggle() needs neither step here.
        bindings.watch({&Keys::widgetLiquidGlassFlavor()});
        bindings.onRefresh([flavor] { flavor->refresh(); });
        glassRows->layout()->addWidget(AppearanceBindings::mark(flavor, "appearance.widgetGlassFlavor"));
        // Combines with the condition on the whole column: the row is seen only when the fill is
        // glass and the glass is available.
        bindings.showWhen(flavor, glass);
    }
    // Has no condition of its own, so it stays visible for the glass fill even where the flavour
    // row is hidden. The range stops at 0.2, so this slider cannot take the glass down to nothing.
    glassRows->layout()->addWidget(bindings.slider(
        Keys::widgetCardBackgroundOpacity(), "appearance.widgetCardOpacity",
        tr("Glass Opacity", "Settings control title"),
        tr("How strongly the glass reads behind widgets. 1.00 is the full pane.", "Settings control description"),
        {0.2, 1.0, 0.05}, "%.2f"));
    tunewell::SettingsToggle* refraction = bindings.toggle(
        Keys::widgetGlassRefraction(), "appearance.widgetRefraction", tr("Refraction", "Settings control title"),
        tr("Bends the background at the edges and adds a bright rim, like the dock. Off keeps the softer frosted "
           "glass, which is easier to read over busy backgrounds.",
           "Widget refraction setting description"));
    glassRows->layout()->addWidget(refraction);
    // Available glass alone is not enough here, as refraction is asked for separately. The
    // availability test comes first, and the second call is skipped when it fails.
    bindings.showWhen(refraction, [glass] { return glass() && LiquidGlass::supportsRefraction(); });
    bindings.showWhen(glassRows, [fill] { return fill() == Fill::standard; });
    rows.push_back(glassRows);

    // The opacity slider here writes the custom opacity key, which is separate from the glass
    // opacity above. Setting glass to 0.5 leaves the colour's opacity alone, and the reverse.
    QWidget* solidRows = AppearanceBindings::column(
        {AppearanceBindings::mark(
             new AppearanceColorRow(bindings, Keys::widgetCardBackgroundColor(),
                                    tr("Widget Color", "Settings control title"),
                                    tr("Fill color behind every widget", "Settings control description")),
             "appearance.widgetCardColor"),
         bindings.slider(
             Keys::widgetCardCustomBackgroundOpacity(), "appearance.widgetCardCustomOpacity",
             tr("Background Opacity", "Settings control title"),
             tr("How visible the custom widget background is. 1.00 is fully opaque.", "Settings control description"),
             {0.05, 1.0, 0.05}, "%.2f")});
    bindings.showWhen(solidRows, [fill] { return fill() == Fill::solidColor; });
    rows.push_back(solidRows);

    // Shares its opacity key with the colour rows: an opacity of 0.6 chosen for a solid colour is
    // also what the image uses after switching the fill. The path and scale keys belong to the
    // image alone. The row object receives the addresses of the keys, not their values.
    auto* imageRows = new BackgroundImageSettingsRows(
        bindings, {.title = tr("Widget Image", "Settings control title"),
                   .emptyDescription = tr("Custom image behind every widget", "Settings control description"),
                   .panelMessage = tr("Select an image for widget backgrounds",
                                      "Open panel message for selecting a widget background image"),
                   .path = &Keys::widgetCardBackgroundImagePath(),
                   .opacity = &Keys::widgetCardCustomBackgroundOpacity(),
                   .scale = &Keys::widgetCardBackgroundImageScale(),
                   .chooseRowId = "appearance.widgetCardImage",
                   .opacityRowId = "appearance.widgetCardCustomOpacity",
                   .scaleRowId = "appearance.widgetCardImageScale"});
    bindings.showWhen(imageRows, [fill] { return fill() == Fill::image; });
    rows.push_back(imageRows);

    // This toggle and the next carry no condition, so they apply to all three fills.
    rows.push_back(bindings.toggle(Keys::widgetCardStrokeEnabled(), "appearance.widgetCardStroke",
                                   tr("Widget Outline", "Settings control title"),
                                   tr("Draws a thin outline around widget backgrounds. Turn this off for a borderless "
                                      "look.",
                                      "Widget outline setting description")));
    rows.push_back(
        bindings.toggle(Keys::widgetCardGlimmerEnabled(), "appearance.widgetCardGlimmer",
                        tr("Widget Glimmer", "Settings control title"),
                        tr("Adds a subtle angled shine along widget edges.", "Widget glimmer setting description")));
    QWidget* content = AppearanceBindings::column({});
    // Adding a row to the layout also makes it a child of the content widget, which then owns it.
    // The vector only fixes the order and is gone when the constructor returns.
    for (QWidget* row : rows)
        content->layout()->addWidget(row);
    addRow(new tunewell::SettingsAdvancedSection(
        tr("Adjust widget backgrounds", "Settings section title"),
        tr("The glass, color, or image behind every widget, in both card and dot styles.",
           "Settings control description"),
        true, true, AppearanceBindings::indent, content));
}

} // namespace quayline
