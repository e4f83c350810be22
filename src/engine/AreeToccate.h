#pragma once

#include <QRectF>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine
{

// Whether the boxes meet (edges included).
inline bool Tocca(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && a.right() >= b.left() && a.top() <= b.bottom() &&
           a.bottom() >= b.top();
}

// Whether a holds b (edges included).
inline bool Contiene(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.left() && a.right() >= b.right() && a.top() <= b.top() &&
           a.bottom() >= b.bottom();
}

// Which of a few areas a shape's box meets (edges included). Bands one above
// the other (the same left and right) are found from their tops and bottoms
// in order; other areas one by one. An area that holds the whole list shows
// every shape.
class AreeToccate
{
public:
    // `aree` must outlive this.
    AreeToccate(const std::vector<QRectF>& aree, const QRectF& lista);
    // Calls f(k) for each area k the box meets.
    template <class F> void Per(const QRectF& b, F&& f) const
    {
        if (!bande_ || !(b.top() <= b.bottom())) {
            for (size_t k = 0; k < aree_.size(); ++k)
                if (tutta_[k] || Tocca(aree_[k], b))
                    f(k);
            return;
        }
        if (aree_[0].left() > b.right() || aree_[0].right() < b.left())
            return;
        for (auto i =
                 size_t(std::lower_bound(bassi_.begin(), bassi_.end(), b.top()) - bassi_.begin());
             i < alti_.size() && alti_[i] <= b.bottom(); ++i)
            f(ordine_[i]);
    }

private:
    const std::vector<QRectF>& aree_;
    std::vector<char> tutta_;
    std::vector<size_t> ordine_; // the areas by their tops
    std::vector<double> alti_, bassi_;
    bool bande_ = false;
};

} // namespace engine
