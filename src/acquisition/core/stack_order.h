// Which of the detected units form the instrument, and in which order their channels are numbered.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace kiv
{

/// One unit of a remembered stack; the list of them is in position order.
struct StackedUnit
{
    std::string deviceId;
    bool selected = false;

    bool operator==(const StackedUnit&) const = default;
};

/// The choice being edited: one row per unit in detection order. The selected rows always hold the positions
/// 0 to SelectedCount() - 1, each once.
class StackOrder
{
public:
    struct Row
    {
        std::string deviceId;
        bool selected = true;
        int position = 0;
    };

    /// All units selected, in detection order.
    explicit StackOrder(std::span<const std::string> deviceIds);

    /// Takes over a remembered order, provided that it names exactly the detected units.
    void Restore(std::span<const StackedUnit> remembered);
    /// Selects exactly the units named, in that order, ignoring case and repeats. False when a name matches no unit.
    bool SelectNamed(std::span<const std::string> deviceIds);

    /// Moves a selected row, shifting the rows in between. A position beyond the selected rows is refused.
    void MoveTo(std::size_t row, int position);
    /// A newly selected row goes last; a deselected one leaves no gap.
    void Select(std::size_t row, bool selected);

    [[nodiscard]] std::span<const Row> Rows() const { return m_rows; }
    [[nodiscard]] int SelectedCount() const;
    /// The stack position of each row; the units left out follow the selected ones in detection order.
    [[nodiscard]] std::vector<int> Positions() const;
    /// The units in position order, as they are remembered.
    [[nodiscard]] std::vector<StackedUnit> Units() const;

private:
    void DeselectAll();

    std::vector<Row> m_rows;
};

} // namespace kiv
