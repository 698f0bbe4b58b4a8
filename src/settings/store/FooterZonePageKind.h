#pragma once

#include "settings/store/OptionEnumeration.h"

#include <QStringView>

namespace quayline {

// The pages of the dock shelf.
enum class FooterZonePageKind { fileTray, runningApps, widgets };

//: Shelf page name
QUAYLINE_OPTION_ENUMERATION(FooterZonePageKind, json, {FooterZonePageKind::fileTray, "fileTray", "File Tray"},
                            {FooterZonePageKind::runningApps, "runningApps", "Open Apps"},
                            {FooterZonePageKind::widgets, "widgets", "Widgets"});

// One sentence about the page, shown in the shelf settings.
inline QString settingsDescription(FooterZonePageKind kind) {
    //: Shelf page settings description
    switch (kind) {
    case FooterZonePageKind::fileTray:
        return translatedText("Files you drop on the dock, plus AirDrop and your pinned folders.");
    case FooterZonePageKind::runningApps:
        return translatedText("Your running apps, with window previews on long-press.");
    case FooterZonePageKind::widgets:
        return translatedText("The widget stacks you pick below, in their own strip.");
    }
    return {};
}

// The `kind` of a stored shelf page never fails to read: "dockSet" is the open-apps page's earlier name, and
// any unknown text falls back to the file tray so an old or damaged page list still opens.
inline FooterZonePageKind footerZonePageKindFromJson(QStringView text) {
    if (text == u"runningApps" || text == u"dockSet") return FooterZonePageKind::runningApps;
    if (text == u"widgets") return FooterZonePageKind::widgets;
    return FooterZonePageKind::fileTray;
}

} // namespace quayline
