#pragma once

#include "dock/cells/DockDropFace.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QMimeData;

namespace platform {
class Platform;
}

namespace quayline {

class DangerCapsuleButton;
class DockExpansionController;
class FileTrayState;
class MagnificationCoordinator;
class TrashStatusMonitor;

// The face of the built-in Trash widget: the full or empty Trash (or the instance's own pictures), with its name,
// its state and "Empty Trash" in slots long enough. Files dropped on it go to the Trash, dropped volumes are
// ejected, and an entry dragged out of the file tray leaves the tray. Main thread.
class TrashWidgetContent : public DockDropFace {
    Q_OBJECT
public:
    // What the slot's shape shows.
    struct Parts {
        bool elongated = false; // longer than 1.5 × its short side
        bool wide = false;      // longer than 2.5 × its short side
        bool label = false;     // "Trash"
        bool status = false;    // "Contains items" / "Empty"
        bool button = false;    // "Empty Trash"

        bool operator==(const Parts&) const = default;
    };

    static constexpr double wiggleAngle = 3;              // degrees
    static constexpr double wiggleSwing = 0.08;           // seconds per half-swing, at the animation speed
    static constexpr int wiggleSwings = 5;
    static constexpr std::chrono::milliseconds wiggleLength{500};
    static constexpr std::chrono::milliseconds dropRecountDelay{500};
    static constexpr std::chrono::milliseconds emptyRecountDelay{1000};

    TrashWidgetContent(platform::Platform& platform, QSizeF size, bool isVertical, FileTrayState& fileTrayState,
                       TrashStatusMonitor& trashMonitor, DockExpansionController* expansionController,
                       MagnificationCoordinator* magnificationCoordinator, std::optional<QString> emptyIconPath,
                       std::optional<QString> fullIconPath, QObject* parent = nullptr);
    ~TrashWidgetContent() override;

    static Parts parts(QSizeF size, bool isVertical, bool hasItems);
    Parts parts() const;

    QSizeF size() const { return m_size; }
    void setLayout(QSizeF size, bool isVertical);

    // The instance's picture for the Trash's state; none when unset or empty.
    std::optional<QString> customIconPath() const;
    // The icon theme's name for the Trash's state.
    QString systemIconName() const;
    QString statusText() const;
    // The picture drawn: the custom one when it loads, else the theme's.
    QImage iconImage(int pixels) const;

    bool isDraggingVolume() const { return m_isDraggingVolume; }
    bool isWiggling() const { return m_wiggle; }
    // Where "Empty Trash" (or its "xmark" capsule) was last drawn; none while it is not shown.
    std::optional<QRectF> buttonRect() const;
    // Whether the "Empty Trash" caption fits (else the "xmark" capsule is drawn).
    bool buttonShowsCaption() const { return m_buttonShowsCaption; }

    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

    // The button's action: empties the Trash (asking first when confirmEmptyTrash is on), then recounts.
    void emptyTrash();

protected:
    // Shows the drop delegate's flag, with the eject badge while the drag carries a volume.
    void followDropTargeted(const QMimeData* data) override;

private:
    void handleTrayDrop(const FileItem& item);
    void handleDroppedURLs(const QList<QUrl>& urls);
    void startWiggle();
    void stepWiggle();
    double wiggleRotation() const;
    DangerCapsuleButton& buttonCandidate(bool caption);
    void paintIcon(QPainter& painter, const QRectF& box, double m);
    void paintButton(QPainter& painter, const QRectF& space, Qt::Alignment alignment);

    platform::Platform& m_platform;
    QSizeF m_size;
    bool m_isVertical = false;
    QPointer<FileTrayState> m_fileTrayState;
    QPointer<TrashStatusMonitor> m_trashMonitor;
    QPointer<DockExpansionController> m_expansionController;
    std::optional<QString> m_emptyIconPath;
    std::optional<QString> m_fullIconPath;
    bool m_isDraggingVolume = false;
    bool m_wiggle = false;
    bool m_hasItems = false;
    QElapsedTimer m_wiggleClock;
    double m_wiggleSpeed = 1;
    QTimer m_wiggleFrames;
    struct DrawnIcon {
        QString key;
        int pixels = 0;
        QImage image;
    } m_icon;
    std::optional<QRectF> m_buttonRect;
    bool m_buttonShowsCaption = true;
    std::unique_ptr<DangerCapsuleButton> m_captionButton;
    std::unique_ptr<DangerCapsuleButton> m_symbolButton;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
