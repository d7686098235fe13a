#pragma once
// Names hashed at compile time, for the parameters and states that code names.
#include <cstdint>
#include <string_view>

namespace engine {

namespace animation {
// The CRC-32 of NameHash (zlib's), computed at compile time: the same value for the same text.
constexpr int ConstNameHash(std::string_view text) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : text) {
        crc ^= static_cast<unsigned char>(ch);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int>(~crc);
}
}  // namespace animation

// An animator parameter named in code: its name (for warnings and anything that prints or
// reflects it) and the name's hash, both fixed when the program is compiled, so a call by id
// neither builds a string nor hashes one. Where only a name is taken, it stands for its name.
struct AnimatorParameterId {
    const char* name;
    int hash;
    consteval explicit AnimatorParameterId(const char* text) : name(text), hash(animation::ConstNameHash(text)) {}
    constexpr operator const char*() const { return name; }
};

}  // namespace engine
