#pragma once

#include "widgets/system/StorageSampler.h"

#include <QUrl>
#include <QWidget>

#include <functional>

namespace quayline {

// The storage panel: every volume with its free and used space, and a button that shows the startup disk in the
// file manager. Refreshes its own sampler every 30 s while shown.
class StoragePanel : public QWidget {
    Q_OBJECT
public:
    explicit StoragePanel(std::function<void(const QUrl&)> revealInFileManager, QWidget* parent = nullptr);
    ~StoragePanel() override;

    void show(const std::vector<SystemVolume>& volumes);
    // Each row's name and its two texts.
    QStringList rowTexts() const;
    bool showsNoVolumes() const;

protected:
    bool event(QEvent* event) override;

private:
    void refresh(quint64 generation);

    StorageSampler m_sampler;
    QWidget* m_rows = nullptr;
    QWidget* m_noVolumes = nullptr;
    QStringList m_texts;
    quint64 m_generation = 0;
    quint64 m_pending = 0;
    bool m_shown = false;
};

} // namespace quayline
