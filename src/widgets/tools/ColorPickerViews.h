#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/tools/ColorPickerModel.h"

#include <QPalette>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace quayline {

// The tile drawn from the recents.
struct ColorPickerDockView {
    std::vector<PickedColor> colors;
    PickedColorFormat format = PickedColorFormat::hex;
    WidgetLayout layout;

    enum class Face { square, wide, tall, emptyState, emptyMark, emptyRow };
    Face face() const;
    // The texts the wide and tall faces show: the hex text (split in two lines on a tall face under 100 points),
    // and the format's text on a very long wide face.
    QStringList hexLines() const;
    std::optional<QString> formatLine() const;
    // How many of the older colours the face shows as small swatches.
    int swatchCount() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

class ColorPickerLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit ColorPickerLiveView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    ColorPickerDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::shared_ptr<ColorPickerRecentsStore> m_store;
};

// The panel: the newest colour in every format (a row copies its text), the recents (a click copies, records and
// closes), Clear Colors, and Pick, which closes the panel and picks.
class ColorPickerPanel : public QWidget {
    Q_OBJECT
public:
    ColorPickerPanel(PickedColorFormat format, std::function<void()> dismiss, QWidget* parent = nullptr);

    const std::optional<QString>& copiedKey() const { return m_copiedKey; }
    QList<QAbstractButton*> formatRows() const { return m_formatRows; }
    QList<QAbstractButton*> recentButtons() const { return m_recentButtons; }
    QAbstractButton* pickButton() const { return m_pick; }
    QAbstractButton* clearButton() const { return m_clear; }
    bool showsEmptyState() const { return m_emptyState; }

private:
    void rebuild();

    std::shared_ptr<ColorPickerRecentsStore> m_store;
    PickedColorFormat m_format;
    std::function<void()> m_dismiss;
    std::optional<QString> m_copiedKey;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QList<QAbstractButton*> m_formatRows;
    QList<QAbstractButton*> m_recentButtons;
    QAbstractButton* m_pick = nullptr;
    QAbstractButton* m_clear = nullptr;
    bool m_emptyState = false;
};

} // namespace quayline
