#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/files/RecentPhotosModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPalette;
class QPushButton;

namespace quayline {

// The face: the newest photo edge to edge, or a strip of the three newest in a long slot; a lock without access,
// the photo symbol while loading or with none.
struct RecentPhotosDockView {
    std::vector<RecentPhotosModel::Photo> photos;
    RecentPhotosModel::Status status = RecentPhotosModel::Status::loading;
    WidgetLayout layout;

    static constexpr double stripSpacing = 1.5;

    double shorterSide() const { return std::min(layout.size.width(), layout.size.height()); }
    bool isStrip() const;
    std::vector<QRectF> tileRects() const;
    // What the model is started with for this slot.
    int wantedCount() const { return isStrip() ? 3 : 1; }
    double wantedPixelSize() const;

    void paint(QPainter& painter, const QPalette& palette) const;
};

// The live face: its model runs while the face can be seen, again for each new slot size.
class RecentPhotosLiveDockView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit RecentPhotosLiveDockView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    ~RecentPhotosLiveDockView() override;

    RecentPhotosModel& model() { return *m_model; }
    RecentPhotosDockView view() const { return {m_model->photos(), m_model->status(), {m_size, m_vertical}}; }
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void startForCurrentLayout();
    void restartForNewSize();

    std::unique_ptr<RecentPhotosModel> m_model;
    QSizeF m_size;
    bool m_vertical = false;
    bool m_visible = false;
    bool m_restartQueued = false;
};

// The panel: the twelve newest photos in four columns, each opening the Pictures folder, and a button that does too.
class RecentPhotosPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int cellSide = 66;

    explicit RecentPhotosPanel(std::function<void()> onOpenPhotos, QWidget* parent = nullptr);

    void show(const std::vector<RecentPhotosModel::Photo>& photos, RecentPhotosModel::Status status);
    enum class Content { loading, grid, empty, denied };
    Content content() const { return m_content; }
    QList<QAbstractButton*> cells() const { return m_cells; }
    QPushButton* openButton() const { return m_open; }

private:
    std::function<void()> m_onOpenPhotos;
    QWidget* m_body = nullptr;
    QPushButton* m_open = nullptr;
    QList<QAbstractButton*> m_cells;
    Content m_content = Content::loading;
    bool m_hasShown = false;
    QStringList m_shown;
};

// The panel over a model of its own: twelve photos at 144 pixels while shown. Opening closes the panel.
class RecentPhotosLivePanel : public QWidget {
    Q_OBJECT
public:
    RecentPhotosLivePanel(const BuiltInWidgetContext& context, std::function<void()> dismiss,
                          QWidget* parent = nullptr);
    ~RecentPhotosLivePanel() override;

    RecentPhotosModel& model() { return *m_model; }
    RecentPhotosPanel* panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<RecentPhotosModel> m_model;
    RecentPhotosPanel* m_panel = nullptr;
};

// Opens the Pictures folder in the file manager: the desktop's place for one's photos.
void openPicturesFolder(const BuiltInWidgetServices& services);

} // namespace quayline
