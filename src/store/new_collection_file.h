#pragma once
// A new collection is made whole at a temporary name beside the file: the
// schema and the first command's records are committed there, and only then
// is it given the file's name, never over a file another program made
// meanwhile. A full disk or a refusal on the way leaves no file where there
// was none; the temporary is removed, or by a later run when the process was
// killed.

#include <filesystem>
#include <memory>

namespace clutchcast {

namespace sqlite {
class TDatabase;
}

class TNewCollectionFile {
public:
    // Makes the folder, the temporary file and the schema; throws the store
    // error (the file named as `file`) and leaves nothing when it cannot.
    TNewCollectionFile(std::filesystem::path file, int busyTimeoutMilliseconds);
    // Removes the temporary unless it was published.
    ~TNewCollectionFile();
    TNewCollectionFile(const TNewCollectionFile&) = delete;
    TNewCollectionFile& operator=(const TNewCollectionFile&) = delete;
    TNewCollectionFile(TNewCollectionFile&&) = delete;
    TNewCollectionFile& operator=(TNewCollectionFile&&) = delete;

    // The connection to the new collection, for the first command.
    [[nodiscard]] sqlite::TDatabase& Db() { return *db_; }

    // Gives the made collection the file's name (over an empty file); false
    // when a file that is not empty appeared meanwhile (ours is dropped).
    bool Publish();

private:
    void Discard();
    void RemoveSidecars() const;
    [[noreturn]] void Fail(int error) const;

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    std::unique_ptr<sqlite::TDatabase> db_;
};

}  // namespace clutchcast
