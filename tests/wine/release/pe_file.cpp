/*
 * Reads a file into memory in one go and picks PE headers out of the bytes by offset, never by
 * running or mapping the image. Each header structure is fetched through one bounds-checked copy,
 * so a truncated or foreign file ends in an empty optional. Section names are resolved while the
 * section table is walked, so a later search by name can use the long form.
 */
#include "pe_file.h"

#include <cstring>

namespace ocutwin::testing {

namespace {

template <typename T>
bool readAt(const std::vector<std::uint8_t>& file, std::size_t offset, T& out) {
    // Testing the offset first keeps the subtraction from wrapping. With 100 bytes and offset 98,
    // two are left, so a DWORD is refused.
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

// The subsystem and versions, from a 32-bit or a 64-bit optional header alike.
template <typename Optional>
bool readOptionalHeader(const std::vector<std::uint8_t>& file, std::size_t offset,
                        PeHeader& header) {
    Optional opt{};
    if (!readAt(file, offset, opt)) return false;
    header.subsystem = opt.Subsystem;
    header.subsystemMajor = opt.MajorSubsystemVersion;
    header.subsystemMinor = opt.MinorSubsystemVersion;
    header.osMajor = opt.MajorOperatingSystemVersion;
    header.osMinor = opt.MinorOperatingSystemVersion;
    header.dllCharacteristics = opt.DllCharacteristics;
    return true;
}

// "/123" names a section by its offset in the string table that follows the symbols.
std::string sectionName(const std::vector<std::uint8_t>& file, const IMAGE_FILE_HEADER& coff,
                        const IMAGE_SECTION_HEADER& section) {
    const char* raw = reinterpret_cast<const char*>(section.Name);
    std::string name(raw, strnlen(raw, IMAGE_SIZEOF_SHORT_NAME));
    if (name.size() < 2 || name[0] != '/') return name;
    // A COFF symbol record is 18 bytes. With the table at 1000 and 10 symbols, "/4" leads to 1000
    // + 180 + 4 = 1184.
    const std::size_t table = coff.PointerToSymbolTable + std::size_t{coff.NumberOfSymbols} * 18;
    const std::size_t at = table + std::stoul(name.substr(1));
    // The pointer is tested, not the symbol count: a stripped file has no symbols but may still
    // keep its string table.
    if (coff.PointerToSymbolTable == 0 || at >= file.size()) return name;
    const char* text = reinterpret_cast<const char*>(file.data() + at);
    return std::string(text, strnlen(text, file.size() - at));
}

}  // namespace

std::vector<std::uint8_t> readWholeFile(const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        // A short read counts as a failure, so callers see the whole file or nothing.
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
            read != bytes.size())
            bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

std::optional<PeHeader> readPeHeader(const std::vector<std::uint8_t>& file) {
    IMAGE_DOS_HEADER dos{};
    if (!readAt(file, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return std::nullopt;
    const std::size_t nt = static_cast<std::size_t>(dos.e_lfanew);
    DWORD signature = 0;
    IMAGE_FILE_HEADER coff{};
    WORD magic = 0;
    // The order matters: each read runs only once the one before it has succeeded, so a wild
    // e_lfanew stops at the signature.
    if (!readAt(file, nt, signature) || signature != IMAGE_NT_SIGNATURE ||
        !readAt(file, nt + 4, coff) || !readAt(file, nt + 4 + sizeof coff, magic))
        return std::nullopt;

    PeHeader header;
    header.machine = coff.Machine;
    header.symbolCount = coff.NumberOfSymbols;
    header.timeDateStamp = coff.TimeDateStamp;
    const std::size_t optional = nt + 4 + sizeof coff;
    const bool read = magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC
                          ? readOptionalHeader<IMAGE_OPTIONAL_HEADER32>(file, optional, header)
                      : magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC
                          ? readOptionalHeader<IMAGE_OPTIONAL_HEADER64>(file, optional, header)
                          : false;
    if (!read) return std::nullopt;

    // The section table starts where the file says its optional header ends, which need not be
    // sizeof the structure.
    const std::size_t first = optional + coff.SizeOfOptionalHeader;
    for (WORD i = 0; i < coff.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section{};
        if (!readAt(file, first + i * sizeof section, section)) return std::nullopt;
        header.sections.push_back(
            {sectionName(file, coff, section), section.PointerToRawData, section.SizeOfRawData});
    }
    return header;
}

// The result points into the header's own vector, so the header must outlive it; null means no
// such section.
const PeSection* findSection(const PeHeader& header, const std::string& name) {
    for (const auto& s : header.sections)
        if (s.name == name) return &s;
    return nullptr;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set and zero otherwise, which applies the
        // polynomial without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace ocutwin::testing
