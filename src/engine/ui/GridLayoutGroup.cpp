/*
 * Places cells by writing their anchors, pivot, size and position, then sets the grid's own height
 * from the row count.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

void GridLayoutGroup::SetLayout() {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const int cols = std::max(1, columns);
    const float width = own->LocalRect().width;
    const float rowWidth = cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(cols - 1);
    // In a width of 500, three cells of 100 with spacing 20 take 340, leaving 80 on the left.
    const float left = (width - rowWidth) * 0.5f;
    int i = 0;
    for (Transform* child : transform()->children()) {
        auto* rt = child->gameObject->GetComponent<RectTransform>();
        if (!rt || !child->gameObject->activeSelf()) continue;
        const int col = i % cols, row = i / cols;
        rt->SetAnchors({0, 1}, {0, 1});
        rt->pivot = {0, 1};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {left + static_cast<float>(col) * (cellSize.x + spacing.x),
                                -paddingTop - static_cast<float>(row) * (cellSize.y + spacing.y)};
        // Only placed children advance the index, so hidden ones leave no gap.
        ++i;
    }
    // Rounds up: 7 cells in 3 columns make 3 rows. With no cells, only the padding remains.
    const int rows = (i + cols - 1) / cols;
    const float height = paddingTop + paddingBottom + static_cast<float>(rows) * cellSize.y +
                         static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    // Content anchored along its parent's top edge: the size delta is its height.
    own->sizeDelta.y = height;
}
