#pragma once

#include <memory>

class QWidget;

namespace quayline {

class FloatingNSWindow;
class PanelBackgroundAttachment;

// Takes a panel's windows off the screen: at once the backing window loses its content and goes, then the panel
// window goes; on the next turn of the event loop the panel window's hosted content is deleted when it is still
// the window's content, and the backing window is destroyed.
void closePanelWindows(FloatingNSWindow& panelWindow, std::unique_ptr<PanelBackgroundAttachment> backgroundAttachment,
                       QWidget* hostedContent);

} // namespace quayline
