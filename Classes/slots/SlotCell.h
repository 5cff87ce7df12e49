// One cell of a machine's 4 x 5 window, named by its row (0 = top) and its reel (0 = leftmost).
#pragma once

struct SlotCell {
    SlotCell(int cellRow, int cellCol) : row(cellRow), col(cellCol) {}

    int row;
    int col;
};
