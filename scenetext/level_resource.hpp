#pragma once
#include <cstddef>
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

// A level resource is 51 lines of 51 short items: anything past this is no level, and is
// refused whole rather than read.
constexpr std::size_t kMaxLevelResourceBytes = std::size_t(1) << 20;

// The warning for a resource over the limit, naming it; empty when it is within.
std::string describeSizeFault(const std::string& hub, const std::string& name, std::size_t bytes);

// One warning line for a resource that is short or too large, naming it and the place; empty
// when the text is whole.
std::string describeShapeFault(const std::string& name, const ResourceShape& shape);

}  // namespace stonefall
