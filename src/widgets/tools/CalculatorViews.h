#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/tools/CalculatorEngine.h"
#include "widgets/tools/CalculatorWidget.h"

#include <QAbstractButton>
#include <QPalette>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace quayline {

QColor calculatorOrange();

// The tile drawn from the newest calculation (none: nothing calculated yet).
struct CalculatorDockView {
    std::optional<CalculatorHistoryEntry> latest;
    WidgetLayout layout;

    enum class Face { compactBadge, compactResult, wide, tall };
    Face face() const;
    // The tall face shows the expression above the result.
    bool showsExpression() const;
    QString readout() const;
    QString caption() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

class CalculatorLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit CalculatorLiveView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    CalculatorDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::shared_ptr<CalculatorHistoryStore> m_history;
};

// A keypad key: a rounded cell filled by its kind, its label white on the orange keys.
class CalculatorKeyButton : public QAbstractButton {
    Q_OBJECT
public:
    CalculatorKeyButton(CalculatorEngine::Key key, QWidget* parent = nullptr);
    CalculatorEngine::Key key() const { return m_key; }
    bool isAccent() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalculatorEngine::Key m_key;
};

// The panel: the pending line and readout with its copy button, the keypad, and the instance's recent
// calculations. The whole content takes the keyboard as soon as the panel can have it.
class CalculatorPanel : public QWidget {
    Q_OBJECT
public:
    CalculatorPanel(std::shared_ptr<CalculatorHistoryStore> history, QList<CalculatorEngine::Key> initialKeys = {},
                    QWidget* parent = nullptr);

    void press(const CalculatorEngine::Key& key);
    // The calculator key of a key press; none for a key the panel passes on.
    static std::optional<CalculatorEngine::Key> keyFor(int key, const QString& text);

    const CalculatorEngine& engine() const { return m_engine; }
    QString readoutText() const;
    QString pendingText() const;
    CalculatorKeyButton* keyButton(const CalculatorEngine::Key& key) const;
    QAbstractButton* copyButton() const { return m_copy; }
    QList<QAbstractButton*> historyRows() const { return m_rows; }
    static QString label(const CalculatorEngine::Key& key, const CalculatorEngine& engine);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildHistory();

    std::shared_ptr<CalculatorHistoryStore> m_history;
    QList<CalculatorEngine::Key> m_initialKeys;
    CalculatorEngine m_engine;
    bool m_didApplyInitialKeys = false;
    QLabel* m_pending = nullptr;
    QLabel* m_readout = nullptr;
    QAbstractButton* m_copy = nullptr;
    QList<CalculatorKeyButton*> m_keys;
    QWidget* m_historySection = nullptr;
    QVBoxLayout* m_historyLayout = nullptr;
    QList<QAbstractButton*> m_rows;
};

} // namespace quayline
