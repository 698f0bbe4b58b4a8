#pragma once

class QMenu;

namespace quayline {

// While one of our menus is open or a pinned panel's grip drags, the pointer is busy with the panel: timers still
// fire in the menu's nested loop and the pointer lies over the menu, so leave-to-dismiss holds its panel open
// until the last one ends. One count for the process. Main thread.
class PanelMenuTracking {
public:
    static bool isActive() { return s_count > 0; }
    static void begin() { ++s_count; }
    static void end() {
        if (s_count > 0) --s_count;
    }

    // Counts the menu while it shows, from its aboutToShow to its aboutToHide or its end.
    static void hold(QMenu* menu);

    // Counts for its own lifetime (a grip drag, a menu run by exec).
    class Scope {
    public:
        Scope() { begin(); }
        ~Scope() { end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    static inline int s_count = 0;
};

} // namespace quayline
