#pragma once

#include "kit/PanelSpacingMetrics.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quayline {

class BooleanBinding;
class DrawerContainer;
class SpringValueAnimation;

// One block of a panel: an optional header above its rows, which sit on a card unless the block is borderless.
// With an expansion binding the header discloses the rows, which show only while the binding is true.
class PanelSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerSpacing = 4;

    // `isExpanded` stays the caller's; null: the rows always show. `content` may be null.
    PanelSection(PanelSpacingMetrics spacingMetrics, std::optional<QString> header, bool borderless, bool darkened,
                 std::optional<QMarginsF> contentInsets, BooleanBinding* isExpanded, QWidget* content,
                 QWidget* parent = nullptr);
    ~PanelSection() override;

    // {spacing = panelSpacing now, not a native menu, no icon column, no menu width}.
    static PanelSpacingMetrics defaultSpacingMetrics();
    // The card's padding without insets: the spacing, halved for native menus.
    static QMarginsF defaultContentInsets(const PanelSpacingMetrics& metrics);

    const std::optional<QString>& header() const { return m_header; }
    QWidget* content() const { return m_content; }
    // The card the rows sit on; null when borderless.
    DrawerContainer* card() const { return m_card; }
    QWidget* headerRow() const { return m_headerRow; }
    // Whether the rows show (at rest, or heading there).
    bool showsContent() const;
    // While the rows open or close: the share of their height shown.
    double revealed() const;

private:
    void apply(bool expanded, std::optional<double> response);

    std::optional<QString> m_header;
    QWidget* m_content = nullptr;
    DrawerContainer* m_card = nullptr;
    QWidget* m_headerRow = nullptr;
    class Reveal;
    Reveal* m_reveal = nullptr;
    QPointer<BooleanBinding> m_isExpanded;
    std::optional<double> m_nextResponse;
};

} // namespace quayline
