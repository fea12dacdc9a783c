#pragma once

namespace tamsel {

// Where a popup sits along the bar relative to the part of the bar that opened it. The
// leading side is the left of a horizontal bar and the top of a vertical one.
class PopupAlignment {
public:
    enum class Kind { start, center, end };

    // Leading sides lined up, the popup moved `inset` points further along the bar.
    static constexpr PopupAlignment start(double inset = 0) { return {Kind::start, inset}; }
    static constexpr PopupAlignment center() { return {Kind::center, 0}; }
    // Trailing sides lined up.
    static constexpr PopupAlignment end() { return {Kind::end, 0}; }

    constexpr Kind kind() const { return kind_; }
    // Only `start` carries an inset; it is 0 for the others.
    constexpr double inset() const { return inset_; }

    friend constexpr bool operator==(const PopupAlignment&, const PopupAlignment&) = default;

private:
    constexpr PopupAlignment(Kind kind, double inset) : kind_(kind), inset_(inset) {}
    Kind kind_;
    double inset_;
};

}  // namespace tamsel
