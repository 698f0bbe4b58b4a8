#pragma once

#include "core/SpringValueAnimation.h"
#include "model/PreviewConfiguration.h"
#include "panels/previews/PreviewCardRules.h"
#include "panels/previews/PreviewListPresence.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGraphicsEffect;
class QVBoxLayout;

namespace quayline {

class DrawerActionRow;
class PreviewCardPanelState;

// Which icon a compact row shows: the app's dock icon (told apart by its custom icon), the browser profile's
// picture, or none.
struct CompactPreviewIconKind {
    enum class Kind { dockIcon, browserProfile, none };
    Kind kind = Kind::none;
    std::optional<QString> customPath{};  // dockIcon only
    bool hasConfiguredCustomIcon = false; // dockIcon only

    bool operator==(const CompactPreviewIconKind&) const = default;
};

// Everything one compact row shows: two rows with equal signatures look the same, so a row whose signature
// stays is not built again.
struct CompactPreviewRowSignature {
    QString previewId;
    qint64 windowId = 0;
    QString title;
    std::optional<QString> subtitle;
    CompactPreviewIconKind iconKind;
    bool isKeyboardSelected = false;
    bool controlsVisible = false;
    QString itemSize;
    double iconSize = 0;
    QString titleTextSize;
    bool compactShowsAppIcon = false;
    bool compactHidesControls = false;
    QString buttonVisibility;
    bool monochromeButtons = false;
    double buttonSize = 0;
    QStringList enabledActions;

    bool operator==(const CompactPreviewRowSignature&) const = default;
};

struct CompactRowTexts {
    QString title;
    std::optional<QString> subtitle;

    bool operator==(const CompactRowTexts&) const = default;
};

// What a compact row needs of the panel besides its shared card state.
struct CompactRowContext {
    PreviewConfiguration configuration{};
    std::optional<int> keyboardSelectedIndex{};
    std::optional<QString> hoveredPreviewId{};
    // The switcher's selected window: there a hovered row shows its buttons only while it is also selected.
    std::optional<qint64> selectedWindowId{};
};

// The rules of a compact row, shared with the panel's measurement of the list.
namespace PreviewCompactRules {

// The first line and the optional second line.
CompactRowTexts compactRowTexts(const WindowPreview& preview, const PreviewConfiguration& configuration);
// compactIconSize within 16...64 when set, else by item size.
double iconSize(const PreviewConfiguration& configuration);
double verticalPadding(PreviewCompactItemSize itemSize);
// The height of a list of these previews, row by row.
double compactContentHeight(const QList<WindowPreview>& previews, const PreviewConfiguration& configuration);
CompactPreviewIconKind iconKind(const WindowPreview& preview, const PreviewConfiguration& configuration);
// Whether the row at `position` shows its buttons: the keyboard-selected row, and the hovered one (in the switcher
// only while it is the selected window). The button visibility setting plays no part.
bool controlsVisible(const WindowPreview& preview, int position, int count, const CompactRowContext& context);
CompactPreviewRowSignature signature(const WindowPreview& preview, int position, int count,
                                     const CompactRowContext& context);

} // namespace PreviewCompactRules

// One window of the compact preview list: an action row with its icon, title, subtitle and (when wanted) the
// window buttons, on the selection card while the keyboard selects it. A click chooses the window, a middle
// click runs the card's middle-click action, hover marks the row as the panel's hovered card, and a real window's
// row is dragged out of the panel like a card. Its content is built only once the list realizes the row (it comes
// into view); until then the row only holds its place.
class PreviewCompactRow : public QWidget {
    Q_OBJECT
public:
    static constexpr double draggedOpacity = PreviewCardRules::draggedOpacity;

    PreviewCompactRow(std::shared_ptr<PreviewCardPanelState> panel, QWidget* parent = nullptr);
    ~PreviewCompactRow() override;

    // Builds the row's content anew only when the signature changed and the row is realized; true when it did.
    bool setRow(const WindowPreview& preview, CompactPreviewRowSignature signature);
    // Builds the content from now on.
    void realize();
    bool isRealized() const { return m_realized; }
    // The height the row takes in its list; until it is realized, the place it holds.
    int listHeight() const;
    void holdPlace(int height);
    bool hasTwoLines() const { return m_signature.subtitle && !m_signature.subtitle->isEmpty(); }

    const WindowPreview& preview() const { return m_preview; }
    const CompactPreviewRowSignature& signature() const { return m_signature; }
    DrawerActionRow* content() const { return m_content; }
    // The window buttons, when the row shows them.
    QWidget* controls() const { return m_controls; }
    int buildCount() const { return m_builds; }

    void hoverMoved();
    void hoverEnded();

    // 1 at rest; draggedOpacity while its window is dragged out, passing through the values between.
    double dragOpacity() const { return m_dragFade.value(); }
    PreviewListPresence& presence() { return m_presence; }
    const PreviewListPresence& presence() const { return m_presence; }
    // Whether the row is drawn through its fade and scale: only while it comes, goes or is dragged.
    bool isDrawnThroughEffect() const;

    // The selection card's corner radius: panelCornerRadius less 10, at least 6.
    static double selectionCornerRadius(double panelCornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void build();
    void readDragging(bool animate);
    void refreshEffect();

    std::shared_ptr<PreviewCardPanelState> m_panel;
    WindowPreview m_preview;
    CompactPreviewRowSignature m_signature;
    bool m_realized = false;
    bool m_built = false;
    bool m_hovering = false;
    // The left press's global point while the button is held, and whether the pointer went past the slack.
    std::optional<QPointF> m_pressPoint;
    bool m_dragging = false;
    SpringValueAnimation m_dragFade{1};
    PreviewListPresence m_presence{*this};
    QGraphicsEffect* m_effect = nullptr;
    QVBoxLayout* m_layout = nullptr;
    DrawerActionRow* m_content = nullptr;
    QWidget* m_controls = nullptr;
    int m_builds = 0;
};

} // namespace quayline
