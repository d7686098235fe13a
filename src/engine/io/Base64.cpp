/*
 * Converts between Base64 text and bytes in groups of 24 bits: four 6-bit symbols on one side,
 * three bytes on the other. Decoding strips whitespace, checks the length, sets trailing padding
 * aside and shifts the symbols through an accumulator. Bad text throws FormatException, so a
 * caller never receives a partial result.
 */
#include "engine/io/Base64.h"

#include "engine/object/Exception.h"

namespace engine {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet, so its ranges must follow that order; '=' has no value and gives -1.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

Bytes Convert::FromBase64String(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    if (clean.size() % 4 != 0) throw FormatException("The input is not a valid Base-64 string: its length is not a multiple of 4.");
    // Takes at most two '=' off the end. Any other '=' reaches the loop and throws there: T===
    // leaves T= to decode.
    size_t padding = 0;
    while (padding < clean.size() && padding < 2 && clean[clean.size() - 1 - padding] == '=') ++padding;
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i + padding < clean.size(); ++i) {
        const int v = ValueOf(clean[i]);
        if (v < 0) throw FormatException("The input is not a valid Base-64 string: it holds a character outside the alphabet.");
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // Three symbols carry 18 bits, two bytes above 2 spare ones: TWE= accumulates 79236, and the
    // shifts by 10 and 2 give 77 and 97.
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    } else if (count == 2) {
        out.push_back(uint8_t(bits >> 4));
    } else if (count == 1) {
        throw FormatException("The input is not a valid Base-64 string: it ends in a lone character.");
    }
    return out;
}

std::string Convert::ToBase64String(const Bytes& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t b = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(b >> 18) & 63];
        out += kAlphabet[(b >> 12) & 63];
        out += kAlphabet[(b >> 6) & 63];
        out += kAlphabet[b & 63];
    }
    // The missing bytes count as zero bits: a single 77 gives symbols 19 and 16, hence TQ==.
    if (i + 1 == bytes.size()) {
        const uint32_t b = uint32_t(bytes[i]) << 16;
        out += kAlphabet[(b >> 18) & 63];
        out += kAlphabet[(b >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const uint32_t b = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out += kAlphabet[(b >> 18) & 63];
        out += kAlphabet[(b >> 12) & 63];
        out += kAlphabet[(b >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace engine
