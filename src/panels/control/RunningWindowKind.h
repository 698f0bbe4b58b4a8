#pragma once

#include <QString>

#include <optional>

namespace paneforge {
struct CapturedWindow;
}

namespace quayline {

struct RunningSpaceSnapshot;

// Where a running app's window is, as its row's subtitle tells it.
struct RunningWindowKind {
    enum class Case { otherDesktop, normal, minimized, fullscreen };

    Case kind = Case::normal;
    std::optional<int> desktopNumber; // otherDesktop only; none when the desktop has no number

    static RunningWindowKind otherDesktop(std::optional<int> number) { return {Case::otherDesktop, number}; }
    static RunningWindowKind normal() { return {Case::normal, std::nullopt}; }
    static RunningWindowKind minimized() { return {Case::minimized, std::nullopt}; }
    static RunningWindowKind fullscreen() { return {Case::fullscreen, std::nullopt}; }

    // Minimized before full screen; then the desktop it is on, when it is not one that a display shows.
    static RunningWindowKind forWindow(const paneforge::CapturedWindow& window, const RunningSpaceSnapshot& snapshot);

    // "Desktop 2", "Other Desktop", "Minimized", "Full Screen"; none for a normal window.
    std::optional<QString> subtitle() const;

    bool operator==(const RunningWindowKind&) const = default;
};

} // namespace quayline
