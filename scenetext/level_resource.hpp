#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace stonefall {

// The shape of a scene-text level resource: lines are columns x, comma-separated items rows y.
struct ResourceShape {
    int lines = 0;           // lines read (a final line feed does not open a further column)
    int firstShortLine = -1; // the first line with fewer items than the board has rows; -1: none
    int firstLongLine = -1;  // the first line with items beyond the board, or -1
    bool tooManyLines = false;
    static constexpr int kSide = 51;
};

// Visits every item that lies on the 51 x 51 board, column by column and within a column row
// by row, and tells the shape of the text. Items are handed over exactly as written, except
// that a leading byte-order mark and the carriage return of a CRLF line end belong to no item:
// a level saved on another system reads the same.
ResourceShape readLevelResource(std::string_view text,
                                const std::function<void(int x, int y, std::string_view item)>& visit);

// One warning line for a resource that is short or too large, naming it and the place; empty
// when the text is whole.
std::string describeShapeFault(const std::string& name, const ResourceShape& shape);

}  // namespace stonefall
