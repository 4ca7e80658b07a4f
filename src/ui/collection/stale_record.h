#pragma once
// The editors' guard against writing over another program's change: the
// record as the dialog opened on it (every edit states it, and the store
// refuses it when the stored one differs) and, once such a refusal came,
// what is stored now, for "Use stored values".

#include <QString>

#include <optional>
#include <utility>

#include "store/store_error.h"
#include "ui/collection/collection_widgets.h"

class QLabel;
class QPushButton;

namespace clutchcast::ui {

template <class TRecord>
class TStaleRecordGuard {
public:
    explicit TStaleRecordGuard(TRecord original) : original_(std::move(original)) { }

    // As stored when the dialog opened, or as last taken with "Use stored values".
    [[nodiscard]] const TRecord& Original() const { return original_; }

    // Runs edit, which states Original(). True when it wrote. False when
    // another program changed or removed the record since: nothing was
    // written, the label says so naming record, and the button offers what
    // readStored() finds now (nothing when it was removed). Any other
    // failure goes on to the caller.
    template <class TEdit, class TReadStored>
    [[nodiscard]] bool Edit(TEdit&& edit, TReadStored&& readStored, QLabel* label, QPushButton* useStored,
                            const QString& record)
    {
        try {
            std::forward<TEdit>(edit)();
            return true;
        } catch (const TStoreError& error) {
            if (error.Kind() != TStoreErrorKind::Changed && error.Kind() != TStoreErrorKind::NotFound) {
                throw;
            }
        }
        stored_.reset();
        try {
            stored_ = std::forward<TReadStored>(readStored)();
        } catch (const TStoreError& error) {
            if (error.Kind() != TStoreErrorKind::NotFound) {
                throw;
            }
        }
        ShowStaleRecord(label, useStored, record, stored_.has_value());
        return false;
    }

    // "Use stored values": what is stored becomes the record the dialog
    // works on; false when nothing is offered.
    [[nodiscard]] bool TakeStored()
    {
        if (!stored_) {
            return false;
        }
        original_ = *std::exchange(stored_, std::nullopt);
        return true;
    }

private:
    TRecord original_;
    std::optional<TRecord> stored_;  // what another program left, once offered
};

}  // namespace clutchcast::ui
