#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace quayline {

// The application's choice panels that settings rows open. Each runs modally over its parent's window and
// answers the choice, or nothing when the user cancels. Tests put a panel of their own in place (main thread).
class Dialogs {
public:
    struct ColorRequest {
        QWidget* parent = nullptr;
        QColor initial;
        QString title;
    };
    using ColorPanel = std::function<std::optional<QColor>(const ColorRequest&)>;
    struct ImageRequest {
        QWidget* parent = nullptr;
        QString message;
    };
    using ImagePanel = std::function<std::optional<QString>(const ImageRequest&)>;
    struct DesktopEntriesRequest {
        QWidget* parent = nullptr;
        QString message;
        QString directory; // where the panel opens
    };
    // Answers through `chosen` (no paths when cancelled), now or later.
    using DesktopEntriesPanel =
        std::function<void(const DesktopEntriesRequest&, std::function<void(const QStringList& paths)> chosen)>;

    Dialogs() = delete;

    // A colour without opacity: the answer is opaque.
    static std::optional<QColor> chooseColor(const ColorRequest& request);
    // None puts the standard colour panel back.
    static void setColorPanel(ColorPanel panel);
    // The path of one image file, chosen with the confirmation button "Select".
    static std::optional<QString> chooseImageFile(const ImageRequest& request);
    static void setImagePanel(ImagePanel panel);
    // The same without waiting: returns at once, the panel runs over its parent's window without a loop of its own,
    // and `chosen` hears the path (none when cancelled) only while `context` lives.
    static void openImageFile(const ImageRequest& request, const QObject* context,
                              std::function<void(const std::optional<QString>& path)> chosen);
    // Application desktop entries, one or several, chosen with "Select". Returns at once: the panel runs over its
    // parent's window without a loop of its own, and `chosen` hears the paths only while `context` lives.
    static void chooseDesktopEntries(const DesktopEntriesRequest& request, const QObject* context,
                                     std::function<void(const QStringList& paths)> chosen);
    static void setDesktopEntriesPanel(DesktopEntriesPanel panel);
};

} // namespace quayline
