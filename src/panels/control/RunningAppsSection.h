#pragma once

#include <QWidget>

#include <functional>

namespace quayline {

class QuaylineService;
class RunningAppsList;

// The drawer's right-hand column: the running apps list, framed to the size the drawer gives it.
class RunningAppsSection : public QWidget {
    Q_OBJECT
public:
    RunningAppsSection(QuaylineService* quaylineService, double width, double height, std::function<void()> onDismiss,
                       QWidget* parent = nullptr);
    ~RunningAppsSection() override;

    // A new size keeps the open app, the page and the entries.
    void setSize(double width, double height);

    RunningAppsList& list() const { return *m_list; }

private:
    RunningAppsList* m_list;
};

} // namespace quayline
