#pragma once

#include "model/DockIconModel.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace quayline {

// A bar's resolved pinned cells as a value that copies in constant time: the bar, its cell builder and its
// profile edits hold the same list (a profile of thousands of items must not copy thousands of cells at each
// commit). The cells are shared and never changed in place: an edit through one holder copies them first, so a
// cell that another holder points into stays where it is.
class SharedPinnedCells {
public:
    using value_type = DockIconModel;
    using size_type = std::vector<DockIconModel>::size_type;
    using const_iterator = std::vector<DockIconModel>::const_iterator;
    using iterator = const_iterator;

    SharedPinnedCells() = default;
    SharedPinnedCells(std::vector<DockIconModel> cells) // NOLINT: a list of cells is one
        : m_cells(cells.empty() ? nullptr : std::make_shared<std::vector<DockIconModel>>(std::move(cells))) {}
    SharedPinnedCells(std::initializer_list<DockIconModel> cells)
        : SharedPinnedCells(std::vector<DockIconModel>(cells)) {}

    const std::vector<DockIconModel>& cells() const { return m_cells ? *m_cells : none(); }
    operator const std::vector<DockIconModel>&() const { return cells(); } // NOLINT: read as the list it is

    size_type size() const { return cells().size(); }
    bool empty() const { return cells().empty(); }
    const_iterator begin() const { return cells().begin(); }
    const_iterator end() const { return cells().end(); }
    const DockIconModel& operator[](size_type index) const { return cells()[index]; }
    const DockIconModel& front() const { return cells().front(); }
    const DockIconModel& back() const { return cells().back(); }

    // The cells to change, copied first when another holder shares them.
    std::vector<DockIconModel>& edit() {
        if (!m_cells)
            m_cells = std::make_shared<std::vector<DockIconModel>>();
        else if (m_cells.use_count() > 1)
            m_cells = std::make_shared<std::vector<DockIconModel>>(*m_cells);
        return *m_cells;
    }
    void push_back(DockIconModel cell) { edit().push_back(std::move(cell)); }
    void clear() { m_cells.reset(); }
    void erase(const_iterator at) {
        const auto offset = at - begin();
        std::vector<DockIconModel>& cells = edit();
        cells.erase(cells.begin() + offset);
    }

    // Holders of one list are equal without a look at its cells.
    bool operator==(const SharedPinnedCells& other) const {
        return m_cells == other.m_cells || cells() == other.cells();
    }
    bool sharesCellsWith(const SharedPinnedCells& other) const { return m_cells == other.m_cells; }

private:
    static const std::vector<DockIconModel>& none() {
        static const std::vector<DockIconModel> empty;
        return empty;
    }

    std::shared_ptr<std::vector<DockIconModel>> m_cells; // null: no cells
};

} // namespace quayline
