#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/tools/ConverterWidget.h"

#include <QPalette>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QToolButton;

namespace quayline {

// The tile drawn from a resolved conversion.
struct ConverterDockView {
    ConverterConversion conversion;
    WidgetLayout layout;
    // The panel's field holds no number: no amount and no result, as the panel shows.
    bool inputUnreadable = false;

    enum class Layout { strip, wideCard, tall, largeSquare, smallSquare };
    Layout chosenLayout() const;
    // The strip and the wide card show both lines, the wide card its category title, when the slot is long.
    bool isLong() const;
    QString fromText() const;
    QString resultText() const;
    QString fromSymbol() const;
    QString toSymbol() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

class ConverterLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit ConverterLiveView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    ConverterDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::shared_ptr<ConverterStore> m_store;
};

// The panel: the amount field and from unit, the swap button, the result (a click copies it) and to unit, and the
// ratio of the two units. Every edit goes to the instance's store at once.
class ConverterPanel : public QWidget {
    Q_OBJECT
public:
    ConverterPanel(std::shared_ptr<ConverterStore> store, ConverterCategory category, QWidget* parent = nullptr);
    ~ConverterPanel() override;

    ConverterConversion current() const;
    void applyInput(const QString& text);
    enum class Side { from, to };
    void setUnit(Side side, const QString& key);
    void swapUnits();
    void copyResult();
    void seedState();

    QLineEdit* field() const { return m_field; }
    QToolButton* unitMenu(Side side) const { return side == Side::from ? m_fromMenu : m_toMenu; }
    QAbstractButton* swapButton() const { return m_swap; }
    QAbstractButton* resultButton() const { return m_resultButton; }
    QString resultLabel() const;
    // Empty when the panel shows no hint line.
    QString hintText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void commit(const ConverterConversion& conversion);
    void refresh();
    void setInputText(const QString& text);

    std::shared_ptr<ConverterStore> m_store;
    ConverterCategory m_category;
    std::optional<ConverterConversion> m_conversion;
    // False while the field holds no number: the result then shows none, though the amount stays stored.
    bool m_inputReadable = true;
    QLineEdit* m_field = nullptr;
    QToolButton* m_fromMenu = nullptr;
    QToolButton* m_toMenu = nullptr;
    QAbstractButton* m_swap = nullptr;
    QAbstractButton* m_resultButton = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_hint = nullptr;
};

} // namespace quayline
