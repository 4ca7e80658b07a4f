#pragma once
// The one exception the store throws. Its message is one line that names the
// record or the file; Kind lets a caller react without reading the text.

#include <stdexcept>
#include <string>

namespace clutchcast {

enum class TStoreErrorKind {
    Refused,         // a rule of the collection: nothing was changed
    NotFound,        // no record with that id
    Changed,         // another program changed the record since it was read: nothing was changed
    NotACollection,  // the file is no collection of ours; it was left as it was
    NewerVersion,    // written by a newer program; left as it was
    ReadOnly,        // the file or its folder cannot be written
    Locked,          // another program kept it busy beyond the wait
    Io,              // the disk or the system failed (full disk, I/O error)
};

class TStoreError : public std::runtime_error {
public:
    TStoreError(TStoreErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) { }
    [[nodiscard]] TStoreErrorKind Kind() const { return kind_; }

private:
    TStoreErrorKind kind_;
};

}  // namespace clutchcast
