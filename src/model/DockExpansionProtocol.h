#pragma once

namespace quayline {

// The shelf (file tray drawer) of one dock as the lower folders reach it; the dock's expansion
// controller implements it.
class DockExpansionProtocol {
public:
    virtual ~DockExpansionProtocol() = default;

    // True while the drawer is open (the super-expanded state).
    virtual bool isDrawerOpen() const = 0;
    // Closes an open drawer; nothing otherwise.
    virtual void collapse() = 0;
    // Opens a closed drawer when the file tray is switched on; nothing otherwise.
    virtual void expand(bool focusFileTray) = 0;

protected:
    DockExpansionProtocol() = default;
};

} // namespace quayline
