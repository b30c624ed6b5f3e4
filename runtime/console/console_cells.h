#pragma once
// How the cells of a screen buffer change under the console's fills and
// scrolls, for every console that keeps its cells itself (the terminal
// console, the in-memory console of the tests): one rule, so that no console
// can drift from another. The cells are a row-major vector of any cell type;
// `change` and `fill` say what becomes of one cell, `move` what a cell
// becomes where it lands.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/console.h"

namespace rtl {

// `count` cells along rows from `first` on, running on into the next rows
// and stopping at the buffer's end; the number of cells changed, 0 when
// `first` lies outside the buffer.
template <typename Cell, typename Change>
uint32_t FillCells(std::vector<Cell>& cells, int width, int height, Coord first, uint32_t count,
                   Change change) {
  if (first.X < 0 || first.Y < 0 || first.X >= width || first.Y >= height) return 0;
  size_t start = static_cast<size_t>(first.Y) * width + first.X;
  size_t n = std::min<size_t>(count, cells.size() - start);
  for (size_t i = start; i < start + n; ++i) change(cells[i]);
  return static_cast<uint32_t>(n);
}

// The source rectangle moves so that its top-left lands on `destination`;
// the cells it leaves get `fill`; only cells inside both `clip` and the
// buffer change. The source is read as it was before the move, so it may
// overlap the destination, and it is read outside the clip too.
template <typename Cell, typename Fill, typename Move>
void ScrollCells(std::vector<Cell>& cells, int width, int height, SmallRect source, SmallRect clip,
                 Coord destination, Fill fill, Move move) {
  int left = std::max<int>(source.Left, 0);
  int top = std::max<int>(source.Top, 0);
  int right = std::min<int>(source.Right, width - 1);
  int bottom = std::min<int>(source.Bottom, height - 1);
  if (left > right || top > bottom) return;
  auto index = [width](int x, int y) { return static_cast<size_t>(y) * width + x; };
  auto inside = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height && x >= clip.Left && x <= clip.Right &&
           y >= clip.Top && y <= clip.Bottom;
  };
  std::vector<Cell> before = cells;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (inside(x, y)) fill(cells[index(x, y)]);
    }
  }
  int dx = destination.X - source.Left;
  int dy = destination.Y - source.Top;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (inside(x + dx, y + dy)) cells[index(x + dx, y + dy)] = move(before[index(x, y)]);
    }
  }
}

}  // namespace rtl
