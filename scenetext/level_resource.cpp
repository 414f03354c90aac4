/*
 * Splits a level text into lines and comma-separated items and hands those on the board to a
 * callback, while noting where the shape is wrong. Faults do not stop the reading; they are
 * gathered in ResourceShape, which describeShapeFault later turns into a single warning.
 */
#include "scenetext/level_resource.hpp"

namespace stonefall {

ResourceShape readLevelResource(std::string_view text,
                                const std::function<void(int x, int y, std::string_view item)>& visit) {
    ResourceShape shape;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int x = 0;
    std::size_t pos = 0;
    // pos may equal the size, so an empty text still counts as one line holding one empty item.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A text that ends with a line feed has an empty last line; it holds no column.
        if (last && line.empty() && x > 0) break;
        // Surplus lines are not split into items, but x goes on counting them, so lines holds the
        // full number.
        if (x >= ResourceShape::kSide) {
            shape.tooManyLines = true;
        } else {
            int y = 0;
            std::size_t ip = 0;
            while (true) {
                // Empty items count too: "a,,b" gives three and "a," gives two, which keeps later
                // items in their right rows.
                std::size_t comma = line.find(',', ip);
                const bool lastItem = comma == std::string_view::npos;
                if (lastItem) comma = line.size();
                if (y < ResourceShape::kSide)
                    visit(x, y, line.substr(ip, comma - ip));
                else if (shape.firstLongLine < 0)
                    shape.firstLongLine = x;
                ++y;
                if (lastItem) break;
                ip = comma + 1;
            }
            // y is now the item count, surplus included: 50 commas make 51 items, which is exactly
            // a full column.
            if (y < ResourceShape::kSide && shape.firstShortLine < 0) shape.firstShortLine = x;
        }
        ++x;
        if (last) break;
        pos = end + 1;
    }
    shape.lines = x;
    return shape;
}

// A size equal to the limit passes: 1048576 bytes give an empty string, one byte more gives the
// warning.
std::string describeSizeFault(const std::string& hub, const std::string& name, std::size_t bytes) {
    if (bytes <= kMaxLevelResourceBytes) return {};
    return hub + ": level resource \"" + name + "\" (text/" + name + ".txt) is " + std::to_string(bytes) +
           " bytes, over the limit of " + std::to_string(kMaxLevelResourceBytes) + "; the board is left empty";
}

std::string describeShapeFault(const std::string& name, const ResourceShape& shape) {
    const std::string what = "level resource \"" + name + "\"";
    const std::string side = std::to_string(ResourceShape::kSide);
    if (shape.lines < ResourceShape::kSide)
        return what + " has " + std::to_string(shape.lines) + " lines, not " + side +
               "; the missing columns are left empty";
    if (shape.firstShortLine >= 0)
        return what + ": line " + std::to_string(shape.firstShortLine + 1) + " has fewer than " + side +
               " items; the missing cells are left empty";
    if (shape.tooManyLines)
        return what + " has more than " + side + " lines; the board has no cells for the rest";
    if (shape.firstLongLine >= 0)
        return what + ": line " + std::to_string(shape.firstLongLine + 1) + " has more than " + side +
               " items; the board has no cells for the rest";
    return {};
}

}  // namespace stonefall
