// A PE file read whole from disk, and what the tests ask of its headers: the subsystem and the
// system version it asks for, its machine, its flags for the loader, its time stamp, its
// sections (long names resolved through the COFF string table) and the contents of one of them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ocutwin::testing {

std::vector<std::uint8_t> readWholeFile(const std::wstring& path);

struct PeSection {
    std::string name;
    std::uint32_t fileOffset = 0;
    std::uint32_t fileSize = 0;
};

struct PeHeader {
    WORD machine = 0;
    WORD subsystem = 0;
    WORD subsystemMajor = 0, subsystemMinor = 0;
    WORD osMajor = 0, osMinor = 0;
    WORD dllCharacteristics = 0;
    DWORD timeDateStamp = 0;
    DWORD symbolCount = 0;
    std::vector<PeSection> sections;
};

// Empty when the bytes are not a PE image.
std::optional<PeHeader> readPeHeader(const std::vector<std::uint8_t>& file);

const PeSection* findSection(const PeHeader& header, const std::string& name);

// The CRC-32 that .gnu_debuglink records (the zlib polynomial).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace ocutwin::testing
