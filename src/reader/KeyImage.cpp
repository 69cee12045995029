#include "KeyImage.h"

std::string keyImage(const RecordOutcomes& reads)
{
    std::string image(keyImageSize, ' ');
    // In read order, so that a later read of an address overwrites an earlier one.
    for (const GroupRead& read : recordLayout) {
        const std::string& buffer = reads[static_cast<std::size_t>(read.group)].buffer;
        const std::size_t offset = shapeOf(read.buffer).readOffset;
        for (std::int32_t i = 0; i < read.count; ++i) {
            const std::size_t at = offset + static_cast<std::size_t>(i);
            if (at < buffer.size())
                image[static_cast<std::size_t>(read.address + i)] = buffer[at];
        }
    }
    return image;
}
