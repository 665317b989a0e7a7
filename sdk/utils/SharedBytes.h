// A byte buffer that is never changed once made and that any number of holders share without
// copying it: a downloaded file passes from the downloader to the asset store, its background
// save and the picture decoder as one buffer, so that a large file costs no frame a copy.
// Absent is not the same as empty.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvel::Utils {

class SharedBytes {
public:
    using Buffer = std::vector<unsigned char>;

    // Absent.
    SharedBytes() = default;
    SharedBytes(std::nullopt_t) {}
    // Takes the buffer over; nothing is copied.
    SharedBytes(Buffer bytes) : _bytes(std::make_shared<const Buffer>(std::move(bytes))) {}

    explicit operator bool() const { return _bytes != nullptr; }
    // Only when present.
    const Buffer& operator*() const { return *_bytes; }
    const Buffer* operator->() const { return _bytes.get(); }
    // 0 when absent.
    std::size_t Size() const { return _bytes ? _bytes->size() : 0; }

    // By content: two absent buffers are equal, an absent and an empty one are not.
    bool operator==(const SharedBytes& other) const {
        if (!_bytes || !other._bytes) {
            return !_bytes && !other._bytes;
        }
        return _bytes == other._bytes || *_bytes == *other._bytes;
    }

private:
    std::shared_ptr<const Buffer> _bytes;
};

}  // namespace corvel::Utils
