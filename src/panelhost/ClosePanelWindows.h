#pragma once

#include <memory>

class QWidget;

namespace quayline {

class FloatingNSWindow;
class PanelBackgroundAttachment;

// Takes a panel's windows off the screen: at once the backing window and then the panel window go, and the panel
// window gives up its hosted content when that is still its content; on the next turn of the event loop the
// content is deleted and the backing window destroyed.
void closePanelWindows(FloatingNSWindow& panelWindow, std::unique_ptr<PanelBackgroundAttachment> backgroundAttachment,
                       QWidget* hostedContent);

} // namespace quayline
