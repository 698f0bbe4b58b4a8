#pragma once

#include "widgets/framework/WidgetStateStore.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quayline {

// The emoji the panel offers, in nine fixed sections.
struct EmojiLibrary {
    struct Section {
        QString id;
        QString symbol;
        QString title; // localized
        QStringList emoji;
    };
    static std::vector<Section> sections();
};

using EmojiRecentsStore = WidgetStateStore<QStringList>;

// The recent emoji: the widget's own picks, shared by every emoji instance (newest first, at most 30, no repeats),
// and the desktop emoji chooser's recents, read only.
struct EmojiRecents {
    static constexpr int ownLimit = 30;
    static constexpr int mergedLimit = 24;

    static std::shared_ptr<EmojiRecentsStore> store();
    // Copies the emoji and puts it first in the own list.
    static void record(const QString& emoji);
    // The desktop chooser's recents (GTK 4's, else GTK 3's), most recent first; empty when there are none.
    static QStringList systemRecents();
    // The own list, then the desktop's, each emoji once, at most 24.
    static QStringList merged(const QStringList& own, const QStringList& system);
    // One chooser entry: its code points (0 marks where the skin-tone modifier goes) and the modifier. Empty for
    // an entry that is no text.
    static QString chooserText(const QVariant& entry);
};

} // namespace quayline
