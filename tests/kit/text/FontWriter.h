// Bytes of a font file as the test fonts are written: numbers most significant byte first unless named little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testfont
{
class Writer
{
public:
    void u8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(int v)
    {
        u8(v >> 8 & 0xFF);
        u8(v & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<int>(v >> 16));
        u16(static_cast<int>(v & 0xFFFF));
    }
    void tag(const char* t)
    {
        for (int i = 0; i < 4; ++i)
            u8(t[i]);
    }
    void zeros(int n)
    {
        for (int i = 0; i < n; ++i)
            u8(0);
    }
    void pad4()
    {
        while (bytes.size() % 4 != 0)
            u8(0);
    }
    void le32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<int>(v >> (8 * i) & 0xFF));
    }
    void text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    void utf16(const std::string& ascii)
    {
        for (char c : ascii)
            u16(static_cast<unsigned char>(c));
    }
    std::vector<std::uint8_t> bytes;
};
} // namespace testfont
