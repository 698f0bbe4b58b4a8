#pragma once

#include "model/DockItem.h"
#include "model/MediaSourceApplication.h"

#include <QPainter>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// What the now-playing widget fans out while nothing plays: its source applications (those still installed)
// and places to add more, always three slots. Clicking a source opens it; an empty slot adds a source chosen in
// the application picker; a source is changed by a long press or its menu, and removed from its menu. Every
// edit writes the whole list back, without the apps that are no longer installed. Main thread.
class NowPlayingMediaSourceFanOut {
public:
    // One place of the fan: a source, or the index of an empty place (0 upward).
    struct Slot {
        std::optional<MediaSourceApplication> source;
        int emptyIndex = 0;

        bool isEmpty() const { return !source.has_value(); }
        // "source-" and the bundle identifier, or "empty-" and the index.
        QString identifier() const;
        bool operator==(const Slot&) const = default;
    };

    // Asks the user for one application and calls back with it, or with none when cancelled; may answer after
    // the call has returned.
    using ApplicationPicker =
        std::function<void(const QString& startFolder, std::function<void(std::optional<DockItem>)> done)>;

    struct Inputs {
        // The widget instance's list, read and written through the presenter's binding.
        std::function<std::vector<MediaSourceApplication>()> applications;
        std::function<void(std::vector<MediaSourceApplication>)> setApplications;
        std::function<void()> onDismiss;
        // Opens (launches or brings forward) a source's app item.
        std::function<void(const DockItem&)> open;
        // Unset: the picker the application installed with setApplicationPicker.
        ApplicationPicker pickApplication;
        // Unset: MediaSourceApplication::isInstalled.
        std::function<bool(const MediaSourceApplication&)> isInstalled;
    };

    // The application's own chooser, installed at start; none: adding and changing do nothing.
    static void setApplicationPicker(ApplicationPicker picker);
    static const ApplicationPicker& applicationPicker();

    static constexpr int slotCount = 3;
    static constexpr const char* pickerFolder = "/Applications";

    explicit NowPlayingMediaSourceFanOut(Inputs inputs);

    // The bound list less the apps not installed, without repeats, at most three.
    std::vector<MediaSourceApplication> usableSources() const;
    std::vector<Slot> slots() const;
    // The slot's accessible name and pill text: the installed app's name, or "Add Media Source".
    static QString label(const Slot& slot);

    void openSource(const MediaSourceApplication& source);
    void add();
    void change(const MediaSourceApplication& source);
    void remove(const MediaSourceApplication& source);

    // The list edits themselves, on the usable sources.
    static std::vector<MediaSourceApplication> added(std::vector<MediaSourceApplication> kept,
                                                     const MediaSourceApplication& chosen);
    static std::vector<MediaSourceApplication> changed(std::vector<MediaSourceApplication> kept,
                                                       const MediaSourceApplication& replaced,
                                                       const MediaSourceApplication& chosen);
    static std::vector<MediaSourceApplication> removed(std::vector<MediaSourceApplication> kept,
                                                       const MediaSourceApplication& source);

    // The picture of an empty slot: a dashed, rounded square with a plus, s × s at `origin`.
    static void paintPlaceholder(QPainter& painter, const QPointF& origin, double s, const QPalette& palette);

    // Context menu texts.
    static QString addLabel();
    static QString changeLabel();
    static QString removeLabel();

private:
    void pick(std::function<void(const MediaSourceApplication&)> chosen);

    Inputs m_inputs;
};

} // namespace quayline
