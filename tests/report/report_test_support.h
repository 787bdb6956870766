/*
 * Gives the report tests a scratch folder per object, removed with all it holds, and a
 * block-scoped override of $TMPDIR that is restored when the block ends. It also offers whole-file
 * reads, a generated grey PNG, and a round trip that writes a platform::Workbook and reads it back
 * as an xlsx_test::Workbook. TempDir supplies the paths that writeAndRead writes to and reads
 * from. TempDir and TemporaryFolder both undo their changes in their destructors, so each must
 * outlive the code that uses its folder.
 */
#pragma once
// A scratch folder for the report tests, the temporary folder for a block, and a workbook
// written there and read back.
#include "platform/workbook.h"
#include "tests/report/xlsx_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace report_test {

class TempDir {
public:
    TempDir()
    {
        // The name joins the process id and this object's address, so concurrent test processes,
        // and several live TempDirs in one process, get distinct folders.
        path_ = std::filesystem::temp_directory_path() /
                ("tw_report_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload means a folder that cannot be removed is left behind instead of
        // throwing from a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is deleted so exactly one object removes the folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Only joins the name onto the folder; nothing is created on disk.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The temporary folder the process uses ($TMPDIR) for a block.
struct TemporaryFolder {
    explicit TemporaryFolder(const std::string& folder)
    {
        // With TMPDIR unset, previous stays empty and the destructor unsets the variable rather
        // than setting it to an empty string.
        if (const char* old = std::getenv("TMPDIR")) previous = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolder()
    {
        if (previous) ::setenv("TMPDIR", previous->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    // Copies are deleted so the old value is restored exactly once.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    std::optional<std::string> previous;
};

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, because the stream's buffer reports its
    // end at once.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A grey PNG picture of the given size.
inline std::string greyPng(int width, int height)
{
    // Appends v as four bytes, most significant first, the byte order PNG uses for its numbers.
    auto be32 = [](std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    // Each chunk is its data length, then its type and data, then the CRC-32 of type and data
    // together.
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        const std::string body = type + data;
        out += body;
        be32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string header;
    be32(header, static_cast<std::uint32_t>(width));
    be32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    std::string rows;
    // Each row is a zero filter byte followed by three bytes per pixel; for example, a width of
    // 480 gives 1441 bytes a row.
    for (int y = 0; y < height; ++y) rows += '\0' + std::string(static_cast<std::size_t>(width) * 3, '\x80');
    // compressBound gives the most space compress can need; compress then sets packedSize to the
    // real length, and the string is trimmed to it.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

// Writes `book` into `dir` and reads it back.
inline xlsx_test::Workbook writeAndRead(const platform::Workbook& book, const TempDir& dir, const std::string& name = "book.xlsx")
{
    const platform::WriteResult r = platform::writeXlsx(book, dir.file(name));
    // EXPECT_TRUE does not end the test, so the file is read back even after a failed write, and
    // the caller's checks show what is there.
    EXPECT_TRUE(r.ok) << r.error;
    return xlsx_test::Workbook(dir.file(name));
}

}  // namespace report_test
