#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace keldo::test {

// The real-world corpus beside the repository, or an empty path when it is absent.
std::filesystem::path CorpusDir();

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace keldo::test
