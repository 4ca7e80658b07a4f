#pragma once
// A tiny tmpfs of the test's own, mounted on a fresh folder, for the tests of
// writing onto a full disk or into a read-only folder: the real failures of
// the system, not imitations. Mounting needs root (CI runs as root); without
// it Mounted() is false and Problem() says why, for the test's skip message.
// Plain C++, so that the QtTest and the GoogleTest programs share it.

#include <string>

namespace clutchcast::testing {

class TSmallFilesystem {
public:
    // Mounts a tmpfs of sizeKiB KiB on a new folder under the temporary folder.
    explicit TSmallFilesystem(int sizeKiB = 16);
    // Unmounts (lazily when something still holds it) and removes the folder,
    // however the test ended.
    ~TSmallFilesystem();
    TSmallFilesystem(const TSmallFilesystem&) = delete;
    TSmallFilesystem& operator=(const TSmallFilesystem&) = delete;

    [[nodiscard]] bool Mounted() const { return mounted_; }
    [[nodiscard]] const std::string& Problem() const { return problem_; }
    [[nodiscard]] const std::string& Path() const { return path_; }

    // Takes every free byte with a file named "filler"; afterwards no file
    // can be given a byte more. False, with Problem() set, when it could not.
    [[nodiscard]] bool Fill();
    // Mounts the filesystem again read-only: even root can write nothing.
    [[nodiscard]] bool MakeReadOnly();

private:
    std::string path_;
    std::string problem_;
    bool mounted_ = false;
};

}  // namespace clutchcast::testing
